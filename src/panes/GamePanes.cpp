/*
 * Drives the three browser panes through farm switches, logouts, home pages and status-text
 * redirects. Most commands stop a pane, wait through the Deferrer, and then navigate. Each calls
 * `done` once its last step has run, including when the user declines a retry. Errors thrown by a
 * pane are caught and become a yes/no error dialog, where yes repeats the step. The relogins_
 * counter lets only the newest pending re-login open its login page, and LastDownloadTick, set by
 * NoteDownloadComplete, feeds MinuteTick's quiet-time test.
 */
#include "panes/GamePanes.h"

#include <exception>
#include <utility>

namespace heronfarm {

using namespace std::chrono_literals;

namespace {

// Ten minutes without a finished download, in milliseconds, before MinuteTick refreshes a pane of
// a window sitting in the tray.
constexpr std::uint32_t kQuietBeforeRefreshMs = 600'000;

// Runs a command's completion only when one was given, since Done may be empty.
void Finish(const Done& done) {
    if (done) done();
}

}  // namespace

GamePanes::GamePanes(std::array<WebBrowser*, 3> panes, PaneHost& host, FarmTitle& title,
                     Clock& clock, Deferrer& deferrer, Dialogs& dialogs, Desktop& desktop,
                     const HostSet& hosts)
    : panes_(panes),
      host_(host),
      title_(title),
      clock_(clock),
      deferrer_(deferrer),
      dialogs_(dialogs),
      desktop_(desktop),
      hosts_(hosts),
      addresses_(AddressSet::Build(hosts)),
      markers_(StatusMarkers::Build(hosts)) {}

bool GamePanes::ShowsGame(int pane) const {
    // Pane 0 counts as showing its game only at the friends game page, and any other pane is
    // compared with the school-mates game movie. The comparison is exact, so any difference in the
    // address gives false.
    const std::string& game = pane == 0 ? addresses_.gamePageFriends : addresses_.gameMovieSchool;
    return panes_[pane]->LocationURL() == game;
}

bool GamePanes::AskRetry(const char* text) {
    return dialogs_.ShowMessage(text, kErrorCaption, DialogIcon::Error, DialogButtons::YesNo) ==
           DialogAnswer::Yes;
}

int GamePanes::VisiblePane() const {
    for (int i = 0; i < 3; ++i) {
        if (host_.PanelVisible(i)) return i;
    }
    return -1;
}

void GamePanes::SwitchToFarm(Farm farm, Done done) {
    const bool friends = farm == Farm::Friends;
    const int pane = friends ? 0 : 1;
    const int other = friends ? 1 : 0;
    const std::string& game = friends ? addresses_.gamePageFriends : addresses_.gameMovieSchool;
    // Each pass is one full attempt. A thrown error answered yes starts again from the title
    // update, and answered no ends the command with done.
    for (;;) {
        title_.FarmLabel = friends ? "好友" : "校友";
        host_.UpdateTitle(title_.CurrentNickname, title_.FarmLabel);
        // Panel 1 shows only for the school farm and panel 2 never does. Panel 0 is set inside the
        // try, after pane 2 has been blanked.
        host_.SetPanelVisible(1, !friends);
        host_.SetPanelVisible(2, false);
        try {
            panes_[2]->Stop();
            panes_[2]->Navigate(kBlankPage);
            host_.SetPanelVisible(0, friends);
            const bool atGame = ShowsGame(pane);
            const bool otherAtGame = ShowsGame(other);
            // Neither farm is logged in, so Relogin opens the login page of the now-visible panel.
            // That is the chosen farm's, because panel 0 is visible exactly when friends is.
            if (!atGame && !otherAtGame) {
                Relogin(std::move(done));
                return;
            }
            // Only the other farm holds the shared login, so this pane goes straight to its game.
            // For F2 with pane 0 at the friends game and pane 1 blank, pane 1 stops and loads the
            // school game movie. When this pane already shows its game, nothing is loaded.
            if (otherAtGame && !atGame) {
                panes_[pane]->Stop();
                panes_[pane]->Navigate(game);
            }
            Finish(done);
            return;
        } catch (const std::exception&) {
            panes_[pane]->Stop();
            if (!AskRetry(kSwitchFailedText)) {
                Finish(done);
                return;
            }
        }
    }
}

void GamePanes::Relogin(Done done) {
    // Panes that have shown nothing yet have no load to stop or clear: the login page follows at
    // once instead of after the settling wait.
    const bool nothingShown = panes_[0]->LocationURL().empty() && panes_[1]->LocationURL().empty();
    for (;;) {
        // Each attempt clears the login flag and nickname. The blank page is asked for both before
        // and after Stop, leaving both farm panes on it once the pass succeeds.
        SwitchedToNormalLogin = false;
        title_.CurrentNickname.clear();
        try {
            panes_[0]->Navigate(kBlankPage);
            panes_[1]->Navigate(kBlankPage);
            panes_[0]->Stop();
            panes_[1]->Stop();
            panes_[0]->Navigate(kBlankPage);
            panes_[1]->Navigate(kBlankPage);
            break;
        } catch (const std::exception&) {
            if (!AskRetry(kReloginFailedText)) {
                Finish(done);
                return;
            }
        }
    }
    // The pane is chosen now: a panel shown during the wait does not move the login elsewhere.
    const bool friends = host_.PanelVisible(0);
    // The counter is bumped only after the logout succeeded, and its value travels with the
    // deferred step. For example, two F10 presses within 100 ms take 1 and 2; the step carrying 1
    // then finds relogins_ at 2 and only calls done.
    const unsigned relogin = ++relogins_;
    if (nothingShown) {
        OpenLoginPage(friends, relogin, std::move(done));
    } else {
        deferrer_.Defer(100ms, [this, friends, relogin, done = std::move(done)] {
            OpenLoginPage(friends, relogin, done);
        });
    }
}

void GamePanes::OpenLoginPage(bool friends, unsigned relogin, Done done) {
    if (relogin != relogins_) {  // a later re-login has taken over
        Finish(done);
        return;
    }
    // The title is reset with an empty nickname. A failure answered yes reruns the whole Relogin,
    // which takes a new counter value; answered no, done still runs below.
    try {
        if (friends) {
            panes_[0]->Navigate(addresses_.loginUrlFriends);
        } else {
            panes_[1]->Navigate(addresses_.loginUrlSchool);
        }
        host_.UpdateTitle({}, title_.FarmLabel);
    } catch (const std::exception&) {
        if (AskRetry(kReloginFailedText)) {
            Relogin(std::move(done));
            return;
        }
    }
    Finish(done);
}

void GamePanes::RefreshVisiblePane() {
    if (const int pane = VisiblePane(); pane >= 0) panes_[pane]->Refresh();
}

void GamePanes::OpenOldSchoolGame(Done done) {
    // Does nothing but call done unless pane 1 both shows the school game and has its panel
    // visible.
    if (!ShowsGame(1) || !host_.PanelVisible(1)) {
        Finish(done);
        return;
    }
    panes_[1]->Stop();
    deferrer_.Defer(100ms, [this, done = std::move(done)] {
        panes_[1]->Navigate(addresses_.oldGameMovieSchool);
        // The changed farm label marks in the title that the older movie is showing.
        title_.FarmLabel = "校友^_^";
        host_.UpdateTitle(title_.CurrentNickname, title_.FarmLabel);
        Finish(done);
    });
}

void GamePanes::OpenHomePage(const std::string& address, Done done) {
    // Only the home-page panel stays visible. The address is copied into the deferred step, so the
    // caller's string need not outlive the 100 ms wait.
    host_.SetPanelVisible(0, false);
    host_.SetPanelVisible(1, false);
    host_.SetPanelVisible(2, true);
    panes_[2]->Stop();
    deferrer_.Defer(100ms, [this, address, done = std::move(done)] {
        panes_[2]->Navigate(address);
        Finish(done);
    });
}

void GamePanes::OpenFriendsHomePage(Done done) {
    OpenHomePage(addresses_.friendsHomePage, std::move(done));
}

void GamePanes::OpenSchoolHomePage(Done done) {
    OpenHomePage(addresses_.schoolHomePage, std::move(done));
}

// Stops the pane, then after 300 ms loads the game address. A thrown failure stops it again and,
// on yes, tries the navigation once more; `then` runs after the step either way.
void GamePanes::Redirect(int pane, const std::string& gameAddress, Done then) {
    panes_[pane]->Stop();
    deferrer_.Defer(300ms, [this, pane, gameAddress, then = std::move(then)] {
        try {
            panes_[pane]->Navigate(gameAddress);
        } catch (const std::exception&) {
            panes_[pane]->Stop();
            if (AskRetry(kRedirectFailedText)) panes_[pane]->Navigate(gameAddress);
        }
        Finish(then);
    });
}

void GamePanes::FollowFarmStatusText(const std::string& text, Done done) {
    // A portal marker anywhere in the text means the login was lost, so the full logout and login
    // runs instead of any redirect.
    if (text.find(markers_.portal) != std::string::npos) {
        Relogin(std::move(done));
        return;
    }
    const bool school = text.find(markers_.schoolFarm) != std::string::npos ||
                        text.find(markers_.schoolIndex) != std::string::npos;
    // The school redirect is wrapped so it can run as the friends redirect's follow-up. With both
    // the friends-user marker and a school marker in the text, pane 0 stops and loads the friends
    // game after 300 ms; only then does pane 1 do the same with the school movie, and then done
    // runs.
    auto redirectSchool = [this, school, done = std::move(done)] {
        if (school) {
            Redirect(1, addresses_.gameMovieSchool, done);
        } else {
            Finish(done);
        }
    };
    if (text.find(markers_.friendsUser) != std::string::npos) {
        Redirect(0, addresses_.gamePageFriends, std::move(redirectSchool));
    } else {
        redirectSchool();
    }
}

void GamePanes::FollowHomePageStatusText(const std::string& text, Done done) {
    // Only a status text containing the publisher number clears pane 2; any other text just
    // finishes.
    if (text.find(hosts_.publisherNumber) == std::string::npos) {
        Finish(done);
        return;
    }
    panes_[2]->Stop();
    deferrer_.Defer(100ms, [this, done = std::move(done)] {
        panes_[2]->Navigate(kBlankPage);
        Finish(done);
    });
}

void GamePanes::MinuteTick() {
    // Unsigned arithmetic keeps the difference right across the tick count's wrap.
    const std::uint32_t quiet = clock_.TickCount() - LastDownloadTick;
    // Across the wrap, LastDownloadTick 4294963200 and TickCount 5000 give 9096 ms of quiet, so
    // nothing is refreshed. A refresh also needs a visible pane that has loaded some address.
    if (host_.IsMinimizedToTray() && quiet > kQuietBeforeRefreshMs) {
        if (const int pane = VisiblePane(); pane >= 0 && !panes_[pane]->LocationURL().empty()) {
            panes_[pane]->Refresh();
        }
    }
    // Memory is trimmed on every tick, whether or not a refresh happened.
    TrimWorkingSet();
}

}  // namespace heronfarm
