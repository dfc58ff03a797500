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

class QtAccountMenu;
class QtWebBrowser;
class ReminderController;
class AboutBox;
class MainWindow;
class ReminderSettingsDialog;
class ReminderPopup;
class TimetableWindow;

struct ProgramPorts {
    Clock& clock;
    Dialogs& dialogs;
    Desktop& desktop;
    InstanceLock& instanceLock;
    SoundOutput& sound;
};

// The six windows, created in their order and wired together: the main window with its three
// panes, the About box, the account manager, the reminder settings, the popup and the timetable.
// Everything but the main window stays hidden until a command shows it.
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
    QtWebBrowser& pane(int index) const { return *panes_[index]; }

  private:
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<ReminderPopup> popup_;  // a top-level window of its own
    QtAccountMenu* accounts_ = nullptr;
    ReminderController* reminders_ = nullptr;
    std::array<QtWebBrowser*, 3> panes_{};
};

}  // namespace heronfarm
