#include "accounts/AccountFile.h"

#include "common/Errors.h"
#include "common/GbkCodec.h"
#include "common/SplitLine.h"
#include "common/TextFile.h"
#include "common/TextRules.h"

namespace heronfarm {

AccountFileContent ParseAccountFile(std::string_view bytes) {
    AccountFileContent content;
    std::vector<std::string> fields;
    for (auto& line : SplitTextLines(bytes)) {
        if (line.empty()) continue;
        SplitLine(line, '\t', fields);
        if (fields.size() < 3) {
            content.otherLines.push_back(std::move(line));
            continue;
        }
        content.accounts.push_back(
            {GbkToUtf8(fields[0]), GbkToUtf8(fields[1]), GbkToUtf8(fields[2])});
    }
    return content;
}

std::optional<AccountFileContent> ReadAccountFile(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return ParseAccountFile(*bytes);
}

void WriteAccountFile(const std::filesystem::path& path, const std::vector<Account>& accounts,
                      const std::vector<std::string>& otherLines) {
    std::vector<std::string> lines;
    lines.reserve(accounts.size() + otherLines.size());
    for (const auto& account : accounts) {
        // No field may end the line or add a field, whoever filled the record.
        const auto nickname = Utf8ToGbk(OneLine(account.Nickname));
        const auto number = Utf8ToGbk(OneLine(account.Number));
        const auto password = Utf8ToGbk(OneLine(account.ScrambledPassword));
        if (!nickname || !number || !password) {
            throw EncodingError("账号 [" + account.Number + "] 的昵称 \"" + account.Nickname +
                                "\" 中有无法保存的字符，请修改后再保存。");
        }
        std::string line = *nickname + '\t' + *number + '\t' + *password;
        // SplitLine gives no field after a final tab: an empty password needs a second tab to
        // read back as a third field, else the account would turn into a short line.
        if (password->empty()) line += '\t';
        lines.push_back(std::move(line));
    }
    lines.insert(lines.end(), otherLines.begin(), otherLines.end());
    WriteFileAtomically(path, JoinTextLines(lines), FileAccess::OwnerOnly);
}

bool WriteSampleAccountFile(const std::filesystem::path& path, const PasswordKey& key) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) return false;
    WriteAccountFile(path,
                     {{kSampleNickname, kSampleNumber, ScramblePassword(kSamplePassword, key)}});
    return true;
}

}  // namespace heronfarm
