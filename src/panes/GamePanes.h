#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/Clock.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "panes/AddressSet.h"
#include "panes/WebBrowser.h"

namespace heronfarm {

// The title's fields: the farm word and the nickname of the account last filled in.
struct FarmTitle {
    std::string FarmLabel;
    std::string CurrentNickname;
};

// What the panes need of the main window.
class PaneHost {
  public:
    virtual ~PaneHost() = default;
    // Panels 0, 1 and 2 hold panes 1, 2 and 3.
    virtual bool PanelVisible(int panel) const = 0;
    virtual void SetPanelVisible(int panel, bool visible) = 0;
    virtual void UpdateTitle(const std::string& nickname, const std::string& farmWord) = 0;
    // Forgets the keyboard target cached for the pane that was showing.
    virtual void InstallKeyHook() = 0;
    virtual bool IsMinimizedToTray() const = 0;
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

// The three stacked panes: pane 1 the friends farm, pane 2 the school-mates farm, pane 3 a portal
// home page. Both farms share one login, so while one pane shows its game the other farm's game
// opens directly.
class GamePanes {
  public:
    GamePanes(std::array<WebBrowser*, 3> panes, PaneHost& host, FarmTitle& title, Clock& clock,
              Dialogs& dialogs, Desktop& desktop);

    const AddressSet& Addresses() const { return addresses_; }

    void Button1Click();
    void Button2Click();
    void MenuItem3Click();
    void MenuItem2Click();
    void O1Click();
    void N4Click();
    void X1Click();
    // Status texts of panes 1 and 2, and of pane 3.
    void WebBrowser2StatusTextChange(const std::string& text);
    void WebBrowser3StatusTextChange(const std::string& text);
    void WebBrowser1NewWindow2(bool& cancel) { cancel = true; }
    // Any pane finished a download; the page adjustments come first (see LoginPages).
    void NoteDownloadComplete() { LastDownloadTick = clock_.TickCount(); }
    void Timer2Timer();
    void TrimWorkingSet() { desktop_.TrimMemory(); }

    bool ShowsGame(int pane) const;
    // The pane the login form lives in: pane 1 when its panel is visible, else pane 2.
    int LoginPane() const { return host_.PanelVisible(0) ? 0 : 1; }
    WebBrowser& Pane(int pane) { return *panes_[pane]; }

    std::uint32_t LastDownloadTick = 0;
    bool SwitchedToNormalLogin = false;

  private:
    bool AskRetry(const char* text);
    void Redirect(int pane, const std::string& gameAddress);
    void OpenHomePage(const std::string& address);
    // The pane whose panel is visible, in panel order; -1 when none is.
    int VisiblePane() const;

    std::array<WebBrowser*, 3> panes_;
    PaneHost& host_;
    FarmTitle& title_;
    Clock& clock_;
    Dialogs& dialogs_;
    Desktop& desktop_;
    const AddressSet addresses_ = AddressSet::Build();
    const StatusMarkers markers_ = StatusMarkers::Build();
};

}  // namespace heronfarm
