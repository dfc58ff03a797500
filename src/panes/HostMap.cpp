/*
 * Reads the host map file that overrides the built-in host names, checks and normalizes each
 * value, and can describe the resulting set with its derived addresses. ReadHostMap loads the
 * bytes, and DecodeMapText turns them into UTF-8 using a byte order mark, valid UTF-8 or GBK.
 * ParseHostMap then walks the lines against the kKeys table, writing each accepted value into its
 * HostSet field through the member pointer. Host names are lower-cased and converted to their
 * ASCII form, with non-ASCII labels Punycode-encoded. Any problem returns the complete built-in
 * set with a message naming the file and line, so no line of a partly valid file takes effect.
 */
#include "panes/HostMap.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/Errors.h"
#include "common/GbkCodec.h"
#include "common/TextFile.h"
#include "common/TextRules.h"

namespace heronfarm {
namespace {

// How a key's value is checked: a host with optional port, a cookie domain, a string of digits, or
// a URL scheme.
enum class ValueKind { Host, Domain, Number, Scheme };

// One map key: its name as written in the file, matched ignoring ASCII case; the HostSet field its
// checked value goes to; and how that value is checked.
struct Key {
    const char* name;
    std::string HostSet::*field;
    ValueKind kind;
};

// The only keys the map accepts. ParseHostMap, DropDefaultPorts and DescribeHostSet all walk this
// table, and DescribeHostSet prints in this order.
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
    {"CookieDomain", &HostSet::cookieDomain, ValueKind::Domain},
    {"PublisherNumber", &HostSet::publisherNumber, ValueKind::Number},
    {"Scheme", &HostSet::scheme, ValueKind::Scheme},
};

// Empty text is not digits, so an empty port or number is refused.
bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// A value as the map keeps it, or why it cannot be one.
struct Checked {
    // The normalized value, used only when problem is empty.
    std::string value;
    // The end of the error message, empty on success.
    std::string problem;
};

Checked CheckHost(std::string_view value) {
    // The last colon is taken as the port separator.
    std::size_t colon = value.rfind(':');
    // "http://a.test" is a name with a scheme, not a port.
    if (colon != std::string_view::npos && !IsDigits(value.substr(colon + 1)) &&
        colon + 1 != value.size()) {
        colon = std::string_view::npos;
    }
    const std::string ascii = AsciiHostName(value.substr(0, colon));
    if (ascii.empty()) return {{}, "不是有效的主机名"};
    if (colon == std::string_view::npos) return {ascii, {}};
    const std::string_view digits = value.substr(colon + 1);
    // At most five digits keeps stoi within int range. "0080" becomes 80 and is written back as
    // "a.test:80", while "99999" or an empty port fails the range check.
    const int port = IsDigits(digits) && digits.size() <= 5 ? std::stoi(std::string(digits)) : 0;
    if (port < 1 || port > 65535) return {{}, "的端口不是 1 到 65535 之间的数"};
    return {ascii + ":" + std::to_string(port), {}};
}

Checked Check(ValueKind kind, std::string_view value) {
    switch (kind) {
        case ValueKind::Host:
            return CheckHost(value);
        case ValueKind::Domain: {
            // ".farm.test" is how cookie domains are often written; the dot changes nothing.
            const std::string ascii =
                AsciiHostName(!value.empty() && value.front() == '.' ? value.substr(1) : value);
            if (ascii.empty()) return {{}, "不是有效的域名（域名不带端口）"};
            return {ascii, {}};
        }
        case ValueKind::Number:
            // Digits are kept as written, leading zeros included.
            if (!IsDigits(value)) return {{}, "不是数字"};
            return {std::string(value), {}};
        case ValueKind::Scheme: {
            // The scheme is lower-cased, so "HTTPS" is stored as "https".
            std::string scheme = AsciiLower(value);
            if (scheme != "http" && scheme != "https") return {{}, "既不是 http 也不是 https"};
            return {std::move(scheme), {}};
        }
    }
    // Reached only by a kind outside the four cases, and then the value passes unchanged.
    return {std::string(value), {}};
}

// Chromium shows addresses without the scheme's own port; the compared addresses must match.
void DropDefaultPorts(HostSet& hosts) {
    // Called after every line is read, so the scheme used is the final one whatever the key order.
    // With scheme https, "a.test:443" becomes "a.test" while "a.test:80" is kept.
    const std::string port = hosts.scheme == "https" ? ":443" : ":80";
    for (const Key& k : kKeys) {
        if (k.kind != ValueKind::Host) continue;
        std::string& host = hosts.*(k.field);
        if (host.size() > port.size() && host.ends_with(port))
            host.resize(host.size() - port.size());
    }
}

// Code points of UTF-8 text; nullopt when it is not UTF-8 (overlong forms and surrogates
// included).
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count of continuation bytes and the payload bits it carries;
        // each continuation byte then adds six bits.
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // All continuation bytes must lie inside the text, so a sequence cut off at the end fails.
        if (i + extra >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // Each length has a smallest code point it may encode. "\xC0\x80" decodes to 0, below
        // 0x80, and is refused as overlong.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out += c;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Writes one code point as one to four bytes. The only caller passes values no higher than
    // 0x10FFFF.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 after its byte order mark; a lone surrogate or odd last byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        // Two bytes form one 16-bit unit, high byte first only when bigEndian.
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    std::string out;
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // A high surrogate joins the next unit only if that unit exists and is a low surrogate.
        // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // Any surrogate still unpaired here, high or low, is replaced.
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        AppendUtf8(out, c);
    }
    // An odd trailing byte leaves i one short of the end and adds one replacement character.
    if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
    return out;
}

// RFC 3492 Punycode of one label; nullopt on overflow.
std::optional<std::string> Punycode(const std::u32string& label) {
    constexpr std::uint32_t kBase = 36, kTMin = 1, kTMax = 26, kSkew = 38, kDamp = 700;
    auto digit = [](std::uint32_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + d - 26); };
    // Recomputes the bias after each encoded code point, damping the first delta more strongly
    // than later ones.
    auto adapt = [&](std::uint32_t delta, std::uint32_t points, bool first) {
        delta = first ? delta / kDamp : delta / 2;
        delta += delta / points;
        std::uint32_t k = 0;
        while (delta > ((kBase - kTMin) * kTMax) / 2) {
            delta /= kBase - kTMin;
            k += kBase;
        }
        return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
    };
    std::string out;
    // ASCII code points are copied first, in their order, followed by a hyphen when there are any.
    // The rest is encoded after it as deltas.
    for (const char32_t c : label) {
        if (c < 0x80) out += static_cast<char>(c);
    }
    const auto basic = static_cast<std::uint32_t>(out.size());
    std::uint32_t handled = basic;
    if (basic > 0) out += '-';
    std::uint32_t n = 0x80, delta = 0, bias = 72;
    // Each round takes the smallest code point not yet handled, m, and advances delta by the steps
    // from n to m for every position handled so far.
    while (handled < label.size()) {
        std::uint32_t m = 0xFFFFFFFF;
        for (const char32_t c : label) {
            if (c >= n && c < m) m = c;
        }
        // Refuses before delta + (m - n) * (handled + 1) would exceed 32 bits; the per-position
        // increment below is checked for wrapping to zero.
        if (m - n > (0xFFFFFFFF - delta) / (handled + 1)) return std::nullopt;
        delta += (m - n) * (handled + 1);
        n = m;
        for (const char32_t c : label) {
            if (c < n && ++delta == 0) return std::nullopt;
            if (c != n) continue;
            std::uint32_t q = delta;
            // Writes delta as a variable-length base-36 number whose thresholds t follow the
            // current bias, clamped between 1 and 26.
            for (std::uint32_t k = kBase;; k += kBase) {
                const std::uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
                if (q < t) break;
                out += digit(t + (q - t) % (kBase - t));
                q = (q - t) / (kBase - t);
            }
            out += digit(q);
            bias = adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return out;
}

constexpr const char* kBuiltInUsed = "。本次使用内置的主机设置。";

// Every failure returns the complete built-in set, not the values read so far, plus a message with
// the file name and line number.
HostMapResult Failure(const std::string& fileName, std::size_t line, const std::string& what) {
    return {HostSet::BuiltIn(),
            "主机映射 " + fileName + " 第 " + std::to_string(line) + " 行：" + what + kBuiltInUsed};
}

}  // namespace

bool IsValidHostName(std::string_view name) {
    // Checks the ASCII form: 1 to 253 characters, dot-separated labels of 1 to 63 letters, digits
    // or hyphens, with no hyphen at a label's edge. The empty label refuses both "a..test" and
    // "a.test.".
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

std::string AsciiHostName(std::string_view name) {
    const std::optional<std::u32string> points = DecodeUtf8(name);
    // Text that is not UTF-8 gives the empty string, which callers treat as invalid.
    if (!points) return {};
    std::string ascii;
    std::u32string label;
    // A label that is all ASCII is kept as is; otherwise it is Punycode-encoded behind "xn--", and
    // a Punycode overflow fails the whole name.
    auto endLabel = [&] {
        const bool plain =
            std::all_of(label.begin(), label.end(), [](char32_t c) { return c < 0x80; });
        if (plain) {
            for (const char32_t c : label) ascii += static_cast<char>(c);
        } else {
            const std::optional<std::string> code = Punycode(label);
            if (!code) return false;
            ascii += "xn--" + *code;
        }
        label.clear();
        return true;
    };
    for (const char32_t c : *points) {
        // Full stops of CJK input methods: U+3002, U+FF0E, U+FF61.
        if (c == U'.' || c == 0x3002 || c == 0xFF0E || c == 0xFF61) {
            if (!endLabel()) return {};
            ascii += '.';
        } else {
            label += c < 0x80 ? static_cast<char32_t>(std::tolower(static_cast<int>(c))) : c;
        }
    }
    if (!endLabel()) return {};
    // The result is checked after conversion, so an empty name, an overlong label or a leftover
    // character such as '/' gives the empty string.
    return IsValidHostName(ascii) ? ascii : std::string();
}

std::string DecodeMapText(std::string_view bytes) {
    // A byte order mark decides the encoding. Without one, text that decodes as UTF-8 is kept, and
    // anything else goes to GbkToUtf8.
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
    if (DecodeUtf8(bytes)) return std::string(bytes);
    return GbkToUtf8(bytes);
}

HostMapResult ParseHostMap(std::string_view bytes, const std::string& fileName) {
    const std::string text = DecodeMapText(bytes);
    // Starts from the built-in set, so keys the file leaves out keep their built-in values.
    HostSet hosts = HostSet::BuiltIn();
    bool inSection = false;
    // Keyed by table entry, so "loginhost" after "LoginHost" is caught as the same key.
    std::map<const Key*, std::size_t> given;  // key and the line it was given on
    const std::vector<std::string> lines = SplitTextLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        std::string_view line = TrimBlanks(lines[i]);
        // Blank lines and lines starting with ';' or '#' are skipped as comments.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string_view::npos) {
                return Failure(fileName, lineNumber, "节的标题行缺少“]”");
            }
            const std::string_view section = TrimBlanks(line.substr(1, close - 1));
            // Any section other than kHostMapSection stops the whole parse; a repeated header of
            // it is accepted.
            inSection = EqualsIgnoringAsciiCase(section, kHostMapSection);
            if (!inSection) {
                return Failure(
                    fileName, lineNumber,
                    "未知的节 [" + std::string(section) + "]，应为 [" + kHostMapSection + "]");
            }
            continue;
        }
        // The first '=' splits key and value, so a value may itself contain '='.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Failure(fileName, lineNumber, "“" + std::string(line) + "”不是“键=值”的形式");
        }
        const std::string key(TrimBlanks(line.substr(0, equals)));
        const std::string value(TrimBlanks(line.substr(equals + 1)));
        // Checked after the split so that the message can name the key.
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
        if (const auto before = given.find(found); before != given.end()) {
            return Failure(fileName, lineNumber,
                           "键 " + std::string(found->name) + " 已在第 " +
                               std::to_string(before->second) + " 行给出，一个键只能出现一次");
        }
        given.emplace(found, lineNumber);
        // An empty value fails the check of every kind.
        Checked checked = Check(found->kind, value);
        if (!checked.problem.empty()) {
            std::string what = "键 ";
            what.append(found->name)
                .append(" 的值“")
                .append(value)
                .append("”")
                .append(checked.problem);
            return Failure(fileName, lineNumber, what);
        }
        hosts.*(found->field) = std::move(checked.value);
    }
    // Default ports are dropped only after all lines are read, when the scheme is final.
    DropDefaultPorts(hosts);
    return {std::move(hosts), ""};
}

HostMapResult ReadHostMap(const std::filesystem::path& path) {
    try {
        const std::optional<std::string> bytes = ReadWholeFile(path);
        // An empty optional is reported as a missing file, and a FileError is reported with its
        // text. Either way the built-in set is used.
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
    // Produces one "Key=value" line per table key, then one "Name: address" line per address
    // derived from the same set.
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
