/*
 * Shows the AccountMenu model as a Qt pop-up menu and fills the login form from it. Each
 * successful reload rebuilds the menu's items through the listener set in the constructor.
 * Choosing an item, or calling fillNextAccount, ends in fillAccountAt, which hands an unscrambled
 * copy of the account to fillHook_ inside RunCommand.
 */
#include "accounts/qt/QtAccountMenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "accounts/qt/AccountManagerDialog.h"
#include "common/CommandErrors.h"

namespace heronfarm {

QtAccountMenu::QtAccountMenu(std::filesystem::path userCfgPath, Deferrer& deferrer,
                             Dialogs& dialogs, MenuPopUp popUp, QMenu* menu, PasswordKey key,
                             QObject* parent)
    : QObject(parent),
      model_(std::move(userCfgPath), deferrer, key),
      dialogs_(dialogs),
      popUp_(std::move(popUp)),
      ownedMenu_(menu ? nullptr : std::make_unique<QMenu>()),
      menu_(menu ? menu : ownedMenu_.get()) {
    menu_->setObjectName("PopupMenu1");
    model_.SetReloadListener([this] { rebuildItems(); });
}

QtAccountMenu::~QtAccountMenu() = default;

void QtAccountMenu::setAccountManager(AccountManagerDialog* dialog) { accountManager_ = dialog; }

bool QtAccountMenu::reload() {
    // This stays false when there is no file, and also when Reload does not return.
    bool reloaded = false;
    RunCommand(dialogs_, [&] { reloaded = model_.Reload(); });
    return reloaded;
}

void QtAccountMenu::ensureAccountFile(std::function<void()> then) {
    model_.EnsureAccountFile(std::move(then));
}

void QtAccountMenu::rebuildItems() {
    // An item may be the one whose click led here, so it is deleted once that click is over.
    for (QAction* item : menuItems_) {
        menu_->removeAction(item);
        item->deleteLater();
    }
    menuItems_.clear();
    const auto& accounts = model_.Accounts();
    for (int position = 0; position < static_cast<int>(accounts.size()); ++position) {
        const Account& account = accounts[static_cast<std::size_t>(position)];
        QAction* item = menu_->addAction(
            QString::fromStdString(AccountMenuCaption(position, account.Nickname)));
        item->setData(position);
        // position is captured by value, so each item fills the account at its own index as of
        // this rebuild.
        connect(item, &QAction::triggered, this, [this, position] { fillAccountAt(position); });
        menuItems_.push_back(item);
    }
}

void QtAccountMenu::fillAccountAt(int position) {
    const auto& accounts = model_.Accounts();
    // Positions are checked again because an item or a stepping call may outlast a reload that
    // shrank the list; without a fill hook nothing happens.
    if (position < 0 || position >= static_cast<int>(accounts.size()) || !fillHook_) return;
    // A copy: the fill may reload the accounts under it.
    const LoginAccount account =
        ForLogin(accounts[static_cast<std::size_t>(position)], model_.Key());
    RunCommand(dialogs_, [&] { fillHook_(account); });
}

void QtAccountMenu::showMenuOrOfferManager() {
    if (!menu_->actions().isEmpty()) {
        // popUp_ lets the caller place the menu; otherwise it opens at the mouse cursor.
        if (popUp_) {
            popUp_(menu_);
        } else {
            menu_->popup(QCursor::pos());
        }
        return;
    }
    if (dialogs_.ShowMessage(kEmptyAccountsMessage, "提示", DialogIcon::Error,
                             DialogButtons::YesNo) == DialogAnswer::Yes) {
        openAccountManager();
    }
}

void QtAccountMenu::fillNextAccount() {
    model_.FillNextAccount([this](int position) { fillAccountAt(position); });
}

void QtAccountMenu::openAccountManager() {
    RunCommand(dialogs_, [this] {
        // The dialog opens only once the file exists, which can be 200 ms later through the
        // Deferrer; if no dialog is registered, nothing opens.
        ensureAccountFile([this] {
            if (accountManager_) accountManager_->exec();
        });
    });
}

}  // namespace heronfarm
