/*
 * Tests LocalLumoService over real TCP sockets on loopback, run in the same thread as the service,
 * so every wait spins the Qt event loop and lets the server answer. Client writes raw requests
 * built by RequestFor with the Host header a browser would send, and TakeReply cuts the answers
 * off the client's buffer one at a time, using the end of the head and Content-Length. The tests
 * cover a login over HTTP, error answers that close the connection, pipelined requests, holding
 * back a client that never reads, connection limits with request deadlines, and listening and
 * stopping.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "localservice/qt/LocalLumoService.h"
#include "panes/AddressSet.h"

namespace heronfarm {
namespace {

struct Reply {
    int status = 0;
    std::multimap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;

    QByteArray Header(const QByteArray& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? QByteArray() : found->second;
    }
};

// Cuts one response off the front of `buffer` when it is all there.
std::optional<Reply> TakeReply(QByteArray& buffer, bool headOnly = false) {
    // Only a complete head is parsed; until the blank line has arrived nothing is removed, so the
    // caller can append more bytes and call again.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return std::nullopt;
    Reply reply;
    // Lines are split on LF alone, so each keeps a trailing CR, which trimmed() drops from header
    // names and values. In "HTTP/1.1 200 OK", splitting on spaces gives "200" at index 1.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    reply.status = lines.front().split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        reply.headers.emplace(lines[i].left(colon).trimmed().toLower(),
                              lines[i].mid(colon + 1).trimmed());
    }
    // A HEAD answer carries Content-Length but no body, so headOnly reads zero body bytes;
    // otherwise the next response would be swallowed as the body. A missing header converts to 0.
    const qsizetype length = headOnly ? 0 : reply.Header("content-length").toLongLong();
    // Returns nothing and leaves the buffer whole while the body is still arriving: with the head
    // ending at 100 and a length of 11, 115 bytes are needed.
    if (buffer.size() < end + 4 + length) return std::nullopt;
    reply.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    return reply;
}

// A raw client over 127.0.0.1 that sets the Host header itself, as the browser does after the
// host resolver rules sent it here.
class Client {
  public:
    explicit Client(quint16 port, qint64 readBufferSize = 0) {
        // A nonzero read buffer size limits how much the socket takes in, so a client built with
        // 4096 stops reading and the server's sends back up; 0 leaves it unlimited.
        socket_.setReadBufferSize(readBufferSize);
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }

    void Send(const QByteArray& bytes) { socket_.write(bytes); }
    void ReadFreely() { socket_.setReadBufferSize(0); }
    bool WaitConnected() {
        return QTest::qWaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; },
                               10000);
    }

    // Spins the event loop, so the server in this thread can answer.
    std::optional<Reply> Receive(bool headOnly = false) {
        std::optional<Reply> reply;
        (void)QTest::qWaitFor(
            [&] {
                // readAll returns only what has arrived so far; the wait repeats until a whole
                // reply has been cut or the peer has closed, and gives nothing after 10 seconds or
                // on a close without a complete reply.
                buffer_ += socket_.readAll();
                reply = TakeReply(buffer_, headOnly);
                return reply.has_value() || socket_.state() == QAbstractSocket::UnconnectedState;
            },
            10000);
        return reply;
    }
    bool WaitClosed() {
        return QTest::qWaitFor([&] { return socket_.state() == QAbstractSocket::UnconnectedState; },
                               10000);
    }
    QAbstractSocket::SocketState State() const { return socket_.state(); }

  private:
    QTcpSocket socket_;
    QByteArray buffer_;
};

QByteArray RequestFor(const QByteArray& method, const std::string& address,
                      const QByteArray& cookie = {}, const QByteArray& form = {}) {
    const QByteArray text = QByteArray::fromStdString(address);
    const qsizetype hostStart = text.indexOf("//") + 2;
    const qsizetype pathStart = text.indexOf('/', hostStart);
    const QByteArray host = text.mid(hostStart, pathStart < 0 ? -1 : pathStart - hostStart);
    const QByteArray target = pathStart < 0 ? QByteArray("/") : text.mid(pathStart);
    QByteArray request = method + " " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (!cookie.isEmpty()) request += "Cookie: " + cookie + "\r\n";
    if (!form.isEmpty()) {
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                   QByteArray::number(form.size()) + "\r\n";
    }
    // Content-Length is the form's byte count, so the server reads exactly the form after the
    // blank line.
    return request + "\r\n" + form;
}

QByteArray CookieOf(const Reply& reply, const QByteArray& name) {
    // The multimap keeps every Set-Cookie header; the first whose value begins with "name=" is
    // returned whole, attributes included.
    for (auto [it, end] = reply.headers.equal_range("set-cookie"); it != end; ++it) {
        if (it->second.startsWith(name + "=")) return it->second;
    }
    return {};
}

class LocalLumoServiceTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(service_.Start()); }

    Reply Exchange(const QByteArray& request) {
        // Each exchange opens a new connection, which is dropped when the client goes out of scope
        // after one reply.
        Client client(service_.Port());
        client.Send(request);
        const auto reply = client.Receive();
        EXPECT_TRUE(reply.has_value());
        return reply.value_or(Reply{});
    }

    LocalLumoService service_;
    const AddressSet addresses_ = AddressSet::Build();
};

TEST_F(LocalLumoServiceTest, LogsInOverHttpAndOpensTheGame) {
    const Reply page = Exchange(RequestFor("GET", addresses_.loginUrlFriends));
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("id=\"label_switch_normal\""));
    // Only the name=value part before the first ';' is sent back; the session id after '=' is used
    // to ask the site for its captcha directly instead of reading the picture.
    const QByteArray session = CookieOf(page, LumoSite::kSessionCookie).split(';').front();
    ASSERT_FALSE(session.isEmpty());
    const std::string code =
        service_.Site().CaptchaFor(session.mid(session.indexOf('=') + 1).toStdString());
    ASSERT_FALSE(code.empty());

    const Reply wrong = Exchange(
        RequestFor("POST", addresses_.loginUrlFriends, session, "u=886&p=pw&verifycode=nope"));
    EXPECT_EQ(wrong.status, 200);
    EXPECT_TRUE(wrong.body.contains("验证码不正确"));
    EXPECT_TRUE(CookieOf(wrong, LumoSite::kLoginCookie).isEmpty());

    const Reply right =
        Exchange(RequestFor("POST", addresses_.loginUrlFriends, session,
                            "u=886&p=pw&verifycode=" + QByteArray::fromStdString(code)));
    EXPECT_EQ(right.status, 302);
    EXPECT_EQ(right.Header("location"),
              "http://imgcache.lumo.example/dorvane/v5/loginsucc.html?para=izone");
    const QByteArray login = CookieOf(right, LumoSite::kLoginCookie);
    EXPECT_TRUE(login.contains("; Domain=lumo.example; Path=/; HttpOnly")) << login.constData();

    const Reply game =
        Exchange(RequestFor("GET", addresses_.gamePageFriends, login.split(';').front()));
    EXPECT_EQ(game.status, 200);
    EXPECT_TRUE(game.body.contains("id=\"myContent\""));

    // The same game page without the login cookie is redirected to the portal.
    const Reply away = Exchange(RequestFor("GET", addresses_.gamePageFriends));
    EXPECT_EQ(away.status, 302);
    EXPECT_EQ(away.Header("location"), "http://www.lumo.example/");
}

TEST_F(LocalLumoServiceTest, MalformedOrOversizedRequestsAreAnsweredAndClosed) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int status;
    };
    for (const Case& c :
         {Case{"garbage", "HELLO\r\n\r\n", 400}, Case{"no host", "GET / HTTP/1.1\r\n\r\n", 400},
          Case{"huge header", "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'x'), 431},
          Case{"huge body",
               "POST /cgi-bin/login HTTP/1.1\r\nHost: ptlogin.lumo.example\r\n"
               "Content-Length: 1000000\r\n\r\n",
               413}}) {
        SCOPED_TRACE(c.name);
        Client client(service_.Port());
        client.Send(c.bytes);
        const auto reply = client.Receive();
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->status, c.status);
        // Every error answer says Connection: close, and WaitClosed then checks that the server
        // really closes the socket.
        EXPECT_EQ(reply->Header("connection"), "close");
        EXPECT_TRUE(client.WaitClosed());
    }
}

TEST_F(LocalLumoServiceTest, KeepsAConnectionForPipelinedRequests) {
    Client client(service_.Port());
    // Three requests go out in one write on one connection: two are kept alive and the last asks
    // for the close, so the three answers must come back in order before the connection ends.
    client.Send(RequestFor("GET", addresses_.friendsHomePage) +
                RequestFor("HEAD", addresses_.schoolHomePage) +
                "GET /nothing HTTP/1.1\r\nHost: www.lumo.example\r\nConnection: close\r\n\r\n");
    const auto home = client.Receive();
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(home->status, 200);
    EXPECT_TRUE(home->body.contains("user.space.lumo.example/20917"));

    const auto head = client.Receive(true);
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->status, 200);
    EXPECT_GT(head->Header("content-length").toInt(), 0);

    const auto missing = client.Receive();
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->status, 404) << "the HEAD answer carried no body to misread";
    EXPECT_TRUE(client.WaitClosed());
}

TEST_F(LocalLumoServiceTest, AClientThatPipelinesAndNeverReadsIsHeldBackNotBuffered) {
    constexpr int kRequests = 3000;  // about 29 MB of answers
    // The 4096-byte read buffer keeps the client from draining the socket, so the answers pile up
    // on the server's side.
    Client client(service_.Port(), 4096);
    QByteArray requests;
    for (int i = 0; i < kRequests; ++i) requests += RequestFor("GET", addresses_.loginUrlFriends);
    client.Send(requests);

    std::size_t peak = 0;
    QElapsedTimer spinning;
    spinning.start();
    // For 1.5 seconds the bytes the service holds are sampled every 10 ms while the client reads
    // nothing, so answers the service did not hold back would show up in BufferedBytes.
    while (spinning.elapsed() < 1500) {
        QTest::qWait(10);
        peak = std::max(peak, service_.BufferedBytes());
    }
    EXPECT_GT(peak, 0U) << "the service never took the requests";
    // 256 KiB is far below the roughly 29 MB of answers, so the service must stop taking requests
    // while its output stays unsent.
    EXPECT_LE(peak, std::size_t{256} * 1024);

    // The peak is written into the test report.
    RecordProperty("peakBufferedBytes", static_cast<int>(peak));

    // Held back, not dropped: every answer arrives once the client reads.
    client.ReadFreely();
    int answered = 0;
    while (answered < kRequests) {
        const auto reply = client.Receive();
        // A timeout or a close stops the loop, so the count below shows how many answers arrived.
        if (!reply.has_value()) break;
        EXPECT_EQ(reply->status, 200);
        ++answered;
    }
    EXPECT_EQ(answered, kRequests);
}

TEST(LocalLumoServiceLimits, SlowClientsNeitherHoldTheirSlotsNorLockOthersOut) {
    ServiceLimits limits;
    limits.maxConnections = 4;
    // With four slots and an 800 ms deadline per request, the slow clients below fill every slot
    // and each must be closed after its deadline.
    limits.requestDeadlineMs = 800;
    LocalLumoService service({}, limits);
    ASSERT_TRUE(service.Start());
    const AddressSet addresses = AddressSet::Build();

    // Each slow client sends a byte of its request head every 100 ms and never finishes it.
    std::vector<std::unique_ptr<Client>> slow;
    for (int i = 0; i < limits.maxConnections; ++i) {
        slow.push_back(std::make_unique<Client>(service.Port()));
        ASSERT_TRUE(slow.back()->WaitConnected());
        slow.back()->Send("GET / HTTP/1.1\r\n");
    }
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        for (auto& client : slow) {
            if (client->State() == QAbstractSocket::ConnectedState) client->Send("X");
        }
    });
    trickle.start(100);
    // Waits until all four slots are taken before trying newcomers.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return service.ConnectionCount() == limits.maxConnections; }));

    // A full house makes room for newcomers.
    for (int i = 0; i < 5; ++i) {
        Client client(service.Port());
        client.Send(RequestFor("GET", addresses.friendsHomePage));
        const auto reply = client.Receive();
        ASSERT_TRUE(reply.has_value()) << "request " << i;
        EXPECT_EQ(reply->status, 200);
    }

    // Bytes trickling in do not extend a request's time: every slow client is closed.
    for (auto& client : slow) EXPECT_TRUE(client->WaitClosed());
}

TEST_F(LocalLumoServiceTest, ListensOnLoopbackAndStops) {
    const quint16 port = service_.Port();
    ASSERT_NE(port, 0);
    // One Chromium argument, holding a host resolver MAP rule that sends the game host to this
    // port on 127.0.0.1.
    EXPECT_EQ(service_.ChromiumArguments().size(), 1);
    EXPECT_TRUE(service_.ChromiumArguments().front().contains(
        QStringLiteral("MAP farm.space.lumo.example 127.0.0.1:%1").arg(port)));

    LocalLumoService second;
    // A second service cannot bind the same port while the first listens there.
    EXPECT_FALSE(second.Start(port)) << "the port is taken";

    Client open(port);
    // A partial request line, so the connection is open with a request unfinished when Stop runs.
    open.Send("GET / HTT");  // a request still arriving when the service stops
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return open.State() == QAbstractSocket::ConnectedState; }, 10000));
    service_.Stop();
    EXPECT_FALSE(service_.IsListening());
    // After Stop the service no longer listens and reports port 0.
    EXPECT_EQ(service_.Port(), 0);
    EXPECT_TRUE(open.WaitClosed());

    Client refused(port);
    // A new connection to the stopped port ends without any reply.
    EXPECT_TRUE(refused.WaitClosed());
    EXPECT_FALSE(refused.Receive().has_value());
}

}  // namespace
}  // namespace heronfarm
