#include "accounts/qt/QtAccountMenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "accounts/qt/AccountManagerDialog.h"
#include "common/Errors.h"

namespace heronfarm {

QtAccountMenu::QtAccountMenu(std::filesystem::path userCfgPath, Clock& clock, Dialogs& dialogs,
                             MenuPopUp popUp, QMenu* popupMenu1, PasswordKey key, QObject* parent)
    : QObject(parent),
      model_(std::move(userCfgPath), clock, key),
      dialogs_(dialogs),
      popUp_(std::move(popUp)),
      ownedMenu_(popupMenu1 ? nullptr : std::make_unique<QMenu>()),
      popupMenu1_(popupMenu1 ? popupMenu1 : ownedMenu_.get()) {
    popupMenu1_->setObjectName("PopupMenu1");
    model_.SetReloadListener([this] { RebuildItems(); });
}

QtAccountMenu::~QtAccountMenu() = default;

bool QtAccountMenu::LoadAccountMenu() {
    try {
        return model_.LoadAccountMenu();
    } catch (const AppError& error) {
        ShowCommandError(dialogs_, error);
        return false;
    }
}

void QtAccountMenu::EnsureAccountFile() { model_.EnsureAccountFile(); }

void QtAccountMenu::RebuildItems() {
    // An item may be the one whose click led here, so it is deleted once that click is over.
    for (QAction* item : menuItems_) {
        popupMenu1_->removeAction(item);
        item->deleteLater();
    }
    menuItems_.clear();
    for (const AccountMenuEntry& entry : model_.UserMenus()) {
        QAction* item = popupMenu1_->addAction(QString::fromStdString(entry.Caption));
        item->setData(entry.Index);
        const int tag = entry.Index;
        connect(item, &QAction::triggered, this, [this, tag] { MenuItemClick(tag); });
        menuItems_.push_back(item);
    }
}

void QtAccountMenu::MenuItemClick(int tag) {
    const auto& entries = model_.UserMenus();
    if (tag < 0 || tag >= static_cast<int>(entries.size()) || !fillHook_) return;
    const AccountMenuEntry entry = entries[static_cast<std::size_t>(tag)];
    try {
        fillHook_(entry);
    } catch (const AppError& error) {
        ShowCommandError(dialogs_, error);
    }
}

void QtAccountMenu::Button3Click() {
    if (!popupMenu1_->actions().isEmpty()) {
        if (popUp_) {
            popUp_(popupMenu1_);
        } else {
            popupMenu1_->popup(QCursor::pos());
        }
        return;
    }
    if (dialogs_.ShowMessage(kEmptyAccountsMessage, "提示", DialogIcon::Error,
                             DialogButtons::YesNo) == DialogAnswer::Yes) {
        LumoA1Click();
    }
}

void QtAccountMenu::FillNextAccount() {
    model_.FillNextAccount(
        [this](int position) { menuItems_.at(static_cast<std::size_t>(position))->trigger(); });
}

void QtAccountMenu::LumoA1Click() {
    try {
        EnsureAccountFile();
    } catch (const AppError& error) {
        ShowCommandError(dialogs_, error);
        return;
    }
    if (accountManager_) accountManager_->exec();
}

}  // namespace heronfarm
