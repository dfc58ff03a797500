#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/InstanceLock.h"
#include "reminders/ReminderBar.h"
#include "reminders/ReminderList.h"
#include "reminders/ReminderListOwner.h"
#include "reminders/ReminderNotifier.h"

namespace heronfarm {

enum class MouseButton { Left, Right, Middle };

inline constexpr const char* kEmptyBarItem = "(无)";
inline constexpr const char* kLabelHint = "消息提示区:";
inline constexpr const char* kBarHint = "报时项目，鼠标左右键分别向前和向后切换显示条目";
inline constexpr const char* kSecondInstanceRefusal =
    "由于您已经打开多个程序实例(窗口)，请在最早打开的实例上设置报时。";

// "【h:mm:ss】" CR LF message: the popup's text for a fired reminder.
std::string FiredMessageText(const Reminder& record);

void FillTimerBar(const ReminderList& table, ReminderBar& bar);

inline constexpr int kSnoozeMinutes = 5;

// The one-shot reminder that a snooze at `now` adds: `minutes` later (whole seconds, past
// midnight as a time of day), with the fired reminder's message and switches.
Reminder SnoozedReminder(const Reminder& fired, TimeValue now, int minutes = kSnoozeMinutes);

// A reminder added from another window: as set, and the second that was asked for.
struct AddedReminder {
    Reminder record;
    TimeValue asked = 0;
};

// Shows the settings dialog's refusal of a change (caption "提示", error icon); true when the
// change was refused.
bool RefuseReminderChange(ReminderChange change, Dialogs& dialogs);
void SelectFiredTimer(const ReminderList& table, int index, ReminderBar& bar);

// The main window's reminder table, its once-a-second watch and the reminder bar. Only the first
// running instance (the holder of the instance lock) fires reminders.
class ReminderWatch final : public ReminderListOwner {
  public:
    // Runs the instance check at once.
    ReminderWatch(Clock& clock, InstanceLock& lock, ReminderNotifier& popup, ReminderBar& bar,
                  std::filesystem::path timerSetCfgPath);

    // Start-up: fills the empty table from the file. Throws FileError when it cannot be read.
    void LoadTimerSets();
    void FillTimerBar();
    void RefreshTimerBar() { FillTimerBar(); }

    // The once-a-second check, after the clock text. Fires at most one due reminder; a daily one
    // stays in the table and the file and fires once within its due window; one set to skip its
    // next time is passed over instead, and loses the mark (saved) so it fires the day after. A
    // later
    // instance retries the lock first; when it gets it, it reads TimerSet.cfg afresh and refills
    // the bar before checking (an unreadable file leaves it an empty table and throws). Throws
    // AppError when the file cannot be saved; the popup is shown before that.
    void Tick();

    // A click on the bar: the left button shows the next item, the right one the previous,
    // both wrapping around.
    void StepBarSelection(MouseButton button);
    // The bar lost the keyboard focus to another control: the focus goes on to the sink.
    void ReturnFocusFromBar();

    // True when the settings dialog may open; a later instance gets the refusal instead.
    bool MayOpenSettings(Dialogs& dialogs);

    // Adds a reminder from another window (the timetable, the popup) beside the user's own: a
    // second already taken moves it to the next free one (AddBesideOthers). Refused in a later
    // instance, for a full table or a missing message, each with the settings dialog's message;
    // otherwise the table is sorted, the bar refilled with the reminder selected, and the file
    // saved. Gives the reminder as set, or nothing when refused. Throws AppError when saving
    // fails (the table in memory keeps the reminder).
    std::optional<AddedReminder> AddReminder(const Reminder& record, Dialogs& dialogs);
    // The popup's snooze: adds the reminder fired last again `minutes` from now, as
    // AddReminder. Nothing, and nothing asked, when none has fired.
    std::optional<AddedReminder> SnoozeLastFired(Dialogs& dialogs, int minutes = kSnoozeMinutes);

    bool SecondInstance() const { return secondInstance_; }
    const std::filesystem::path& TimerSetCfgPath() const { return path_; }

    const ReminderList& TimerSets() const override { return timerSets_; }
    void AcceptTimerSets(const ReminderList& table) override;

  private:
    void TakeOverTimerSets();

    Clock& clock_;
    InstanceLock& lock_;
    ReminderNotifier& popup_;
    ReminderBar& bar_;
    std::filesystem::path path_;
    ReminderList timerSets_;
    // Times of daily reminders fired (or skipped) in their current window.
    std::vector<TimeValue> firedDaily_;
    std::optional<Reminder> lastFired_;
    bool secondInstance_;
};

}  // namespace heronfarm
