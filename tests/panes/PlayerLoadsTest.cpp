// The friends game deployed across hosts: the page on the game host, its movie on the static
// host, and the movie's own loads back to the game host, which the program makes for the player.
#include <QRegularExpression>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <gtest/gtest.h>

#include "fakes/FlashPane.h"
#include "fakes/FlashPlayer.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "localservice/Pages.h"
#include "panes/AddressSet.h"
#include "panes/qt/QtWebBrowser.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

constexpr const char* kStaticMovie = "http://imgcache.lumo.example/dorvane/game/friends/farm.swf";

class PlayerLoadsTest : public FlashPaneTest {
  protected:
    PlayerLoadsTest() : FlashPaneTest(QSize(780, 580)) {
        profile.setHttpAcceptLanguage(QString::fromLatin1(kGamePaneLanguages));
        InstallTestFlashPlayer(&profile);
    }
    ~PlayerLoadsTest() override {
        service.Site().SetGameHostPolicy(GameHostPolicy::kAllowsStaticHost);
    }

    // The result of a promise the page's own script makes: "read <status>" or "refused".
    QString PageScriptRead(const QString& promise) {
        Js(QStringLiteral("window.__read='';(%1).then(function(r){window.__read='read '+r;},"
                          "function(){window.__read='refused';});1")
               .arg(promise));
        QString result;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !(result = Js(QStringLiteral("window.__read"))).isEmpty(); },
            kPageWaitMs));
        return result;
    }

    void LogInAndOpenTheGame() {
        const AddressSet addresses = AddressSet::Build(HostSet::BuiltIn());
        Open(addresses.loginUrlFriends);
        Js(QStringLiteral("document.getElementById('u').value='10001';"
                          "document.getElementById('p').value='secret';"
                          "document.getElementById('verifycode').value='%1';"
                          "document.getElementById('login_button').click();1")
               .arg(QLatin1String(kServiceCaptcha)));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return pane->LocationURL().find("ptlogin.") == std::string::npos; },
            kPageWaitMs));
        Open(addresses.gamePageFriends);
    }

    QString Notice() {
        return Js(
            QStringLiteral("var n=document.getElementById('heronfarm-player-notice');"
                           "n?n.firstChild.textContent:''"));
    }
};

TEST_F(PlayerLoadsTest, TheMovieFromTheStaticHostShowsWhatItLoadsFromTheGameHost) {
    LogInAndOpenTheGame();
    // Its own colours, the crops of the movie it loads at level 1, and the farm's name it loads
    // as variables with the player's login cookie.
    ASSERT_TRUE(WaitForColours({kFriendsSky, kFriendsSoil, kFriendsCropsColour}));
    // The player draws text a shade off its colour.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return PixelsNearColour(pane->View(), kFriendsFarmNameColour, 2) > 300; },
        kMovieWaitMs));
    EXPECT_EQ(Notice(), QString());
}

TEST_F(PlayerLoadsTest, WithoutAGrantFromTheGameHostTheMovieGetsNoDataAndThePaneSaysWhy) {
    struct Case {
        GameHostPolicy policy;
        const char* why;
    } const cases[] = {
        {GameHostPolicy::kMissing,
         "游戏数据没有载入：farm.space.lumo.example 没有跨域策略文件 /crossdomain.xml，"
         "来自 imgcache.lumo.example 的影片不能读取它的数据。"},
        {GameHostPolicy::kOtherHostOnly,
         "游戏数据没有载入：farm.space.lumo.example 的跨域策略文件 /crossdomain.xml "
         "不允许来自 imgcache.lumo.example 的影片读取它的数据。"},
    };
    for (const Case& c : cases) {
        service.Site().SetGameHostPolicy(c.policy);
        // A profile of its own: policies are kept for the program's run.
        QWebEngineProfile fresh;
        fresh.setHttpAcceptLanguage(QString::fromLatin1(kGamePaneLanguages));
        InstallTestFlashPlayer(&fresh);
        QWidget window;
        window.resize(780, 580);
        auto* freshPane = new QtWebBrowser(&fresh, &window);
        freshPane->View()->resize(780, 580);
        freshPane->downloadCompleted.Add([this] { ++downloads; });
        window.show();
        std::swap(pane, freshPane);
        LogInAndOpenTheGame();
        // A movie for display needs no grant; the variables do.
        EXPECT_TRUE(WaitForColours({kFriendsSky, kFriendsSoil, kFriendsCropsColour}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Notice().isEmpty(); }, kMovieWaitMs));
        EXPECT_EQ(Notice().toStdString(), c.why);
        EXPECT_EQ(PixelsNearColour(pane->View(), kFriendsFarmNameColour, 2), 0);
        std::swap(pane, freshPane);
        delete freshPane;
    }
}

TEST_F(PlayerLoadsTest, PageScriptsKeepTheBrowsersRules) {
    LogInAndOpenTheGame();
    ASSERT_TRUE(WaitForColours({kFriendsSky, kFriendsSoil}));
    // The player read the movie from the static host; the page's own script may not.
    EXPECT_EQ(PageScriptRead(QStringLiteral("fetch('%1').then(function(r){return r.status;})")
                                 .arg(QLatin1String(kStaticMovie))),
              QStringLiteral("refused"));
    EXPECT_EQ(PageScriptRead(
                  QStringLiteral(
                      "new Promise(function(ok,no){var x=new XMLHttpRequest();x.open('GET','%1');"
                      "x.onload=function(){ok(x.status);};x.onerror=no;x.send();})")
                      .arg(QLatin1String(kStaticMovie))),
              QStringLiteral("refused"));
    // Its own host's answers it reads as before, with its cookies.
    EXPECT_EQ(
        PageScriptRead(QStringLiteral("fetch('/farm/info').then(function(r){return r.status;})")),
        QStringLiteral("read 200"));
}

TEST_F(PlayerLoadsTest, AMovieThatCannotBeLoadedIsReportedInChinese) {
    const int before = downloads;
    pane->Page()->setHtml(
        QStringLiteral(
            "<!DOCTYPE html><html><body style=\"margin:0\"><embed id=\"movie\" "
            "type=\"application/x-shockwave-flash\" width=\"760\" height=\"560\" "
            "src=\"http://imgcache.lumo.example/dorvane/game/missing.swf\"></body></html>"),
        QUrl(QStringLiteral("http://farm.space.lumo.example/")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads > before; }, kPageWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Notice().isEmpty(); }, kMovieWaitMs));
    EXPECT_EQ(
        Notice().toStdString(),
        "没有载入 http://imgcache.lumo.example/dorvane/game/missing.swf：服务器回答 HTTP 404。");
    // The player's own panel speaks the page's language too.
    QString panel;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            panel =
                Js(QStringLiteral("var p=document.querySelector('ruffle-embed,ruffle-object');"
                                  "var e=p&&p.shadowRoot&&p.shadowRoot.querySelector('#panic');"
                                  "e&&e.offsetParent!==null?e.textContent:''"));
            return !panel.isEmpty();
        },
        kMovieWaitMs));
    EXPECT_FALSE(panel.contains(QStringLiteral("Ruffle failed"))) << panel.toStdString();
    EXPECT_TRUE(panel.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
        << panel.toStdString();
}

}  // namespace
}  // namespace heronfarm
