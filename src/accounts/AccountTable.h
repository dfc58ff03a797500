#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/Account.h"
#include "accounts/AccountFile.h"
#include "accounts/PasswordScrambler.h"

namespace heronfarm {

// The account manager accepts new accounts only while it holds fewer than this many.
inline constexpr int kMaxAccounts = 50;

// The account manager's table. A file with more than 50 accounts loads whole, so that OK never
// drops the accounts past the 50th; only adding is refused then.
struct AccountTable {
    std::vector<Account> Accounts;
    // Lines of the file that are not accounts (raw bytes), written back after the accounts.
    std::vector<std::string> OtherLines;

    std::int32_t Count() const { return static_cast<std::int32_t>(Accounts.size()); }
};

// The refusals of the add/modify button, all under "提示" with an error icon and OK.
extern const char* const kNeedNicknameMessage;
extern const char* const kNeedNumberMessage;
extern const char* const kTooManyAccountsMessage;
extern const char* const kNeedPasswordMessage;
extern const char* const kNicknameNotSavableMessage;
extern const char* const kPasswordNotSavableMessage;
// "确认要删除 [%s] 吗？" with the number text.
std::string DeleteConfirmationText(const std::string& number);

// The nickname as stored: tabs and control characters removed, each line break (CR, LF or CR LF)
// turned into one blank, then blanks cut from both ends. A pasted line break must not split the
// account's line in User.cfg.
std::string CleanNickname(std::string_view text);

// "0", or a text that converts to a non-zero 32-bit integer.
bool IsAccountNumberText(std::string_view text);

// The first account whose number equals `number` byte for byte.
std::optional<int> FindAccount(const AccountTable& table, std::string_view number);

// The table from the file; an empty table when there is no file. Throws FileError when the
// file exists but cannot be read.
AccountTable LoadAccountTable(const std::filesystem::path& path);

// Rewrites the file from the table (see WriteAccountFile).
void SaveAccountTable(const std::filesystem::path& path, const AccountTable& table);

// What the add/modify button did with the three edit texts.
struct AccountEdit {
    enum class Kind { Refused, Modified, Added, NoMatch };
    Kind kind = Kind::NoMatch;
    std::string message;  // the refusal
    int position = -1;    // the account modified or added
};

// The add/modify button: `modifyMode` is the dialog's mode. Nothing changes on a refusal.
AccountEdit AddOrModifyAccount(AccountTable& table, bool modifyMode, std::string_view nickname,
                               std::string_view number, std::string_view password,
                               const PasswordKey& key);

// Removes the first account with this number; false when there is none.
bool DeleteAccount(AccountTable& table, std::string_view number);

}  // namespace heronfarm
