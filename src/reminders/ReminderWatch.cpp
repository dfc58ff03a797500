/*
 * Watches the clock for due reminders and keeps the reminder bar and the popup in step with the
 * table. An instance that did not get the instance lock at construction retries it on each Tick;
 * once it succeeds, it reloads the table from the file before firing anything. Each Tick fires at
 * most one due record. A one-shot record is deleted and the table saved, while a daily one is
 * remembered in firedDaily_ so it cannot fire again within its minute. AddReminder and
 * SnoozeLastFired change a copy of the table and swap it in only when the change is accepted.
 */
#include "reminders/ReminderWatch.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "common/Errors.h"

namespace heronfarm {

std::string FiredMessageText(const Reminder& record) {
    // The time in brackets, then CR LF and the message; the popup turns CR LF into LF, so the time
    // stands on its own line.
    return "【" + TimeText(record.Time) + "】\r\n" + record.Message;
}

void FillTimerBar(const ReminderList& table, ReminderBar& bar) {
    if (table.Count == 0) {
        // An empty table shows one placeholder item with nothing selected.
        bar.SetItems({kEmptyBarItem});
        bar.SelectIndex(-1);
        return;
    }
    std::vector<std::string> items;
    items.reserve(table.Count);
    for (int i = 0; i < table.Count; ++i) items.push_back(TimerBarText(table.Items[i]));
    bar.SetItems(items);
    bar.SelectIndex(0);
}

Reminder SnoozedReminder(const Reminder& fired, TimeValue now, int minutes) {
    const std::int64_t second =
        (TimeOfDayMs(now) / 1000 + std::int64_t{minutes} * 60) % kSecondsPerDay;
    Reminder snoozed = fired;
    snoozed.Index = 0;
    snoozed.Time = TimeFromParts(0, 0, static_cast<int>(second));
    // A snooze fires once, even when the record that fired was daily.
    snoozed.Daily = false;
    snoozed.SkipNext = false;
    return snoozed;
}

// Returns true when the change was refused and the user has been told; Added and Modified let the
// caller go on.
bool RefuseReminderChange(ReminderChange change, Dialogs& dialogs) {
    switch (change) {
        case ReminderChange::MessageMissing:
            dialogs.ShowMessage(kMessageMissingRefusal, "提示", DialogIcon::Error,
                                DialogButtons::Ok);
            return true;
        case ReminderChange::TableFull:
            dialogs.ShowMessage(kTableFullRefusal, "提示", DialogIcon::Error, DialogButtons::Ok);
            return true;
        case ReminderChange::Added:
        case ReminderChange::Modified:
            break;
    }
    return false;
}

void SelectFiredTimer(const ReminderList& table, int index, ReminderBar& bar) {
    // Matched by text, not position: the first bar item with the same text is selected, and
    // nothing changes when none matches. The index refers to the table before any delete, so this
    // has to run first.
    const std::string text = TimerBarText(table.Items[index]);
    const int count = bar.ItemCount();
    for (int i = 0; i < count; ++i) {
        if (bar.ItemText(i) != text) continue;
        bar.SelectIndex(i);
        bar.SetBarHint(text);
        bar.SetLabelHint(text);
        return;
    }
}

ReminderWatch::ReminderWatch(Clock& clock, InstanceLock& lock, ReminderNotifier& popup,
                             ReminderBar& bar, std::filesystem::path timerSetCfgPath)
    : clock_(clock),
      lock_(lock),
      popup_(popup),
      bar_(bar),
      path_(std::move(timerSetCfgPath)),
      secondInstance_(!lock.TryAcquire()) {}

void ReminderWatch::LoadTimerSets() { heronfarm::LoadTimerSets(timerSets_, path_); }

void ReminderWatch::FillTimerBar() { heronfarm::FillTimerBar(timerSets_, bar_); }

void ReminderWatch::Tick() {
    if (secondInstance_) {
        // Retried on every Tick until it succeeds; only then does this instance fire reminders.
        lock_.Release();
        secondInstance_ = !lock_.TryAcquire();
        if (secondInstance_) return;
        TakeOverTimerSets();
    }
    const TimeValue now = clock_.TimeOfDay();
    // Due from the reminder's second until 60 s after it. For 8:00:00, a now of 8:00:45 is due and
    // 8:01:01 is not; a time still ahead is not due, and no window crosses midnight.
    auto due = [now](TimeValue time) { return now >= time && SecondsApart(time, now) <= 60; };
    // A daily reminder stays in the table, so it is kept from firing again within its window;
    // once the window has passed it may fire on the next day.
    std::erase_if(firedDaily_, [&due](TimeValue time) { return !due(time); });
    if (timerSets_.Count == 0) return;
    for (int i = 0; i < timerSets_.Count; ++i) {
        const Reminder& record = timerSets_.Items[i];
        if (!due(record.Time)) continue;
        if (record.Daily &&
            std::find(firedDaily_.begin(), firedDaily_.end(), record.Time) != firedDaily_.end()) {
            continue;
        }
        if (record.Daily && record.SkipNext) {
            // A skipped time is marked fired for its window, and the skip is cleared and saved
            // with no popup, so the record fires again next day.
            firedDaily_.push_back(record.Time);
            timerSets_.Items[i].SkipNext = false;
            FillTimerBar();
            SaveTimerSets(timerSets_, path_);
            // The skip uses up this Tick as well.
            return;
        }

        // Kept for SnoozeLastFired to add again later.
        lastFired_ = record;
        popup_.SetWithSound(record.Sound);
        popup_.SetMessageText(FiredMessageText(record));
        SelectFiredTimer(timerSets_, i, bar_);
        bar_.FocusSink();
        std::exception_ptr saveError;
        if (record.Daily) {
            firedDaily_.push_back(record.Time);
        } else {
            DeleteTimerSet(timerSets_, i);
            // A failed save must not swallow the reminder: it is shown first, then reported.
            try {
                SaveTimerSets(timerSets_, path_);
            } catch (const AppError&) {
                saveError = std::current_exception();
            }
        }
        // A popup already on screen only gets new text, so its sound and position stay as they
        // are.
        if (popup_.IsShowing()) {
            popup_.ShowMessageText();
        } else {
            popup_.ShowPopup();
        }
        if (saveError) std::rethrow_exception(saveError);
        // Another due record waits for the next Tick.
        return;
    }
}

void ReminderWatch::TakeOverTimerSets() {
    // The table loaded at this instance's start is stale: the earlier watcher has fired and
    // deleted reminders since, and its settings dialog may have replaced the file.
    ReminderList current;
    try {
        // Read into a separate table, so timerSets_ is replaced only after a read that succeeds.
        heronfarm::LoadTimerSets(current, path_);
    } catch (const AppError&) {
        // Firing from the stale table could repeat reminders and overwrite the file with it.
        timerSets_ = ReminderList{};
        FillTimerBar();
        throw;
    }
    timerSets_ = std::move(current);
    FillTimerBar();
}

void ReminderWatch::StepBarSelection(MouseButton button) {
    const int count = bar_.ItemCount();
    if (count == 0) return;
    const int selected = bar_.SelectedIndex();
    switch (button) {
        case MouseButton::Left:
            // Left steps forward and wraps from last to first; with nothing selected (-1) it
            // selects item 0.
            bar_.SelectIndex(selected < count - 1 ? selected + 1 : 0);
            break;
        case MouseButton::Right:
            // Right steps back and wraps; from -1 or 0 it selects the last item.
            bar_.SelectIndex(selected > 0 ? selected - 1 : count - 1);
            break;
        case MouseButton::Middle:
            break;
    }
}

void ReminderWatch::ReturnFocusFromBar() { bar_.FocusSink(); }

bool ReminderWatch::MayOpenSettings(Dialogs& dialogs) {
    // Only the instance holding the lock may change the table.
    if (!secondInstance_) return true;
    dialogs.ShowMessage(kSecondInstanceRefusal, "出错提示", DialogIcon::Error, DialogButtons::Ok);
    return false;
}

std::optional<AddedReminder> ReminderWatch::AddReminder(const Reminder& record, Dialogs& dialogs) {
    if (!MayOpenSettings(dialogs)) return std::nullopt;
    // Works on a copy, so a refusal leaves timerSets_ and the bar untouched.
    ReminderList table = timerSets_;
    Reminder added = record;
    if (RefuseReminderChange(AddBesideOthers(table, added), dialogs)) return std::nullopt;
    if (table.Count > 1) SortTimerSets(table, clock_.TimeOfDay());
    timerSets_ = std::move(table);
    FillTimerBar();
    // Found by the time the record ended up at, which may be the next free second rather than the
    // one asked for.
    bar_.SelectIndex(FindTimerSet(timerSets_, added.Time));
    // Saved last, so a failed save throws after the table and bar have already changed.
    SaveTimerSets(timerSets_, path_);
    // The asked time goes along so ReminderSetNotice can say when the second was moved.
    return AddedReminder{std::move(added), record.Time};
}

std::optional<AddedReminder> ReminderWatch::SnoozeLastFired(Dialogs& dialogs, int minutes) {
    // There is nothing to snooze until a reminder has fired.
    if (!lastFired_) return std::nullopt;
    return AddReminder(SnoozedReminder(*lastFired_, clock_.TimeOfDay(), minutes), dialogs);
}

void ReminderWatch::AcceptTimerSets(const ReminderList& table) {
    timerSets_ = table;
    RefreshTimerBar();
    SaveTimerSets(timerSets_, path_);
}

}  // namespace heronfarm
