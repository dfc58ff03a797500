#include <QFileInfo>
#include <QWebEngineProfile>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "about/qt/ProgramIcon.h"
#include "common/Clock.h"
#include "common/DataDirectory.h"
#include "common/InstanceLock.h"
#include "common/Version.h"
#include "common/qt/QtDesktop.h"
#include "common/qt/QtDialogs.h"
#include "localservice/qt/LocalLumoService.h"
#include "panes/qt/QtWebBrowser.h"
#include "popup/AlsaSoundOutput.h"
#include "shell/WindowTitle.h"
#include "shell/qt/HeronFarmApplication.h"
#include "shell/qt/HeronFarmProgram.h"
#include "shell/qt/MainWindow.h"
#include "shell/qt/TerminationSignals.h"

using namespace heronfarm;

namespace {

constexpr const char* kUsage =
    "Usage: heronfarm [options]\n"
    "HeronFarm, a desktop companion for the farm game 悦禾田园.\n"
    "\n"
    "Options:\n"
    "  --no-local-service  do not start the built-in stand-in of the Lumo service; the game\n"
    "                      addresses are then looked up in the real DNS\n"
    "  --minimized         start minimized\n"
    "  --startup-report    print the time at which the friends login page has loaded\n"
    "  -h, --help          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Data: $APPDATA/HeronFarm when APPDATA is set, else $XDG_CONFIG_HOME/HeronFarm "
    "(~/.config/HeronFarm).\n";

struct Options {
    bool localService = true;
    bool minimized = false;
    bool startupReport = false;
};

long long EpochMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    // Our options come off the command line; Qt's own pass through.
    Options options;
    std::vector<char*> arguments{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("HeronFarm %s\n", VersionText().c_str());
            return 0;
        }
        if (argument == "--no-local-service") {
            options.localService = false;
        } else if (argument == "--minimized") {
            options.minimized = true;
        } else if (argument == "--startup-report") {
            options.startupReport = true;
        } else {
            arguments.push_back(argv[i]);
        }
    }

    int appArgc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    HeronFarmApplication app(appArgc, arguments.data());
    HeronFarmApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    HeronFarmApplication::setQuitOnLastWindowClosed(false);
    HeronFarmApplication::setWindowIcon(ProgramIcon());

    // The service must listen, and the browser learn where, before the first profile exists.
    LocalLumoService service;
    if (options.localService) {
        if (service.Start()) {
            service.ApplyToWebEngine();
        } else {
            std::fprintf(stderr,
                         "heronfarm: the local Lumo service could not start; the game pages will "
                         "not load\n");
        }
    }

    const std::filesystem::path dataDir = DataDirectoryPath(ProcessEnvironment());
    const std::filesystem::path programDir =
        QFileInfo(HeronFarmApplication::applicationFilePath()).absolutePath().toStdString();

    SystemClock clock;
    QtDesktop desktop;
    QtDialogs dialogs;
    AlsaSoundOutput sound;  // outlives the popup, whose worker plays through it
    EnsureDirectory(dataDir);
    FileInstanceLock instanceLock(InstanceLockPath(dataDir));

    QWebEngineProfile* profile =
        CreateGameProfile(QString::fromStdString((dataDir / "WebProfile").string()), &app);
    auto program = std::make_unique<HeronFarmProgram>(
        ProgramPorts{clock, dialogs, desktop, instanceLock, sound}, dataDir, programDir, profile);
    MainWindow& form1 = program->Window();
    dialogs.SetParent(&form1);

    if (options.startupReport) {
        form1.onFirstShow = [&form1, firstShow = form1.onFirstShow] {
            std::printf("window-shown-epoch-ms %lld\n", EpochMilliseconds());
            std::fflush(stdout);
            firstShow();
        };
        WebBrowser* friendsPane = &program->Pane(0);
        auto previous = friendsPane->onDownloadComplete;
        const std::string loginPage = form1.Panes()->Addresses().loginUrlFriends;
        friendsPane->onDownloadComplete = [friendsPane, previous, loginPage,
                                           reported = false]() mutable {
            if (previous) previous();
            if (reported || friendsPane->LocationURL() != loginPage) return;
            reported = true;
            std::printf("first-load-epoch-ms %lld\n", EpochMilliseconds());
            std::fflush(stdout);
        };
    }

    TerminationSignals endOfSession([&form1] { form1.close(); }, &app);
    if (options.minimized) {
        form1.showMinimized();
    } else {
        form1.ShowAsPlaced();
    }
    const int status = HeronFarmApplication::exec();
    program.reset();  // the pages go before the profile, so that it writes its cookies
    return status;
}
