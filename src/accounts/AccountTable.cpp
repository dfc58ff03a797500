#include "accounts/AccountTable.h"

#include <algorithm>

#include "common/GbkCodec.h"
#include "common/IntegerText.h"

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

std::string TrimText(std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string CleanNickname(std::string_view text) {
    std::string withoutTabs(text);
    std::erase(withoutTabs, '\t');
    return TrimText(withoutTabs);
}

bool IsAccountNumberText(std::string_view text) {
    if (text == "0") return true;
    const auto value = TryStrToInt(text);
    return value && *value != 0;
}

std::optional<int> FindAccount(const AccountTable& info, std::string_view number) {
    const auto found = std::find_if(info.Users.begin(), info.Users.end(),
                                    [&](const Account& user) { return user.Number == number; });
    if (found == info.Users.end()) return std::nullopt;
    return static_cast<int>(found - info.Users.begin());
}

AccountTable LoadUserInfo(const std::filesystem::path& path) {
    AccountTable info;
    auto content = ReadAccountFile(path);
    if (!content) return info;
    for (auto& account : content->accounts) {
        info.Users.push_back({info.Count(), std::move(account.Nickname), std::move(account.Number),
                              std::move(account.ScrambledPassword)});
    }
    info.OtherLines = std::move(content->otherLines);
    return info;
}

void SaveUserInfo(const std::filesystem::path& path, const AccountTable& info) {
    std::vector<AccountRecord> accounts;
    accounts.reserve(info.Users.size());
    for (const auto& user : info.Users) {
        accounts.push_back({user.Nickname, user.Number, user.ScrambledPassword});
    }
    WriteAccountFile(path, accounts, info.OtherLines);
}

AccountEdit AddOrModifyAccount(AccountTable& info, bool modifyMode, std::string_view nickname,
                               std::string_view number, std::string_view password,
                               const PasswordKey& key) {
    const auto refuse = [](const char* message) {
        return AccountEdit{AccountEdit::Kind::Refused, message, -1};
    };
    if (nickname.empty()) return refuse(kNeedNicknameMessage);
    if (!IsAccountNumberText(number)) return refuse(kNeedNumberMessage);
    const std::string cleaned = CleanNickname(nickname);

    if (modifyMode) {
        const auto position = FindAccount(info, number);
        if (!position) return {};
        if (!FitsGbk(cleaned)) return refuse(kNicknameNotSavableMessage);
        if (!password.empty() && !FitsGbk(password)) return refuse(kPasswordNotSavableMessage);
        Account& user = info.Users[*position];
        user.Nickname = cleaned;
        if (!password.empty()) user.ScrambledPassword = ScramblePassword(password, key);
        return {AccountEdit::Kind::Modified, "", *position};
    }

    if (info.Count() >= kMaxAccounts) return refuse(kTooManyAccountsMessage);
    if (password.empty()) return refuse(kNeedPasswordMessage);
    if (!FitsGbk(cleaned)) return refuse(kNicknameNotSavableMessage);
    if (!FitsGbk(password)) return refuse(kPasswordNotSavableMessage);
    info.Users.push_back(
        {info.Count(), cleaned, std::string(number), ScramblePassword(password, key)});
    return {AccountEdit::Kind::Added, "", info.Count() - 1};
}

bool DeleteAccount(AccountTable& info, std::string_view number) {
    const auto position = FindAccount(info, number);
    if (!position) return false;
    info.Users.erase(info.Users.begin() + *position);
    return true;
}

}  // namespace heronfarm
