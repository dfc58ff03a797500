#pragma once

#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/Clock.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/FlashPlayer.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "fakes/TempDir.h"
#include "panes/qt/GamePaneController.h"
#include "panes/qt/QtWebBrowser.h"
#include "shell/qt/HeronFarmProgram.h"
#include "shell/qt/MainWindow.h"

namespace heronfarm::testing {

// The whole program on a data directory of its own, against the local service answering to
// `hosts`, its window shown and active.
class WholeProgramTest : public ::testing::Test {
  protected:
    static constexpr int kPageWaitMs = 30000;

    // `flash`: the panes play Flash content. `adjust` changes the service's other options.
    WholeProgramTest(const HostSet& hosts, bool flash,
                     const std::function<void(LumoSiteOptions&)>& adjust = {})
        : serviceStarted((StartServiceOnce(hosts, adjust), true)) {
        if (flash) InstallTestFlashPlayer(&profile);
        program = std::make_unique<HeronFarmProgram>(
            ProgramPorts{clock, dialogs, desktop, lock, sound}, appData / "HeronFarm",
            appData.path(), &profile, hosts);
        form().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form()));
        // The engine re-creates the native window when the first page appears, and a window
        // manager may pass over the new one; a user would click it, the test asks for it.
        bool active = false;
        for (int attempt = 0; attempt < 10 && !active; ++attempt) {
            form().activateWindow();
            active = QTest::qWaitForWindowActive(&form(), 1000);
        }
        EXPECT_TRUE(active);
    }
    ~WholeProgramTest() override { program.reset(); }

    MainWindow& form() { return program->mainWindow(); }
    QtWebBrowser& pane(int i) { return program->pane(i); }
    const AddressSet& addresses() { return program->gamePanes().panes().Addresses(); }

    bool WaitForLocation(int i, const std::string& address) {
        return testing::WaitForLocation(pane(i), address, kPageWaitMs);
    }
    QString Js(int i, const QString& script) { return RunScript(pane(i).Page(), script); }

    // A key pressed while the game pane has the keyboard.
    void PressKey(Qt::Key key) {
        QWidget* view = pane(form().visibleFarmPane()).View();
        QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, key);
    }

    // First of all: the engine must learn where the service is before any profile exists.
    bool serviceStarted;
    TempDir appData;
    SystemClock clock;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    FakeInstanceLock lock;
    SilentSound sound;
    QWebEngineProfile profile;  // off the record; outlives the program's pages
    std::unique_ptr<HeronFarmProgram> program;
};

}  // namespace heronfarm::testing
