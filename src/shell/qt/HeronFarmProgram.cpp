#include "shell/qt/HeronFarmProgram.h"

#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "about/qt/AboutBox.h"
#include "accounts/PasswordScrambler.h"
#include "accounts/qt/AccountManagerDialog.h"
#include "accounts/qt/QtAccountMenu.h"
#include "common/CommandErrors.h"
#include "panes/qt/QtWebBrowser.h"
#include "popup/qt/ReminderPopup.h"
#include "reminders/qt/ReminderController.h"
#include "reminders/qt/ReminderSettingsDialog.h"
#include "shell/PaneOptions.h"
#include "shell/qt/MainWindow.h"
#include "shell/qt/PaneExtras.h"
#include "timetable/qt/TimetableWindow.h"

namespace heronfarm {

HeronFarmProgram::HeronFarmProgram(ProgramPorts ports, const std::filesystem::path& dataDir,
                                   const std::filesystem::path& programDir,
                                   QWebEngineProfile* profile, const HostSet& hosts) {
    mainWindow_ = std::make_unique<MainWindow>(
        MainWindowPorts{ports.clock, ports.dialogs, ports.desktop}, dataDir, programDir);
    MainWindow& window = *mainWindow_;
    Dialogs& dialogs = ports.dialogs;
    auto restoreMainWindow = [&window] { window.restoreFromTray(); };

    accounts_ = new QtAccountMenu(
        window.paths().userCfg, ports.clock, dialogs,
        [&window](QMenu* menu) { window.popUpUnderFillButton(menu); }, nullptr,
        ProcessPasswordKey(), &window);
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

    reminders_ = new ReminderController(ports.clock, dialogs, ports.instanceLock, window,
                                        settingsDialog, popup_.get(), window.paths().timerSetCfg,
                                        restoreMainWindow, &window);
    reminders_->loadReminders();
    reminders_->fillBar();
    ReminderController* reminders = reminders_;
    QObject::connect(&window, &MainWindow::clockTicked, reminders, &ReminderController::checkDue);
    QObject::connect(
        &window, &MainWindow::reminderSettingsRequested, reminders,
        [reminders, &dialogs] { RunCommand(dialogs, [reminders] { reminders->openSettings(); }); });
    QObject::connect(&window, &MainWindow::reminderBarReleased, reminders,
                     &ReminderController::barReleased);
    QObject::connect(&window, &MainWindow::reminderBarLeft, reminders,
                     &ReminderController::barLeft);
    // From the timetable, with the sound on.
    timetable->setReminderAdder([reminders](TimeValue time, const std::string& message) {
        reminders->addReminder({0, time, true, true, message});
    });

    auto* paneExtras = new PaneExtras(dialogs, window.paths().setupIni, &window);
    window.setMuteChecked(paneExtras->muted());
    QObject::connect(&window, &MainWindow::muteToggled, paneExtras, &PaneExtras::setMuted);
    QObject::connect(
        &window, &MainWindow::screenshotRequested, paneExtras, [paneExtras, &window, &dialogs] {
            RunCommand(dialogs, [paneExtras, &window] {
                const QString path = paneExtras->saveScreenshot(window.visiblePaneView());
                window.showNotice(QString::fromUtf8(kScreenshotSavedPrefix) + path);
            });
        });

    window.attachPanes(
        [this, profile, paneExtras](int index, QWidget* panel) {
            panes_[index] = new QtWebBrowser(profile, panel);  // owned by its panel
            paneExtras->addView(panes_[index]->View());
            return MainWindow::PaneParts{panes_[index], panes_[index]->View()};
        },
        hosts);
    // The engine puts its render widget into a view when the page starts, and the main window's
    // native window is re-created then if it already exists, losing its state (maximized,
    // minimized) and racing the window manager. Start the first pane's page now, before the
    // window is shown; it would start with the show anyway.
    panes_[0]->Page()->toPlainText([](const QString&) {});

    QtAccountMenu* accounts = accounts_;
    window.setPasswordUnscrambler([accounts](const std::string& scrambled) {
        return UnscramblePassword(scrambled, accounts->model().Key());
    });
    accounts->setFillHook(
        [&window](const Account& account) { window.loginPages()->FillLoginForm(account); });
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
    mainWindow_.reset();
}

}  // namespace heronfarm
