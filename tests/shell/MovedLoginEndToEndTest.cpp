// The whole program against a service that moves its login page: the login host has a port, its
// login address redirects, and its form shows again at the form's target after a wrong captcha.
// Its own test program: the engine reads its host mapping once per process.
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "accounts/qt/QtAccountMenu.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "fakes/RenamedHosts.h"
#include "fakes/TempDir.h"
#include "fakes/WholeProgram.h"
#include "panes/qt/GamePaneController.h"
#include "panes/qt/QtWebBrowser.h"
#include "shell/qt/HeronFarmProgram.h"
#include "shell/qt/MainWindow.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

HostSet MovedHosts() {
    HostSet hosts = RenamedHosts();
    hosts.loginHost = "login.farm.test:8080";
    return hosts;
}

class MovedLoginEndToEndTest : public WholeProgramTest {
  protected:
    MovedLoginEndToEndTest()
        : WholeProgramTest(MovedHosts(), false, [](LumoSiteOptions& options) {
              options.loginRedirectPath = "/sso/login";
              options.formTargetPath = "/sso/check";
          }) {}

    // The engine writes the address its own way (escapes in capitals): only its start is compared.
    bool WaitForPath(int i, const std::string& start) {
        return QTest::qWaitFor([&] { return pane(i).LocationURL().rfind(start, 0) == 0; },
                               kPageWaitMs);
    }
    bool WaitForValue(const char* id, const QString& value) {
        return QTest::qWaitFor(
            [&] {
                return Js(0, QStringLiteral("document.getElementById('%1').value")
                                 .arg(QLatin1String(id))) == value;
            },
            kPageWaitMs);
    }
};

TEST_F(MovedLoginEndToEndTest, F3FillsARedirectedLoginPageAndTheFormShownAgain) {
    program->accounts().ensureAccountFile();
    const std::string loginUrl = program->gamePanes().panes().Addresses().loginUrlFriends;
    ASSERT_EQ(loginUrl.rfind("http://login.farm.test:8080/cgi-bin/login?", 0), 0u);
    // The redirected page is adjusted like the login address itself.
    ASSERT_TRUE(WaitForPath(0, "http://login.farm.test:8080/sso/login?")) << pane(0).LocationURL();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->gamePanes().panes().SwitchedToNormalLogin; },
                                kPageWaitMs));
    EXPECT_EQ(Js(0, QStringLiteral("document.getElementById('login').style.width")),
              QStringLiteral("380px"));

    PressKey(Qt::Key_F3);
    ASSERT_TRUE(WaitForValue("u", QStringLiteral("200900809")));
    ASSERT_TRUE(WaitForValue("p", QStringLiteral("580297")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Js(0, QStringLiteral("document.activeElement.id")) ==
                   QLatin1String("verifycode");
        },
        kPageWaitMs));

    // A wrong captcha: the service shows its form again at the form's target, without the
    // password.
    Js(0, QStringLiteral("document.getElementById('verifycode').value='XXXX';"
                         "document.getElementById('login_button').click(); 1"));
    ASSERT_TRUE(WaitForPath(0, "http://login.farm.test:8080/sso/check?")) << pane(0).LocationURL();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Js(0, QStringLiteral("document.body.innerText")).contains("验证码不正确"); },
        kPageWaitMs));
    Js(0, QStringLiteral("document.getElementById('u').value='';1"));
    PressKey(Qt::Key_F3);
    ASSERT_TRUE(WaitForValue("p", QStringLiteral("580297")));
    EXPECT_TRUE(WaitForValue("u", QStringLiteral("200900809")));
    EXPECT_TRUE(dialogs.shown.empty());

    // The right captcha logs in and the status-text watch takes the pane to the game.
    Js(0, QStringLiteral("document.getElementById('verifycode').value='%1';"
                         "document.getElementById('login_button').click(); 1")
              .arg(QLatin1String(kServiceCaptcha)));
    EXPECT_TRUE(WaitForLocation(0, "http://fgame.farm.test/?tpl=onlyflash"));
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace heronfarm
