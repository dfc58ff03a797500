#include "reminders/qt/ReminderController.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include "common/Errors.h"
#include "popup/qt/ReminderPopup.h"
#include "reminders/qt/ReminderSettingsDialog.h"

namespace heronfarm {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QtReminderBar::QtReminderBar(QLabel* label1, QListWidget* listBox1, QLineEdit* edit1)
    : label1_(label1), listBox1_(listBox1), edit1_(edit1) {}

void QtReminderBar::SetItems(const std::vector<std::string>& items) {
    if (!listBox1_) return;
    listBox1_->clear();
    for (const auto& item : items) listBox1_->addItem(Q(item));
}

int QtReminderBar::ItemCount() { return listBox1_ ? listBox1_->count() : 0; }

std::string QtReminderBar::ItemText(int index) {
    return listBox1_ ? listBox1_->item(index)->text().toStdString() : std::string();
}

int QtReminderBar::SelectedIndex() {
    if (!listBox1_) return -1;
    const auto selected = listBox1_->selectedItems();
    return selected.isEmpty() ? -1 : listBox1_->row(selected.front());
}

void QtReminderBar::SelectIndex(int index) {
    if (!listBox1_) return;
    if (index < 0) {
        listBox1_->clearSelection();
        listBox1_->setCurrentRow(-1);
        return;
    }
    listBox1_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    // The bar is one item high: the selected item is the one it shows.
    listBox1_->scrollToItem(listBox1_->item(index), QAbstractItemView::PositionAtTop);
}

void QtReminderBar::SetBarHint(const std::string& hint) {
    if (listBox1_) listBox1_->setToolTip(Q(hint));
}

void QtReminderBar::SetLabelHint(const std::string& hint) {
    if (label1_) label1_->setToolTip(Q(hint));
}

void QtReminderBar::FocusSink() {
    if (edit1_) edit1_->setFocus(Qt::OtherFocusReason);
}

void PopupNotifier::SetWithSound(bool withSound) { form5_->setWithSound(withSound); }
void PopupNotifier::SetMessageText(const std::string& text) { form5_->setMessageText(text); }
bool PopupNotifier::IsShowing() { return form5_->isVisible(); }
void PopupNotifier::ShowMessageText() { form5_->showMessageText(); }
void PopupNotifier::ShowPopup() { form5_->show(); }

ReminderController::ReminderController(Clock& clock, Dialogs& dialogs, InstanceLock& lock,
                                       QLabel* label1, QListWidget* listBox1, QLineEdit* edit1,
                                       ReminderSettingsDialog* form4, ReminderPopup* form5,
                                       std::filesystem::path timerSetCfgPath,
                                       std::function<void()> restoreMainWindow, QObject* parent)
    : QObject(parent),
      dialogs_(dialogs),
      listBox1_(listBox1),
      form4_(form4),
      bar_(label1, listBox1, edit1),
      popup_(form5),
      watch_(
          std::make_unique<ReminderWatch>(clock, lock, popup_, bar_, std::move(timerSetCfgPath))) {
    if (label1 != nullptr) label1->setToolTip(Q(kLabelHint));
    if (listBox1 != nullptr) {
        listBox1->setToolTip(Q(kBarHint));
        listBox1->setSelectionMode(QAbstractItemView::SingleSelection);
        listBox1->installEventFilter(this);
        listBox1->viewport()->installEventFilter(this);
    }
    if (form4 != nullptr) form4->setReminderListOwner(watch_.get());
    if (form5 != nullptr && restoreMainWindow)
        form5->setRestoreMainWindow(std::move(restoreMainWindow));
}

ReminderController::~ReminderController() {
    if (form4_) form4_->setReminderListOwner(nullptr);
}

template <typename Handler>
void ReminderController::Guarded(Handler handler) {
    try {
        handler();
    } catch (const AppError& error) {
        dialogs_.ShowMessage(error.what(), "LumoFarm", DialogIcon::Error, DialogButtons::Ok);
    }
}

void ReminderController::LoadTimerSets() {
    Guarded([this] { watch_->LoadTimerSets(); });
}

void ReminderController::FillTimerBar() { watch_->FillTimerBar(); }

void ReminderController::RefreshTimerBar() { watch_->RefreshTimerBar(); }

void ReminderController::Timer1Timer() {
    Guarded([this] { watch_->Tick(); });
}

void ReminderController::T1Click() {
    if (!watch_->MayOpenSettings(dialogs_) || !form4_) return;
    form4_->show();
    form4_->raise();
    form4_->activateWindow();
}

bool ReminderController::eventFilter(QObject* watched, QEvent* event) {
    if (listBox1_ && watched == listBox1_->viewport() &&
        event->type() == QEvent::MouseButtonRelease) {
        switch (static_cast<QMouseEvent*>(event)->button()) {
            case Qt::LeftButton:
                watch_->StepBarSelection(MouseButton::Left);
                break;
            case Qt::RightButton:
                watch_->StepBarSelection(MouseButton::Right);
                break;
            default:
                watch_->StepBarSelection(MouseButton::Middle);
                break;
        }
    } else if (listBox1_ && watched == listBox1_ && event->type() == QEvent::FocusOut) {
        // Only a move to another control of the window, not the window losing the focus.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            watch_->ReturnFocusFromBar();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace heronfarm
