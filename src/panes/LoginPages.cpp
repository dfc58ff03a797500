#include "panes/LoginPages.h"

#include <exception>

#include "common/Version.h"

namespace heronfarm {

namespace {
constexpr int kLoginBoxWidth = 380;
}

LoginPages::LoginPages(GamePanes& panes, PaneHost& host, FarmTitle& title, Dialogs& dialogs,
                       Unscrambler unscramble, TrayHintSetter setTrayHint)
    : panes_(panes),
      host_(host),
      title_(title),
      dialogs_(dialogs),
      unscramble_(std::move(unscramble)),
      setTrayHint_(std::move(setTrayHint)) {}

void LoginPages::AdjustLoadedPage(int pane) {
    const AddressSet& a = panes_.Addresses();
    if (pane == 0) {
        FitGameContent(0, a.gamePageFriends);
        WidenLoginBox(0, a.loginUrlFriends);
        if (!panes_.SwitchedToNormalLogin) ClickNormalLogin(0, a.loginUrlFriends);
    } else if (pane == 1) {
        // The school-mates game is the movie itself: nothing to fit.
        WidenLoginBox(1, a.loginUrlSchool);
        if (!panes_.SwitchedToNormalLogin) ClickNormalLogin(1, a.loginUrlSchool);
    }
    panes_.NoteDownloadComplete();
}

void LoginPages::FitGameContent(int pane, const std::string& address) {
    WebBrowser& browser = panes_.Pane(pane);
    try {
        if (browser.LocationURL() != address) return;
        browser.SetElementHeight("myContent", browser.Height());
        browser.SetElementWidth("myContent", browser.Width() - 5);
    } catch (const std::exception&) {
        // The next download tries again.
    }
}

void LoginPages::WidenLoginBox(int pane, const std::string& address) {
    WebBrowser& browser = panes_.Pane(pane);
    try {
        if (browser.LocationURL() == address) browser.SetElementStyleWidth("login", kLoginBoxWidth);
    } catch (const std::exception&) {
    }
}

void LoginPages::ClickNormalLogin(int pane, const std::string& address) {
    WebBrowser& browser = panes_.Pane(pane);
    try {
        if (browser.LocationURL() != address) return;
        browser.ClickElement("label_switch_normal");
        panes_.SwitchedToNormalLogin = true;
    } catch (const std::exception&) {
        // Still false: the next download of a login page clicks again.
    }
}

void LoginPages::FillLoginForm(const Account& account) {
    const AddressSet& a = panes_.Addresses();
    WebBrowser& browser = panes_.Pane(panes_.LoginPane());
    const std::string location = browser.LocationURL();
    if (location == a.gamePageFriends || location == a.gameMovieSchool) {
        dialogs_.ShowMessage(kGameShowingText, kErrorCaption, DialogIcon::Error, DialogButtons::Ok);
        return;
    }
    auto offerLoginPage = [this] {
        if (dialogs_.ShowMessage(kNoLoginPageText, kErrorCaption, DialogIcon::Error,
                                 DialogButtons::YesNo) == DialogAnswer::Yes) {
            panes_.Relogin();
        }
    };
    if (location != a.loginUrlFriends && location != a.loginUrlSchool) {
        offerLoginPage();
        return;
    }
    try {
        browser.SetNamedInputValue("u", account.Number);
        title_.CurrentNickname = account.Nickname;
        const std::string password = unscramble_(account.ScrambledPassword);
        browser.SetElementValue("p", password);
        browser.FocusElement("verifycode");
        host_.UpdateTitle(account.Nickname, title_.FarmLabel);
        setTrayHint_(VersionedTrayHint() + "\r\n[" + account.Nickname + "(" + account.Number +
                     ")]");
    } catch (const std::exception&) {
        // The title names no account now, and neither does the nickname kept for later titles.
        title_.CurrentNickname.clear();
        host_.UpdateTitle({}, title_.FarmLabel);
        offerLoginPage();
    }
}

}  // namespace heronfarm
