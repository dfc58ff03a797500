#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>
#include <QWebEngineProfile>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "about/qt/ProgramIcon.h"
#include "common/Clock.h"
#include "common/DataDirectory.h"
#include "common/InstanceLock.h"
#include "common/TextFile.h"
#include "common/Version.h"
#include "common/qt/QtDesktop.h"
#include "common/qt/QtDialogs.h"
#include "common/qt/Translations.h"
#include "localservice/qt/LocalLumoService.h"
#include "panes/GamePanes.h"
#include "panes/HostMap.h"
#include "panes/qt/FlashEmulation.h"
#include "panes/qt/GamePaneController.h"
#include "panes/qt/QtWebBrowser.h"
#include "popup/AlsaSoundOutput.h"
#include "shell/DataPaths.h"
#include "shell/WebProfileFolder.h"
#include "shell/WindowTitle.h"
#include "shell/qt/HeronFarmApplication.h"
#include "shell/qt/HeronFarmProgram.h"
#include "shell/qt/MainWindow.h"
#include "shell/qt/StartupWarning.h"
#include "shell/qt/TerminationSignals.h"
#ifdef HERONFARM_MEASUREMENT_HOOKS
#include "bench/MeasurementHooks.h"
#endif

using namespace heronfarm;

namespace {

constexpr const char* kUsage =
    "Usage: heronfarm [options]\n"
    "HeronFarm, a desktop companion for the farm game 悦禾田园.\n"
    "\n"
    "Options:\n"
    "  --no-local-service  do not start the built-in stand-in of the Lumo service; the game\n"
    "                      addresses are then looked up in the real DNS\n"
    "  --hosts FILE        read the host map from FILE instead of Hosts.ini in the data\n"
    "                      directory\n"
    "  --local-service     start the stand-in even though a host map is in use, serving it\n"
    "                      under the mapped names\n"
    "  --print-hosts       print the hosts and addresses in use and exit\n"
    "  --no-flash-emulation\n"
    "                      leave the pages as they are: Flash content is not played\n"
    "  --minimized         start minimized\n"
    "  --startup-report    print the time at which the friends login page has loaded\n"
    "  -h, --help          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Data: $APPDATA/HeronFarm when APPDATA is set, else $XDG_CONFIG_HOME/HeronFarm "
    "(~/.config/HeronFarm).\n"
    "Host map: Hosts.ini in the data directory, a [Hosts] section with any of LoginHost,\n"
    "StaticHost, FriendsGameHost, SchoolMovieHost, SchoolGameHost, PortalHost, FriendsUserHost,\n"
    "SchoolHomeHost, FriendsHomeHost, CookieDomain, PublisherNumber and Scheme (http or https);\n"
    "UTF-8, UTF-16 or GBK; hosts may carry a port. --hosts FILE wins over the data directory's\n"
    "Hosts.ini. With a host map in use the stand-in starts only with --local-service, and not\n"
    "with Scheme=https.\n";

constexpr const char* kHttpsStandInText =
    "主机映射的 Scheme 是 https，而内置的替身服务只提供 http，二者不能同时使用。\r\n"
    "请去掉 --local-service 以连接真实的服务，或在主机映射中改用 Scheme=http。";

struct Options {
    bool help = false;
    bool version = false;
    bool localService = true;
    bool minimized = false;
    bool startupReport = false;
    bool forceLocalService = false;
    bool printHosts = false;
    bool flashEmulation = true;
    std::string hostsFile;
};

const QCommandLineOption kHelpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
const QCommandLineOption kVersionOption(QStringLiteral("version"));
const QCommandLineOption kNoLocalServiceOption(QStringLiteral("no-local-service"));
const QCommandLineOption kMinimizedOption(QStringLiteral("minimized"));
const QCommandLineOption kStartupReportOption(QStringLiteral("startup-report"));
const QCommandLineOption kHostsOption(QStringLiteral("hosts"), QString(), QStringLiteral("FILE"));
const QCommandLineOption kLocalServiceOption(QStringLiteral("local-service"));
const QCommandLineOption kPrintHostsOption(QStringLiteral("print-hosts"));
const QCommandLineOption kNoFlashEmulationOption(QStringLiteral("no-flash-emulation"));

// Reads our options; anything else (Qt's own options among them) is left for the application.
Options ParseOptions(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    // "-stylesheet" is one of Qt's options, not the letters s, t, y, ... of ours.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({kHelpOption, kVersionOption, kNoLocalServiceOption, kMinimizedOption,
                       kStartupReportOption, kHostsOption, kLocalServiceOption, kPrintHostsOption,
                       kNoFlashEmulationOption});
    (void)parser.parse(arguments);  // unknown options are Qt's
    Options options;
    // The first of --help and --version wins.
    for (const QString& name : parser.optionNames()) {
        options.help = kHelpOption.names().contains(name);
        options.version = kVersionOption.names().contains(name);
        if (options.help || options.version) break;
    }
    options.localService = !parser.isSet(kNoLocalServiceOption);
    options.minimized = parser.isSet(kMinimizedOption);
    options.startupReport = parser.isSet(kStartupReportOption);
    options.forceLocalService = parser.isSet(kLocalServiceOption);
    options.printHosts = parser.isSet(kPrintHostsOption);
    options.flashEmulation = !parser.isSet(kNoFlashEmulationOption);
    if (parser.isSet(kHostsOption)) options.hostsFile = parser.value(kHostsOption).toStdString();
    return options;
}

// The command line without our options, for the application.
std::vector<char*> ApplicationArguments(int argc, char** argv) {
    const QStringList ours = kNoLocalServiceOption.names() + kMinimizedOption.names() +
                             kStartupReportOption.names() + kLocalServiceOption.names() +
                             kPrintHostsOption.names() + kNoFlashEmulationOption.names();
    std::vector<char*> arguments{argv[0]};
    for (int i = 1; i < argc; ++i) {
        QString name = QString::fromLocal8Bit(argv[i]);
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 2);
        else if (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        if (kHostsOption.names().contains(name)) {
            ++i;  // its file name goes too
            continue;
        }
        if (name.startsWith(QLatin1String("hosts="))) continue;
        if (!ours.contains(name)) arguments.push_back(argv[i]);
    }
    return arguments;
}

long long EpochMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("HeronFarm %s\n", VersionText().c_str());
        return 0;
    }

    const std::filesystem::path dataDir = DataDirectoryPath(ProcessEnvironment());
    // A map named on the command line must exist; the one in the data directory may not.
    std::filesystem::path mapFile = options.hostsFile;
    if (mapFile.empty() && std::filesystem::exists(dataDir / kHostMapFileName)) {
        mapFile = dataDir / kHostMapFileName;
    }
    HostSet hosts = HostSet::BuiltIn();
    bool mapInUse = false;
    std::string mapError;
    if (!mapFile.empty()) {
        HostMapResult map = ReadHostMap(mapFile);
        if (map.error.empty()) {
            hosts = map.hosts;
            mapInUse = true;
        } else {
            mapError = map.error;
            std::fprintf(stderr, "heronfarm: %s\n", mapError.c_str());
        }
    }
    if (options.printHosts) {
        std::fputs(DescribeHostSet(hosts).c_str(), stdout);
        return mapFile.empty() || mapInUse ? 0 : 1;
    }

    // Our options come off the command line; Qt's own pass through.
    std::vector<char*> arguments = ApplicationArguments(argc, argv);
    int appArgc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    // The panes' web views draw in software, into the window like any other widget. With an
    // OpenGL scene graph every repaint in the window, the clock's each second among them, makes
    // Qt compose the whole window with the views again through OpenGL: under software OpenGL
    // that idle clock cost about 1.4 % of a core, against under 0.1 % this way. Set
    // QT_QUICK_BACKEND to choose otherwise.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    HeronFarmApplication app(appArgc, arguments.data());
    HeronFarmApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    // Ties the windows to the installed desktop entry (its icon and name in task lists).
    HeronFarmApplication::setDesktopFileName(QStringLiteral("io.heronfarm.HeronFarm"));
    HeronFarmApplication::setQuitOnLastWindowClosed(false);
    HeronFarmApplication::setWindowIcon(ProgramIcon());
    InstallChineseTranslations(app);

    // The stand-in speaks plain HTTP: under https names the engine would show its own English
    // certificate error instead of a page.
    const bool startService = options.localService && (!mapInUse || options.forceLocalService);
    if (startService && hosts.scheme == "https") {
        std::fprintf(stderr, "heronfarm: %s\n", kHttpsStandInText);
        QtDialogs startDialogs;
        startDialogs.ShowMessage(kHttpsStandInText, kErrorCaption, DialogIcon::Error,
                                 DialogButtons::Ok);
        return 2;
    }

    // The service must listen, and the browser learn where, before the first profile exists.
    // A map points at a real service: the stand-in then serves its names only when asked to.
    LumoSiteOptions siteOptions;
    siteOptions.hosts = hosts;
    LocalLumoService service(siteOptions);
    if (startService) {
        if (service.Start()) {
            service.ApplyToWebEngine();
        } else {
            std::fprintf(stderr,
                         "heronfarm: the local Lumo service could not start; the game pages will "
                         "not load\n");
        }
    }

    // What saves killed half-way left behind; a save of another running instance keeps its own.
    RemoveLeftoversOfKilledSaves(DataPaths::In(dataDir));
    const std::filesystem::path programDir =
        QFileInfo(HeronFarmApplication::applicationFilePath()).absolutePath().toStdString();

    SystemClock clock;
    QtDesktop desktop;
    QtDialogs dialogs;
    AlsaSoundOutput sound;  // outlives the popup, whose worker plays through it
    // The main window creates the data directory before the reminders take the lock in it.
    FileInstanceLock instanceLock(InstanceLockPath(dataDir));

    // Each running instance has browser storage of its own: one folder shared by two would lose
    // what the later one stores (its login, the games' saved data).
    const WebProfileFolder profileFolder = ClaimWebProfileFolder(dataDir);
    if (profileFolder.folder.empty()) {
        std::fprintf(stderr,
                     "heronfarm: no free browser storage folder in the data directory; logins and "
                     "game data are kept until the program ends only\n");
    }
    QWebEngineProfile* profile =
        CreateGameProfile(QString::fromStdString(profileFolder.folder.string()), &app);
    if (options.flashEmulation) {
        const QString flashPlayer =
            FindFlashPlayerFiles(HeronFarmApplication::applicationDirPath());
        if (flashPlayer.isEmpty()) {
            std::fprintf(stderr,
                         "heronfarm: the Flash player's files are missing; Flash content will not "
                         "play\n");
        } else {
            InstallFlashEmulation(profile, flashPlayer);
        }
    }
    auto program = std::make_unique<HeronFarmProgram>(
        ProgramPorts{clock, dialogs, desktop, instanceLock, sound}, dataDir, programDir, profile,
        hosts);
    MainWindow& window = program->mainWindow();
    dialogs.SetParent(&window);

    if (options.startupReport) {
        QObject::connect(&window, &MainWindow::firstShown, [] {
            std::printf("window-shown-epoch-ms %lld\n", EpochMilliseconds());
            std::fflush(stdout);
        });
        WebBrowser* friendsPane = &program->pane(0);
        const std::string loginPage = program->gamePanes().panes().Addresses().loginUrlFriends;
        friendsPane->downloadCompleted.Add([friendsPane, loginPage, reported = false]() mutable {
            if (reported || friendsPane->LocationURL() != loginPage) return;
            reported = true;
            std::printf("first-load-epoch-ms %lld\n", EpochMilliseconds());
            std::fflush(stdout);
        });
    }

    if (!mapError.empty()) WarnOnceShown(window, dialogs, mapError);
#ifdef HERONFARM_MEASUREMENT_HOOKS
    // The benchmark's build (bench/heronfarm-bench), driven by bench/run_benchmarks.sh.
    new MeasurementHooks(
        *program, [&service] { return service.Site().LatestCaptcha(); }, &window);
#endif

    TerminationSignals endOfSession([&window] { window.close(); }, &app);
    window.showAsPlaced(options.minimized);
    const int status = HeronFarmApplication::exec();
    program.reset();  // the pages go before the profile, so that it writes its cookies
    return status;
}
