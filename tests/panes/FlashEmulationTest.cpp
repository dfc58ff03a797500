// Flash content in a real browser engine with the Ruffle player, against the local service.
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "fakes/FlashPane.h"
#include "fakes/FlashPlayer.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "fakes/TempDir.h"
#include "localservice/SwfMovie.h"
#include "panes/qt/QtWebBrowser.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

// This is the longest wait in milliseconds used by FirstDownload::Wait.
constexpr int kWaitMs = 30000;
// The movie is opened directly and also searched for among logged requests, so it must equal the
// logged address letter for letter.
constexpr const char* kFriendsMovie = "http://imgcache.lumo.example/dorvane/game/friends/farm.swf";

// Every address the profile's pages ask for (on the browser's own threads).
class RequestLog final : public QWebEngineUrlRequestInterceptor {
  public:
    // This runs on browser threads, hence the lock. It only records the address and never blocks
    // or redirects a request.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        urls_.push_back(info.requestUrl());
    }
    // A copy is returned under the lock, so the caller can go through it while more requests
    // arrive.
    std::vector<QUrl> Urls() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return urls_;
    }

  private:
    std::mutex mutex_;
    std::vector<QUrl> urls_;
};

// The first download the profile is asked for, followed while it lives: the engine deletes a
// request that nobody accepted soon after asking, so the test must not keep a bare pointer.
class FirstDownload {
  public:
    explicit FirstDownload(QWebEngineProfile& profile) {
        // context_ is the receiver, so the connection ends when this object is destroyed and the
        // lambda never runs on a dangling this.
        QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &context_,
                         [this](QWebEngineDownloadRequest* request) {
                             // Only the first request is kept; later ones are ignored.
                             if (asked_) return;
                             asked_ = true;
                             request_ = request;
                         });
    }
    bool Wait() const {
        // qWaitFor processes events while polling, which lets the downloadRequested signal arrive.
        return QTest::qWaitFor([this] { return asked_; }, kWaitMs);
    }
    // A request already deleted was refused: nobody accepted it.
    QWebEngineDownloadRequest::DownloadState State() const {
        // QPointer turns null once the engine deletes the request, and that case reads as
        // cancelled.
        return request_ ? request_->state() : QWebEngineDownloadRequest::DownloadCancelled;
    }

  private:
    QObject context_;
    bool asked_ = false;
    QPointer<QWebEngineDownloadRequest> request_;
};

// Answers GET requests on 127.0.0.1 with fixed documents by path, 404 for the rest; one request
// per connection. One origin for a page, its movies and their data keeps CORS out of the way.
class DocumentServer {
  public:
    struct Document {
        QByteArray type;
        std::string body;
    };

    DocumentServer() {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // On disconnect any half-read request is dropped, and the socket is deleted later
                // because it is still in use while its signal runs.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    requests_.erase(socket);
                    socket->deleteLater();
                });
                // Data may arrive in several pieces, so Answer gathers it per socket until the
                // headers are complete.
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { Answer(socket); });
            }
        });
        // No port is given, so the system picks one, and Url asks the server for it.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    void Serve(const std::string& path, QByteArray type, std::string body) {
        documents_[path] = {std::move(type), std::move(body)};
    }
    // Requests answered so far for `path`.
    int Answered(const std::string& path) const {
        const auto found = answered_.find(path);
        return found == answered_.end() ? 0 : found->second;
    }

  private:
    // A request body is never read, and neither the method nor the headers are checked.
    void Answer(QTcpSocket* socket) {
        QByteArray& request = requests_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) return;
        // "GET /farm.txt HTTP/1.1" splits into three parts, and the second is the path. Any other
        // shape gives an empty path. A query string stays part of the path, so "/farm.txt?x"
        // matches no document.
        const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
        requests_.erase(socket);
        const std::string path = line.size() == 3 ? line[1].toStdString() : std::string();
        const auto found = documents_.find(path);
        QByteArray answer;
        if (found == documents_.end()) {
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            answer = "HTTP/1.1 200 OK\r\nContent-Type: " + found->second.type +
                     "\r\nContent-Length: " + QByteArray::number(found->second.body.size()) +
                     "\r\nConnection: close\r\n\r\n" +
                     QByteArray::fromStdString(found->second.body);
        }
        // Connection: close and disconnecting after the write keep one request per connection.
        // disconnectFromHost closes only after pending data is written.
        socket->write(answer);
        socket->disconnectFromHost();
        // 404 answers are counted too, so Answered shows that a path was asked for even when
        // nothing is served there.
        ++answered_[path];
    }

    QTcpServer server_;
    std::map<std::string, Document> documents_;
    // Partial request bytes are kept per socket until the blank line that ends the headers
    // arrives.
    std::map<QTcpSocket*, QByteArray> requests_;
    std::map<std::string, int> answered_;
};

class FlashEmulationTest : public FlashPaneTest {
  protected:
    // The 480 by 360 pane is the size the movies and the full-pane check expect.
    FlashEmulationTest() : FlashPaneTest(QSize(480, 360)) {}
};

TEST_F(FlashEmulationTest, AMovieOpenedDirectlyPlaysFullPaneUnderItsOwnAddress) {
    InstallTestFlashPlayer(&profile);
    Open(kFriendsMovie);
    ASSERT_TRUE(WaitForColours({kFriendsSky, kFriendsSoil}));
    EXPECT_EQ(pane->LocationURL(), kFriendsMovie);
    // The page's own URL is the movie's, so the movie is not shown under some other address.
    EXPECT_EQ(Js(QStringLiteral("document.URL")), QString::fromLatin1(kFriendsMovie));
    // The player fills the pane.
    EXPECT_EQ(Js(QStringLiteral("var r=document.querySelector('ruffle-embed')"
                                ".getBoundingClientRect();r.width+'x'+r.height")),
              QStringLiteral("480x360"));
}

TEST_F(FlashEmulationTest, ThePlayerAsksForNothingButItsOwnFilesAndTheMovie) {
    RequestLog log;
    // The interceptor is set before any load, so the player's own requests are logged too.
    profile.setUrlRequestInterceptor(&log);
    InstallTestFlashPlayer(&profile);
    Open(kFriendsMovie);
    ASSERT_TRUE(WaitForColours({kFriendsSky, kFriendsSoil}));
    const std::vector<QUrl> urls = log.Urls();
    int playerFiles = 0;
    int playerLoadsOfTheMovie = 0;
    for (const QUrl& url : urls) {
        // Player requests are counted, and only the load of this movie is checked in detail.
        if (url.scheme() == QLatin1String(kFlashPlayerScheme)) {
            ++playerFiles;
            // The player's own loads go through the program.
            if (url.host() == QLatin1String("load") &&
                QUrlQuery(url).queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded) ==
                    QLatin1String(kFriendsMovie)) {
                ++playerLoadsOfTheMovie;
            }
            continue;
        }
        if (url.scheme() == QLatin1String("data")) continue;  // the page around the movie
        // Every other request must go to the movie's own host; the address is cut to 80 characters
        // in the failure message.
        EXPECT_EQ(url.host().toStdString(), "imgcache.lumo.example")
            << url.toString().left(80).toStdString();
    }
    EXPECT_GT(playerFiles, 0);  // the log sees the player's own requests too
    // The movie address itself is asked for once, by the navigation, and the player fetches it
    // once more through its own scheme. Any further copy fails one of the two counts.
    EXPECT_EQ(std::count(urls.begin(), urls.end(), QUrl(QString::fromLatin1(kFriendsMovie))), 1);
    EXPECT_EQ(playerLoadsOfTheMovie, 1);
    // The interceptor is removed before log goes out of scope, because the profile outlives the
    // test body.
    profile.setUrlRequestInterceptor(nullptr);
}

TEST_F(FlashEmulationTest, APageWithoutFlashGetsThePlayerOnlyWhenFlashComesIn) {
    InstallTestFlashPlayer(&profile);
    Open("http://www.lumo.example/");
    // Nothing of the player is on a page without Flash: no global, and no script whose address
    // starts with heronfarm-flash:. Scripts without a src pass this check.
    EXPECT_EQ(Js(QStringLiteral("typeof window.RufflePlayer")), QStringLiteral("undefined"));
    EXPECT_EQ(Js(QStringLiteral("String(document.scripts.length===Array.prototype.filter.call("
                                "document.scripts,function(s){return s.src.indexOf('heronfarm-"
                                "flash:')!==0;}).length)")),
              QStringLiteral("true"));
    // The same page plays a movie that a script puts in.
    Js(
        QStringLiteral("var o=document.createElement('object');o.type='application/"
                       "x-shockwave-flash';o.data='http://www.lumo.example/farm.swf';"
                       "o.width=400;o.height=300;document.body.prepend(o);1"));
    // The player's global appears only once the script-added object comes in, within kMovieWaitMs.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Js(QStringLiteral("typeof window.RufflePlayer")) == "object"; },
        kMovieWaitMs));
}

TEST_F(FlashEmulationTest, WithoutTheEmulationAMovieIsADownloadThatIsRefused) {
    // No player is installed, so the movie address is offered as a download.
    const FirstDownload download(profile);
    Open(kFriendsMovie);
    ASSERT_TRUE(download.Wait());
    // Any state but completed passes here.
    EXPECT_NE(download.State(), QWebEngineDownloadRequest::DownloadCompleted);
    EXPECT_EQ(Js(QStringLiteral("String(document.querySelector('embed,ruffle-embed')===null)")),
              QStringLiteral("true"));
}

TEST_F(FlashEmulationTest, OtherDownloadsAreStillRefused) {
    InstallTestFlashPlayer(&profile);
    const TempDir dir;
    // A small .zip file opened through a file URL must still be offered as a download and then
    // cancelled, even with the player installed.
    std::ofstream(dir / "farm.zip", std::ios::binary) << std::string("PK\x03\x04", 4);
    const FirstDownload download(profile);
    Open("file://" + (dir / "farm.zip").string());
    ASSERT_TRUE(download.Wait());
    EXPECT_EQ(download.State(), QWebEngineDownloadRequest::DownloadCancelled);
}

// A page with a root movie that shows a variable in a text field, loads it from the server and
// loads a second movie into level 1, all from the same origin.
class FlashMovieCallsTest : public FlashEmulationTest {
  protected:
    static constexpr const char* kRootSky = "#1f6f8b";
    static constexpr const char* kLevelBox = "#d9480f";
    static constexpr const char* kLevelBackground = "#7048e8";
    static constexpr const char* kFarmName = "#c2255c";

    // Each colour byte triple matches a hex constant above, because WaitForColours and the pixel
    // counts look for those colours: 0x1F 0x6F 0x8B is kRootSky and 0xC2 0x25 0x5C is kFarmName.
    FlashMovieCallsTest() {
        InstallTestFlashPlayer(&profile);
        SwfMovieModel root;
        root.width = 480;
        root.height = 360;
        root.background = {0x1F, 0x6F, 0x8B};
        root.textFields = {{20, 20, 440, 60, {0xC2, 0x25, 0x5C}, 40, "farmName", {}}};
        // Variables are loaded into level 0, where the farmName field shows them, and the second
        // movie goes into level 1. Both use absolute addresses on the same server.
        root.actions = {{SwfAction::Kind::kLoadVariablesNum, server.Url("/farm.txt"), 0},
                        {SwfAction::Kind::kLoadMovieNum, server.Url("/level.swf"), 1}};
        // The server member is built before this body runs, so it already listens when Url asks
        // for its port.
        server.Serve("/root.swf", "application/x-shockwave-flash", SwfMovie(root));

        SwfMovieModel level;
        level.width = 480;
        level.height = 360;
        level.background = {0x70, 0x48, 0xE8};  // the root's background stays
        // The rectangle is in kLevelBox, one of the two colours waited for.
        level.rectangles = {{40, 200, 200, 120, {0xD9, 0x48, 0x0F}}};
        server.Serve("/level.swf", "application/x-shockwave-flash", SwfMovie(level));

        // The page embeds the root movie by a relative path, so page, movies and data share one
        // origin.
        server.Serve(
            "/", "text/html",
            "<!DOCTYPE html><html><body style=\"margin:0\"><embed style=\"display:block\" "
            "src=\"/root.swf\" type=\"application/x-shockwave-flash\" width=\"480\" height=\"360\">"
            "</body></html>");
    }

    DocumentServer server;
};

TEST_F(FlashMovieCallsTest, TheRootShowsTheLoadedVariableBelowTheMovieOfLevelOne) {
    // The variables are served before the page opens, so the root's first request finds them.
    server.Serve("/farm.txt", "text/plain", "farmName=Heron+Acres");
    Open(server.Url("/"));
    ASSERT_TRUE(WaitForColours({kRootSky, kLevelBox}));
    // The strokes of text 40 pixels high are some pixels wide inside.
    EXPECT_TRUE(QTest::qWaitFor([&] { return PixelsNearColour(pane->View(), kFarmName, 2) > 300; },
                                kMovieWaitMs))
        << PixelsNearColour(pane->View(), kFarmName, 2);
    // No pixel of level 1's background shows, so a loaded level draws only its shapes over the
    // root.
    EXPECT_EQ(PixelsOfColour(pane->View(), kLevelBackground), 0);
    // Each file is fetched exactly once.
    EXPECT_EQ(server.Answered("/farm.txt"), 1);
    EXPECT_EQ(server.Answered("/level.swf"), 1);
}

TEST_F(FlashMovieCallsTest, WithoutTheVariablesTheFieldStaysEmpty) {
    Open(server.Url("/"));
    ASSERT_TRUE(WaitForColours({kRootSky, kLevelBox}));
    // /farm.txt is not served, but its 404 answer is counted, so this waits until the root has
    // asked for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Answered("/farm.txt") == 1; }, kMovieWaitMs));
    // A dozen frames after the answer, for a field that would have changed.
    QTest::qWait(1000);
    // No pixel near the text colour means the field drew nothing.
    EXPECT_EQ(PixelsNearColour(pane->View(), kFarmName, 2), 0);
}

}  // namespace
}  // namespace heronfarm
