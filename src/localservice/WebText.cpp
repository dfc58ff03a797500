/*
 * Small text helpers for the local web service. They escape text for HTML, fill "{{name}}"
 * placeholders, and percent-encode and decode. They also split form bodies, queries and Cookie
 * headers into ordered name/value pairs, and take apart Host headers, request targets and absolute
 * http(s) addresses. ParseForm and ParseCookies share one splitter, which differs only in the
 * separator and in whether pairs are percent-decoded or trimmed. No function keeps state.
 */
#include "localservice/WebText.h"

#include <algorithm>

#include "common/TextRules.h"

namespace heronfarm {
namespace {

// Either case is accepted; -1 lets PercentDecode tell a malformed escape from a real one.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only ASCII A-Z change, so UTF-8 bytes pass through untouched and no locale is involved.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return out;
}

// An empty item is skipped, as in "a=1&&b=2". An item without '=' gives the whole item as name and
// an empty value. Only the first '=' splits, so "x=a=b" has value "a=b". Without decode, name and
// value are trimmed: "a=1; b = 2" gives ("a","1") and ("b","2").
ParamList SplitPairs(std::string_view text, char separator, bool decode) {
    ParamList out;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        std::string_view item = text.substr(0, end);
        // Trimming before the emptiness check makes a cookie item of only blanks count as empty.
        if (!decode) item = TrimBlanks(item);
        if (!item.empty()) {
            const std::size_t equals = item.find('=');
            std::string_view name = item.substr(0, equals);
            std::string_view value =
                equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
            if (decode) {
                out.emplace_back(PercentDecode(name, true), PercentDecode(value, true));
            } else {
                out.emplace_back(std::string(TrimBlanks(name)), std::string(TrimBlanks(value)));
            }
        }
        // A trailing separator leaves nothing after the prefix removal, so no extra empty item is
        // made.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

// The loop copies the text up to "{{" and looks the name up linearly; the first matching entry
// wins. The value goes to `out` while the search goes on in `text`, so values are never rescanned.
// With who=Ann, "Hi {{who}}!" gives "Hi Ann!". An unclosed "{{" ends the loop, and the rest is
// copied verbatim.
std::string FillPlaceholders(
    std::string_view text,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t open = text.find("{{");
        // When "{{" is missing, close is set to npos too, so one check below covers both cases.
        const std::size_t close = open == std::string_view::npos ? open : text.find("}}", open + 2);
        if (close == std::string_view::npos) break;
        out += text.substr(0, open);
        const std::string_view name = text.substr(open + 2, close - open - 2);
        const auto* value = std::find_if(values.begin(), values.end(),
                                         [&](const auto& entry) { return entry.first == name; });
        // An unknown name copies the whole "{{name}}", braces included, back out.
        out += value != values.end() ? value->second : text.substr(open, close + 2 - open);
        text.remove_prefix(close + 2);
    }
    out += text;
    return out;
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// An escape needs two hex digits after the '%', so "a%2Fb" gives "a/b" while "%G1" or a trailing
// "%4" stay as written. Decoded bytes may be any value, NUL included.
std::string PercentDecode(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Only letters, digits and "-._~" stay. Every other byte becomes %XX in upper-case hex, so a blank
// becomes "%20" and "é" (UTF-8 C3 A9) becomes "%C3%A9".
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

ParamList ParseForm(std::string_view text) { return SplitPairs(text, '&', true); }

ParamList ParseCookies(std::string_view header) { return SplitPairs(header, ';', false); }

// Names compare exactly, case included, and the first pair wins. nullopt means absent, which
// differs from a present but empty value.
std::optional<std::string> FindParam(const ParamList& params, std::string_view name) {
    for (const auto& [key, value] : params) {
        if (key == name) return value;
    }
    return std::nullopt;
}

// The last colon cuts off a port only when no ']' follows it. So "[::1]" keeps its colons, while
// "[::1]:8080" loses ":8080". A trailing root dot goes too: "Farm.Local.:80" gives "farm.local".
std::string HostOfHeader(std::string_view hostHeader) {
    std::string_view host = TrimBlanks(hostHeader);
    const std::size_t colon = host.rfind(':');
    if (colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
        host = host.substr(0, colon);
    }
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    return Lower(host);
}

// The port is appended as written unless it is empty or "80": "Farm.local:8080" gives
// "farm.local:8080", and "farm.local:80" gives "farm.local".
std::string HostAndPortOfHeader(std::string_view hostHeader) {
    const std::string_view header = TrimBlanks(hostHeader);
    std::string host = HostOfHeader(header);
    const std::size_t colon = header.rfind(':');
    if (colon != std::string_view::npos && header.find(']', colon) == std::string_view::npos) {
        const std::string_view port = header.substr(colon + 1);
        if (!port.empty() && port != "80") host.append(":").append(port);
    }
    return host;
}

// The path is everything before the first '?', with runs of '/' collapsed. So "//a///b?x=1" gives
// path "/a/b" and query "x=1", and an empty path becomes "/". A '#' gets no special handling.
TargetParts SplitTarget(std::string_view target) {
    TargetParts parts;
    const std::size_t question = target.find('?');
    const std::string_view path = target.substr(0, question);
    if (question != std::string_view::npos) parts.query = target.substr(question + 1);
    for (char c : path) {
        if (c == '/' && !parts.path.empty() && parts.path.back() == '/') continue;
        parts.path += c;
    }
    if (parts.path.empty()) parts.path = "/";
    return parts;
}

std::optional<WebAddress> ParseWebAddress(std::string_view address) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    WebAddress out;
    out.scheme = Lower(address.substr(0, schemeEnd));
    if (out.scheme != "http" && out.scheme != "https") return std::nullopt;
    std::string_view rest = address.substr(schemeEnd + 3);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    rest = hostEnd == std::string_view::npos ? std::string_view() : rest.substr(hostEnd);
    // No user info, and an optional numeric port.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        // Ports are checked only as one to five digits.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        out.port = port;
        authority = authority.substr(0, colon);
    }
    out.host = Lower(authority);
    if (out.host.empty() || !std::all_of(out.host.begin(), out.host.end(), IsHostChar)) {
        return std::nullopt;
    }
    // Blanks and control bytes anywhere in the path or query reject the whole address.
    if (std::any_of(rest.begin(), rest.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        })) {
        return std::nullopt;
    }
    out.rest = rest;
    if (out.rest.empty() || out.rest.front() != '/') out.rest.insert(0, "/");
    return out;
}

// The match must fall on a label boundary. "a.farm.local" is under "farm.local", but
// "badfarm.local" is not, because the byte before the suffix must be '.'. Bytes compare exactly,
// so differently cased hosts do not match.
bool IsHostUnder(std::string_view host, std::string_view parentDomain) {
    if (host == parentDomain) return true;
    return host.size() > parentDomain.size() + 1 && host.ends_with(parentDomain) &&
           host[host.size() - parentDomain.size() - 1] == '.';
}

}  // namespace heronfarm
