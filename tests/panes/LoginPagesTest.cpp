/*
 * Tests LoginPages against a PanesWorld of fake panes. AdjustLoadedPage(i) reacts to the page just
 * loaded in pane i: it widens the login form, clicks the normal-login switch once per login, and
 * fits the friends game to its pane. FillLoginForm types the number and password into the login
 * page of the pane in view, focuses the captcha field, and names the account in the title and tray
 * hint. Otherwise it shows a dialog. The fake browsers record every change in an elements map,
 * with each click adding an "x" to "clicks". The fake dialogs record shown texts and return queued
 * answers, and holdAnswers lets a test release page answers one at a time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "PanesWorld.h"
#include "common/Errors.h"
#include "common/Version.h"
#include "panes/LoginPages.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

class LoginPagesTest : public ::testing::Test, protected PanesWorld {
  protected:
    // Both login panes report the full normal form, so their pages pass the field check. The tray
    // hint callback only stores the hint so the tests can compare it.
    LoginPagesTest()
        : pages(panes, host, title, dialogs, [this](const std::string& hint) { trayHint = hint; }) {
        for (auto* pane : {&pane1, &pane2})
            pane->presentElements = {"login", "label_switch_normal", "u", "p", "verifycode"};
    }

    // The account as the accounts side hands it over: "bad" stands for a damaged password.
    void Fill(const Account& account) {
        std::optional<std::string> password;
        // The password is absent for "bad" and otherwise the scrambled text with a "pw:" prefix,
        // so tests can tell the typed password came from this account.
        if (account.ScrambledPassword != "bad") password = "pw:" + account.ScrambledPassword;
        pages.FillLoginForm({account.Nickname, account.Number, password});
    }

    LoginPages pages;
    std::string trayHint;
};

// The width is set on every load of a login page, but the switch is clicked only when its element
// exists and panes.SwitchedToNormalLogin is still false. Each adjusted load also stamps
// LastDownloadTick with the clock, here 42.
TEST_F(LoginPagesTest, LoginPagesAreWidenedEveryTimeAndSwitchedOncePerLogin) {
    pane1.location = A().loginUrlFriends;
    pane1.presentElements = {"login"};  // the switch is not there yet
    clock.tick = 42;
    pages.AdjustLoadedPage(0);
    EXPECT_EQ(pane1.elements["login"]["style.width"], "380");
    EXPECT_FALSE(panes.SwitchedToNormalLogin);
    EXPECT_EQ(panes.LastDownloadTick, 42u);
    pane1.presentElements.insert("label_switch_normal");
    pages.AdjustLoadedPage(0);
    // Two loads with the switch present still give a single "x", because the first click sets the
    // shared flag.
    pages.AdjustLoadedPage(0);
    EXPECT_EQ(pane1.elements["label_switch_normal"]["clicks"], "x");
    EXPECT_TRUE(panes.SwitchedToNormalLogin);
    // One flag for both panes until the next re-login.
    pane2.location = A().loginUrlSchool;
    // The school pane's page is widened, but its switch is not clicked: the flag set by pane 1
    // covers it.
    pages.AdjustLoadedPage(1);
    EXPECT_EQ(pane2.elements["label_switch_normal"]["clicks"], "");
    EXPECT_EQ(pane2.elements["login"]["style.width"], "380");
    // Relogin clears the flag, so the next friends login load clicks again and "clicks" grows to
    // "xx".
    panes.Relogin();
    pane1.location = A().loginUrlFriends;
    pages.AdjustLoadedPage(0);
    EXPECT_EQ(pane1.elements["label_switch_normal"]["clicks"], "xx");
}

// The friends game element is sized from the pane: width 918 - 5 = 913 and height 637 unchanged.
// The school game movie and the friends home page get no changes and no dialog.
TEST_F(LoginPagesTest, TheFriendsGameFillsItsPaneAndOtherPagesAreLeftAlone) {
    pane1.location = A().gamePageFriends;
    pane1.presentElements = {"myContent"};
    pane1.width = 918;
    pane1.height = 637;
    pages.AdjustLoadedPage(0);
    EXPECT_EQ(pane1.elements["myContent"]["width"], "913");
    EXPECT_EQ(pane1.elements["myContent"]["height"], "637");
    pane2.location = A().gameMovieSchool;
    pane2.presentElements = {"myContent"};
    pages.AdjustLoadedPage(1);
    pane3.location = A().friendsHomePage;
    pages.AdjustLoadedPage(2);
    EXPECT_TRUE(pane2.elements.empty());
    EXPECT_TRUE(pane3.elements.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

// With a host map the rules compare with the mapped addresses and no longer the built-in ones.
TEST(MappedLoginPages, WidenAndFitOnlyTheMappedAddresses) {
    HostSet hosts;
    hosts.loginHost = "login.farm.test";
    hosts.friendsGameHost = "fgame.farm.test";
    PanesWorld w(hosts);
    LoginPages pages(w.panes, w.host, w.title, w.dialogs, [](const std::string&) {});
    // The built-in addresses are no longer login or game pages once hosts are mapped, so the loads
    // leave the elements untouched.
    const AddressSet builtIn = AddressSet::Build();
    w.pane1.presentElements = {"login", "myContent"};
    for (const std::string& address : {builtIn.loginUrlFriends, builtIn.gamePageFriends}) {
        w.pane1.location = address;
        pages.AdjustLoadedPage(0);
        EXPECT_TRUE(w.pane1.elements.empty()) << address;
    }
    w.pane1.location = w.A().loginUrlFriends;
    pages.AdjustLoadedPage(0);
    EXPECT_EQ(w.pane1.elements["login"]["style.width"], "380");
    w.pane1.location = w.A().gamePageFriends;
    w.pane1.width = 918;
    pages.AdjustLoadedPage(0);
    EXPECT_EQ(w.pane1.elements["myContent"]["width"], "913");
}

// A service may redirect its login address or show the form again at the form's target: a page of
// the login host (its port included) that holds the number, password and captcha is a login page.
TEST(MovedLoginPages, ArePagesOfTheLoginHostThatHoldTheLoginFields) {
    HostSet hosts;
    hosts.loginHost = "login.farm.test:8080";
    struct Case {
        const char* name;
        std::string location;
        std::set<std::string> elements;
        bool isLoginPage;
    };
    const std::set<std::string> form = {"login", "label_switch_normal", "u", "p", "verifycode"};
    // Each case is expected to be a login page only when the host with its port matches exactly,
    // case-insensitively and with either scheme, and the number, password and captcha fields are
    // all present. "host as a prefix" (port 80801) and "host in the path" must fail.
    const Case cases[] = {
        {"redirected", "http://login.farm.test:8080/sso/login?appid=15000101", form, true},
        {"form target", "http://login.farm.test:8080/cgi-bin/login?appid=15000101", form, true},
        {"host in capitals, https", "https://LOGIN.farm.test:8080/x", form, true},
        {"no captcha field", "http://login.farm.test:8080/sso/login", {"login", "u", "p"}, false},
        {"no number field", "http://login.farm.test:8080/sso/login", {"p", "verifycode"}, false},
        {"other port", "http://login.farm.test/sso/login", form, false},
        {"other host", "http://portal.farm.test:8080/sso/login", form, false},
        {"host as a prefix", "http://login.farm.test:80801/sso/login", form, false},
        {"host in the path", "http://evil.test/login.farm.test:8080/", form, false},
        {"blank", "about:blank", form, false},
    };
    for (const Case& c : cases) {
        // Each case runs in both farm panes, with only that pane visible, so the fill looks at the
        // same pane the load adjusted.
        for (const int pane : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " in pane " + std::to_string(pane + 1));
            PanesWorld w(hosts);
            std::string hint;
            LoginPages pages(w.panes, w.host, w.title, w.dialogs,
                             [&](const std::string& h) { hint = h; });
            FakeWebBrowser& browser = pane == 0 ? w.pane1 : w.pane2;
            browser.location = c.location;
            browser.presentElements = c.elements;
            w.host.visible = {pane == 0, pane == 1, false};
            // The dialog answers No, so a refused fill only adds one shown dialog and loads
            // nothing.
            w.dialogs.answers = {DialogAnswer::No};

            pages.AdjustLoadedPage(pane);
            EXPECT_EQ(browser.elements["login"]["style.width"], c.isLoginPage ? "380" : "");
            EXPECT_EQ(browser.elements["label_switch_normal"]["clicks"], c.isLoginPage ? "x" : "");
            EXPECT_EQ(w.panes.SwitchedToNormalLogin, c.isLoginPage);

            // On a login page the fill types, focuses the captcha field and sets a hint with no
            // dialog. Elsewhere it shows exactly one dialog and leaves the hint empty.
            pages.FillLoginForm({"小禾", "886", "secret"});
            EXPECT_EQ(browser.elements["u"]["value"], c.isLoginPage ? "886" : "");
            EXPECT_EQ(browser.elements["p"]["value"], c.isLoginPage ? "secret" : "");
            EXPECT_EQ(browser.focused, c.isLoginPage ? "verifycode" : "");
            EXPECT_EQ(w.dialogs.shown.size(), c.isLoginPage ? 0u : 1u);
            EXPECT_EQ(hint.empty(), !c.isLoginPage);
        }
    }
}

// The address is outside the built-in and mapped login addresses, so the fill first asks the page
// for its fields. Only after that answer (the single held one) is anything typed and the done
// callback run.
TEST_F(LoginPagesTest, AMovedLoginPageIsAskedForItsFieldsBeforeAnythingIsTyped) {
    pane1.location = "http://ptlogin.lumo.example/sso/login?appid=15000101";
    pane1.holdAnswers = true;
    bool done = false;
    pages.FillLoginForm({"小禾", "886", "secret"}, [&] { done = true; });
    EXPECT_EQ(pane1.HeldCount(), 1u);  // the question about its fields
    EXPECT_TRUE(pane1.elements.empty());
    pane1.AnswerHeld();
    EXPECT_EQ(pane1.elements["u"]["value"], "886");
    EXPECT_EQ(pane1.focused, "verifycode");
    EXPECT_TRUE(done);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The title is "nickname|FarmLabel". The tray hint adds a line "[nickname(number)]" after the
// versioned hint.
TEST_F(LoginPagesTest, FillPutsNumberAndPasswordInAndNamesTheAccount) {
    pane1.location = A().loginUrlFriends;
    title.FarmLabel = "好友";
    Fill({"小禾", "886", "A1B2"});
    EXPECT_EQ(pane1.elements["u"]["value"], "886");
    EXPECT_EQ(pane1.elements["p"]["value"], "pw:A1B2");
    EXPECT_EQ(pane1.focused, "verifycode");
    EXPECT_EQ(title.CurrentNickname, "小禾");
    EXPECT_EQ(host.titles.back(), "小禾|好友");
    EXPECT_EQ(trayHint, VersionedTrayHint() + "\r\n[小禾(886)]");
}

// The fill is a chain of page calls: each step waits for the previous answer. Until then nothing
// is typed, no title is set and done is not called. Here one answer finishes the chain.
TEST_F(LoginPagesTest, TheFillGoesOnOneStepAtATimeAsThePageAnswers) {
    pane1.location = A().loginUrlFriends;
    title.FarmLabel = "好友";
    pane1.holdAnswers = true;
    bool done = false;
    pages.FillLoginForm({"小禾", "886", "secret"}, [&] { done = true; });
    // Only the number's step has been asked for; nothing is named before the page answers.
    EXPECT_EQ(pane1.HeldCount(), 1u);
    EXPECT_TRUE(pane1.elements.empty());
    EXPECT_TRUE(host.titles.empty());
    EXPECT_FALSE(done);

    pane1.AnswerHeld();
    EXPECT_EQ(pane1.elements["u"]["value"], "886");
    EXPECT_EQ(pane1.elements["p"]["value"], "secret");
    EXPECT_EQ(pane1.focused, "verifycode");
    EXPECT_EQ(host.titles.back(), "小禾|好友");
    EXPECT_TRUE(done);
}

// With only the home page pane visible, the fill goes to the school pane, pane 2.
TEST_F(LoginPagesTest, FillWithTheHomePageShowingUsesTheSchoolPane) {
    host.visible = {false, false, true};
    pane2.location = A().loginUrlSchool;
    Fill({"小禾", "886", "A1B2"});
    EXPECT_EQ(pane2.elements["u"]["value"], "886");
}

// A game page gets an Ok-only dialog with kGameShowingText and nothing typed. A blank page gets
// kNoLoginPageText, and the Yes answer loads the friends login address into pane 1.
TEST_F(LoginPagesTest, FillRefusesGamesAndOtherPages) {
    pane1.location = A().gamePageFriends;
    Fill({"小禾", "886", "A1B2"});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kGameShowingText);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);
    EXPECT_TRUE(pane1.elements.empty());

    pane1.location = "about:blank";
    dialogs.answers = {DialogAnswer::Yes};
    Fill({"小禾", "886", "A1B2"});
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, kNoLoginPageText);
    EXPECT_EQ(pane1.location, A().loginUrlFriends);
}

// Without a password the number is still typed, but "p" gets no value. The title keeps only the
// farm label and the nickname stays empty. A kNoLoginPageText dialog is shown.
TEST_F(LoginPagesTest, ADamagedPasswordLeavesTheNumberAndNamesNoAccount) {
    pane1.location = A().loginUrlFriends;
    title.FarmLabel = "好友";
    Fill({"小禾", "886", "bad"});
    EXPECT_EQ(pane1.elements["u"]["value"], "886");
    EXPECT_EQ(pane1.elements["p"].count("value"), 0u);
    EXPECT_EQ(host.titles.back(), "|好友");
    EXPECT_EQ(title.CurrentNickname, "");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kNoLoginPageText);
    EXPECT_EQ(pane1.location, A().loginUrlFriends);  // No: nothing reloaded
}

}  // namespace
}  // namespace heronfarm
