#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "accounts/AccountMenu.h"
#include "common/Deferrer.h"
#include "common/Dialogs.h"

class QAction;
class QMenu;

namespace heronfarm {

class AccountManagerDialog;

// The quick-fill menu (objectName "PopupMenu1") under the "填表 F3" button, with an item per
// saved account and the F3 stepping. No error leaves its commands: they show it through
// `dialogs`.
class QtAccountMenu : public QObject {
    Q_OBJECT

  public:
    // Receives the chosen account (from the menu or from F3), its password unscrambled: the
    // login form fill.
    using FillHook = std::function<void(const LoginAccount& account)>;

    // Pops the menu up where it belongs (under the "填表 F3" button).
    using MenuPopUp = std::function<void(QMenu* menu)>;

    // `popUp` places the menu and may be empty (the menu then opens at the pointer).
    // `menu` is the window's own menu to fill; when null the object makes and owns one.
    QtAccountMenu(std::filesystem::path userCfgPath, Deferrer& deferrer, Dialogs& dialogs,
                  MenuPopUp popUp, QMenu* menu = nullptr, PasswordKey key = ProcessPasswordKey(),
                  QObject* parent = nullptr);
    ~QtAccountMenu() override;

    void setFillHook(FillHook hook) { fillHook_ = std::move(hook); }
    // The account manager that openAccountManager shows; AccountManagerDialog registers itself.
    void setAccountManager(AccountManagerDialog* dialog);

    QMenu* menu() const { return menu_; }
    // menuItems()[i] is the item of accounts()[i].
    const std::vector<QAction*>& menuItems() const { return menuItems_; }
    const std::vector<Account>& accounts() const { return model_.Accounts(); }
    AccountMenu& model() { return model_; }

    // Rebuilds the items from the file; false when there was no file or it could not be read
    // (the error is shown; the menu stays as it was).
    bool reload();
    // Writes the sample file when missing and reloads it after a pause, then runs `then`. Throws
    // AppError on a failed write.
    void ensureAccountFile(std::function<void()> then = {});
    // The "填表 F3" button: pops the menu up under the button, or offers the account manager
    // when there is no account.
    void showMenuOrOfferManager();
    // F3: fills the next account in turn.
    void fillNextAccount();
    // "账号管理 (&A)": the sample file when missing, then the account manager, modal.
    void openAccountManager();

  private:
    void rebuildItems();
    void fillAccountAt(int position);

    AccountMenu model_;
    Dialogs& dialogs_;
    MenuPopUp popUp_;
    std::unique_ptr<QMenu> ownedMenu_;
    QMenu* menu_;
    std::vector<QAction*> menuItems_;
    FillHook fillHook_;
    QPointer<AccountManagerDialog> accountManager_;
};

}  // namespace heronfarm
