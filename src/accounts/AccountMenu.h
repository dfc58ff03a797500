#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounts/PasswordScrambler.h"
#include "common/Clock.h"

namespace heronfarm {

// One entry of the quick-fill menu; `Caption` is the text of its menu item.
struct AccountMenuEntry {
    std::int32_t Index = 0;
    std::string Nickname;
    std::string Number;
    std::string ScrambledPassword;
    std::string Caption;
    bool operator==(const AccountMenuEntry&) const = default;
};

// "预置账号为空，请先进设置预置账号。..." shown by the fill button when there is no account.
extern const char* const kEmptyAccountsMessage;

// The accelerator of the entry at a 0-based position: "(&1)".."(&9)", "(&0)", "(&A)".."(&Z)",
// then empty.
std::string AccountAccelText(int position);

// "%d)    %s %s" for entries 1 to 9, "%d)  %s %s" from 10 on.
std::string AccountMenuCaption(int position, const std::string& nickname);

// The entries of the account file at `path`; nothing when there is no file. Lines with fewer
// than three fields are skipped, so positions match the account manager's rows.
// Throws FileError when the file exists but cannot be read.
std::optional<std::vector<AccountMenuEntry>> LoadAccountMenu(const std::filesystem::path& path);

// The quick-fill menu's state: the entries and the F3 stepping position.
class AccountMenu {
  public:
    AccountMenu(std::filesystem::path userCfgPath, Clock& clock,
                PasswordKey key = ProcessPasswordKey());

    const std::filesystem::path& UserCfgPath() const { return userCfgPath_; }
    const PasswordKey& Key() const { return key_; }
    const std::vector<AccountMenuEntry>& UserMenus() const { return userMenus_; }
    std::int32_t AccountIndex() const { return accountIndex_; }

    // Called after every reload that replaced the entries.
    void SetReloadListener(std::function<void()> listener) {
        reloadListener_ = std::move(listener);
    }

    // Replaces the entries from the file; false (entries kept) when there is no file.
    bool LoadAccountMenu();

    // Writes the sample file when there is none, pauses 200 ms and reloads.
    void EnsureAccountFile();

    // Steps to the next entry and hands its position to `click`; the position only moves on
    // once `click` returned. Nothing happens without entries.
    void FillNextAccount(const std::function<void(int position)>& click);

  private:
    std::filesystem::path userCfgPath_;
    Clock& clock_;
    PasswordKey key_;
    std::vector<AccountMenuEntry> userMenus_;
    std::int32_t accountIndex_ = -1;
    std::function<void()> reloadListener_;
};

}  // namespace heronfarm
