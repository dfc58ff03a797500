// The main window's placement under a real window manager, with the whole program and its real
// browser panes: the frame, maximizing and minimizing exist only there.
#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include "common/TextFile.h"
#include "common/qt/QtDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/FlashPlayer.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "fakes/TempDir.h"
#include "localservice/qt/LocalLumoService.h"
#include "panes/qt/GamePaneController.h"
#include "panes/qt/QtWebBrowser.h"
#include "popup/SoundOutput.h"
#include "shell/qt/HeronFarmProgram.h"
#include "shell/qt/MainWindow.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

constexpr int kPageWaitMs = 30000;
constexpr int kWindowManagerWaitMs = 10000;

// Tells whether the window manager has shown the window at least once.
class ExposureWatch final : public QObject {
  public:
    explicit ExposureWatch(QWindow* window) : window_(window) { window->installEventFilter(this); }
    bool exposedOnce() const { return exposedOnce_; }
    const QWindow* window() const { return window_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed())
            exposedOnce_ = true;
        return false;
    }

  private:
    QWindow* window_;
    bool exposedOnce_ = false;
};

std::string Crlf(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

// The whole window's rectangle as the window manager placed it.
WindowGeometry Outer(const MainWindow& window) { return window.outerGeometry(); }

std::string Describe(const WindowGeometry& g) {
    return "the window is at " + std::to_string(g.left) + "," + std::to_string(g.top) + " " +
           std::to_string(g.width) + "x" + std::to_string(g.height);
}

xcb_connection_t* X11() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_screen_t* X11Screen() { return xcb_setup_roots_iterator(xcb_get_setup(X11())).data; }

xcb_atom_t Atom(const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(X11(), 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(X11(), cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A panel along the bottom of the screen, as a desktop's taskbar is: the window manager keeps
// the work area clear of it.
class BottomPanel {
  public:
    explicit BottomPanel(int height) : id_(xcb_generate_id(X11())) {
        xcb_screen_t* screen = X11Screen();
        const int width = screen->width_in_pixels;
        const int top = screen->height_in_pixels - height;
        xcb_create_window(X11(), XCB_COPY_FROM_PARENT, id_, screen->root, 0,
                          static_cast<int16_t>(top), static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        const xcb_atom_t dock = Atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(X11(), XCB_PROP_MODE_REPLACE, id_, Atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &dock);
        const std::array<uint32_t, 12> strut = {0, 0, 0, static_cast<uint32_t>(height),
                                                0, 0, 0, 0,
                                                0, 0, 0, static_cast<uint32_t>(width - 1)};
        xcb_change_property(X11(), XCB_PROP_MODE_REPLACE, id_, Atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, strut.size(), strut.data());
        xcb_change_property(X11(), XCB_PROP_MODE_REPLACE, id_, Atom("_NET_WM_STRUT"),
                            XCB_ATOM_CARDINAL, 32, 4, strut.data());
        xcb_map_window(X11(), id_);
        xcb_flush(X11());
    }
    ~BottomPanel() {
        xcb_destroy_window(X11(), id_);
        xcb_flush(X11());
    }
    BottomPanel(const BottomPanel&) = delete;
    BottomPanel& operator=(const BottomPanel&) = delete;

  private:
    xcb_window_t id_;
};

// Asks the window manager to maximize or restore the window, as a taskbar or pager does.
void MaximizeThroughTheWindowManager(const QWidget& window, bool maximized) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = Atom("_NET_WM_STATE");
    message.data.data32[0] = maximized ? 1 : 0;  // add or remove
    message.data.data32[1] = Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[2] = Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[3] = 2;  // asked for by the user through a pager
    xcb_send_event(X11(), 0, X11Screen()->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(X11());
}

class WindowPlacementWmTest : public ::testing::Test {
  protected:
    std::filesystem::path setupIni() const { return appData / "HeronFarm" / "Setup.ini"; }

    void WriteSetupIni(const std::string& text) {
        std::filesystem::create_directories(appData / "HeronFarm");
        std::ofstream(setupIni(), std::ios::binary) << text;
    }

    std::string SetupIniText() const { return ReadWholeFile(setupIni()).value_or("(none)"); }

    // Starts the program as the command line does, and waits until the friends login page has
    // loaded and the window manager has shown the window.
    void Start(bool minimized = false) {
        program =
            std::make_unique<HeronFarmProgram>(ProgramPorts{clock, dialogs, desktop, lock, sound},
                                               appData / "HeronFarm", appData.path(), &profile);
        form().showAsPlaced(minimized);
        exposure = std::make_unique<ExposureWatch>(form().windowHandle());
        const std::string login = program->gamePanes().panes().Addresses().loginUrlFriends;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return program->pane(0).LocationURL() == login && !program->pane(0).Busy(); },
            kPageWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return exposure->exposedOnce(); }, kWindowManagerWaitMs))
            << "the window manager did not show the window";
    }

    // Closes the window as its close box does; the placement is saved.
    void Close() {
        EXPECT_TRUE(form().close());
        exposure.reset();
        program.reset();
    }

    MainWindow& form() { return program->mainWindow(); }

    static ScreenRect WorkArea() { return QtDesktop().WorkArea(); }

    bool serviceStarted = (StartServiceOnce(), true);
    TempDir appData;
    SystemClock clock;
    FakeDialogs dialogs;
    QtDesktop desktop;
    FakeInstanceLock lock;
    SilentSound sound;
    QWebEngineProfile profile;  // off the record; outlives the program's pages
    std::unique_ptr<HeronFarmProgram> program;
    std::unique_ptr<ExposureWatch> exposure;
};

TEST_F(WindowPlacementWmTest, ThreeStartsAndClosesLeaveTheStoredPlaceAsItWas) {
    const ScreenRect area = WorkArea();
    const struct {
        const char* name;
        std::string stored;  // empty: no Setup.ini
        WindowGeometry expected;
    } cases[] = {
        {"stored place",
         Crlf({"[MainformParam]", "Maximized=0", "Height=760", "Width=1000", "Left=100", "Top=50"}),
         {100, 50, 1000, 760}},
        // The whole window at the bottom-right of the work area, not beyond it.
        {"first start", "", {area.Right() - 936, area.Bottom() - 708, 936, 708}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(setupIni());
        if (!c.stored.empty()) WriteSetupIni(c.stored);
        std::string afterFirst;
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SCOPED_TRACE(cycle);
            Start();
            if (HasFatalFailure()) return;
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return Outer(form()) == c.expected; }, kWindowManagerWaitMs))
                << Describe(Outer(form()));
            Close();
            if (cycle == 1) afterFirst = SetupIniText();
            if (!c.stored.empty()) {
                EXPECT_EQ(SetupIniText(), c.stored);
            }
            EXPECT_EQ(SetupIniText(), afterFirst);
        }
    }
}

TEST_F(WindowPlacementWmTest, AMaximizedCloseOpensMaximizedAndKeepsTheStoredNormalPlace) {
    const std::string stored =
        Crlf({"[MainformParam]", "Maximized=1", "Height=760", "Width=1000", "Left=100", "Top=50"});
    WriteSetupIni(stored);
    const ScreenRect area = WorkArea();
    Start();
    ASSERT_FALSE(HasFatalFailure());
    // Maximized as the window manager sees it: the whole work area.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return form().isMaximized() && Outer(form()).width == area.width &&
                   Outer(form()).height == area.height;
        },
        kWindowManagerWaitMs))
        << Describe(Outer(form())) << " maximized " << form().isMaximized();
    Close();
    EXPECT_EQ(SetupIniText(), stored);
}

TEST_F(WindowPlacementWmTest, AMinimizedStartOpensMinimizedAndKeepsThePlace) {
    const std::string stored =
        Crlf({"[MainformParam]", "Maximized=0", "Height=760", "Width=1000", "Left=100", "Top=50"});
    WriteSetupIni(stored);
    Start(/*minimized=*/true);
    ASSERT_FALSE(HasFatalFailure());
    // Without a tray it stays on the taskbar: minimized, no longer shown by the window manager.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return exposure->exposedOnce() && form().isMinimized() &&
                   !form().windowHandle()->isExposed();
        },
        kWindowManagerWaitMs))
        << "minimized " << form().isMinimized() << ", exposed "
        << form().windowHandle()->isExposed() << ", same native window "
        << (exposure->window() == form().windowHandle());
    EXPECT_TRUE(form().isVisible());

    form().restoreFromTray();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !form().isMinimized() && form().windowHandle()->isExposed() &&
                   Outer(form()) == (WindowGeometry{100, 50, 1000, 760});
        },
        kWindowManagerWaitMs));
    Close();
    EXPECT_EQ(SetupIniText(), stored);
}

// Restored by the window manager, a window that started maximized takes the standard size at the
// restored place, frame and all, whether it is restored at once or later; the close stores it.
TEST_F(WindowPlacementWmTest, UnmaximizingAMaximizedStartGivesTheStandardPlace) {
    const BottomPanel panel(24);
    const int screenHeight = X11Screen()->height_in_pixels;
    ASSERT_TRUE(QTest::qWaitFor([&] { return WorkArea().height == screenHeight - 24; },
                                kWindowManagerWaitMs))
        << "the panel did not reserve its place";
    const ScreenRect area = WorkArea();
    const WindowGeometry restored{256, 170, 936, 708};
    const struct {
        const char* name;
        int waitMs;  // after the window is seen maximized
    } cases[] = {{"at once", 0}, {"later", 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSetupIni(Crlf(
            {"[MainformParam]", "Maximized=1", "Height=760", "Width=1000", "Left=100", "Top=50"}));
        Start();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return form().isMaximized() && Outer(form()).width == area.width &&
                       Outer(form()).height == area.height;
            },
            kWindowManagerWaitMs))
            << Describe(Outer(form()));
        if (c.waitMs > 0) QTest::qWait(c.waitMs);

        MaximizeThroughTheWindowManager(form(), false);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !form().isMaximized() && Outer(form()) == restored; },
                            kWindowManagerWaitMs))
            << Describe(Outer(form())) << " maximized " << form().isMaximized();
        // And it stays there: nothing that comes late moves it again.
        QTest::qWait(1500);
        EXPECT_FALSE(form().isMaximized());
        EXPECT_EQ(Outer(form()), restored) << Describe(Outer(form()));
        // The window manager keeps that place for the next restore.
        MaximizeThroughTheWindowManager(form(), true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form().isMaximized(); }, kWindowManagerWaitMs));
        MaximizeThroughTheWindowManager(form(), false);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !form().isMaximized() && Outer(form()) == restored; },
                            kWindowManagerWaitMs))
            << Describe(Outer(form())) << " maximized " << form().isMaximized();
        Close();
        EXPECT_EQ(SetupIniText(), Crlf({"[MainformParam]", "Maximized=0", "Height=708", "Width=936",
                                        "Left=256", "Top=170"}));
    }
}

// The friends game is fitted to its pane again each time the window manager changes the window:
// maximized, restored and resized as a user does through the frame.
class GameFitWmTest : public WindowPlacementWmTest {
  protected:
    GameFitWmTest() { InstallTestFlashPlayer(&profile); }

    QString Js(const QString& script) { return RunScript(program->pane(0).Page(), script); }

    // The game element's size as the page gives it, against the pane's: width less 5, full
    // height, the rule the program applies after a load.
    bool Fitted() {
        QtWebBrowser& pane = program->pane(0);
        return QTest::qWaitFor(
            [&] {
                return Js(QStringLiteral("var e=document.getElementById('myContent'),"
                                         "r=e.getBoundingClientRect();"
                                         "e.getAttribute('width')+'x'+e.getAttribute('height')+' '+"
                                         "r.width+'x'+r.height")) ==
                       QStringLiteral("%1x%2 %1x%2").arg(pane.Width() - 5).arg(pane.Height());
            },
            kWindowManagerWaitMs);
    }
};

TEST_F(GameFitWmTest, MaximizingRestoringAndResizingRefitTheFriendsGame) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const AddressSet& addresses = program->gamePanes().panes().Addresses();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->gamePanes().panes().SwitchedToNormalLogin; },
                                kPageWaitMs));
    Js(QStringLiteral("document.getElementById('u').value='886';"
                      "document.getElementById('p').value='secret';"
                      "document.getElementById('verifycode').value='%1';"
                      "document.getElementById('login_button').click(); 1")
           .arg(QLatin1String(kServiceCaptcha)));
    ASSERT_TRUE(WaitForLocation(program->pane(0), addresses.gamePageFriends, kPageWaitMs));
    ASSERT_TRUE(Fitted()) << program->pane(0).Width() << "x" << program->pane(0).Height();

    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"maximized", [&] { MaximizeThroughTheWindowManager(form(), true); }},
        {"restored", [&] { MaximizeThroughTheWindowManager(form(), false); }},
        {"resized", [&] { form().resize(form().width() + 120, form().height() + 60); }},
        {"made smaller", [&] { form().resize(form().width() - 200, form().height() - 100); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const QSize before = program->pane(0).View()->size();
        c.change();
        ASSERT_TRUE(QTest::qWaitFor([&] { return program->pane(0).View()->size() != before; },
                                    kWindowManagerWaitMs))
            << Describe(Outer(form()));
        EXPECT_TRUE(Fitted()) << program->pane(0).Width() << "x" << program->pane(0).Height()
                              << ", the game is "
                              << Js(QStringLiteral("var r=document.getElementById('myContent')."
                                                   "getBoundingClientRect();r.width+'x'+r.height"))
                                     .toStdString();
    }
    Close();
}

}  // namespace
}  // namespace heronfarm
