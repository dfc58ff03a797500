/*
 * Gives the account manager's rules as functions over an in-memory AccountTable. Loading and
 * saving go through the account file, while the add/modify and delete buttons change only the
 * table until it is saved. Positions returned by FindAccount and AddOrModifyAccount index Accounts
 * directly, so they are also the rows in file order.
 */
#include "accounts/AccountTable.h"

#include <algorithm>

#include "common/GbkCodec.h"
#include "common/IntegerText.h"
#include "common/TextRules.h"

namespace heronfarm {

const char* const kNeedNicknameMessage = "请输入昵称.";
const char* const kNeedNumberMessage = "请输入Lumo号码，必须是数字.";
const char* const kTooManyAccountsMessage = "最多只能添加50个号码).";
const char* const kNeedPasswordMessage = "请加Lumo请输入密码(修改时可以不输入表示不改密码).";
const char* const kNicknameNotSavableMessage = "昵称中有无法保存的字符(例如表情符号)，请修改昵称.";
const char* const kPasswordNotSavableMessage = "密码中有无法保存的字符(例如表情符号)，请修改密码.";

std::string DeleteConfirmationText(const std::string& number) {
    return "确认要删除 [" + number + "] 吗？";
}

std::string CleanNickname(std::string_view text) {
    return std::string(TrimBlanks(WithoutControlCharacters(text)));
}

bool IsAccountNumberText(std::string_view text) {
    // Only the exact text "0" may stand for zero; the second check refuses any other text whose
    // value is 0.
    if (text == "0") return true;
    const auto value = TryStrToInt(text);
    return value && *value != 0;
}

std::optional<int> FindAccount(const AccountTable& table, std::string_view number) {
    // A linear search, so when numbers repeat only the first is found, edited or deleted.
    const auto found =
        std::find_if(table.Accounts.begin(), table.Accounts.end(),
                     [&](const Account& account) { return account.Number == number; });
    if (found == table.Accounts.end()) return std::nullopt;
    return static_cast<int>(found - table.Accounts.begin());
}

AccountTable LoadAccountTable(const std::filesystem::path& path) {
    AccountTable table;
    auto content = ReadAccountFile(path);
    if (!content) return table;
    table.Accounts = std::move(content->accounts);
    table.OtherLines = std::move(content->otherLines);
    return table;
}

void SaveAccountTable(const std::filesystem::path& path, const AccountTable& table) {
    WriteAccountFile(path, table.Accounts, table.OtherLines);
}

AccountEdit AddOrModifyAccount(AccountTable& table, bool modifyMode, std::string_view nickname,
                               std::string_view number, std::string_view password,
                               const PasswordKey& key) {
    const auto refuse = [](const char* message) {
        return AccountEdit{AccountEdit::Kind::Refused, message, -1};
    };
    // The emptiness test looks at the raw nickname, before CleanNickname trims it.
    if (nickname.empty()) return refuse(kNeedNicknameMessage);
    if (!IsAccountNumberText(number)) return refuse(kNeedNumberMessage);
    const std::string cleaned = CleanNickname(nickname);

    if (modifyMode) {
        const auto position = FindAccount(table, number);
        // A number missing from the table gives the default AccountEdit, which is NoMatch with no
        // message, and changes nothing.
        if (!position) return {};
        // Both GBK checks run before the account is touched, so a refusal leaves it whole. The
        // number itself is never changed here, and an empty password keeps the stored one.
        if (!FitsGbk(cleaned)) return refuse(kNicknameNotSavableMessage);
        if (!password.empty() && !FitsGbk(password)) return refuse(kPasswordNotSavableMessage);
        Account& account = table.Accounts[*position];
        account.Nickname = cleaned;
        if (!password.empty()) account.ScrambledPassword = ScramblePassword(password, key);
        return {AccountEdit::Kind::Modified, "", *position};
    }

    // The limit is checked first, so a full table refuses with it even when the password is also
    // missing: with 50 accounts Count() >= 50 refuses, while with 49 the new account lands at
    // position 49.
    if (table.Count() >= kMaxAccounts) return refuse(kTooManyAccountsMessage);
    if (password.empty()) return refuse(kNeedPasswordMessage);
    if (!FitsGbk(cleaned)) return refuse(kNicknameNotSavableMessage);
    if (!FitsGbk(password)) return refuse(kPasswordNotSavableMessage);
    table.Accounts.push_back({cleaned, std::string(number), ScramblePassword(password, key)});
    return {AccountEdit::Kind::Added, "", table.Count() - 1};
}

bool DeleteAccount(AccountTable& table, std::string_view number) {
    const auto position = FindAccount(table, number);
    if (!position) return false;
    table.Accounts.erase(table.Accounts.begin() + *position);
    return true;
}

}  // namespace heronfarm
