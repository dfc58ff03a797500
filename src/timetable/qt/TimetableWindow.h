#pragma once

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/TimeValue.h"
#include "common/qt/UpDown.h"

namespace heronfarm {

// The crop timetable: ripening times of every crop from a sowing time, and the sowing time of one
// crop worked back from its next growth stage. A window of its own, owned by the main window and
// shown without waiting; closing it only hides it.
class TimetableWindow : public QWidget {
    Q_OBJECT
  public:
    TimetableWindow(Clock& clock, Dialogs& dialogs, QWidget* owner);

    // Runs each time the window becomes visible.
    void FormShow();
    // All crops from the typed sowing time; throws ConversionError when a field is not a valid
    // time part (the button reports it as the general error display does).
    void Button1Click();
    // All crops from the current time.
    void Button2Click();
    void ComboBox1Change();
    void ComboBox2Change();
    // The query of the second tab.
    void Button3Click();

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QTableWidget* ListView1;
    QLabel* Label4;

    QLabel* Label1;
    QLineEdit* LabeledEdit1;
    QLabel* LabeledEdit1Label;
    UpDown* UpDown1;
    QLineEdit* LabeledEdit2;
    QLabel* LabeledEdit2Label;
    UpDown* UpDown2;
    QLineEdit* LabeledEdit3;
    QLabel* LabeledEdit3Label;
    UpDown* UpDown3;
    QPushButton* Button1;
    QPushButton* Button2;

    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLabel* Label2;
    QComboBox* ComboBox3;
    QLabel* Label3;
    QLineEdit* LabeledEdit4;
    QLabel* LabeledEdit4Label;
    UpDown* UpDown4;
    QLineEdit* LabeledEdit5;
    QLabel* LabeledEdit5Label;
    UpDown* UpDown5;
    QPushButton* Button3;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildTabSheet1();
    void BuildTabSheet2();
    void BuildListView();
    QLineEdit* AddNumberEdit(QWidget* sheet, const QString& text, const QString& label,
                             QLabel*& labelField, UpDown*& upDown, int maximum, int position);
    void CentreOnOwner();

    void FillCropList(int filter, TimeValue sow);
    void WrapEditValue(QLineEdit* edit, int highest);
    void FormatEditValue(QLineEdit* edit, int highest);
    void WriteSowingFields(TimeValue time);

    // Change and focus-lost handlers; one handler may serve several edits.
    void LabeledEdit1Change(QLineEdit* sender);
    void LabeledEdit2Change(QLineEdit* sender);
    void LabeledEdit3Change(QLineEdit* sender);
    void LabeledEdit4Change(QLineEdit* sender);
    void LabeledEdit1Exit(QLineEdit* sender);
    void LabeledEdit2Exit(QLineEdit* sender);
    void LabeledEdit3Exit(QLineEdit* sender);
    // The key filter of all five number edits; true when the key is discarded.
    bool LabeledEdit2KeyPress(QKeyEvent* event);

    Clock& clock_;
    Dialogs& dialogs_;
    QWidget* owner_;
};

}  // namespace heronfarm
