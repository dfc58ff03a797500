#pragma once

#include <QWidget>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/TimeValue.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace heronfarm {

class UpDown;

// The crop timetable: ripening times of every crop from a sowing time, and the sowing time of one
// crop worked back from its next growth stage. A window of its own, owned by the main window and
// shown without waiting; closing it only hides it. Each showing starts afresh from the clock.
class TimetableWindow : public QWidget {
    Q_OBJECT
  public:
    TimetableWindow(Clock& clock, Dialogs& dialogs, QWidget* owner);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildAllCropsTab();
    void buildQueryTab();
    void buildCropList();
    QLineEdit* addNumberEdit(QWidget* tab, const char* name, const QString& text,
                             const QString& label, UpDown*& upDown, int maximum, int position);
    void centreOnOwner();

    // Current time in the sowing fields, all crops from it, the query back at its first choices.
    void startAfresh();
    // All crops from the typed sowing time; a field that is not a valid time part is shown as an
    // error and the list stays.
    void listFromTypedSowingTime();
    void listFromNow();
    void offerSeasons();
    void offerStages();
    // The second tab's query: writes the sowing time found and lists that crop alone.
    void workBackSowingTime();

    void fillCropList(int onlyCrop, TimeValue sow);
    void showSowingTime(TimeValue time);
    int highestOf(const QLineEdit* edit) const;
    void wrapNumberEdit(QLineEdit* edit);
    void formatNumberEdit(QLineEdit* edit);
    // True when the key is one the number edits discard.
    static bool isFilteredKey(const QKeyEvent* event);

    Clock& clock_;
    Dialogs& dialogs_;
    QWidget* owner_;

    QTabWidget* tabs_;
    QWidget* allCropsTab_;
    QWidget* queryTab_;
    QTableWidget* cropList_;
    QLabel* noteLabel_;

    QLabel* sowingLabel_;
    QLineEdit* sowingHourEdit_;
    UpDown* sowingHourUpDown_;
    QLineEdit* sowingMinuteEdit_;
    UpDown* sowingMinuteUpDown_;
    QLineEdit* sowingSecondEdit_;
    UpDown* sowingSecondUpDown_;
    QPushButton* listFromSowingButton_;
    QPushButton* listFromNowButton_;

    QComboBox* cropChoice_;
    QComboBox* seasonChoice_;
    QLabel* nextStageLabel_;
    QComboBox* stageChoice_;
    QLabel* timeLeftLabel_;
    QLineEdit* hoursLeftEdit_;
    UpDown* hoursLeftUpDown_;
    QLineEdit* minutesLeftEdit_;
    UpDown* minutesLeftUpDown_;
    QPushButton* queryButton_;
};

}  // namespace heronfarm
