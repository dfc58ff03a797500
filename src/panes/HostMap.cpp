#include "panes/HostMap.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "common/Errors.h"
#include "common/TextFile.h"
#include "common/TextRules.h"

namespace heronfarm {
namespace {

enum class ValueKind { Host, Number, Scheme };

struct Key {
    const char* name;
    std::string HostSet::*field;
    ValueKind kind;
};

const Key kKeys[] = {
    {"LoginHost", &HostSet::loginHost, ValueKind::Host},
    {"StaticHost", &HostSet::staticHost, ValueKind::Host},
    {"FriendsGameHost", &HostSet::friendsGameHost, ValueKind::Host},
    {"SchoolMovieHost", &HostSet::schoolMovieHost, ValueKind::Host},
    {"SchoolGameHost", &HostSet::schoolGameHost, ValueKind::Host},
    {"PortalHost", &HostSet::portalHost, ValueKind::Host},
    {"FriendsUserHost", &HostSet::friendsUserHost, ValueKind::Host},
    {"SchoolHomeHost", &HostSet::schoolHomeHost, ValueKind::Host},
    {"FriendsHomeHost", &HostSet::friendsHomeHost, ValueKind::Host},
    {"CookieDomain", &HostSet::cookieDomain, ValueKind::Host},
    {"PublisherNumber", &HostSet::publisherNumber, ValueKind::Number},
    {"Scheme", &HostSet::scheme, ValueKind::Scheme},
};

bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// Why `value` does not fit `kind`; empty when it does.
std::string Problem(ValueKind kind, std::string_view value) {
    switch (kind) {
        case ValueKind::Host:
            return IsValidHostName(value) ? "" : "不是有效的主机名";
        case ValueKind::Number:
            return IsDigits(value) ? "" : "不是数字";
        case ValueKind::Scheme:
            return value == "http" || value == "https" ? "" : "既不是 http 也不是 https";
    }
    return "";
}

constexpr const char* kBuiltInUsed = "。本次使用内置的主机设置。";

HostMapResult Failure(const std::string& fileName, std::size_t line, const std::string& what) {
    return {HostSet::BuiltIn(),
            "主机映射 " + fileName + " 第 " + std::to_string(line) + " 行：" + what + kBuiltInUsed};
}

}  // namespace

bool IsValidHostName(std::string_view name) {
    if (name.empty() || name.size() > 253) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        const std::string_view label = name.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        for (const char c : label) {
            if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-') return false;
        }
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

HostMapResult ParseHostMap(std::string_view text, const std::string& fileName) {
    HostSet hosts = HostSet::BuiltIn();
    bool inSection = false;
    const std::vector<std::string> lines = SplitTextLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        std::string_view line = TrimBlanks(lines[i]);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string_view::npos) {
                return Failure(fileName, lineNumber, "节的标题行缺少“]”");
            }
            const std::string_view section = TrimBlanks(line.substr(1, close - 1));
            inSection = EqualsIgnoringAsciiCase(section, kHostMapSection);
            if (!inSection) {
                return Failure(
                    fileName, lineNumber,
                    "未知的节 [" + std::string(section) + "]，应为 [" + kHostMapSection + "]");
            }
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Failure(fileName, lineNumber, "“" + std::string(line) + "”不是“键=值”的形式");
        }
        const std::string key(TrimBlanks(line.substr(0, equals)));
        const std::string value(TrimBlanks(line.substr(equals + 1)));
        if (!inSection) {
            return Failure(fileName, lineNumber,
                           "键 " + key + " 出现在 [" + kHostMapSection + "] 行之前");
        }
        const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const Key& k) {
            return EqualsIgnoringAsciiCase(k.name, key);
        });
        if (found == std::end(kKeys)) {
            return Failure(fileName, lineNumber, "未知的键 " + key);
        }
        if (std::string problem = Problem(found->kind, value); !problem.empty()) {
            std::string what = "键 ";
            what.append(found->name).append(" 的值“").append(value).append("”").append(problem);
            return Failure(fileName, lineNumber, what);
        }
        hosts.*(found->field) = value;
    }
    return {std::move(hosts), ""};
}

HostMapResult ReadHostMap(const std::filesystem::path& path) {
    try {
        const std::optional<std::string> bytes = ReadWholeFile(path);
        if (!bytes) {
            return {HostSet::BuiltIn(), "找不到主机映射 " + path.string() + kBuiltInUsed};
        }
        return ParseHostMap(*bytes, path.string());
    } catch (const FileError& e) {
        return {HostSet::BuiltIn(),
                "无法读取主机映射 " + path.string() + "（" + e.what() + "）" + kBuiltInUsed};
    }
}

std::string DescribeHostSet(const HostSet& hosts) {
    std::string out;
    for (const Key& k : kKeys) out += std::string(k.name) + "=" + hosts.*(k.field) + "\n";
    const AddressSet a = AddressSet::Build(hosts);
    const std::pair<const char*, const std::string*> addresses[] = {
        {"FriendsLoginPage", &a.loginUrlFriends}, {"SchoolLoginPage", &a.loginUrlSchool},
        {"FriendsGame", &a.gamePageFriends},      {"SchoolGame", &a.gameMovieSchool},
        {"OldSchoolGame", &a.oldGameMovieSchool}, {"FriendsHomePage", &a.friendsHomePage},
        {"SchoolHomePage", &a.schoolHomePage},
    };
    for (const auto& [name, address] : addresses) out += std::string(name) + ": " + *address + "\n";
    return out;
}

}  // namespace heronfarm
