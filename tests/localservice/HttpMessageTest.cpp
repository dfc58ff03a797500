/*
 * Tests the incremental HTTP request parser, the keep-alive rule of a request and the
 * serialization of a response. FeedInSlices drives RequestParser by calling Feed with one slice at
 * a time and moving on by the count Feed reports it used, so the same request can be checked under
 * any cutting of its bytes. A parametrised suite feeds malformed input in one piece and checks the
 * parser's final error state, its status code and that it takes nothing more afterwards. The last
 * two tests build HttpRequest and HttpResponse values directly, without the parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "localservice/HttpMessage.h"

namespace heronfarm {
namespace {

using State = RequestParser::State;

// Feeds the bytes in slices of `step` and returns the parser at its end.
RequestParser FeedInSlices(const std::string& bytes, std::size_t step) {
    RequestParser parser;
    std::size_t at = 0;
    // The loop ends when the input runs out or when the parser leaves kNeedMore, whether complete
    // or in error, so no bytes past the end of the request are fed. Feed reports how many bytes of
    // the slice it took, and `at` moves by that count rather than by `step`.
    while (at < bytes.size() && parser.state() == State::kNeedMore) {
        const std::size_t used = parser.Feed(std::string_view(bytes).substr(at, step));
        EXPECT_GT(used, 0u);
        at += used;
    }
    return parser;
}

TEST(RequestParser, ReadsARequestWhateverTheSlicing) {
    const std::string post =
        "POST /cgi-bin/login?appid=15000101 HTTP/1.1\r\nHost: ptlogin.lumo.example\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nCOOKIE: \t a=1 \t\r\n"
        "Content-Length: 11\r\n\r\nu=1&p=2&v=3";
    // A step of 1 splits inside every token and every line ending, 7 splits at offsets that fall
    // across CR LF pairs and header names, and the whole length feeds the request in a single
    // call.
    for (std::size_t step : {std::size_t{1}, std::size_t{7}, post.size()}) {
        SCOPED_TRACE(step);
        const RequestParser parser = FeedInSlices(post, step);
        ASSERT_EQ(parser.state(), State::kComplete);
        const HttpRequest& request = parser.request();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/cgi-bin/login?appid=15000101");
        EXPECT_EQ(request.Header("host").value_or(""), "ptlogin.lumo.example");
        // The header arrives as "COOKIE" with spaces and tabs around the value, so this lookup by
        // a lower-case name checks that names match whatever their case and that the whitespace
        // around a value is trimmed.
        EXPECT_EQ(request.Header("cookie").value_or(""), "a=1");
        EXPECT_EQ(request.body, "u=1&p=2&v=3");
    }
}

TEST(RequestParser, StopsAtTheEndOfARequestSoPipelinedOnesFollow) {
    const std::string first = "GET /a HTTP/1.1\nHost: x\n\n";  // bare line feeds are accepted
    const std::string second = "HEAD /b HTTP/1.0\r\n\r\n";
    RequestParser parser;
    const std::string both = first + second;
    // Feed given both requests returns only the length of the first and stops there, leaving the
    // second's bytes with the caller; Reset is needed before the parser will take the next
    // request.
    EXPECT_EQ(parser.Feed(both), first.size());
    EXPECT_EQ(parser.request().target, "/a");
    parser.Reset();
    EXPECT_EQ(parser.Feed(std::string_view(both).substr(first.size())), second.size());
    ASSERT_EQ(parser.state(), State::kComplete);
    EXPECT_EQ(parser.request().method, "HEAD");
    // An HTTP/1.0 request without a Connection header does not keep the connection.
    EXPECT_FALSE(parser.request().KeepAlive());
}

struct BadRequest {
    const char* name;
    std::string bytes;
    int status;
};

class RequestParserRefuses : public testing::TestWithParam<BadRequest> {};

TEST_P(RequestParserRefuses, WithTheRightStatus) {
    RequestParser parser;
    parser.Feed(GetParam().bytes);
    ASSERT_EQ(parser.state(), State::kError);
    EXPECT_EQ(parser.errorStatus(), GetParam().status);
    // After an error the parser consumes zero bytes, even of a well-formed request.
    EXPECT_EQ(parser.Feed("GET / HTTP/1.1\r\nHost: x\r\n\r\n"), 0u) << "an error is final";
}

const std::string kHost = "Host: farm.space.lumo.example\r\n";

// Statuses by kind: 400 for bad syntax or a missing, repeated or unreadable header, 501 for
// chunked transfer encoding, 413 for a declared length too large, 414 for a request line still
// unfinished after 9000 bytes, and 431 for a header line of 17000 bytes or for too many headers.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RequestParserRefuses,
    testing::Values(
        BadRequest{"NoVersion", "GET /\r\n\r\n", 400},
        BadRequest{"DoubleBlank", "GET  / HTTP/1.1\r\n" + kHost + "\r\n", 400},
        BadRequest{"AbsoluteTarget", "GET http://a/ HTTP/1.1\r\n" + kHost + "\r\n", 400},
        BadRequest{"RelativeTarget", "GET ../etc/passwd HTTP/1.1\r\n" + kHost + "\r\n", 400},
        BadRequest{"ZeroByteInTarget", std::string("GET /a\0b HTTP/1.1\r\n", 19) + kHost + "\r\n",
                   400},
        BadRequest{"OtherVersion", "GET / HTTP/2.0\r\n" + kHost + "\r\n", 400},
        BadRequest{"MethodNotToken", "G(T / HTTP/1.1\r\n" + kHost + "\r\n", 400},
        BadRequest{"MissingHost", "GET / HTTP/1.1\r\n\r\n", 400},
        BadRequest{"TwoHosts", "GET / HTTP/1.1\r\n" + kHost + kHost + "\r\n", 400},
        BadRequest{"NoColon", "GET / HTTP/1.1\r\n" + kHost + "Broken\r\n\r\n", 400},
        BadRequest{"BlankInName", "GET / HTTP/1.1\r\n" + kHost + "Bad Name: x\r\n\r\n", 400},
        BadRequest{"FoldedLine", "GET / HTTP/1.1\r\n" + kHost + "A: b\r\n c\r\n\r\n", 400},
        BadRequest{"CarriageReturnInValue", "GET / HTTP/1.1\r\n" + kHost + "A: b\rc\r\n\r\n", 400},
        BadRequest{"ControlCharacterEndsValue", "GET / HTTP/1.1\r\n" + kHost + "A: b\x01\r\n\r\n",
                   400},
        BadRequest{"ControlCharacterStartsValue", "GET / HTTP/1.1\r\n" + kHost + "A:\x1f b\r\n\r\n",
                   400},
        BadRequest{"LengthNotNumber", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 1e3\r\n\r\n",
                   400},
        BadRequest{"LengthsDiffer",
                   "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n",
                   400},
        BadRequest{"Chunked", "POST / HTTP/1.1\r\n" + kHost + "Transfer-Encoding: chunked\r\n\r\n",
                   501},
        BadRequest{"BodyTooLarge",
                   "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 99999999999\r\n\r\n", 413},
        BadRequest{"EndlessRequestLine", "GET /" + std::string(9000, 'a'), 414},
        BadRequest{"EndlessHeader", "GET / HTTP/1.1\r\nX: " + std::string(17000, 'a'), 431},
        BadRequest{"TooManyHeaders",
                   [] {
                       // Host plus 70 short X- headers, so only their number can bring the 431.
                       std::string r = "GET / HTTP/1.1\r\n" + kHost;
                       for (int i = 0; i < 70; ++i) r += "X-" + std::to_string(i) + ": 1\r\n";
                       return r;
                   }(),
                   431},
        BadRequest{"EndlessBlankLines", std::string(20, '\n'), 400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpRequest, KeepsTheConnectionOnlyWhenHttp11AndNotClosed) {
    struct Case {
        const char* version;
        const char* connection;
        bool keep;
    };
    for (const Case& c :
         {Case{"HTTP/1.1", nullptr, true}, Case{"HTTP/1.1", "keep-alive", true},
          Case{"HTTP/1.1", "Upgrade, CLOSE", false}, Case{"HTTP/1.0", "keep-alive", false}}) {
        HttpRequest request;
        request.version = c.version;
        if (c.connection) request.headers.emplace_back("connection", c.connection);
        EXPECT_EQ(request.KeepAlive(), c.keep)
            << c.version << " " << (c.connection ? c.connection : "");
    }
}

TEST(HttpResponse, HeadAnswerKeepsTheLengthButNotTheBody) {
    // The body holds multibyte UTF-8 characters, so the Content-Length checked below must count
    // bytes, which is what body.size() gives.
    HttpResponse response = HttpResponse::Html(200, "<p>农场</p>");
    // The value carries CR LF followed by a Set-Cookie header; the assertion below requires that
    // serialization never lets this begin a line of its own.
    response.headers.emplace_back("X-Test", "a\r\nSet-Cookie: evil=1");
    // With the first flag set the head is written without the body while Content-Length still
    // gives the body's size; the second flag chooses between keep-alive and close, as the two
    // calls here show.
    const std::string head = response.Serialize(true, true);
    EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(head.find("Content-Length: " + std::to_string(response.body.size()) + "\r\n"),
              std::string::npos);
    EXPECT_NE(head.find("Connection: keep-alive\r\n"), std::string::npos);
    EXPECT_EQ(head.find("\r\nSet-Cookie"), std::string::npos) << "a header cannot start a line";
    EXPECT_TRUE(head.ends_with("\r\n\r\n"));

    const std::string full = response.Serialize(false, false);
    EXPECT_TRUE(full.ends_with("\r\n\r\n" + response.body));
    EXPECT_NE(full.find("Connection: close\r\n"), std::string::npos);
}

}  // namespace
}  // namespace heronfarm
