/*
 * Builds the program's parts around the main window and wires them together: the account menu, the
 * reminders and their popup, the timetable, the pane extras, the three browser panes and the game
 * pane controller. Objects created with new take the window, or a pane's panel, as parent and go
 * with it. The window, the popup and the account deferrer are held by unique_ptr. Window signals
 * connect straight to slots, or through RunCommand lambdas for some commands. Parts the window
 * needs are handed to it before its panes are attached and the controller takes them.
 */
#include "shell/qt/HeronFarmProgram.h"

#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "about/qt/AboutBox.h"
#include "accounts/PasswordScrambler.h"
#include "accounts/qt/AccountManagerDialog.h"
#include "accounts/qt/QtAccountMenu.h"
#include "common/CommandErrors.h"
#include "common/IniFile.h"
#include "common/qt/QtDeferrer.h"
#include "panes/qt/GamePaneController.h"
#include "panes/qt/QtWebBrowser.h"
#include "popup/qt/ReminderPopup.h"
#include "reminders/qt/ReminderBarWidget.h"
#include "reminders/qt/ReminderController.h"
#include "reminders/qt/ReminderSettingsDialog.h"
#include "shell/LegacyFiles.h"
#include "shell/PaneOptions.h"
#include "shell/qt/MainWindow.h"
#include "shell/qt/PaneExtras.h"
#include "timetable/qt/TimetableWindow.h"

namespace heronfarm {

HeronFarmProgram::HeronFarmProgram(ProgramPorts ports, const std::filesystem::path& dataDir,
                                   const std::filesystem::path& programDir,
                                   QWebEngineProfile* profile, const HostSet& hosts) {
    const DataPaths paths = DataPaths::In(dataDir);
    PrepareDataDirectory(paths, programDir);
    mainWindow_ = std::make_unique<MainWindow>(
        MainWindowPorts{ports.clock, ports.dialogs, ports.desktop}, dataDir);
    MainWindow& window = *mainWindow_;
    Dialogs& dialogs = ports.dialogs;
    // Captures the window by reference; the destructor resets the popup before the window, so the
    // popup's copy is never called on a deleted window.
    auto restoreMainWindow = [&window] { window.restoreFromTray(); };

    accountsDeferrer_ = std::make_unique<QtDeferrer>(dialogs, &window);
    accounts_ = new QtAccountMenu(
        paths.userCfg, *accountsDeferrer_, dialogs,
        [&window](QMenu* menu) { window.popUpUnderFillButton(menu); }, nullptr,
        ProcessPasswordKey(), &window);
    // The menu is loaded here, before any window signal is connected to it.
    accounts_->reload();

    auto* aboutBox = new AboutBox(
        ports.desktop, [&window](const QString& hint) { window.setTrayHint(hint); }, &window);
    new AccountManagerDialog(*accounts_, dialogs,
                             &window);  // registers itself with the account menu
    auto* settingsDialog = new ReminderSettingsDialog(ports.clock, dialogs, &window);
    popup_ = std::make_unique<ReminderPopup>(ports.desktop, ports.sound, dialogs, dataDir,
                                             restoreMainWindow);
    auto* timetable = new TimetableWindow(ports.clock, dialogs, &window);
    window.setAboutBox(aboutBox);
    window.setTimetableWindow(timetable);
    window.setClosedWithMainWindow({popup_.get(), settingsDialog});

    reminders_ = new ReminderController(ports.clock, dialogs, ports.instanceLock,
                                        window.reminderBar(), settingsDialog, popup_.get(),
                                        paths.timerSetCfg, restoreMainWindow, &window);
    reminders_->loadReminders();
    reminders_->fillBar();
    ReminderController* reminders = reminders_;
    // Each clock tick lets the controller check for due reminders; the settings request goes
    // through RunCommand, while the bar's signals connect straight.
    QObject::connect(&window, &MainWindow::clockTicked, reminders, &ReminderController::checkDue);
    QObject::connect(
        &window, &MainWindow::reminderSettingsRequested, reminders,
        [reminders, &dialogs] { RunCommand(dialogs, [reminders] { reminders->openSettings(); }); });
    QObject::connect(&window.reminderBar(), &ReminderBarWidget::released, reminders,
                     &ReminderController::barReleased);
    QObject::connect(&window.reminderBar(), &ReminderBarWidget::left, reminders,
                     &ReminderController::barLeft);
    // From the timetable, with the sound on.
    timetable->setReminderAdder([reminders](TimeValue time, const std::string& message) {
        reminders->addReminder({0, time, true, true, message});
    });
    reminders->setNotice(
        [&window](const std::string& text) { window.showNotice(QString::fromStdString(text)); });
    // The timetable's lead time is remembered beside the other options.
    timetable->setLeadMinutes(LoadLeadMinutes(IniFile(paths.setupIni)));
    // The ini path is copied into the lambda, so it stays valid after this constructor returns;
    // each save opens the file afresh inside RunCommand.
    timetable->setLeadSaver([&dialogs, setupIni = paths.setupIni](int minutes) {
        RunCommand(dialogs, [&setupIni, minutes] {
            IniFile ini(setupIni);
            SaveLeadMinutes(ini, minutes);
        });
    });

    auto* paneExtras = new PaneExtras(dialogs, paths.setupIni, &window);
    window.setMuteChecked(paneExtras->muted());
    QObject::connect(&window, &MainWindow::muteToggled, paneExtras, &PaneExtras::setMuted);
    // The notice shows only after saveScreenshot returns; if it throws inside RunCommand, the
    // notice line is never reached.
    QObject::connect(
        &window, &MainWindow::screenshotRequested, paneExtras, [paneExtras, &window, &dialogs] {
            RunCommand(dialogs, [paneExtras, &window] {
                const QString path = paneExtras->saveScreenshot(window.visiblePaneView());
                window.showNotice(QString::fromUtf8(kScreenshotSavedPrefix) + path);
            });
        });

    // Pane i goes into panel i, which owns it; the pane extras get each view, and the pairs go to
    // the window in index order.
    std::array<MainWindow::PaneParts, 3> parts{};
    for (int i = 0; i < 3; ++i) {
        panes_[i] = new QtWebBrowser(profile, window.panel(i));  // owned by its panel
        paneExtras->addView(panes_[i]->View());
        parts[i] = {panes_[i], panes_[i]->View()};
    }
    window.attachPanes(parts);
    // The engine puts its render widget into a view when the page starts, and the main window's
    // native window is re-created then if it already exists, losing its state (maximized,
    // minimized) and racing the window manager. Start the first pane's page now, before the
    // window is shown; it would start with the show anyway.
    panes_[0]->Page()->toPlainText([](const QString&) {});

    // The controller gets the three panes with index 0 first; the hosts decide which addresses
    // they load.
    gamePanes_ = new GamePaneController(
        {panes_[0], panes_[1], panes_[2]}, window, {ports.clock, dialogs, ports.desktop}, hosts,
        [&window](const std::string& hint) { window.setTrayHint(QString::fromStdString(hint)); },
        &window);
    GamePaneController* game = gamePanes_;
    // Each row maps a window signal with no arguments to a controller slot of the same shape, so a
    // single loop connects them all; adding a command needs only a new row.
    const std::pair<void (MainWindow::*)(), void (GamePaneController::*)()> commands[] = {
        {&MainWindow::friendsFarmRequested, &GamePaneController::switchToFriendsFarm},
        {&MainWindow::schoolFarmRequested, &GamePaneController::switchToSchoolFarm},
        {&MainWindow::refreshRequested, &GamePaneController::refreshVisiblePane},
        {&MainWindow::reloginRequested, &GamePaneController::relogin},
        {&MainWindow::oldSchoolGameRequested, &GamePaneController::openOldSchoolGame},
        {&MainWindow::friendsHomePageRequested, &GamePaneController::openFriendsHomePage},
        {&MainWindow::schoolHomePageRequested, &GamePaneController::openSchoolHomePage},
        {&MainWindow::minutePassed, &GamePaneController::minuteTick},
    };
    for (const auto& [signal, slot] : commands) QObject::connect(&window, signal, game, slot);

    QtAccountMenu* accounts = accounts_;
    // The menu hands the chosen account to the controller, which fills it into a page's login
    // form.
    accounts->setFillHook([game](const LoginAccount& account) { game->fillLoginForm(account); });
    // Turns a menu member into a slot that runs it through RunCommand; the member pointer is
    // captured by value.
    auto accountCommand = [accounts, &dialogs](void (QtAccountMenu::*command)()) {
        return [accounts, &dialogs, command] {
            RunCommand(dialogs, [accounts, command] { (accounts->*command)(); });
        };
    };
    QObject::connect(&window, &MainWindow::fillButtonClicked, accounts,
                     accountCommand(&QtAccountMenu::showMenuOrOfferManager));
    QObject::connect(&window, &MainWindow::accountManagerRequested, accounts,
                     accountCommand(&QtAccountMenu::openAccountManager));
    QObject::connect(&window, &MainWindow::nextAccountRequested, accounts,
                     accountCommand(&QtAccountMenu::fillNextAccount));
}

HeronFarmProgram::~HeronFarmProgram() {
    // The popup's worker stops before the rest goes; the pages go before their profile.
    popup_.reset();
    // Resetting the window deletes everything parented to it, the panes and the controllers
    // included, while main's profile still exists.
    mainWindow_.reset();
}

}  // namespace heronfarm
