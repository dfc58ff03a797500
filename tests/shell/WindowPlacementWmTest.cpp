// The main window's placement under a real window manager, with the whole program and its real
// browser panes: the frame, maximizing and minimizing exist only there.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWebEngineProfile>
#include <QWindow>
#include <fstream>

#include <gtest/gtest.h>

#include "common/TextFile.h"
#include "common/qt/QtDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/LocalServiceOnce.h"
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

}  // namespace
}  // namespace heronfarm
