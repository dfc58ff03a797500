#include <QCommandLineParser>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/Clock.h"
#include "common/DataDirectory.h"
#include "common/InstanceLock.h"
#include "common/qt/QtDesktop.h"
#include "about/qt/ProgramIcon.h"
#include "accounts/PasswordScrambler.h"
#include "accounts/qt/QtAccountMenu.h"
#include "accounts/qt/TForm3.h"
#include "about/qt/TAboutBox.h"
#include "common/qt/QtDialogs.h"
#include "panes/qt/QtWebBrowser.h"
#include "shell/WindowTitle.h"
#include "shell/qt/HeronFarmApplication.h"
#include "shell/qt/TForm1.h"
#include "timetable/qt/TForm6.h"

using namespace heronfarm;

namespace {

// A hidden window with its caption, until its own content is built.
QDialog* CreateWindowShell(const char* caption, QWidget* owner) {
    auto* window = new QDialog(owner);
    window->setWindowTitle(QString::fromUtf8(caption));
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    HeronFarmApplication app(argc, argv);
    HeronFarmApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    HeronFarmApplication::setQuitOnLastWindowClosed(false);
    HeronFarmApplication::setWindowIcon(ProgramIcon());

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("HeronFarm, a desktop companion for the farm game 悦禾田园."));
    options.addHelpOption();
    options.process(app);

    const std::filesystem::path dataDir = DataDirectoryPath(ProcessEnvironment());
    const std::filesystem::path programDir = QFileInfo(HeronFarmApplication::applicationFilePath()).absolutePath().toStdString();

    SystemClock clock;
    QtDesktop desktop;
    QtDialogs dialogs;
    EnsureDirectory(dataDir);
    FileInstanceLock instanceLock(InstanceLockPath(dataDir));

    // The windows in their order of creation; all but the main window stay hidden until a command shows them.
    auto form1 = std::make_unique<TForm1>(MainWindowPorts{clock, dialogs, desktop, instanceLock}, dataDir, programDir);
    dialogs.SetParent(form1.get());
    auto* accountMenu = new QtAccountMenu(form1->Paths.userCfg, clock, dialogs, form1->Button3, form1->PopupMenu1,
                                          ProcessPasswordKey(), form1.get());
    accountMenu->LoadAccountMenu();
    auto* aboutBox = new TAboutBox(desktop, [&form1](const QString& hint) { form1->SetTrayHint(hint); }, form1.get());
    new TForm3(*accountMenu, dialogs, form1.get());  // the account manager registers itself with the menu
    QDialog* form4 = CreateWindowShell("报时设置", form1.get());
    QDialog* form5 = CreateWindowShell("", form1.get());
    auto* form6 = new TForm6(clock, dialogs, form1.get());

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
    form1->SetAboutBox(aboutBox);
    form1->SetTimetableWindow(form6);
    form1->SetClosedWithMainWindow({form5, form4});

    form1->ShowAsPlaced();
    const int status = HeronFarmApplication::exec();
    // Pages go before the profile so that it can write its cookies.
    form1.reset();
    return status;
}
