#pragma once

#include <functional>
#include <string>
#include <vector>

#include "accounts/Account.h"
#include "common/Dialogs.h"
#include "panes/GamePanes.h"

namespace heronfarm {

inline constexpr const char* kGameShowingText = "请在登录农场时使用表单填充功能。";
inline constexpr const char* kNoLoginPageText =
    "请在登录页面加载完毕后，先选择[切换到普通登录]"
    "后再点击此项，\r\n或者刷新网页重试。如果仍然有问题，则可能是官网已更新，"
    "请下载新版本。\r\n\r\n请单击 [是] 转到登录页面， 单击 [否] 取消此次操作。";

// Adjusts the login and game pages as they load, and fills the login form from a saved account.
// Each page operation is one step whose answer continues the command; `done` follows the last.
class LoginPages {
  public:
    using TrayHintSetter = std::function<void(const std::string& hint)>;

    LoginPages(GamePanes& panes, PaneHost& host, FarmTitle& title, Dialogs& dialogs,
               TrayHintSetter setTrayHint);

    // A download of pane 0, 1 or 2 has ended: fits the game and readies the login form (of the
    // farm's login address, or of another page of the login host that holds the login fields).
    void AdjustLoadedPage(int pane, Done done = {});
    // Each acts only while the pane shows exactly `address`, and swallows its errors.
    void FitGameContent(int pane, const std::string& address, Done done = {});
    void WidenLoginBox(int pane, const std::string& address, Done done = {});
    void ClickNormalLogin(int pane, const std::string& address, Done done = {});

    // Puts the account's number and password into the visible farm's login form (recognised as
    // AdjustLoadedPage does) and the keyboard focus into the captcha field; refuses a game or any
    // other page with a message.
    void FillLoginForm(const LoginAccount& account, Done done = {});

  private:
    // Answers whether the pane shows a login page, and its address: one of `addresses`, or any
    // page on the login host that holds the number, password and captcha fields.
    using LoginPageAnswer = std::function<void(bool isLoginPage, const std::string& address)>;
    void RecogniseLoginPage(int pane, const std::vector<std::string>& addresses,
                            LoginPageAnswer answer);
    void FillRecognisedForm(int pane, const LoginAccount& account, const Done& done);
    void OfferLoginPage(Done done);
    void FailFill(Done done);

    GamePanes& panes_;
    PaneHost& host_;
    FarmTitle& title_;
    Dialogs& dialogs_;
    TrayHintSetter setTrayHint_;
};

}  // namespace heronfarm
