#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "accounts/AccountMenu.h"
#include "common/Clock.h"
#include "common/CommandErrors.h"
#include "common/Dialogs.h"

class QAction;
class QMenu;

namespace heronfarm {

class AccountManagerDialog;

// The quick-fill menu `PopupMenu1` under the "填表 F3" button, with its entries and the F3
// stepping. None of the handlers throws an AppError: they show it through `dialogs`.
class QtAccountMenu : public QObject {
    Q_OBJECT

  public:
    // Receives the chosen entry (from the menu or from F3); the login form fill.
    using FillHook = std::function<void(const AccountMenuEntry& entry)>;

    // Pops the menu up where it belongs (under the "填表 F3" button).
    using MenuPopUp = std::function<void(QMenu* menu)>;

    // `popUp` places the menu and may be empty (the menu then opens at the pointer).
    // `popupMenu1` is the window's own menu to fill; when null the object makes and owns one.
    QtAccountMenu(std::filesystem::path userCfgPath, Clock& clock, Dialogs& dialogs,
                  MenuPopUp popUp, QMenu* popupMenu1 = nullptr,
                  PasswordKey key = ProcessPasswordKey(), QObject* parent = nullptr);
    ~QtAccountMenu() override;

    void SetFillHook(FillHook hook) { fillHook_ = std::move(hook); }
    // The account manager opened by LumoA1Click; AccountManagerDialog registers itself.
    void SetAccountManager(AccountManagerDialog* form) { accountManager_ = form; }

    QMenu* PopupMenu1() const { return popupMenu1_; }
    // MenuItems()[i] is the item of UserMenus()[i].
    const std::vector<QAction*>& MenuItems() const { return menuItems_; }
    const std::vector<AccountMenuEntry>& UserMenus() const { return model_.UserMenus(); }
    std::int32_t AccountIndex() const { return model_.AccountIndex(); }
    AccountMenu& Model() { return model_; }
    Dialogs& MessageDialogs() { return dialogs_; }

    // Rebuilds entries and items from the file; false when there was no file or it could not be
    // read (the error is shown; the menu stays as it was).
    bool LoadAccountMenu();
    // Writes the sample file when missing, pauses and reloads. Throws AppError on a failed write.
    void EnsureAccountFile();
    // The "填表 F3" button: pops the menu up under the button, or offers the account manager.
    void Button3Click();
    // F3: fills the next account in turn.
    void FillNextAccount();
    // "账号管理 (&A)": the sample file when missing, then the account manager, modal.
    void LumoA1Click();

  private:
    void RebuildItems();
    void MenuItemClick(int tag);

    AccountMenu model_;
    Dialogs& dialogs_;
    MenuPopUp popUp_;
    std::unique_ptr<QMenu> ownedMenu_;
    QMenu* popupMenu1_;
    std::vector<QAction*> menuItems_;
    FillHook fillHook_;
    QPointer<AccountManagerDialog> accountManager_;
};

}  // namespace heronfarm
