#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "accounts/Account.h"
#include "accounts/PasswordScrambler.h"
#include "common/Deferrer.h"

namespace heronfarm {

// "预置账号为空，请先进设置预置账号。..." shown by the fill button when there is no account.
extern const char* const kEmptyAccountsMessage;

// The accelerator of the menu item at a 0-based position: "(&1)".."(&9)", "(&0)", "(&A)".."(&Z)",
// then empty.
std::string AccountAccelText(int position);

// The caption of the menu item at a 0-based position: "%d)    %s %s" for items 1 to 9,
// "%d)  %s %s" from 10 on (number, nickname, accelerator).
std::string AccountMenuCaption(int position, const std::string& nickname);

// The quick-fill menu's state: the accounts of User.cfg in file order (a menu item's position is
// its account's position) and the F3 stepping position.
class AccountMenu {
  public:
    AccountMenu(std::filesystem::path userCfgPath, Deferrer& deferrer,
                PasswordKey key = ProcessPasswordKey());

    const std::filesystem::path& UserCfgPath() const { return userCfgPath_; }
    const PasswordKey& Key() const { return key_; }
    const std::vector<Account>& Accounts() const { return accounts_; }
    // The position F3 filled last; -1 before the first fill.
    std::int32_t LastFilledPosition() const { return lastFilled_; }

    // Called after every reload that replaced the accounts.
    void SetReloadListener(std::function<void()> listener) {
        reloadListener_ = std::move(listener);
    }

    // Replaces the accounts from the file; false (accounts kept) when there is no file. Lines
    // with fewer than three fields are skipped, so positions match the account manager's rows.
    // Throws FileError when the file exists but cannot be read.
    bool Reload();

    // Writes the sample file when there is none and reloads it after a pause of 200 ms; then
    // runs `then` (at once when the file was there). Throws FileError, before any pause, when
    // the sample cannot be written.
    void EnsureAccountFile(std::function<void()> then = {});

    // Steps to the next account and hands its position to `fill`; the position only moves on
    // once `fill` returned. Nothing happens without accounts.
    void FillNextAccount(const std::function<void(int position)>& fill);

  private:
    std::filesystem::path userCfgPath_;
    Deferrer& deferrer_;
    PasswordKey key_;
    std::vector<Account> accounts_;
    std::int32_t lastFilled_ = -1;
    std::function<void()> reloadListener_;
};

}  // namespace heronfarm
