#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "common/Clock.h"
#include "common/Deferrer.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "panes/AddressSet.h"
#include "panes/PaneHost.h"
#include "panes/WebBrowser.h"

namespace heronfarm {

// The title's fields: the farm word and the nickname of the account last filled in.
struct FarmTitle {
    std::string FarmLabel;
    std::string CurrentNickname;
};

inline constexpr const char* kSwitchFailedText =
    "可能是网络引起的问题，登录到好友农场时发生不可预料的错误。\r\n如果重复出现此窗口，请重启青岚客"
    "。\r\n"
    "请单击 [是] 重试，或单击 [否] 取消此次操作。";
inline constexpr const char* kReloginFailedText =
    "可能是网络原因，退出农场时发生错误。\r\n请单击 [是] 重试，或单击 [否] 取消此次操作。";
inline constexpr const char* kRedirectFailedText =
    "登录到校友农场时发生不可预料的错误，可能是网络引起的问题。\r\n如果重复出现此窗口，请重启青岚客"
    "。\r\n"
    "请单击 [是] 重试，或单击 [否] 取消此次操作。";
inline constexpr const char* kErrorCaption = "错误";

enum class Farm { Friends, School };

// Called when a command has run its last step; may be empty.
using Done = std::function<void()>;

// The three stacked panes: pane 1 the friends farm, pane 2 the school-mates farm, pane 3 a portal
// home page. Both farms share one login, so while one pane shows its game the other farm's game
// opens directly. The short waits between a pane's steps (letting a stopped load settle) are
// deferred steps: the command goes on after the wait, and `done` follows its last step.
class GamePanes {
  public:
    GamePanes(std::array<WebBrowser*, 3> panes, PaneHost& host, FarmTitle& title, Clock& clock,
              Deferrer& deferrer, Dialogs& dialogs, Desktop& desktop,
              const HostSet& hosts = HostSet::BuiltIn());

    const HostSet& Hosts() const { return hosts_; }
    const AddressSet& Addresses() const { return addresses_; }

    // Shows the farm's pane (F1, F2): opens its game straight away when the other farm's game
    // is logged in, or the login page when neither is. A failure asks whether to try again.
    void SwitchToFarm(Farm farm, Done done = {});
    // Logs out both farm panes and opens the login page of the visible one (F10). The login
    // page is asked for after a wait; a re-login asked for meanwhile replaces the waiting one.
    void Relogin(Done done = {});
    // Reloads the visible pane (F5).
    void RefreshVisiblePane();
    // Replaces the showing school-mates game with its older movie.
    void OpenOldSchoolGame(Done done = {});
    void OpenFriendsHomePage(Done done = {});
    void OpenSchoolHomePage(Done done = {});
    // Status texts of panes 1 and 2, and of pane 3.
    void FollowFarmStatusText(const std::string& text, Done done = {});
    void FollowHomePageStatusText(const std::string& text, Done done = {});
    void RefuseNewWindow(bool& cancel) { cancel = true; }
    // Any pane finished a download; the page adjustments come first (see LoginPages).
    void NoteDownloadComplete() { LastDownloadTick = clock_.TickCount(); }
    // Once a minute: refreshes the visible pane of a window in the tray after ten quiet minutes,
    // and trims the process memory.
    void MinuteTick();
    void TrimWorkingSet() { desktop_.TrimMemory(); }

    bool ShowsGame(int pane) const;
    // The pane the login form lives in: pane 1 when its panel is visible, else pane 2.
    int LoginPane() const { return host_.PanelVisible(0) ? 0 : 1; }
    WebBrowser& Pane(int pane) { return *panes_[pane]; }

    std::uint32_t LastDownloadTick = 0;
    bool SwitchedToNormalLogin = false;

  private:
    bool AskRetry(const char* text);
    void OpenLoginPage(bool friends, unsigned relogin, Done done);
    void Redirect(int pane, const std::string& gameAddress, Done then);
    void OpenHomePage(const std::string& address, Done done);
    // The pane whose panel is visible, in panel order; -1 when none is.
    int VisiblePane() const;

    std::array<WebBrowser*, 3> panes_;
    PaneHost& host_;
    FarmTitle& title_;
    Clock& clock_;
    Deferrer& deferrer_;
    Dialogs& dialogs_;
    Desktop& desktop_;
    const HostSet hosts_;
    const AddressSet addresses_;
    const StatusMarkers markers_;
    unsigned relogins_ = 0;  // counts re-logins, so that only the latest opens its login page
};

}  // namespace heronfarm
