#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "accounts/Account.h"
#include "accounts/PasswordScrambler.h"

namespace heronfarm {

// User.cfg: one account a line, nickname, tab, number, tab, scrambled password, in GBK.
struct AccountFileContent {
    // Lines with at least three fields, in file order; fields after the third are dropped.
    std::vector<Account> accounts;
    // Non-empty lines with fewer than three fields, as raw bytes: no reader shows them, but a
    // rewrite keeps them so a hand-edited line is never lost.
    std::vector<std::string> otherLines;
};

// The sample account written when the account manager first opens without a file.
inline constexpr const char* kSampleNickname = "小禾";
inline constexpr const char* kSampleNumber = "200900809";
inline constexpr const char* kSamplePassword = "580297";

// Reads the GBK account file. Nothing when there is no file; FileError when it cannot be read.
std::optional<AccountFileContent> ReadAccountFile(const std::filesystem::path& path);

// Cuts GBK file bytes into accounts and other lines.
AccountFileContent ParseAccountFile(std::string_view bytes);

// Replaces the file atomically, owner-only: the accounts in order, then `otherLines`. Tabs and
// line breaks in a field are written as OneLine makes them. An account with an empty password
// (only a hand-edited file has one) is written with a second tab after it, "nickname\tnumber\t\t",
// which reads back as the same account; every other line is "nickname\tnumber\tpassword".
// Throws EncodingError naming the account (never its password) when GBK cannot hold a field,
// FileError when the file cannot be written; the old file is untouched then.
void WriteAccountFile(const std::filesystem::path& path, const std::vector<Account>& accounts,
                      const std::vector<std::string>& otherLines = {});

// Writes the one-line sample file when nothing exists at `path`; true when it wrote it.
bool WriteSampleAccountFile(const std::filesystem::path& path, const PasswordKey& key);

}  // namespace heronfarm
