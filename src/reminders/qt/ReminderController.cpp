#include "reminders/qt/ReminderController.h"

#include "common/CommandErrors.h"
#include "popup/qt/ReminderPopup.h"
#include "reminders/qt/ReminderSettingsDialog.h"

namespace heronfarm {
void PopupNotifier::SetWithSound(bool withSound) { popup_->SetWithSound(withSound); }
void PopupNotifier::SetMessageText(const std::string& text) { popup_->SetMessageText(text); }
bool PopupNotifier::IsShowing() { return popup_->isVisible(); }
void PopupNotifier::ShowMessageText() { popup_->ShowMessageText(); }
void PopupNotifier::ShowPopup() { popup_->show(); }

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
    if (settingsDialog != nullptr) settingsDialog->SetTimerSetsOwner(watch_.get());
    if (popup != nullptr && restoreMainWindow)
        popup->SetRestoreMainWindow(std::move(restoreMainWindow));
}

ReminderController::~ReminderController() {
    if (settingsDialog_) settingsDialog_->SetTimerSetsOwner(nullptr);
}

void ReminderController::loadReminders() {
    RunCommand(dialogs_, [this] { watch_->LoadTimerSets(); });
}

void ReminderController::fillBar() { watch_->FillTimerBar(); }

void ReminderController::checkDue() {
    RunCommand(dialogs_, [this] { watch_->Timer1Timer(); });
}

void ReminderController::openSettings() {
    if (!watch_->T1Click(dialogs_) || !settingsDialog_) return;
    settingsDialog_->show();
    settingsDialog_->raise();
    settingsDialog_->activateWindow();
}

void ReminderController::barReleased(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            watch_->ListBox1MouseUp(MouseButton::Left);
            break;
        case Qt::RightButton:
            watch_->ListBox1MouseUp(MouseButton::Right);
            break;
        default:
            watch_->ListBox1MouseUp(MouseButton::Middle);
            break;
    }
}

void ReminderController::barLeft() { watch_->ListBox1Exit(); }

}  // namespace heronfarm
