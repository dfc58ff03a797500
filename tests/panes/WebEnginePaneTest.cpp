#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "fakes/PageScripts.h"
#include "fakes/TempDir.h"
#include "panes/qt/QtWebBrowser.h"

namespace heronfarm {
namespace {

using testing::TempDir;

class WebEnginePaneTest : public ::testing::Test {
  protected:
    WebEnginePaneTest() {
        std::ofstream(dir / "login.html")
            << "<html><body><div id='login' style='width:100px'>"
               "<input id='u' name='u'><input id='p'>"
               "<a id='opener' href='#' onclick=\"window.open('about:blank');"
               "document.title='clicked';return false;\">open</a>"
               "</div></body></html>";
        pane = new QtWebBrowser(&profile, &parent);
        pane->View()->resize(600, 400);
        pane->downloadCompleted.Add([this] { ++downloads; });
        pane->newWindowRequested.Add([this](bool& cancel) {
            ++newWindows;
            cancel = true;
        });
        pane->statusTextChanged.Add(
            [this](const std::string& text) { statusTexts.push_back(text); });
    }

    // Navigates and waits for the pane's download-complete event.
    void Open(const std::string& address) {
        const int before = downloads;
        pane->Navigate(address);
        ASSERT_TRUE(QTest::qWaitFor([&] { return downloads > before; }, 20000)) << address;
    }

    // Runs a document operation and waits for its answer: "ok", or what was missing.
    std::string Answer(const std::function<void(DocumentAnswer)>& operation) {
        std::string answer;
        bool answered = false;
        operation([&](const DocumentOutcome& outcome) {
            answer = outcome.done ? "ok" : outcome.missing;
            answered = true;
        });
        EXPECT_FALSE(answered);  // never from inside the call
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
        return answer;
    }

    // Runs a script of the test's own in the page, waking it if it rests (it is never shown).
    std::string Script(const QString& script) {
        if (pane->Page()->lifecycleState() == QWebEnginePage::LifecycleState::Frozen)
            pane->Page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
        std::string result;
        bool done = false;
        pane->View()->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value.toString().toStdString();
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return result;
    }

    TempDir dir;
    QWebEngineProfile profile;  // off the record; outlives the pages in `parent`
    QWidget parent;
    QtWebBrowser* pane;
    int downloads = 0;
    int newWindows = 0;
    std::vector<std::string> statusTexts;
};

TEST_F(WebEnginePaneTest, LocationIsTheTextThatWasNavigatedTo) {
    EXPECT_EQ(pane->LocationURL(), "");
    const std::string address = "file://" + (dir / "login.html").string() + "?s_url=a%3fb%3dc";
    Open(address);
    EXPECT_EQ(pane->LocationURL(), address);  // not the engine's "%3F" spelling
    EXPECT_FALSE(pane->Busy());
    EXPECT_NE(std::find(statusTexts.begin(), statusTexts.end(),
                        QUrl(QString::fromStdString(address)).toString().toStdString()),
              statusTexts.end());
    Open("about:blank");
    EXPECT_EQ(pane->LocationURL(), "about:blank");
}

TEST_F(WebEnginePaneTest, DocumentOperationsReachTheElementsAndReportMissingOnes) {
    Open("file://" + (dir / "login.html").string());
    EXPECT_EQ(Answer([&](auto a) { pane->SetNamedInputValue("u", "886", a); }), "ok");
    EXPECT_EQ(Answer([&](auto a) { pane->SetElementValue("p", "pa\"ss'\\word", a); }), "ok");
    EXPECT_EQ(Answer([&](auto a) { pane->SetElementStyleWidth("login", 380, a); }), "ok");
    EXPECT_EQ(Script("document.getElementById('u').value"), "886");
    EXPECT_EQ(Script("document.getElementById('p').value"), "pa\"ss'\\word");
    EXPECT_EQ(Script("document.getElementById('login').style.width"), "380px");
    EXPECT_EQ(Answer([&](auto a) { pane->SetElementHeight("myContent", 300, a); }),
              "The page has no element \"myContent\"");
    EXPECT_EQ(Answer([&](auto a) { pane->ClickElement("label_switch_normal", a); }),
              "The page has no element \"label_switch_normal\"");
    Open("about:blank");
    EXPECT_NE(Answer([&](auto a) { pane->FocusElement("verifycode", a); }), "ok");
}

// The program changes the login page as soon as it has loaded, often while its window is hidden
// (a start into the tray); the engine must answer there too, not only once the wait gave up.
TEST_F(WebEnginePaneTest, AHiddenPaneReachesItsElementsRightAfterTheLoad) {
    std::string outcome;
    pane->downloadCompleted.Add([this, &outcome] {
        pane->SetElementStyleWidth("login", 380, [&outcome](const DocumentOutcome& answer) {
            outcome = answer.done ? "ok" : answer.missing;
        });
    });
    ASSERT_FALSE(pane->View()->isVisible());
    Open("file://" + (dir / "login.html").string());
    // Well before the five seconds after which an operation gives up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcome.empty(); }, 4000));
    EXPECT_EQ(outcome, "ok");
    EXPECT_EQ(Script("document.getElementById('login').style.width"), "380px");
}

TEST_F(WebEnginePaneTest, NewWindowsNeverOpenAndThePageGoesOn) {
    Open("file://" + (dir / "login.html").string());
    EXPECT_EQ(Answer([&](auto a) { pane->ClickElement("opener", a); }), "ok");
    ASSERT_TRUE(QTest::qWaitFor([&] { return newWindows == 1; }, 10000));
    EXPECT_EQ(Script("document.title"), "clicked");
    Script("window.open('about:blank'); 1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return newWindows == 2; }, 10000));
    EXPECT_EQ(pane->LocationURL(), "file://" + (dir / "login.html").string());
}

TEST_F(WebEnginePaneTest, AHiddenEmptyPaneGivesUpItsRendererAndComesBackOnTheNextPage) {
    Open("file://" + (dir / "login.html").string());
    Open("about:blank");
    EXPECT_EQ(pane->Page()->lifecycleState(), QWebEnginePage::LifecycleState::Discarded);
    EXPECT_EQ(pane->LocationURL(), "about:blank");
    Open("file://" + (dir / "login.html").string());
    EXPECT_EQ(pane->Page()->lifecycleState(), QWebEnginePage::LifecycleState::Active);
    EXPECT_EQ(Answer([&](auto a) { pane->SetNamedInputValue("u", "1", a); }), "ok");
}

TEST_F(WebEnginePaneTest, AShownPaneThatNeverLoadedOpensNoEmptyPage) {
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy addresses(pane->Page(), &QWebEnginePage::urlChanged);
    pane->Navigate("about:blank");
    pane->Stop();
    pane->Navigate("about:blank");
    EXPECT_EQ(pane->LocationURL(), "about:blank");
    // The next page opens as ever, and its address change is seen.
    Open("file://" + (dir / "login.html").string());
    EXPECT_EQ(addresses.count(), 1);
    // Once a page has loaded, a shown pane opens the empty page for real.
    Open("about:blank");
    EXPECT_EQ(addresses.count(), 2);
}

TEST_F(WebEnginePaneTest, TheGamePaneNeverGoesBack) {
    std::ofstream(dir / "second.html") << "<html><body>second</body></html>";
    Open("file://" + (dir / "login.html").string());
    Open("file://" + (dir / "second.html").string());
    // Each refused step back still ends as a download; once it has, the page must be unchanged.
    const std::function<void()> stepsBack[] = {
        [this] { pane->View()->page()->triggerAction(QWebEnginePage::Back); },
        [this] { Script("history.back(); 1"); },
    };
    for (const auto& stepBack : stepsBack) {
        const int before = downloads;
        stepBack();
        ASSERT_TRUE(QTest::qWaitFor([&] { return downloads > before; }, 20000));
        EXPECT_EQ(pane->LocationURL(), "file://" + (dir / "second.html").string());
        EXPECT_EQ(Script("document.body.textContent"), "second");
    }
}

TEST_F(WebEnginePaneTest, AHiddenPageRestsAndAnOperationWakesItForAsLongAsItNeeds) {
    Open("file://" + (dir / "login.html").string());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->Resting(); }, 5000));  // never shown
    EXPECT_EQ(Answer([&](auto a) { pane->SetNamedInputValue("u", "886", a); }), "ok");
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->Resting(); }, 5000));
    EXPECT_EQ(Script("document.getElementById('u').value"), "886");

    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->Resting(); }, 5000));
    parent.showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->Resting(); }, 5000));
    parent.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->Resting(); }, 5000));
}

// The game panes' own profile: Chinese for the pages and the Flash player, and sound that does
// not wait for a click.
TEST(GameProfile, PagesSpeakChineseAndPlaySoundWithoutAGesture) {
    TempDir storage;
    QWidget parent;
    QWebEngineProfile* profile =
        CreateGameProfile(QString::fromStdString(storage.path().string()), &parent);
    auto* pane = new QtWebBrowser(profile, &parent);
    parent.show();
    int downloads = 0;
    pane->downloadCompleted.Add([&] { ++downloads; });
    std::ofstream(storage / "page.html") << "<html><body>page</body></html>";
    pane->Navigate("file://" + (storage / "page.html").string());
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads > 0; }, 20000));
    EXPECT_EQ(testing::RunScript(pane->Page(), QStringLiteral("navigator.languages.join(',')")),
              QStringLiteral("zh-CN,zh"));
    EXPECT_EQ(testing::RunScript(pane->Page(), QStringLiteral("new AudioContext().state")),
              QStringLiteral("running"));
    delete pane;  // the pages go before their profile
}

}  // namespace
}  // namespace heronfarm
