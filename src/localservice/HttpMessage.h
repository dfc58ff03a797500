#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace heronfarm {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;
    std::string target;   // origin form, exactly as sent: path and query
    std::string version;  // "HTTP/1.0" or "HTTP/1.1"
    HeaderList headers;   // names in lower case, values trimmed
    std::string body;

    // The first value of a header, by its lower-case name.
    std::optional<std::string_view> Header(std::string_view lowerName) const;
    bool KeepAlive() const;
};

struct HttpLimits {
    std::size_t requestLine = std::size_t{8} * 1024;
    std::size_t headerBytes = std::size_t{16} * 1024;
    std::size_t headerCount = 64;
    std::size_t body = std::size_t{16} * 1024;
};

// Reads one request at a time from a byte stream; feed it what arrives, in any slices.
class RequestParser {
  public:
    enum class State { kNeedMore, kComplete, kError };

    explicit RequestParser(HttpLimits limits = {});

    // Consumes bytes up to the end of the current request and returns how many it took, so
    // that the rest (a pipelined request) can be fed after Reset().
    std::size_t Feed(std::string_view data);
    State state() const { return state_; }
    // The status to answer with when state() is kError: 400, 413, 414, 431 or 501.
    int errorStatus() const { return errorStatus_; }
    const HttpRequest& request() const { return request_; }
    void Reset();

  private:
    enum class Phase { kRequestLine, kHeaders, kBody };

    void Fail(int status);
    void TakeLine(std::string_view line);
    void ParseRequestLine(std::string_view line);
    void ParseHeaderLine(std::string_view line);
    void FinishHead();

    HttpLimits limits_;
    State state_ = State::kNeedMore;
    Phase phase_ = Phase::kRequestLine;
    int errorStatus_ = 0;
    std::string line_;
    std::size_t headerBytes_ = 0;
    std::size_t blankLines_ = 0;
    std::size_t bodyLeft_ = 0;
    HttpRequest request_;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    HeaderList headers;  // besides Content-Type, Content-Length and Connection
    std::string body;

    static HttpResponse Html(int status, std::string body);
    static HttpResponse Redirect(std::string_view location);
    // The whole response; a HEAD answer keeps the length of the body it leaves out.
    std::string Serialize(bool headOnly, bool keepAlive) const;
};

std::string_view ReasonPhrase(int status);

}  // namespace heronfarm
