#include <QAction>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "about/qt/ProgramIcon.h"
#include "about/qt/TAboutBox.h"
#include "accounts/PasswordScrambler.h"
#include "accounts/qt/QtAccountMenu.h"
#include "accounts/qt/TForm3.h"
#include "common/Clock.h"
#include "common/DataDirectory.h"
#include "common/InstanceLock.h"
#include "common/Version.h"
#include "common/qt/QtDesktop.h"
#include "common/qt/QtDialogs.h"
#include "localservice/qt/LocalLumoService.h"
#include "panes/qt/QtWebBrowser.h"
#include "popup/AlsaSoundOutput.h"
#include "popup/qt/TForm5.h"
#include "reminders/qt/ReminderController.h"
#include "reminders/qt/TForm4.h"
#include "shell/WindowTitle.h"
#include "shell/qt/HeronFarmApplication.h"
#include "shell/qt/TForm1.h"
#include "shell/qt/TerminationSignals.h"
#include "timetable/qt/TForm6.h"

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
    "Data: $APPDATA/HeronFarm when APPDATA is set, else $XDG_CONFIG_HOME/HeronFarm (~/.config/HeronFarm).\n";

struct Options {
    bool localService = true;
    bool minimized = false;
    bool startupReport = false;
};

long long EpochMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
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
            std::fprintf(stderr, "heronfarm: the local Lumo service could not start; the game pages will not load\n");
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

    // The windows in their order of creation; all but the main window stay hidden until a command
    // shows them.
    auto form1 = std::make_unique<TForm1>(MainWindowPorts{clock, dialogs, desktop, instanceLock}, dataDir, programDir);
    dialogs.SetParent(form1.get());
    auto restoreMainWindow = [&form1] { form1->R1Click(); };
    auto* accountMenu = new QtAccountMenu(form1->Paths.userCfg, clock, dialogs, form1->Button3, form1->PopupMenu1,
                                          ProcessPasswordKey(), form1.get());
    accountMenu->LoadAccountMenu();
    new TAboutBox(desktop, [&form1](const QString& hint) { form1->SetTrayHint(hint); }, form1.get());
    new TForm3(*accountMenu, dialogs, form1.get());  // the account manager registers itself with the menu
    auto* form4 = new TForm4(clock, dialogs, form1.get());
    auto form5 = std::make_unique<TForm5>(desktop, sound, dialogs, dataDir, restoreMainWindow);
    auto* form6 = new TForm6(clock, dialogs, form1.get());

    auto* reminders = new ReminderController(clock, dialogs, instanceLock, form1->Label1, form1->ListBox1,
                                             form1->Edit1, form4, form5.get(), form1->Paths.timerSetCfg,
                                             restoreMainWindow, form1.get());
    form1->SecondInstance = reminders->SecondInstance();
    reminders->LoadTimerSets();
    reminders->FillTimerBar();
    form1->onTimer1AfterClock = [reminders] { reminders->Timer1Timer(); };
    QObject::connect(form1->T1, &QAction::triggered, reminders, [reminders] { reminders->T1Click(); });
    QObject::connect(form1->S1, &QAction::triggered, reminders, [reminders] { reminders->T1Click(); });

    form1->SetAboutBox(form1->findChild<TAboutBox*>());
    form1->SetTimetableWindow(form6);
    form1->SetClosedWithMainWindow({form5.get(), form4});

    QWebEngineProfile* profile = CreateGameProfile(QString::fromStdString((dataDir / "WebProfile").string()), &app);
    std::array<WebBrowser*, 3> browsers{};
    std::array<QWidget*, 3> views{};
    for (int i = 0; i < 3; ++i) {
        auto* pane = new QtWebBrowser(profile, form1->Panels[i]);  // owned by its panel
        browsers[i] = pane;
        views[i] = pane->View();
    }
    form1->AttachPanes(browsers, views);
    form1->unscramblePassword = [accountMenu](const std::string& scrambled) {
        return UnscramblePassword(scrambled, accountMenu->Model().Key());
    };
    accountMenu->SetFillHook([&form1](const TUserMenu& entry) {
        form1->Login()->FillLoginForm({entry.Nickname, entry.Number, entry.ScrambledPassword});
    });
    QObject::connect(form1->Button3, &QToolButton::clicked, accountMenu, [accountMenu] { accountMenu->Button3Click(); });
    QObject::connect(form1->LumoA1, &QAction::triggered, accountMenu, [accountMenu] { accountMenu->LumoA1Click(); });
    form1->onNextAccount = [accountMenu] { accountMenu->FillNextAccount(); };

    if (options.startupReport) {
        auto* friendsPane = browsers[0];
        auto previous = friendsPane->onDownloadComplete;
        const std::string loginPage = form1->Panes()->Addresses().loginUrlFriends;
        friendsPane->onDownloadComplete = [friendsPane, previous, loginPage, reported = false]() mutable {
            if (previous) previous();
            if (reported || friendsPane->LocationURL() != loginPage) return;
            reported = true;
            std::printf("first-load-epoch-ms %lld\n", EpochMilliseconds());
            std::fflush(stdout);
        };
    }

    TerminationSignals endOfSession([&form1] { form1->close(); }, &app);
    if (options.minimized) {
        form1->showMinimized();
    } else {
        form1->ShowAsPlaced();
    }
    const int status = HeronFarmApplication::exec();
    // Pages go before the profile so that it can write its cookies.
    form5.reset();
    form1.reset();
    return status;
}
