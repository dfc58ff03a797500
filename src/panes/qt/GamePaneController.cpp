/*
 * Runs the game panes' commands and page events one at a time: the constructor builds the
 * deferrer, queue, panes and login pages in member order (title_ before panes_, panes_ before
 * loginPages_), then hooks each browser's status text, new-window, download and resize events.
 * Every slot and queued event goes through runInTurn, which puts the command in the CommandQueue
 * and gives the command the queue's Finished handle as its Done. Only the new-window handler
 * answers at once, outside the queue.
 */
#include "panes/qt/GamePaneController.h"

#include "common/CommandErrors.h"

namespace heronfarm {

// Index 0 is the friends game (the one refitted on resize), 1 the other farm, 2 the home page.
GamePaneController::GamePaneController(std::array<WebBrowser*, 3> browsers, PaneHost& host,
                                       GamePanePorts ports, const HostSet& hosts,
                                       TrayHintSetter setTrayHint, QObject* parent)
    : QObject(parent),
      dialogs_(ports.dialogs),
      deferrer_(ports.dialogs, this),
      queue_(deferrer_),
      panes_(browsers, host, title_, ports.clock, deferrer_, ports.dialogs, ports.desktop, hosts),
      loginPages_(panes_, host, title_, ports.dialogs, std::move(setTrayHint)) {
    setObjectName(QStringLiteral("GamePaneController"));
    for (int i = 0; i < 3; ++i) {
        WebBrowser& browser = *browsers[i];
        browser.statusTextChanged.Add([this, i](const std::string& text) {
            runInTurn([this, i, text](Done done) {
                // The two farm browsers share one status handler; the third reports home-page
                // status.
                if (i < 2) {
                    panes_.FollowFarmStatusText(text, std::move(done));
                } else {
                    panes_.FollowHomePageStatusText(text, std::move(done));
                }
            });
        });
        // Not queued: `cancel` is a reference that must be set before the event returns.
        browser.newWindowRequested.Add([this](bool& cancel) { panes_.RefuseNewWindow(cancel); });
        browser.downloadCompleted.Add([this, i] {
            runInTurn([this, i](Done done) { loginPages_.AdjustLoadedPage(i, std::move(done)); });
        });
    }
    // The friends game follows the pane's size: maximized, restored or resized, it is fitted
    // again by the rule that fits it after a load. A burst of sizes makes one fit, to the last.
    browsers[0]->resized.Add([this] {
        // While a fit is queued, further sizes add nothing; the flag is cleared once the fit
        // starts, so a later size queues a new fit.
        if (fitPending_) return;
        fitPending_ = true;
        runInTurn([this](Done done) {
            fitPending_ = false;
            loginPages_.FitGameContent(0, panes_.Addresses().gamePageFriends, std::move(done));
        });
    });
}

GamePaneController::~GamePaneController() = default;

// The queue's Finished handle becomes the command's Done; RunCommand reports an error thrown while
// the command's first step runs.
void GamePaneController::runInTurn(std::function<void(Done done)> command) {
    queue_.Run([this, command = std::move(command)](CommandQueue::Finished finished) {
        // An error of the command's first step is shown here; one of a later step by the
        // deferrer that ran it.
        RunCommand(dialogs_, [&] { command(std::move(finished)); });
    });
}

void GamePaneController::switchToFriendsFarm() {
    runInTurn([this](Done done) { panes_.SwitchToFarm(Farm::Friends, std::move(done)); });
}

void GamePaneController::switchToSchoolFarm() {
    runInTurn([this](Done done) { panes_.SwitchToFarm(Farm::School, std::move(done)); });
}

void GamePaneController::refreshVisiblePane() {
    runInTurn([this](const Done&) { panes_.RefreshVisiblePane(); });
}

void GamePaneController::relogin() {
    runInTurn([this](Done done) { panes_.Relogin(std::move(done)); });
}

void GamePaneController::openOldSchoolGame() {
    runInTurn([this](Done done) { panes_.OpenOldSchoolGame(std::move(done)); });
}

void GamePaneController::openFriendsHomePage() {
    runInTurn([this](Done done) { panes_.OpenFriendsHomePage(std::move(done)); });
}

void GamePaneController::openSchoolHomePage() {
    runInTurn([this](Done done) { panes_.OpenSchoolHomePage(std::move(done)); });
}

void GamePaneController::fillLoginForm(const LoginAccount& account) {
    runInTurn([this, account](Done done) { loginPages_.FillLoginForm(account, std::move(done)); });
}

void GamePaneController::minuteTick() {
    runInTurn([this](const Done&) { panes_.MinuteTick(); });
}

}  // namespace heronfarm
