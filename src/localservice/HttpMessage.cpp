/*
 * Parses HTTP/1.0 and HTTP/1.1 requests incrementally, and writes HTTP/1.1 responses. Feed gathers
 * bytes in line_ until a line end and passes each finished line to TakeLine. TakeLine routes the
 * line to ParseRequestLine or ParseHeaderLine by phase, or to FinishHead on the blank line.
 * FinishHead checks Host, Transfer-Encoding and Content-Length, then moves to the body phase,
 * where Feed copies exactly the declared byte count. Any broken rule calls Fail, which freezes the
 * parser with the status to answer until Reset. Html and Redirect build responses, and Serialize
 * turns them into bytes.
 */
#include "localservice/HttpMessage.h"

#include <algorithm>

#include "common/TextRules.h"

namespace heronfarm {
namespace {

// The token characters of RFC 9110: ASCII letters, digits and these fifteen marks.
bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// An empty string is never a token.
bool IsToken(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), IsTokenChar);
}

// ASCII only; bytes from 0x80 up are unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerText(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// Whether a comma-separated header value lists the token, ignoring case.
bool ListsToken(std::string_view value, std::string_view token) {
    // For "keep-alive, close" the items are "keep-alive" and "close", and the second one matches;
    // a value with no comma is one item.
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view item = TrimBlanks(value.substr(0, comma));
        if (EqualsIgnoringAsciiCase(item, token)) return true;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

// Header values may not carry control characters other than the tab; bytes from 0x80 pass.
bool IsFieldValue(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7f;
    });
}

// Only visible ASCII is accepted: blanks, control bytes, DEL and every byte from 0x80 up are
// refused in a target.
bool IsTargetChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
}

// Keeps header text on one line whatever a page builder put there: each CR and each LF becomes a
// blank, and tabs, which a header value may hold, stay.
std::string BreaksAsBlanks(std::string_view s) {
    std::string out;
    for (char c : s) out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

}  // namespace

// This is a linear scan that returns the first match. Stored names are lower case, so a mixed-case
// lowerName never matches.
std::optional<std::string_view> HttpRequest::Header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerName) return std::string_view(value);
    }
    return std::nullopt;
}

// HTTP/1.0 always closes, even with "Connection: keep-alive"; HTTP/1.1 stays open unless "close"
// is listed.
bool HttpRequest::KeepAlive() const {
    if (version != "HTTP/1.1") return false;
    const auto connection = Header("connection");
    return !connection || !ListsToken(*connection, "close");
}

RequestParser::RequestParser(HttpLimits limits) : limits_(limits) {}

// Everything but the limits returns to its start state, and the previous request is dropped.
void RequestParser::Reset() {
    state_ = State::kNeedMore;
    phase_ = Phase::kRequestLine;
    errorStatus_ = 0;
    line_.clear();
    headerBytes_ = 0;
    blankLines_ = 0;
    bodyLeft_ = 0;
    request_ = HttpRequest{};
}

void RequestParser::Fail(int status) {
    state_ = State::kError;
    errorStatus_ = status;
}

// The loop stops as soon as the request is complete or has failed. Later bytes are therefore not
// consumed, and the returned count tells the caller where they begin.
std::size_t RequestParser::Feed(std::string_view data) {
    std::size_t used = 0;
    while (used < data.size() && state_ == State::kNeedMore) {
        if (phase_ == Phase::kBody) {
            const std::size_t take = std::min(bodyLeft_, data.size() - used);
            request_.body.append(data.substr(used, take));
            used += take;
            bodyLeft_ -= take;
            if (bodyLeft_ == 0) state_ = State::kComplete;
            continue;
        }
        const std::size_t newline = data.find('\n', used);
        // Without a line end the whole slice is kept in line_ and the line waits for more data.
        const std::size_t end = newline == std::string_view::npos ? data.size() : newline + 1;
        line_.append(data.substr(used, end - used));
        used = end;
        // The size is checked on the bytes gathered so far, line end included. An overlong line
        // therefore fails before its end arrives.
        if (phase_ == Phase::kRequestLine && line_.size() > limits_.requestLine) {
            Fail(414);
        } else if (phase_ == Phase::kHeaders && headerBytes_ + line_.size() > limits_.headerBytes) {
            Fail(431);
        } else if (newline != std::string_view::npos) {
            std::string_view line(line_);
            // The '\n' is always present here; a single '\r' before it is dropped as well.
            line.remove_suffix(1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // The raw line with its line end is counted, including the blank line that ends the
            // headers.
            if (phase_ == Phase::kHeaders) headerBytes_ += line_.size();
            TakeLine(line);
            line_.clear();
        }
    }
    return used;
}

void RequestParser::TakeLine(std::string_view line) {
    // Any '\r' still inside the line is a bare CR, and the request is refused.
    if (line.find('\r') != std::string_view::npos) return Fail(400);
    if (phase_ == Phase::kRequestLine) {
        // A client may send a stray line end before a request, but only a few.
        if (line.empty()) return ++blankLines_ > 4 ? Fail(400) : void();
        return ParseRequestLine(line);
    }
    if (line.empty()) return FinishHead();
    ParseHeaderLine(line);
}

// The line must be exactly method, blank, target, blank, version. For "GET  / HTTP/1.1" the target
// between the two blanks is empty, so it fails; a third blank ends up in the version and fails
// there.
void RequestParser::ParseRequestLine(std::string_view line) {
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos) return Fail(400);
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!IsToken(method)) return Fail(400);
    // Only origin form is accepted, so absolute URLs and "*" are refused.
    if (target.empty() || target.front() != '/' ||
        !std::all_of(target.begin(), target.end(), IsTargetChar)) {
        return Fail(400);
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return Fail(400);
    request_.method = method;
    request_.target = target;
    request_.version = version;
    phase_ = Phase::kHeaders;
}

void RequestParser::ParseHeaderLine(std::string_view line) {
    // A folded continuation line is obsolete and a known smuggling vector.
    if (line.front() == ' ' || line.front() == '\t') return Fail(400);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return Fail(400);
    const std::string_view name = line.substr(0, colon);
    // Checked before trimming, so a control character at either end is refused, not cut off.
    const std::string_view rawValue = line.substr(colon + 1);
    if (!IsToken(name) || !IsFieldValue(rawValue)) return Fail(400);
    const std::string_view value = TrimBlanks(rawValue);
    // The count is checked before adding, so at most headerCount headers are kept and the next one
    // fails with 431.
    if (request_.headers.size() >= limits_.headerCount) return Fail(431);
    request_.headers.emplace_back(LowerText(name), std::string(value));
}

void RequestParser::FinishHead() {
    std::size_t hosts = 0;
    std::optional<std::string_view> length;
    for (const auto& [name, value] : request_.headers) {
        if (name == "host") {
            // A second Host header, or an empty one, is refused.
            if (++hosts > 1 || value.empty()) return Fail(400);
        } else if (name == "transfer-encoding") {
            // Any Transfer-Encoding is refused, since bodies are read only by Content-Length.
            return Fail(501);
        } else if (name == "content-length") {
            // Repeated Content-Length headers are allowed only when their texts are identical.
            if (length && *length != value) return Fail(400);
            length = value;
        }
    }
    if (request_.version == "HTTP/1.1" && hosts == 0) return Fail(400);
    std::size_t bodyLength = 0;
    if (length) {
        // At most 18 digits keeps the value below 10^18, well inside the range of stoull, so it
        // cannot throw.
        if (length->empty() || length->size() > 18 ||
            !std::all_of(length->begin(), length->end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            return Fail(400);
        }
        bodyLength = std::stoull(std::string(*length));
        if (bodyLength > limits_.body) return Fail(413);
    }
    bodyLeft_ = bodyLength;
    phase_ = Phase::kBody;
    // With no body the request is complete at once; otherwise Feed's body branch collects
    // bodyLeft_ bytes.
    if (bodyLeft_ == 0) state_ = State::kComplete;
}

HttpResponse HttpResponse::Html(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/html; charset=utf-8";
    response.body = std::move(body);
    return response;
}

// The short HTML body is for clients that do not follow the Location header.
HttpResponse HttpResponse::Redirect(std::string_view location) {
    HttpResponse response;
    response.status = 302;
    response.contentType = "text/html; charset=utf-8";
    response.headers.emplace_back("Location", std::string(location));
    response.body = "<!DOCTYPE html><title>302</title>";
    return response;
}

// Content-Length always gives the body's real size, even when headOnly leaves the body out. Names
// and values from headers have their CR and LF turned into blanks so no extra header line can be
// injected.
std::string HttpResponse::Serialize(bool headOnly, bool keepAlive) const {
    std::string out =
        "HTTP/1.1 " + std::to_string(status) + " " + std::string(ReasonPhrase(status)) + "\r\n";
    if (!contentType.empty()) out += "Content-Type: " + BreaksAsBlanks(contentType) + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "X-Content-Type-Options: nosniff\r\n";
    for (const auto& [name, value] : headers)
        out += BreaksAsBlanks(name) + ": " + BreaksAsBlanks(value) + "\r\n";
    out += "\r\n";
    if (!headOnly) out += body;
    return out;
}

// Statuses not listed here get the reason phrase "Unknown".
std::string_view ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        default:
            return "Unknown";
    }
}

}  // namespace heronfarm
