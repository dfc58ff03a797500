#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include "common/Clock.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "common/InstanceLock.h"
#include "panes/AddressSet.h"
#include "popup/SoundOutput.h"

class QWebEngineProfile;

namespace heronfarm {

class GamePaneController;
class QtAccountMenu;
class QtDeferrer;
class QtWebBrowser;
class ReminderController;
class MainWindow;
class ReminderPopup;

struct ProgramPorts {
    Clock& clock;
    Dialogs& dialogs;
    Desktop& desktop;
    InstanceLock& instanceLock;
    SoundOutput& sound;
};

// The program's start-up: the data directory made ready, then the six windows created in their
// order and wired together: the main window with its three panes, the About box, the account
// manager, the reminder settings, the popup and the timetable. Everything but the main window
// stays hidden until a command shows it.
class HeronFarmProgram {
  public:
    HeronFarmProgram(ProgramPorts ports, const std::filesystem::path& dataDir,
                     const std::filesystem::path& programDir, QWebEngineProfile* profile,
                     const HostSet& hosts = HostSet::BuiltIn());
    ~HeronFarmProgram();
    HeronFarmProgram(const HeronFarmProgram&) = delete;
    HeronFarmProgram& operator=(const HeronFarmProgram&) = delete;

    MainWindow& mainWindow() const { return *mainWindow_; }
    QtAccountMenu& accounts() const { return *accounts_; }
    ReminderController& reminders() const { return *reminders_; }
    GamePaneController& gamePanes() const { return *gamePanes_; }
    QtWebBrowser& pane(int index) const { return *panes_[index]; }

  private:
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<ReminderPopup> popup_;  // a top-level window of its own
    std::unique_ptr<QtDeferrer> accountsDeferrer_;
    QtAccountMenu* accounts_ = nullptr;
    ReminderController* reminders_ = nullptr;
    GamePaneController* gamePanes_ = nullptr;
    std::array<QtWebBrowser*, 3> panes_{};
};

}  // namespace heronfarm
