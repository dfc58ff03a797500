// The pane commands and page events in the program's event loop: one at a time, in the order they
// came, however long a command waits for a page's answer or a pause.
#include <QObject>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes/FakeClock.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakePaneHost.h"
#include "fakes/FakeWebBrowser.h"
#include "panes/qt/GamePaneController.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;
using ::testing::ElementsAre;

constexpr int kWaitMs = 5000;

class GamePaneControllerTest : public ::testing::Test {
  protected:
    GamePaneControllerTest() {
        for (auto* pane : {&pane1, &pane2})
            pane->presentElements = {"login", "label_switch_normal", "u", "p", "verifycode"};
    }

    const AddressSet& A() const { return controller.panes().Addresses(); }
    bool WaitUntilIdle() {
        return QTest::qWaitFor([&] { return !controller.busy(); }, kWaitMs);
    }

    std::vector<std::string> log;
    FakeWebBrowser pane1{"1", log};
    FakeWebBrowser pane2{"2", log};
    FakeWebBrowser pane3{"3", log};
    FakePaneHost host;
    FakeClock clock;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    std::string trayHint;
    QObject owner;
    GamePaneController controller{{&pane1, &pane2, &pane3},
                                  host,
                                  {clock, dialogs, desktop},
                                  HostSet::BuiltIn(),
                                  [this](const std::string& hint) { trayHint = hint; },
                                  &owner};
};

TEST_F(GamePaneControllerTest, AFarmKeyDuringAFillRunsOnceTheFillHasFinished) {
    pane1.location = A().loginUrlFriends;
    pane1.holdAnswers = true;
    controller.fillLoginForm({"小禾", "886", "secret"});
    controller.switchToSchoolFarm();  // F2 while the page has not answered yet
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(host.titles.empty());
    EXPECT_EQ(host.visible, (std::array<bool, 3>{true, false, false}));

    pane1.AnswerHeld();
    EXPECT_EQ(pane1.focused, "verifycode");
    ASSERT_TRUE(WaitUntilIdle());
    // The fill named the account before F2 changed the farm.
    ASSERT_GE(host.titles.size(), 2u);
    EXPECT_EQ(host.titles[0], "小禾|");
    EXPECT_EQ(host.titles[1], "小禾|校友");
    EXPECT_EQ(host.visible, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(pane2.location, A().loginUrlSchool);
}

TEST_F(GamePaneControllerTest, APageEventDuringTheReLoginPauseIsFollowedAfterTheLoginPageOpens) {
    pane1.location = A().gamePageFriends;  // shown before: the re-login pauses
    controller.relogin();
    // The pane reports a user page while the re-login waits for the stopped loads to settle.
    pane1.statusTextChanged("http://user.space.lumo.example/886");
    ASSERT_TRUE(WaitUntilIdle());
    std::vector<std::string> navigations;
    for (const auto& call : log) {
        if (call.rfind("1:Navigate http", 0) == 0) navigations.push_back(call);
    }
    EXPECT_THAT(navigations, ElementsAre("1:Navigate " + A().loginUrlFriends,
                                         "1:Navigate " + A().gamePageFriends));
}

TEST_F(GamePaneControllerTest, TheFriendsGameIsFittedAgainToTheLastSizeOfThePane) {
    pane1.location = A().gamePageFriends;
    pane1.presentElements = {"myContent"};
    controller.openFriendsHomePage();  // something the fit waits behind
    pane1.width = 1000;
    pane1.resized();
    pane1.resized();
    pane1.width = 1600;
    pane1.height = 900;
    pane1.resized();
    EXPECT_TRUE(pane1.elements.empty());
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(pane1.elements["myContent"]["width"], "1595");
    EXPECT_EQ(pane1.elements["myContent"]["height"], "900");

    // Other pages are left as they are.
    pane1.elements.clear();
    pane1.location = A().loginUrlFriends;
    pane1.resized();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(pane1.elements.empty());
}

TEST_F(GamePaneControllerTest, AnErrorOfACommandIsShownAndTheNextCommandStillRuns) {
    pane3.failingNavigates = 1;
    // The refused home page goes to the general error display; the queue goes on.
    controller.openFriendsHomePage();
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "navigation failed");
    controller.openSchoolHomePage();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(pane3.location, A().schoolHomePage);
}

}  // namespace
}  // namespace heronfarm
