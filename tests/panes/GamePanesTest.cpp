/*
 * The tests drive the panes object from PanesWorld through farm switches, re-logins, status-text
 * redirects, home pages, the minute tick and failing commands. They judge the results by the calls
 * recorded on the three fake panes, the host's titles and visible panel, and the waits the
 * deferrer was asked for. Pane 1 serves the friends farm, pane 2 the school-mates farm and pane 3
 * the home pages. Each Calls() read returns only what happened since the previous read, so every
 * expectation sees just the calls of the step before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PanesWorld.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test gets a fresh PanesWorld, so panes start empty and no panel is visible.
class GamePanesTest : public ::testing::Test, protected PanesWorld {};

TEST_F(GamePanesTest, StartingLoggedOutOpensTheFriendsLoginPageAndF2ReLogsInThere) {
    panes.SwitchToFarm(Farm::Friends);
    // Pane 3 is stopped and emptied first, then panes 1 and 2 are emptied, stopped and emptied
    // again, and only then does pane 1 load the friends login page.
    EXPECT_THAT(Calls(),
                ElementsAre("3:Stop", "3:Navigate about:blank", "1:Navigate about:blank",
                            "2:Navigate about:blank", "1:Stop", "2:Stop", "1:Navigate about:blank",
                            "2:Navigate about:blank", "1:Navigate " + A().loginUrlFriends));
    // Nothing was shown yet, so nothing needs to settle before the login page.
    EXPECT_TRUE(deferrer.waits.empty());
    // A title is the nickname, a bar, then the farm label; the nickname is still empty because
    // nobody has logged in.
    EXPECT_THAT(host.titles, ElementsAre("|好友", "|好友"));
    EXPECT_EQ(host.visible, (std::array<bool, 3>{true, false, false}));

    // Pane 1 now shows the friends login page, not its game, so F2 cannot reuse a login and
    // re-logs in on pane 2 instead.
    panes.SwitchToFarm(Farm::School);
    EXPECT_EQ(pane1.location, "about:blank");
    EXPECT_EQ(pane2.location, A().loginUrlSchool);
    // The friends login page was being shown: its load is stopped and cleared first.
    EXPECT_EQ(deferrer.waits,
              std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(100)});
    // Only the school-mates panel is visible after the switch, and the title takes the
    // school-mates farm label.
    EXPECT_EQ(host.visible, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(title.FarmLabel, "校友");
}

TEST_F(GamePanesTest, FarmSwitchesUseTheOneLoginOfTheOtherFarm) {
    struct Case {
        const char* name;
        std::string pane1At;
        std::string pane2At;
        bool toSchool;
        // Calls of pane 3 are filtered out of these, because every switch empties that pane
        // anyway.
        std::vector<std::string> farmCalls;  // navigations and stops of panes 1 and 2
    };
    const AddressSet a = AddressSet::Build();
    const Case cases[] = {
        {"F2 from the friends game",
         a.gamePageFriends,
         "",
         true,
         {"2:Stop", "2:Navigate " + a.gameMovieSchool}},
        {"F1 from the school game",
         "",
         a.gameMovieSchool,
         false,
         {"1:Stop", "1:Navigate " + a.gamePageFriends}},
        {"F2 with both at their games", a.gamePageFriends, a.gameMovieSchool, true, {}},
        {"F1 with both at their games", a.gamePageFriends, a.gameMovieSchool, false, {}},
        {"F2 after the old movie",
         a.gamePageFriends,
         a.oldGameMovieSchool,
         true,
         {"2:Stop", "2:Navigate " + a.gameMovieSchool}},
    };
    // State carries from one case to the next, so each case sets both farm panes itself. A pane at
    // its game lets the other farm reuse the login: only that farm's pane is stopped and sent to
    // its game. When both panes are already at their games, nothing reloads. The old movie does
    // not count as the school game, so pane 2 is sent to the current movie.
    for (const auto& c : cases) {
        pane1.location = c.pane1At;
        pane2.location = c.pane2At;
        panes.SwitchToFarm(c.toSchool ? Farm::School : Farm::Friends);
        std::vector<std::string> farmCalls;
        for (const auto& call : Calls()) {
            if (call[0] != '3') farmCalls.push_back(call);
        }
        EXPECT_EQ(farmCalls, c.farmCalls) << c.name;
        EXPECT_EQ(pane3.location, "about:blank") << c.name;
        EXPECT_EQ(host.visible, (std::array<bool, 3>{!c.toSchool, c.toSchool, false})) << c.name;
    }
}

// Unlike the last case of the previous test, pane 1 is not at the friends game here, so there is
// no login to reuse and F2 re-logs in at the school-mates login page.
TEST_F(GamePanesTest, F2AfterTheOldMovieReLogsInWhenTheFriendsPaneIsNotAtItsGame) {
    pane2.location = A().oldGameMovieSchool;
    panes.SwitchToFarm(Farm::School);
    EXPECT_EQ(pane2.location, A().loginUrlSchool);
}

// Both conditions are needed: the school-mates panel must be visible and pane 2 must be at the
// current movie. The first call fails the panel check and the second fails the page check, so
// neither does anything.
TEST_F(GamePanesTest, TheOldMovieOpensOnlyFromTheShowingSchoolGame) {
    pane2.location = A().gameMovieSchool;
    panes.OpenOldSchoolGame();  // the friends panel is showing
    host.visible = {false, true, false};
    pane2.location = A().loginUrlSchool;
    panes.OpenOldSchoolGame();
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_THAT(host.titles, IsEmpty());

    pane2.location = A().gameMovieSchool;
    title.CurrentNickname = "小禾";
    panes.OpenOldSchoolGame();
    EXPECT_THAT(Calls(), ElementsAre("2:Stop", "2:Navigate " + A().oldGameMovieSchool));
    // The old movie's title adds its own suffix to the school-mates farm label.
    EXPECT_THAT(host.titles, ElementsAre("小禾|校友^_^"));
}

// A single status text naming both a user page and the school-mates home sends both farm panes to
// their games, in that order, each with its own wait; the first wait is 300 ms.
TEST_F(GamePanesTest, StatusTextsSendThePanesToTheirGames) {
    const std::string user = "http://user.space.lumo.example/886";
    const std::string school = "http://farm.school.lumo.example/home";
    panes.FollowFarmStatusText("正在打开 " + user + " 和 " + school);
    EXPECT_THAT(Calls(), ElementsAre("1:Stop", "1:Navigate " + A().gamePageFriends, "2:Stop",
                                     "2:Navigate " + A().gameMovieSchool));
    EXPECT_EQ(deferrer.waits.size(), 2u);
    EXPECT_EQ(deferrer.waits[0], std::chrono::milliseconds(300));

    // The school-mates site's farm module also counts as a school-mates marker.
    panes.FollowFarmStatusText("http://school.lumo.example/index.php?mod=farm");
    EXPECT_THAT(Calls(), ElementsAre("2:Stop", "2:Navigate " + A().gameMovieSchool));

    // Its own address holds no marker, so a login page never sends itself anywhere.
    panes.FollowFarmStatusText(A().loginUrlFriends);
    // A user page needs a slash after the host, so the bare host matches nothing.
    panes.FollowFarmStatusText("http://user.space.lumo.example");  // no slash: not a user page
    EXPECT_THAT(Calls(), IsEmpty());
}

// The portal address carries a user page in its query, yet the portal wins: pane 1 re-logs in, the
// nickname is cleared and the friends game is never opened.
TEST_F(GamePanesTest, ThePortalReLogsInAndWinsOverOtherMarkers) {
    title.CurrentNickname = "小禾";
    panes.FollowFarmStatusText("http://www.lumo.example/?from=http://user.space.lumo.example/1");
    EXPECT_EQ(pane1.location, A().loginUrlFriends);
    EXPECT_EQ(title.CurrentNickname, "");
    EXPECT_EQ(std::count(log.begin(), log.end(), "1:Navigate " + A().gamePageFriends), 0);
}

// The publisher number acts only on the home-page status text, only under the friends user host
// and only with that exact number. It then empties pane 3, and another number leaves it alone.
TEST_F(GamePanesTest, ThePublisherNumberEmptiesOnlyTheHomePagePane) {
    pane3.location = A().friendsHomePage;
    panes.FollowFarmStatusText("http://space.lumo.example/20917");
    EXPECT_THAT(Calls(), IsEmpty());
    panes.FollowHomePageStatusText("http://user.space.lumo.example/20917");
    EXPECT_THAT(Calls(), ElementsAre("3:Stop", "3:Navigate about:blank"));
    panes.FollowHomePageStatusText("http://user.space.lumo.example/886");
    EXPECT_THAT(Calls(), IsEmpty());
}

// The status-text watch and the publisher check follow a host map.
TEST(MappedGamePanes, StatusTextsAndThePublisherNumberFollowTheMap) {
    // With a host map in place, the built-in hosts stop matching and only the mapped ones count.
    HostSet hosts;
    hosts.friendsUserHost = "fuser.farm.test";
    hosts.schoolHomeHost = "shome.farm.test";
    hosts.portalHost = "portal.farm.test";
    hosts.publisherNumber = "31337";
    PanesWorld w(hosts);
    w.panes.FollowFarmStatusText("http://user.space.lumo.example/886 http://www.lumo.example");
    EXPECT_THAT(w.Calls(), IsEmpty());
    w.panes.FollowFarmStatusText("http://fuser.farm.test/886");
    EXPECT_THAT(w.Calls(), ElementsAre("1:Stop", "1:Navigate " + w.A().gamePageFriends));
    w.panes.FollowFarmStatusText("http://shome.farm.test/index.php");
    EXPECT_THAT(w.Calls(), ElementsAre("2:Stop", "2:Navigate " + w.A().gameMovieSchool));
    w.panes.FollowFarmStatusText("http://portal.farm.test/");
    EXPECT_EQ(w.pane1.location, w.A().loginUrlFriends);
    // This read drops the re-login calls of the portal step so that the next expectations start
    // clean.
    w.Calls();
    // The built-in publisher number no longer applies once the map names its own.
    w.panes.FollowHomePageStatusText("http://fuser.farm.test/20917");
    EXPECT_THAT(w.Calls(), IsEmpty());
    w.panes.FollowHomePageStatusText("http://fuser.farm.test/31337");
    EXPECT_THAT(w.Calls(), ElementsAre("3:Stop", "3:Navigate about:blank"));
}

// Home pages open in pane 3 at the scheme and host alone. A re-login while pane 3 is visible uses
// the school-mates pane and leaves pane 3 showing, so a refresh reaches pane 3.
TEST_F(GamePanesTest, HomePagesShowInThePortalPaneAndReLoginThenUsesTheSchoolPane) {
    panes.OpenFriendsHomePage();
    EXPECT_THAT(Calls(), ElementsAre("3:Stop", "3:Navigate http://space.lumo.example"));
    panes.OpenSchoolHomePage();
    EXPECT_THAT(Calls(), ElementsAre("3:Stop", "3:Navigate http://school.lumo.example"));
    EXPECT_EQ(host.visible, (std::array<bool, 3>{false, false, true}));
    panes.Relogin();
    EXPECT_EQ(pane2.location, A().loginUrlSchool);
    EXPECT_EQ(host.visible, (std::array<bool, 3>{false, false, true}));
    panes.RefreshVisiblePane();
    EXPECT_EQ(Calls().back(), "3:Refresh");
}

// A tray refresh needs the window minimized, a non-empty pane 1 and more than 600000 ms since the
// last download, counted in unsigned 32-bit ticks. Exactly 600000 ms is too little. Across the
// wrap, 0xFFFFF000 to 600000+0x1000+1 is 4096+600000+4096+1 = 608193 ms, so the pane refreshes. A
// download at 0xFFFFF000 seen at 0x100 is only 4352 ms old, so it does not.
TEST_F(GamePanesTest, RefreshInTheTrayWaitsForTenQuietMinutes) {
    struct Case {
        const char* name;
        bool minimized;
        std::uint32_t lastDownload;
        std::uint32_t now;
        std::string location;
        bool refreshed;
    };
    const Case cases[] = {
        {"quiet eleven minutes", true, 1000, 1000 + 660'000,
         "http://farm.space.lumo.example/?tpl=onlyflash", true},
        {"exactly ten minutes", true, 1000, 1000 + 600'000, "x", false},
        {"not in the tray", false, 1000, 1000 + 660'000, "x", false},
        {"empty pane", true, 1000, 1000 + 660'000, "", false},
        {"across the tick wrap", true, 0xFFFF'F000u, 600'000 + 0x1000 + 1, "x", true},
        {"recent download across the wrap", true, 0xFFFF'F000u, 0x0000'0100u, "x", false},
    };
    for (const auto& c : cases) {
        host.minimized = c.minimized;
        panes.LastDownloadTick = c.lastDownload;
        clock.tick = c.now;
        pane1.location = c.location;
        const int trims = desktop.trims;
        // The memory trim is counted on every tick, whether or not a refresh happens.
        panes.MinuteTick();
        EXPECT_EQ(Calls() == std::vector<std::string>{"1:Refresh"}, c.refreshed) << c.name;
        EXPECT_EQ(desktop.trims, trims + 1) << c.name;
    }
}

// Pane 3 refuses three loads. Yes twice and then No gives three attempts of the whole switch, each
// with its own dialog, its own title and its own stop of pane 1.
TEST_F(GamePanesTest, AFailingSwitchAsksAndYesRunsTheWholeCommandAgain) {
    host.visible = {false, true, false};
    pane3.failingNavigates = 3;
    dialogs.answers = {DialogAnswer::Yes, DialogAnswer::Yes, DialogAnswer::No};
    panes.SwitchToFarm(Farm::Friends);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].text, kSwitchFailedText);
    EXPECT_EQ(dialogs.shown[0].caption, "错误");
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::YesNo);
    EXPECT_EQ(host.titles.size(), 3u);
    // The first guarded step failed each time: no panel is showing and the friends pane was
    // stopped.
    EXPECT_EQ(host.visible, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "1:Stop"), 3);
}

// A re-login failure shows its own text. Yes runs the re-login once more, and with only one
// refused load that second run reaches the login page.
TEST_F(GamePanesTest, AFailingReLoginAsksWithItsOwnMessage) {
    pane1.failingNavigates = 1;
    dialogs.answers = {DialogAnswer::Yes};
    panes.Relogin();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kReloginFailedText);
    EXPECT_EQ(pane1.location, A().loginUrlFriends);
}

// One refused load and a Yes: the redirect is tried again and pane 1 reaches the friends game.
TEST_F(GamePanesTest, AFailingRedirectIsTriedOnceMoreOnYes) {
    pane1.failingNavigates = 1;
    dialogs.answers = {DialogAnswer::Yes};
    panes.FollowFarmStatusText("http://user.space.lumo.example/886");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kRedirectFailedText);
    EXPECT_EQ(pane1.location, A().gamePageFriends);
}

// The program waits for the login page on a timer; here the waiting actions queue up until the
// test runs them.
class DeferredReloginTest : public GamePanesTest {
  protected:
    // Held waits do not run until RunWaiting, so a test can act while a re-login is still waiting.
    DeferredReloginTest() {
        deferrer.hold = true;
        // A re-login after the friends game has been shown, as one that the portal starts.
        pane1.location = A().gamePageFriends;
    }
    void RunWaiting() { deferrer.RunHeld(); }
    // Loads of the empty page are left out, so only real destinations are compared.
    std::vector<std::string> Navigations() {
        std::vector<std::string> navigations;
        for (const auto& call : Calls()) {
            if (call.find(":Navigate ") != std::string::npos &&
                call.find(kBlankPage) == std::string::npos) {
                navigations.push_back(call);
            }
        }
        return navigations;
    }

    // This binds to the base's deferrer, which is built before this member, so the reference is
    // valid for the fixture's whole life.
    const std::vector<std::chrono::milliseconds>& waits = deferrer.waits;
};

// The re-login empties and stops both farm panes at once and then leaves one held action with a
// 100 ms wait. The title and the login page come only after the wait runs.
TEST_F(DeferredReloginTest, TheLoginPageFollowsTheWaitWithoutBlockingAndInTheSameOrder) {
    title.FarmLabel = "好友";
    panes.Relogin();
    EXPECT_THAT(Calls(), ElementsAre("1:Navigate about:blank", "2:Navigate about:blank", "1:Stop",
                                     "2:Stop", "1:Navigate about:blank", "2:Navigate about:blank"));
    EXPECT_EQ(deferrer.HeldCount(), 1u);  // waiting, not blocking
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(100)});
    EXPECT_THAT(host.titles, IsEmpty());

    RunWaiting();
    EXPECT_THAT(Calls(), ElementsAre("1:Navigate " + A().loginUrlFriends));
    EXPECT_THAT(host.titles, ElementsAre("|好友"));
}

// A pane that never showed a page needs no settling, so the login page comes at once. After that,
// pane 1 shows the login page, so the next re-login waits.
TEST_F(DeferredReloginTest, PanesThatShowedNothingGetTheLoginPageWithoutWaiting) {
    pane1.location.clear();
    panes.Relogin();
    EXPECT_THAT(waits, IsEmpty());
    EXPECT_THAT(Navigations(), ElementsAre("1:Navigate " + A().loginUrlFriends));
    // Once a page has been shown, the next re-login waits again.
    panes.Relogin();
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(100)});
}

// Each case must end with exactly the listed navigations. A second re-login or a farm switch
// during the wait still yields one login page, at the farm chosen last. A home page whose wait
// started later opens after the login page.
TEST_F(DeferredReloginTest, WhatHappensDuringTheWaitDoesNotChangeWhereTheLoginPageOpens) {
    struct Case {
        const char* name;
        std::function<void(PanesWorld&)> meanwhile;
        std::vector<std::string> navigations;  // of pages other than the empty one
    };
    const AddressSet a = AddressSet::Build();
    const Case cases[] = {
        {"nothing", [](PanesWorld&) {}, {"1:Navigate " + a.loginUrlFriends}},
        {"a second re-login",
         [](PanesWorld& w) { w.panes.Relogin(); },
         {"1:Navigate " + a.loginUrlFriends}},
        {"F2 re-logs in at the school-mates farm",
         [](PanesWorld& w) { w.panes.SwitchToFarm(Farm::School); },
         {"2:Navigate " + a.loginUrlSchool}},
        {"F2 then F1",
         [](PanesWorld& w) {
             w.panes.SwitchToFarm(Farm::School);
             w.panes.SwitchToFarm(Farm::Friends);
         },
         {"1:Navigate " + a.loginUrlFriends}},
        // The home page's own wait began after the login page's, so it ends after it.
        {"the home page pane shown",
         [](PanesWorld& w) { w.panes.OpenFriendsHomePage(); },
         {"1:Navigate " + a.loginUrlFriends, "3:Navigate " + a.friendsHomePage}},
    };
    // host.visible is reset each time because a case's switch changes it. The held queue is empty
    // between cases, as the check below shows.
    for (const auto& c : cases) {
        host.visible = {true, false, false};
        panes.Relogin();
        c.meanwhile(*this);
        RunWaiting();
        EXPECT_EQ(Navigations(), c.navigations) << c.name;
        // RunWaiting also runs waits queued during the case, such as the home page's, so nothing
        // is left held.
        EXPECT_EQ(deferrer.HeldCount(), 0u) << c.name;
    }
}

// The refused login page comes after the wait. Yes starts a new re-login, which waits again, so a
// second RunWaiting is needed to reach the login page.
TEST_F(DeferredReloginTest, AFailingLoginPageAsksAndYesReLogsInAgain) {
    panes.Relogin();
    pane1.failingNavigates = 1;
    dialogs.answers = {DialogAnswer::Yes};
    RunWaiting();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kReloginFailedText);
    EXPECT_EQ(deferrer.HeldCount(), 1u);
    RunWaiting();
    EXPECT_EQ(pane1.location, A().loginUrlFriends);
}

}  // namespace
}  // namespace heronfarm
