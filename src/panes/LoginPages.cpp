/*
 * Drives the login and game pages through chains of asynchronous page operations: each operation
 * answers through a callback that starts the next step, and the caller's `done` runs after the
 * last step or the first early exit. AdjustLoadedPage runs when a download ends and chains
 * fitting, recognising, widening and the switch click. FillLoginForm recognises the login pane's
 * page, then types the number and password and focuses the captcha. The GamePanes flag
 * SwitchedToNormalLogin is read and set across these chains, and the window title and tray hint
 * are set on success or cleared on failure.
 */
#include "panes/LoginPages.h"

#include <algorithm>

#include "common/Version.h"

namespace heronfarm {

namespace {

// Pixel width that WidenLoginBox gives the style of the "login" element.
constexpr int kLoginBoxWidth = 380;

// What a login page holds: the number, the password and the captcha.
const std::vector<std::string> kLoginFields = {"u", "p", "verifycode"};

// Every public method defaults `done` to an empty function, so each step runs it through this
// check.
void Finish(const Done& done) {
    if (done) done();
}

}  // namespace

LoginPages::LoginPages(GamePanes& panes, PaneHost& host, FarmTitle& title, Dialogs& dialogs,
                       TrayHintSetter setTrayHint)
    : panes_(panes),
      host_(host),
      title_(title),
      dialogs_(dialogs),
      setTrayHint_(std::move(setTrayHint)) {}

// Three outcomes: an exact address match answers true at once; a page off the login host answers
// false at once; any other page on the login host is asked for all the fields, and FindElements'
// result is the answer. The answer always carries the pane's current address, which later steps
// compare with the pane's location to make sure it has not moved on.
void LoginPages::RecogniseLoginPage(int pane, const std::vector<std::string>& addresses,
                                    LoginPageAnswer answer) {
    WebBrowser& browser = panes_.Pane(pane);
    std::string location = browser.LocationURL();
    if (std::find(addresses.begin(), addresses.end(), location) != addresses.end()) {
        answer(true, location);
        return;
    }
    // A service may redirect its login address or show the form again at the form's target.
    if (!IsAddressOnHost(location, panes_.Hosts().loginHost)) {
        answer(false, location);
        return;
    }
    // The location is moved into the answer because FindElements answers after this function has
    // returned.
    browser.FindElements(kLoginFields,
                         [answer = std::move(answer), location = std::move(location)](
                             const DocumentOutcome& found) { answer(found.done, location); });
}

// Every branch ends in noteDownload, which tells the panes of the finished download before `done`
// runs, whether or not the page was adjusted.
void LoginPages::AdjustLoadedPage(int pane, Done done) {
    const AddressSet& a = panes_.Addresses();
    Done noteDownload = [this, done = std::move(done)] {
        panes_.NoteDownloadComplete();
        Finish(done);
    };
    // Only panes 0 and 1 hold farm pages; any other pane only reports its download.
    if (pane != 0 && pane != 1) {
        noteDownload();
        return;
    }
    // The switch flag is read when its step comes, after the widening has answered.
    auto adjustLoginPage = [this, pane, noteDownload](bool isLoginPage,
                                                      const std::string& address) {
        if (!isLoginPage) return noteDownload();
        WidenLoginBox(pane, address, [this, pane, address, noteDownload] {
            // Once a click has succeeded the flag stays set, so later login pages are only
            // widened.
            if (panes_.SwitchedToNormalLogin) return noteDownload();
            ClickNormalLogin(pane, address, noteDownload);
        });
    };
    if (pane == 0) {
        // FitGameContent finishes on every path, so recognition follows whether or not the fit
        // acted; `a` is captured by copy so the addresses outlive this call.
        FitGameContent(0, a.gamePageFriends, [this, a, adjustLoginPage] {
            RecogniseLoginPage(0, {a.loginUrlFriends}, adjustLoginPage);
        });
    } else {
        // The school-mates game is the movie itself: nothing to fit.
        RecogniseLoginPage(1, {a.loginUrlSchool}, adjustLoginPage);
    }
}

// Sets "myContent" to the pane's full height, then to the pane's width less 5 pixels (an
// 800-pixel-wide pane gives 795); the width step runs only when the height step found the element.
void LoginPages::FitGameContent(int pane, const std::string& address, Done done) {
    WebBrowser& browser = panes_.Pane(pane);
    if (browser.LocationURL() != address) {
        Finish(done);
        return;
    }
    // An element that is missing ends the fit silently; the next download tries again.
    browser.SetElementHeight("myContent", browser.Height(),
                             [&browser, done = std::move(done)](const DocumentOutcome& height) {
                                 if (!height.done) {
                                     Finish(done);
                                     return;
                                 }
                                 browser.SetElementWidth(
                                     "myContent", browser.Width() - 5,
                                     [done](const DocumentOutcome&) { Finish(done); });
                             });
}

// The outcome is ignored: a page without a "login" element still continues the chain.
void LoginPages::WidenLoginBox(int pane, const std::string& address, Done done) {
    WebBrowser& browser = panes_.Pane(pane);
    if (browser.LocationURL() != address) {
        Finish(done);
        return;
    }
    browser.SetElementStyleWidth(
        "login", kLoginBoxWidth,
        [done = std::move(done)](const DocumentOutcome&) { Finish(done); });
}

void LoginPages::ClickNormalLogin(int pane, const std::string& address, Done done) {
    WebBrowser& browser = panes_.Pane(pane);
    // The address check keeps a late step from clicking on a page the pane has since navigated to.
    if (browser.LocationURL() != address) {
        Finish(done);
        return;
    }
    browser.ClickElement("label_switch_normal",
                         [this, done = std::move(done)](const DocumentOutcome& click) {
                             // Still false when it failed: the next login page clicks again.
                             if (click.done) panes_.SwitchedToNormalLogin = true;
                             Finish(done);
                         });
}

// A Yes hands `done` to Relogin, which then decides when it runs; a No finishes at once.
void LoginPages::OfferLoginPage(Done done) {
    if (dialogs_.ShowMessage(kNoLoginPageText, kErrorCaption, DialogIcon::Error,
                             DialogButtons::YesNo) == DialogAnswer::Yes) {
        panes_.Relogin(std::move(done));
        return;
    }
    Finish(done);
}

void LoginPages::FailFill(Done done) {
    // The title names no account now, and neither does the nickname kept for later titles.
    title_.CurrentNickname.clear();
    host_.UpdateTitle({}, title_.FarmLabel);
    OfferLoginPage(std::move(done));
}

// Works on the pane GamePanes names as the login pane. A game page there is refused with a message
// before any recognition, and a page that is not recognised leads to the offer of loading the
// login page.
void LoginPages::FillLoginForm(const LoginAccount& account, Done done) {
    const AddressSet& a = panes_.Addresses();
    const int pane = panes_.LoginPane();
    const std::string location = panes_.Pane(pane).LocationURL();
    if (location == a.gamePageFriends || location == a.gameMovieSchool) {
        dialogs_.ShowMessage(kGameShowingText, kErrorCaption, DialogIcon::Error, DialogButtons::Ok);
        Finish(done);
        return;
    }
    RecogniseLoginPage(
        pane, {a.loginUrlFriends, a.loginUrlSchool},
        [this, pane, account, done = std::move(done)](bool isLoginPage, const std::string&) {
            if (!isLoginPage) return OfferLoginPage(done);
            FillRecognisedForm(pane, account, done);
        });
}

// Steps in order: the number into "u", the nickname kept, the password into "p", the focus into
// "verifycode", then the title and tray hint. The first missing element or a missing password ends
// in FailFill. The nickname is kept as soon as the number is in, so a later failed step leaves it
// set until FailFill clears it.
void LoginPages::FillRecognisedForm(int pane, const LoginAccount& account, const Done& done) {
    WebBrowser& browser = panes_.Pane(pane);
    // Whatever a failed step had already done stays done (the number typed, say).
    auto fail = [this, done](const DocumentOutcome&) { FailFill(done); };
    auto named = [this, account, done] {
        host_.UpdateTitle(account.Nickname, title_.FarmLabel);
        // For nickname "nick" and number "12345" the hint ends in a new line and "[nick(12345)]".
        setTrayHint_(VersionedTrayHint() + "\r\n[" + account.Nickname + "(" + account.Number +
                     ")]");
        Finish(done);
    };
    auto focusCaptcha = [&browser, named, fail](const DocumentOutcome& password) {
        if (!password.done) return fail(password);
        browser.FocusElement("verifycode", [named, fail](const DocumentOutcome& focus) {
            if (!focus.done) return fail(focus);
            named();
        });
    };
    browser.SetNamedInputValue(
        "u", account.Number,
        [this, &browser, account, focusCaptcha, fail](const DocumentOutcome& number) {
            if (!number.done) return fail(number);
            title_.CurrentNickname = account.Nickname;
            // An account with no saved password fails like a missing field, after the number has
            // already been typed.
            if (!account.Password) return fail(DocumentOutcome::Missing("password"));
            browser.SetElementValue("p", *account.Password, focusCaptcha);
        });
}

}  // namespace heronfarm
