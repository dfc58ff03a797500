#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace heronfarm {

using ParamList = std::vector<std::pair<std::string, std::string>>;

// Text safe inside HTML element content and quoted attribute values.
std::string HtmlEscape(std::string_view text);

// The text with each "{{name}}" replaced by the value given for the name. Values go in as given
// and are not searched again; a name without a value stays as written.
std::string FillPlaceholders(
    std::string_view text,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// Decodes %XX escapes (and '+' as a blank in form data); a malformed escape stays as written,
// as browsers leave it.
std::string PercentDecode(std::string_view text, bool plusIsBlank = false);
std::string PercentEncode(std::string_view text);

// application/x-www-form-urlencoded pairs, in order; also the query part of an address.
ParamList ParseForm(std::string_view text);
// "a=1; b=2" from a Cookie header.
ParamList ParseCookies(std::string_view header);
std::optional<std::string> FindParam(const ParamList& params, std::string_view name);

// The host of a Host header: lower case, without the port.
std::string HostOfHeader(std::string_view hostHeader);
// The host of a Host header with its port ("name:8080"); plain HTTP's own port 80 goes.
std::string HostAndPortOfHeader(std::string_view hostHeader);

struct TargetParts {
    std::string path;   // repeated slashes collapsed, not decoded
    std::string query;  // after the first '?', not decoded
};
TargetParts SplitTarget(std::string_view target);

struct WebAddress {
    std::string scheme;  // lower case
    std::string host;    // lower case, without the port
    std::string port;    // digits as written; empty when there is none
    std::string rest;    // path and query, starting with '/' (added when missing)
};
// Parses an absolute http or https address; anything else gives nullopt.
std::optional<WebAddress> ParseWebAddress(std::string_view address);
// Whether the host is the parent domain or one of its subdomains.
bool IsHostUnder(std::string_view host, std::string_view parentDomain);

}  // namespace heronfarm
