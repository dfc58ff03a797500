#include "panes/GamePanes.h"

#include <exception>
#include <utility>

namespace heronfarm {

using namespace std::chrono_literals;

namespace {
constexpr std::uint32_t kQuietBeforeRefreshMs = 600'000;
}

GamePanes::GamePanes(std::array<WebBrowser*, 3> panes, PaneHost& host, FarmTitle& title,
                     Clock& clock, Dialogs& dialogs, Desktop& desktop, const HostSet& hosts)
    : panes_(panes),
      host_(host),
      title_(title),
      clock_(clock),
      dialogs_(dialogs),
      desktop_(desktop),
      hosts_(hosts),
      addresses_(AddressSet::Build(hosts)),
      markers_(StatusMarkers::Build(hosts)) {}

bool GamePanes::ShowsGame(int pane) const {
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

void GamePanes::SwitchToFarm(Farm farm) {
    const bool friends = farm == Farm::Friends;
    const int pane = friends ? 0 : 1;
    const int other = friends ? 1 : 0;
    const std::string& game = friends ? addresses_.gamePageFriends : addresses_.gameMovieSchool;
    for (;;) {
        title_.FarmLabel = friends ? "好友" : "校友";
        host_.UpdateTitle(title_.CurrentNickname, title_.FarmLabel);
        host_.SetPanelVisible(1, !friends);
        host_.SetPanelVisible(2, false);
        try {
            panes_[2]->Stop();
            panes_[2]->Navigate(kBlankPage);
            host_.SetPanelVisible(0, friends);
            const bool atGame = ShowsGame(pane);
            const bool otherAtGame = ShowsGame(other);
            if (!atGame && !otherAtGame) {
                Relogin();
            } else if (otherAtGame && !atGame) {
                panes_[pane]->Stop();
                panes_[pane]->Navigate(game);
            }
            return;
        } catch (const std::exception&) {
            panes_[pane]->Stop();
            if (!AskRetry(kSwitchFailedText)) return;
        }
    }
}

void GamePanes::Relogin() {
    // Panes that have shown nothing yet have no load to stop or clear: the login page follows at
    // once instead of after the settling wait.
    const bool nothingShown = panes_[0]->LocationURL().empty() && panes_[1]->LocationURL().empty();
    for (;;) {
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
            if (!AskRetry(kReloginFailedText)) return;
        }
    }
    // The pane is chosen now: a panel shown during the wait does not move the login elsewhere.
    const bool friends = host_.PanelVisible(0);
    const unsigned relogin = ++relogins_;
    if (nothingShown) {
        OpenLoginPage(friends, relogin);
    } else {
        After(100ms, [this, friends, relogin] { OpenLoginPage(friends, relogin); });
    }
}

void GamePanes::OpenLoginPage(bool friends, unsigned relogin) {
    if (relogin != relogins_) return;  // a later re-login has taken over
    try {
        if (friends) {
            panes_[0]->Navigate(addresses_.loginUrlFriends);
        } else {
            panes_[1]->Navigate(addresses_.loginUrlSchool);
        }
        host_.UpdateTitle({}, title_.FarmLabel);
    } catch (const std::exception&) {
        if (AskRetry(kReloginFailedText)) Relogin();
    }
}

void GamePanes::After(std::chrono::milliseconds wait, std::function<void()> action) {
    if (defer_) {
        defer_(wait, std::move(action));
        return;
    }
    clock_.Sleep(wait);
    action();
}

void GamePanes::RefreshVisiblePane() {
    if (const int pane = VisiblePane(); pane >= 0) panes_[pane]->Refresh();
}

void GamePanes::OpenOldSchoolGame() {
    if (!ShowsGame(1) || !host_.PanelVisible(1)) return;
    panes_[1]->Stop();
    clock_.Sleep(100ms);
    panes_[1]->Navigate(addresses_.oldGameMovieSchool);
    title_.FarmLabel = "校友^_^";
    host_.UpdateTitle(title_.CurrentNickname, title_.FarmLabel);
}

void GamePanes::OpenHomePage(const std::string& address) {
    host_.SetPanelVisible(0, false);
    host_.SetPanelVisible(1, false);
    host_.SetPanelVisible(2, true);
    panes_[2]->Stop();
    clock_.Sleep(100ms);
    panes_[2]->Navigate(address);
}

void GamePanes::OpenFriendsHomePage() { OpenHomePage(addresses_.friendsHomePage); }

void GamePanes::OpenSchoolHomePage() { OpenHomePage(addresses_.schoolHomePage); }

void GamePanes::Redirect(int pane, const std::string& gameAddress) {
    panes_[pane]->Stop();
    clock_.Sleep(300ms);
    try {
        panes_[pane]->Navigate(gameAddress);
    } catch (const std::exception&) {
        panes_[pane]->Stop();
        if (AskRetry(kRedirectFailedText)) panes_[pane]->Navigate(gameAddress);
    }
}

void GamePanes::FollowFarmStatusText(const std::string& text) {
    if (text.find(markers_.portal) != std::string::npos) {
        Relogin();
        return;
    }
    if (text.find(markers_.friendsUser) != std::string::npos)
        Redirect(0, addresses_.gamePageFriends);
    if (text.find(markers_.schoolFarm) != std::string::npos ||
        text.find(markers_.schoolIndex) != std::string::npos) {
        Redirect(1, addresses_.gameMovieSchool);
    }
}

void GamePanes::FollowHomePageStatusText(const std::string& text) {
    if (text.find(hosts_.publisherNumber) == std::string::npos) return;
    panes_[2]->Stop();
    clock_.Sleep(100ms);
    panes_[2]->Navigate(kBlankPage);
}

void GamePanes::MinuteTick() {
    // Unsigned arithmetic keeps the difference right across the tick count's wrap.
    const std::uint32_t quiet = clock_.TickCount() - LastDownloadTick;
    if (host_.IsMinimizedToTray() && quiet > kQuietBeforeRefreshMs) {
        if (const int pane = VisiblePane(); pane >= 0 && !panes_[pane]->LocationURL().empty()) {
            panes_[pane]->Refresh();
        }
    }
    TrimWorkingSet();
}

}  // namespace heronfarm
