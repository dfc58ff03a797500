#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <string>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/qt/UpDown.h"
#include "reminders/ReminderWatch.h"
#include "reminders/ReminderList.h"

namespace heronfarm {

// The reminder settings dialog "报时设置". Works on a copy of the main table taken at each
// showing; "确定" sorts it and hands it back through the ReminderListOwner.
class ReminderSettingsDialog final : public QDialog {
    Q_OBJECT
  public:
    ReminderSettingsDialog(Clock& clock, Dialogs& dialogs, QWidget* owner);

    // Who holds the main table (the reminder watch); set once by the reminder controller.
    void SetTimerSetsOwner(ReminderListOwner* owner) { owner_ = owner; }

    // The working copy.
    ReminderList TimerSets;

    QLabel* Label1;
    QListWidget* ListBox1;
    QGroupBox* GroupBox1;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label2;
    QLineEdit* LabeledEdit1;
    QLineEdit* LabeledEdit2;
    QLineEdit* LabeledEdit3;
    UpDown* UpDown1;
    UpDown* UpDown2;
    UpDown* UpDown3;
    QToolButton* RzButton1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QLabel* Label3;
    QPlainTextEdit* Memo1;
    QToolButton* Button1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn5;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QFrame* Panel1;
    QLineEdit* Edit1;
    UpDown* UpDown4;
    QLabel* Label6;
    QLineEdit* Edit2;
    UpDown* UpDown5;
    QLabel* Label7;
    QPushButton* Button3;
    QTimer* Timer1;
    QMenu* PopupMenu1;

    void FillTimeList();
    void LoadSelectedTimer();
    void ClearTimeEdits();

  public slots:
    void Timer1Timer();
    void CheckBox2Click();
    void Button1Click();
    void Memo1Change();
    void ListBox1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn5Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void RzButton1Click();
    void Button3Click();

  protected:
    void showEvent(QShowEvent* event) override;  // FormShow
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormShow();
    int SelectedRow() const;
    // Throws ConversionError when the three fields do not make a time.
    void CheckTimeEdit(QLineEdit* field, int top);
    void FormatTimeEdit(QLineEdit* field, int top);
    void UpdateTimeButtons();
    TimeValue FieldsTime() const;
    void SetTimeFields(TimeValue time);
    void OnTimeEditChange(QLineEdit* field, int top);
    void OnCountdownChange(QLineEdit* field);
    // Runs a handler; an error that escapes it is shown with its own text.
    template <typename Handler>
    void Guarded(Handler handler);

    Clock& clock_;
    Dialogs& dialogs_;
    ReminderListOwner* owner_ = nullptr;
    std::string memoText_;
    bool fittingMemo_ = false;
    bool fillingList_ = false;
};

}  // namespace heronfarm
