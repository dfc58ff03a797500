// The whole program with a host map that renames every host, against the local service answering
// to those names. Its own test program: the engine reads its host mapping once per process.
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/FlashPlayer.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "fakes/RenamedHosts.h"
#include "fakes/TempDir.h"
#include "fakes/WholeProgram.h"
#include "localservice/qt/LocalLumoService.h"
#include "panes/qt/GamePaneController.h"
#include "panes/qt/QtWebBrowser.h"
#include "shell/qt/HeronFarmProgram.h"
#include "shell/qt/MainWindow.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

class MappedHostsEndToEndTest : public WholeProgramTest {
  protected:
    MappedHostsEndToEndTest() : WholeProgramTest(RenamedHosts(), true) {}
};

TEST_F(MappedHostsEndToEndTest, LoginRedirectAndFarmSwitchesRunOnTheMappedNames) {
    ASSERT_EQ(addresses().loginUrlFriends.rfind("http://login.farm.test/cgi-bin/login?", 0), 0u);
    ASSERT_TRUE(WaitForLocation(0, addresses().loginUrlFriends));
    // The login-page rules compare with the mapped address: the normal login is switched to.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->gamePanes().panes().SwitchedToNormalLogin; },
                                kPageWaitMs));
    EXPECT_EQ(Js(0, QStringLiteral("document.getElementById('login').style.width")),
              QStringLiteral("380px"));

    Js(0, QStringLiteral("document.getElementById('u').value='886';"
                         "document.getElementById('p').value='secret';"
                         "document.getElementById('verifycode').value='%1';"
                         "document.getElementById('login_button').click(); 1")
              .arg(QLatin1String(kServiceCaptcha)));
    // The service's success page leads to fuser.farm.test, which the status-text watch turns
    // into the friends game.
    ASSERT_TRUE(WaitForLocation(0, "http://fgame.farm.test/?tpl=onlyflash"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Js(0, QStringLiteral(
                             "document.getElementById('myContent').getAttribute('width')")) ==
                   QString::number(pane(0).Width() - 5);
        },
        kPageWaitMs));

    // The login cookie on the mapped domain opens the school game without a second login.
    PressKey(Qt::Key_F2);
    ASSERT_TRUE(WaitForLocation(1, "http://movie.farm.test/sunacre/sunacre.swf?ver=inu44"));
    // The school movie plays (its sky and beds), not the portal.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return PixelsOfColour(pane(1).View(), "#93cdf7") > 1000 &&
                   PixelsOfColour(pane(1).View(), "#a56c38") > 1000;
        },
        kMovieWaitMs))
        << Js(1, QStringLiteral("location.href + ' ' + document.title")).toStdString();

    PressKey(Qt::Key_F1);
    EXPECT_EQ(pane(0).LocationURL(), "http://fgame.farm.test/?tpl=onlyflash");
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace heronfarm
