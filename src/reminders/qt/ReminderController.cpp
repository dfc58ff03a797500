/*
 * Adapts ReminderPopup to the ReminderNotifier interface, and lets ReminderController route
 * main-window events into one ReminderWatch. The handlers that can throw (loading, the per-second
 * check, adding, snoozing) run inside RunCommand with the controller's Dialogs, so failures are
 * reported there. The controller hands the watch to the settings dialog as its ReminderListOwner
 * and gives the popup a snooze callback, so both windows work on the same table. The destructor
 * takes the owner back from the dialog.
 */
#include "reminders/qt/ReminderController.h"

#include "common/CommandErrors.h"
#include "popup/qt/ReminderPopup.h"
#include "reminders/qt/ReminderSettingsDialog.h"

namespace heronfarm {
void PopupNotifier::SetWithSound(bool withSound) { popup_->setWithSound(withSound); }
void PopupNotifier::SetMessageText(const std::string& text) { popup_->setMessageText(text); }
bool PopupNotifier::IsShowing() { return popup_->isVisible(); }
void PopupNotifier::ShowMessageText() { popup_->showMessageText(); }
void PopupNotifier::ShowPopup() { popup_->show(); }

// The watch keeps a reference to popup_, the notifier member. popup_ is declared before watch_, so
// it is built before the watch receives it.
ReminderController::ReminderController(Clock& clock, Dialogs& dialogs, InstanceLock& lock,
                                       ReminderBar& bar, ReminderSettingsDialog* settingsDialog,
                                       ReminderPopup* popup, std::filesystem::path timerSetCfgPath,
                                       std::function<void()> restoreMainWindow, QObject* parent)
    : QObject(parent),
      dialogs_(dialogs),
      settingsDialog_(settingsDialog),
      popup_(popup),
      watch_(
          std::make_unique<ReminderWatch>(clock, lock, popup_, bar, std::move(timerSetCfgPath))) {
    bar.SetLabelHint(kLabelHint);
    bar.SetBarHint(kBarHint);
    // Through this owner the dialog reads the table and writes the accepted table back to the
    // watch.
    if (settingsDialog != nullptr) settingsDialog->setReminderListOwner(watch_.get());
    if (popup != nullptr && restoreMainWindow)
        popup->setRestoreMainWindow(std::move(restoreMainWindow));
    // Snooze choices from the popup go through snooze, so they get the same error reporting and
    // notice as a reminder added from another window.
    if (popup != nullptr) popup->setSnooze([this](int minutes) { snooze(minutes); });
}

ReminderController::~ReminderController() {
    // settingsDialog_ is a QPointer and is null once the dialog is destroyed, so a dialog that
    // still exists drops its pointer to the watch that dies with this controller.
    if (settingsDialog_) settingsDialog_->setReminderListOwner(nullptr);
}

void ReminderController::loadReminders() {
    RunCommand(dialogs_, [this] { watch_->LoadTimerSets(); });
}

void ReminderController::fillBar() { watch_->FillTimerBar(); }

void ReminderController::checkDue() {
    RunCommand(dialogs_, [this] { watch_->Tick(); });
}

void ReminderController::openSettings() {
    // In a later instance MayOpenSettings shows the refusal and the dialog stays closed; a null
    // dialog also opens nothing.
    if (!watch_->MayOpenSettings(dialogs_) || !settingsDialog_) return;
    settingsDialog_->show();
    settingsDialog_->raise();
    settingsDialog_->activateWindow();
}

void ReminderController::barReleased(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            watch_->StepBarSelection(MouseButton::Left);
            break;
        case Qt::RightButton:
            watch_->StepBarSelection(MouseButton::Right);
            break;
        // Any button other than left or right is passed on as Middle.
        default:
            watch_->StepBarSelection(MouseButton::Middle);
            break;
    }
}

void ReminderController::barLeft() { watch_->ReturnFocusFromBar(); }

void ReminderController::tellSet(const std::optional<AddedReminder>& added) {
    // There is no notice when the add was refused (an empty optional) or when no notice function
    // was set.
    if (added && notice_) notice_(ReminderSetNotice(added->record, added->asked));
}

void ReminderController::addReminder(const Reminder& record) {
    RunCommand(dialogs_, [this, &record] { tellSet(watch_->AddReminder(record, dialogs_)); });
}

void ReminderController::snooze(int minutes) {
    RunCommand(dialogs_, [this, minutes] { tellSet(watch_->SnoozeLastFired(dialogs_, minutes)); });
}

}  // namespace heronfarm
