// Flash content in a real browser engine with the Ruffle player, against the local service.
#include <QPointer>
#include <QTest>
#include <QUrlQuery>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <fstream>
#include <mutex>

#include <gtest/gtest.h>

#include "fakes/FlashPlayer.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "fakes/TempDir.h"
#include "panes/qt/QtWebBrowser.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

constexpr int kWaitMs = 30000;
constexpr const char* kFriendsMovie = "http://imgcache.lumo.example/dorvane/game/friends/farm.swf";

// Every address the profile's pages ask for (on the browser's own threads).
class RequestLog final : public QWebEngineUrlRequestInterceptor {
  public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        urls_.push_back(info.requestUrl());
    }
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
        QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &context_,
                         [this](QWebEngineDownloadRequest* request) {
                             if (asked_) return;
                             asked_ = true;
                             request_ = request;
                         });
    }
    bool Wait() const {
        return QTest::qWaitFor([this] { return asked_; }, kWaitMs);
    }
    // A request already deleted was refused: nobody accepted it.
    QWebEngineDownloadRequest::DownloadState State() const {
        return request_ ? request_->state() : QWebEngineDownloadRequest::DownloadCancelled;
    }

  private:
    QObject context_;
    bool asked_ = false;
    QPointer<QWebEngineDownloadRequest> request_;
};

class FlashEmulationTest : public ::testing::Test {
  protected:
    FlashEmulationTest() {
        parent.resize(480, 360);
        pane = new QtWebBrowser(&profile, &parent);
        pane->View()->resize(480, 360);
        pane->downloadCompleted.Add([this] { ++downloads; });
        parent.show();
    }

    void Open(const std::string& address) {
        const int before = downloads;
        pane->Navigate(address);
        ASSERT_TRUE(QTest::qWaitFor([&] { return downloads > before; }, kWaitMs)) << address;
    }

    QString Js(const QString& script) { return RunScript(pane->Page(), script); }

    bool WaitForColours(std::initializer_list<const char*> colours) {
        return QTest::qWaitFor(
            [&] {
                for (const char* colour : colours)
                    if (PixelsOfColour(pane->View(), colour) < 100) return false;
                return true;
            },
            kMovieWaitMs);
    }

    // First of all: the engine must learn where the service is before any profile exists.
    bool serviceStarted = (StartServiceOnce(), true);
    QWebEngineProfile profile;  // off the record; outlives the page in `parent`
    QWidget parent;
    QtWebBrowser* pane;
    int downloads = 0;
};

TEST_F(FlashEmulationTest, AMovieOpenedDirectlyPlaysFullPaneUnderItsOwnAddress) {
    InstallTestFlashPlayer(&profile);
    Open(kFriendsMovie);
    ASSERT_TRUE(WaitForColours({kFriendsSky, kFriendsSoil}));
    EXPECT_EQ(pane->LocationURL(), kFriendsMovie);
    EXPECT_EQ(Js(QStringLiteral("document.URL")), QString::fromLatin1(kFriendsMovie));
    // The player fills the pane.
    EXPECT_EQ(Js(QStringLiteral("var r=document.querySelector('ruffle-embed')"
                                ".getBoundingClientRect();r.width+'x'+r.height")),
              QStringLiteral("480x360"));
}

TEST_F(FlashEmulationTest, ThePlayerAsksForNothingButItsOwnFilesAndTheMovie) {
    RequestLog log;
    profile.setUrlRequestInterceptor(&log);
    InstallTestFlashPlayer(&profile);
    Open(kFriendsMovie);
    ASSERT_TRUE(WaitForColours({kFriendsSky, kFriendsSoil}));
    const std::vector<QUrl> urls = log.Urls();
    int playerFiles = 0;
    int playerLoadsOfTheMovie = 0;
    for (const QUrl& url : urls) {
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
        EXPECT_EQ(url.host().toStdString(), "imgcache.lumo.example")
            << url.toString().left(80).toStdString();
    }
    EXPECT_GT(playerFiles, 0);  // the log sees the player's own requests too
    EXPECT_EQ(std::count(urls.begin(), urls.end(), QUrl(QString::fromLatin1(kFriendsMovie))), 1);
    EXPECT_EQ(playerLoadsOfTheMovie, 1);
    profile.setUrlRequestInterceptor(nullptr);
}

TEST_F(FlashEmulationTest, APageWithoutFlashGetsThePlayerOnlyWhenFlashComesIn) {
    InstallTestFlashPlayer(&profile);
    Open("http://www.lumo.example/");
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
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Js(QStringLiteral("typeof window.RufflePlayer")) == "object"; },
        kMovieWaitMs));
}

TEST_F(FlashEmulationTest, WithoutTheEmulationAMovieIsADownloadThatIsRefused) {
    const FirstDownload download(profile);
    Open(kFriendsMovie);
    ASSERT_TRUE(download.Wait());
    EXPECT_NE(download.State(), QWebEngineDownloadRequest::DownloadCompleted);
    EXPECT_EQ(Js(QStringLiteral("String(document.querySelector('embed,ruffle-embed')===null)")),
              QStringLiteral("true"));
}

TEST_F(FlashEmulationTest, OtherDownloadsAreStillRefused) {
    InstallTestFlashPlayer(&profile);
    const TempDir dir;
    std::ofstream(dir / "farm.zip", std::ios::binary) << std::string("PK\x03\x04", 4);
    const FirstDownload download(profile);
    Open("file://" + (dir / "farm.zip").string());
    ASSERT_TRUE(download.Wait());
    EXPECT_EQ(download.State(), QWebEngineDownloadRequest::DownloadCancelled);
}

}  // namespace
}  // namespace heronfarm
