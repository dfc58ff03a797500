#pragma once

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/InstanceLock.h"
#include "reminders/ReminderWatch.h"

namespace heronfarm {

class ReminderSettingsDialog;
class ReminderPopup;

// The popup window as the watch sees it.
class PopupNotifier final : public ReminderNotifier {
  public:
    explicit PopupNotifier(ReminderPopup* popup) : popup_(popup) {}
    void SetWithSound(bool withSound) override;
    void SetMessageText(const std::string& text) override;
    bool IsShowing() override;
    void ShowMessageText() override;
    void ShowPopup() override;

  private:
    ReminderPopup* popup_;
};

// Wires the reminders into the main window: owns the reminder table and its watch, drives the
// main window's reminder bar and the dialogs ReminderSettingsDialog and ReminderPopup. Errors of
// its handlers are shown through `dialogs`, never thrown into the caller.
class ReminderController final : public QObject {
    Q_OBJECT
  public:
    // Runs the instance check at once (secondInstance()); sets the hints of the bar and its
    // label.
    ReminderController(Clock& clock, Dialogs& dialogs, InstanceLock& lock, ReminderBar& bar,
                       ReminderSettingsDialog* settingsDialog, ReminderPopup* popup,
                       std::filesystem::path timerSetCfgPath,
                       std::function<void()> restoreMainWindow, QObject* parent = nullptr);
    ~ReminderController() override;

    // Start-up, in this order. A file that cannot be read is reported; start-up goes on.
    void loadReminders();
    void fillBar();
    // After the clock text, every second, and once from the main window's first show.
    void checkDue();
    // The two "报时设置" menu entries.
    void openSettings();
    // A mouse button released on the bar: left shows the next reminder, right the previous.
    void barReleased(Qt::MouseButton button);
    // The keyboard focus left the bar for another control of the main window.
    void barLeft();
    // A reminder asked for from another window (the timetable), beside the user's own ones; the
    // notice says when it comes.
    void addReminder(const Reminder& record);
    // The popup's snooze choices; the notice says when the reminder comes back.
    void snooze(int minutes = kSnoozeMinutes);
    // Who tells the user what was set (the main window's notice).
    void setNotice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }

    bool secondInstance() const { return watch_->SecondInstance(); }
    ReminderWatch& watch() { return *watch_; }

  private:
    void tellSet(const std::optional<AddedReminder>& added);

    Dialogs& dialogs_;
    std::function<void(const std::string&)> notice_;
    QPointer<ReminderSettingsDialog> settingsDialog_;
    PopupNotifier popup_;
    std::unique_ptr<ReminderWatch> watch_;
};

}  // namespace heronfarm
