#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/TimeValue.h"
#include "timetable/TimetableRules.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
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

    // Who takes a reminder asked for from the list: its time of day and message.
    using ReminderAdder = std::function<void(TimeValue time, const std::string& message)>;
    void setReminderAdder(ReminderAdder adder) { addReminder_ = std::move(adder); }
    // The remembered lead time of the reminders (minutes before the stage), and who stores the
    // user's changes of it.
    void setLeadMinutes(int minutes);
    int leadMinutes() const;
    void setLeadSaver(std::function<void(int minutes)> saver) { saveLead_ = std::move(saver); }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildAllCropsTab();
    void buildQueryTab();
    void buildCropList();
    QLineEdit* addNumberEdit(QWidget* tab, const char* name, const QString& text,
                             const QString& label, const QString& spokenName, UpDown*& upDown,
                             int maximum, int position);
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

    // `listed`: the time of day the list is worked out for; `elapsed`: seconds from the sowing
    // to then; a query also names its stage and season.
    void fillCropList(int onlyCrop, TimeValue sow, TimeValue listed, std::int64_t elapsed = 0,
                      int stage = -1, int season = 0);
    void buildReminderCommands();
    // The reminders the list offers for a row's crop.
    std::vector<CropReminder> remindersOfRow(int row) const;
    void showReminderMenu(const QPoint& position);
    // "到时提醒": the next ripening of the selected row's crop.
    void remindOfNextRipening();
    void requestReminder(const CropReminder& choice);
    void showSowingTime(TimeValue time);
    int highestOf(const QLineEdit* edit) const;
    void wrapNumberEdit(QLineEdit* edit);
    void formatNumberEdit(QLineEdit* edit);
    // True when the key is one the number edits discard.
    static bool isFilteredKey(const QKeyEvent* event);

    Clock& clock_;
    Dialogs& dialogs_;
    QWidget* owner_;
    ReminderAdder addReminder_;
    std::function<void(int)> saveLead_;
    // What the list was worked out from.
    TimeValue listedAt_ = 0;
    std::int64_t listElapsed_ = 0;
    int listStage_ = -1;
    int listSeason_ = 0;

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
    QPushButton* remindButton_;
    QLabel* leadLabel_;
    QSpinBox* leadEdit_;
    QMenu* reminderMenu_;
};

}  // namespace heronfarm
