// The whole program against the local Lumo service in a real browser engine.
#include <QAction>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "accounts/qt/AccountManagerDialog.h"
#include "accounts/qt/QtAccountMenu.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/FlashPlayer.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "fakes/TempDir.h"
#include "fakes/WholeProgram.h"
#include "localservice/Pages.h"
#include "localservice/qt/LocalLumoService.h"
#include "panes/qt/GamePaneController.h"
#include "panes/qt/QtWebBrowser.h"
#include "popup/SoundOutput.h"
#include "shell/qt/HeronFarmProgram.h"
#include "shell/qt/MainWindow.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

class EndToEndTest : public WholeProgramTest {
  protected:
    EndToEndTest() : WholeProgramTest(HostSet::BuiltIn(), true) {}

    // Looks up a widget of the main window by object name, giving null if there is none.
    QWidget* panel(const char* name) { return form().findChild<QWidget*>(QLatin1String(name)); }

    // Waits until a grab of pane i shows each colour over a good many pixels.
    bool WaitForColours(int i, std::initializer_list<const char*> colours) {
        // Polls until every listed colour covers at least 1000 pixels of the pane's view, or gives
        // up after kMovieWaitMs.
        return QTest::qWaitFor(
            [&] {
                for (const char* colour : colours)
                    if (PixelsOfColour(pane(i).View(), colour) < 1000) return false;
                return true;
            },
            kMovieWaitMs);
    }

    // Waits until the login page of pane i shows its normal form.
    void WaitForNormalLogin(int i, const std::string& loginAddress) {
        ASSERT_TRUE(WaitForLocation(i, loginAddress));
        // Reaching the login address is not enough: the game panes must also report
        // SwitchedToNormalLogin.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return program->gamePanes().panes().SwitchedToNormalLogin; }, kPageWaitMs));
    }

    void TypeCaptchaAndLogIn(int i) {
        // Fills the captcha field with the local service's captcha and clicks the login button.
        // The trailing "1" gives the script a plain result.
        Js(i, QStringLiteral("document.getElementById('verifycode').value='%1';"
                             "document.getElementById('login_button').click(); 1")
                  .arg(QLatin1String(kServiceCaptcha)));
    }
};

// Logs in on the friends pane, checks that the Flash player replaced the game element, switches to
// the school pane with F2, refreshes it, and visits the old school farm. It then expects F1 to
// bring back the friends pane, still on its game page, with no dialog shown along the way.
TEST_F(EndToEndTest, LoggingInLeadsToTheFriendsGameAndF2OpensTheSchoolGameWithoutALogin) {
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    EXPECT_EQ(form().windowTitle(), QStringLiteral("[好友] - Lumo农场云杉社区全屏辅助      "));
    EXPECT_EQ(Js(0, QStringLiteral("document.getElementById('login').style.width")),
              QStringLiteral("380px"));
    // A page without Flash goes without the player (the game page below gets it).
    EXPECT_EQ(Js(0, QStringLiteral("typeof window.RufflePlayer")), QStringLiteral("undefined"));

    Js(0, QStringLiteral("document.getElementById('u').value='886';document.getElementById('p')."
                         "value='secret';1"));
    TypeCaptchaAndLogIn(0);
    ASSERT_TRUE(WaitForLocation(0, addresses().gamePageFriends));
    // The game element's width attribute must be set to the pane's width minus 5, so the wait
    // holds until the page has been fitted to the pane.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Js(0, QStringLiteral(
                             "document.getElementById('myContent').getAttribute('width')")) ==
                   QString::number(pane(0).Width() - 5);
        },
        kPageWaitMs));
    // The player took the game element's place, kept its id and is stretched over the pane.
    EXPECT_TRUE(WaitForColours(0, {kFriendsSky, kFriendsSoil}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Js(0, QStringLiteral("var e=document.getElementById('myContent'),"
                                        "r=e.getBoundingClientRect();"
                                        "e.tagName+' '+r.width+'x'+r.height")) ==
                   QStringLiteral("RUFFLE-OBJECT %1x%2")
                       .arg(pane(0).Width() - 5)
                       .arg(pane(0).Height());
        },
        kPageWaitMs));

    // Every address the school pane is sent to, from here on.
    std::vector<std::string> schoolTexts;
    int schoolDownloads = 0;
    // These handlers are attached before F2, so every status text and finished download of the
    // school pane from here on is recorded.
    pane(1).statusTextChanged.Add([&](const std::string& text) { schoolTexts.push_back(text); });
    pane(1).downloadCompleted.Add([&] { ++schoolDownloads; });
    PressKey(Qt::Key_F2);
    EXPECT_TRUE(panel("Panel2")->isVisible());
    EXPECT_EQ(form().windowTitle(), QStringLiteral("[校友] - Lumo农场云杉社区全屏辅助      "));
    ASSERT_TRUE(WaitForLocation(1, addresses().gameMovieSchool));
    // The refresh loads the game once more; once that load is over, any trip to the portal
    // caused by the first one would have been reported.
    const int downloadsBefore = schoolDownloads;
    // Waits for a download completion newer than the count taken before F5, which means the
    // refreshed load of the game has finished.
    PressKey(Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return schoolDownloads > downloadsBefore; }, kPageWaitMs));
    ASSERT_TRUE(WaitForLocation(1, addresses().gameMovieSchool));
    // No status text of the school pane may mention the portal host: the school game opens without
    // a trip to the portal.
    for (const std::string& text : schoolTexts)
        EXPECT_EQ(text.find(LumoHosts::kPortalHost), std::string::npos) << text;
    EXPECT_TRUE(WaitForColours(1, {kSchoolSky, kSchoolSoil}));

    // The old school-mates farm is a movie of its own.
    form().findChild<QAction*>(QStringLiteral("O1"))->trigger();
    ASSERT_TRUE(WaitForLocation(1, addresses().oldGameMovieSchool));
    EXPECT_TRUE(WaitForColours(1, {kOldSchoolSky, kOldSchoolSoil}));
    PressKey(Qt::Key_F2);
    ASSERT_TRUE(WaitForLocation(1, addresses().gameMovieSchool));
    EXPECT_TRUE(WaitForColours(1, {kSchoolSky, kSchoolSoil}));

    PressKey(Qt::Key_F1);
    EXPECT_TRUE(panel("Panel1")->isVisible());
    EXPECT_FALSE(panel("Panel2")->isVisible());
    EXPECT_EQ(pane(0).LocationURL(), addresses().gamePageFriends);
    EXPECT_TRUE(dialogs.shown.empty());
}

// Opening the friends game page without a login must first move the pane elsewhere, then end on
// the login page again.
TEST_F(EndToEndTest, TheGameWithoutALoginGoesToThePortalAndBackToTheLoginPage) {
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    pane(0).Navigate(addresses().gamePageFriends);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pane(0).LocationURL() != addresses().gamePageFriends; }, kPageWaitMs));
    EXPECT_TRUE(WaitForLocation(0, addresses().loginUrlFriends));
}

// ensureAccountFile provides the saved account that F3 reads. F3 must fill the number and
// password, move the focus to the captcha field, and show the nickname in the title and tray hint.
TEST_F(EndToEndTest, F3FillsTheSavedAccountAndLeavesTheCaptchaToTheUser) {
    program->accounts().ensureAccountFile();
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    PressKey(Qt::Key_F3);
    EXPECT_EQ(Js(0, QStringLiteral("document.getElementById('u').value")),
              QStringLiteral("200900809"));
    EXPECT_EQ(Js(0, QStringLiteral("document.getElementById('p').value")),
              QStringLiteral("580297"));
    EXPECT_EQ(Js(0, QStringLiteral("document.activeElement.id")), QStringLiteral("verifycode"));
    EXPECT_EQ(form().windowTitle(),
              QStringLiteral("[小禾 | 好友] - Lumo农场云杉社区全屏辅助      "));
    EXPECT_TRUE(form().trayHint().endsWith(QStringLiteral("\r\n[小禾(200900809)]")));

    // The user types the captcha where the focus waits and presses Enter.
    QWidget* view = pane(0).View();
    // Keys go to the view's focus proxy when it has one, which is where the page receives typed
    // text.
    QTest::keyClicks(view->focusProxy() ? view->focusProxy() : view,
                     QLatin1String(kServiceCaptcha));
    // Typed keys arrive asynchronously, so this waits up to ten seconds for the whole captcha to
    // show up in the field.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Js(0, QStringLiteral("document.getElementById('verifycode').value")) ==
                   QLatin1String(kServiceCaptcha);
        },
        10000));
    // Return in the focused captcha field submits the form, ending on the game page.
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(WaitForLocation(0, addresses().gamePageFriends));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EndToEndTest, TheFriendsGameFollowsTheWindowAndRestsWhileNobodySeesIt) {
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    Js(0, QStringLiteral("document.getElementById('u').value='886';document.getElementById('p')."
                         "value='secret';1"));
    TypeCaptchaAndLogIn(0);
    ASSERT_TRUE(WaitForLocation(0, addresses().gamePageFriends));
    ASSERT_TRUE(WaitForColours(0, {kFriendsSky, kFriendsSoil}));
    // True once the game element's width and height attributes equal the pane's width minus 5 and
    // its full height.
    auto fitted = [&] {
        return QTest::qWaitFor(
            [&] {
                return Js(0,
                          QStringLiteral("var e=document.getElementById('myContent');"
                                         "e.getAttribute('width')+'x'+e.getAttribute('height')")) ==
                       QStringLiteral("%1x%2").arg(pane(0).Width() - 5).arg(pane(0).Height());
            },
            kPageWaitMs);
    };
    ASSERT_TRUE(fitted());
    const QSize before = pane(0).View()->size();
    const std::function<void()> changes[] = {
        [&] { form().showMaximized(); },
        [&] { form().showNormal(); },
        [&] { form().resize(form().width() + 120, form().height() + 60); },
    };
    for (const auto& change : changes) {
        const QSize sizeBefore = pane(0).View()->size();
        change();
        // Waits for the view's size to change first, so that fitted() is never checked against the
        // old size.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane(0).View()->size() != sizeBefore; }, 5000));
        EXPECT_TRUE(fitted()) << pane(0).Width() << "x" << pane(0).Height();
    }
    EXPECT_NE(pane(0).View()->size(), before);

    // Hidden behind the other farm, the movie rests; shown again, it goes on with the same player
    // and without loading anything again.
    Js(0, QStringLiteral("window.heronfarmMark=document.getElementById('myContent');1"));
    int friendsDownloads = 0;
    pane(0).downloadCompleted.Add([&] { ++friendsDownloads; });
    // Nothing of the game is asked for again, seen from the service.
    QStringList asked;
    QObject watch;
    // `watch` is the connection's context object, so the connection ends when `watch` goes out of
    // scope at the end of the test.
    QObject::connect(&StartServiceOnce(), &LocalLumoService::answered, &watch,
                     [&](const QString& host, const QString& target) {
                         // Records every request the service answers for a farm.space. host or for
                         // the friends movie path. After this point the list must stay empty.
                         if (host.startsWith(QLatin1String("farm.space.")) ||
                             target.startsWith(QLatin1String(kFriendsMoviePath))) {
                             asked << host + target;
                         }
                     });
    PressKey(Qt::Key_F2);
    // F2 puts the school pane in front, and pane 0 must report that it is resting. F1 must then
    // wake it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane(0).Resting(); }, kPageWaitMs));
    PressKey(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane(0).Resting(); }, kPageWaitMs));
    EXPECT_EQ(Js(0, QStringLiteral("window.heronfarmMark===document.getElementById('myContent')")),
              QStringLiteral("true"));
    EXPECT_TRUE(WaitForColours(0, {kFriendsSky, kFriendsSoil}));
    EXPECT_EQ(friendsDownloads, 0);

    // Minimized, the shown farm rests too.
    form().showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane(0).Resting(); }, kPageWaitMs));
    form().showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane(0).Resting(); }, kPageWaitMs));
    EXPECT_EQ(friendsDownloads, 0);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char(' ')).toStdString();
}

// A page's window.open must be refused through newWindowRequested, with no new top-level widget
// and the pane left on its page.
TEST_F(EndToEndTest, PagesNeverOpenWindows) {
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
    int refused = 0;
    pane(2).newWindowRequested.Add([&](bool&) { ++refused; });
    // The N4 action loads the friends home page into pane 2.
    form().findChild<QAction*>(QStringLiteral("N4"))->trigger();
    ASSERT_TRUE(WaitForLocation(2, addresses().friendsHomePage));
    Js(2, QStringLiteral("window.open('http://space.lumo.example/', '_blank'); 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused == 1; }, kPageWaitMs));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_EQ(pane(2).LocationURL(), addresses().friendsHomePage);
}

}  // namespace
}  // namespace heronfarm
