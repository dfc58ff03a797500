#include "shell/qt/HeronFarmProgram.h"

#include <QAction>
#include <QWebEngineView>

#include "about/qt/AboutBox.h"
#include "accounts/PasswordScrambler.h"
#include "accounts/qt/QtAccountMenu.h"
#include "accounts/qt/AccountManagerDialog.h"
#include "panes/qt/QtWebBrowser.h"
#include "popup/qt/ReminderPopup.h"
#include "reminders/qt/ReminderController.h"
#include "reminders/qt/ReminderSettingsDialog.h"
#include "shell/qt/MainWindow.h"
#include "timetable/qt/TimetableWindow.h"

namespace heronfarm {

HeronFarmProgram::HeronFarmProgram(ProgramPorts ports, const std::filesystem::path& dataDir,
                                   const std::filesystem::path& programDir,
                                   QWebEngineProfile* profile) {
    form1_ = std::make_unique<MainWindow>(
        MainWindowPorts{ports.clock, ports.dialogs, ports.desktop, ports.instanceLock}, dataDir,
        programDir);
    MainWindow& form1 = *form1_;
    auto restoreMainWindow = [&form1] { form1.R1Click(); };

    accounts_ = new QtAccountMenu(form1.Paths.userCfg, ports.clock, ports.dialogs, form1.Button3,
                                  form1.PopupMenu1, ProcessPasswordKey(), &form1);
    accounts_->reload();

    auto* aboutBox = new AboutBox(
        ports.desktop, [&form1](const QString& hint) { form1.SetTrayHint(hint); }, &form1);
    new AccountManagerDialog(*accounts_, ports.dialogs, &form1);  // registers itself with the account menu
    auto* form4 = new ReminderSettingsDialog(ports.clock, ports.dialogs, &form1);
    form5_ = std::make_unique<ReminderPopup>(ports.desktop, ports.sound, ports.dialogs, dataDir,
                                      restoreMainWindow);
    auto* form6 = new TimetableWindow(ports.clock, ports.dialogs, &form1);
    form1.SetAboutBox(aboutBox);
    form1.SetTimetableWindow(form6);
    form1.SetClosedWithMainWindow({form5_.get(), form4});

    reminders_ = new ReminderController(
        ports.clock, ports.dialogs, ports.instanceLock, form1.Label1, form1.ListBox1, form1.Edit1,
        form4, form5_.get(), form1.Paths.timerSetCfg, restoreMainWindow, &form1);
    form1.SecondInstance = reminders_->SecondInstance();
    reminders_->LoadTimerSets();
    reminders_->FillTimerBar();
    ReminderController* reminders = reminders_;
    form1.onTimer1AfterClock = [reminders] { reminders->Timer1Timer(); };
    QObject::connect(form1.T1, &QAction::triggered, reminders,
                     [reminders] { reminders->T1Click(); });
    QObject::connect(form1.S1, &QAction::triggered, reminders,
                     [reminders] { reminders->T1Click(); });

    std::array<WebBrowser*, 3> browsers{};
    std::array<QWidget*, 3> views{};
    for (int i = 0; i < 3; ++i) {
        panes_[i] = new QtWebBrowser(profile, form1.Panels[i]);  // owned by its panel
        browsers[i] = panes_[i];
        views[i] = panes_[i]->View();
    }
    form1.AttachPanes(browsers, views);

    QtAccountMenu* accounts = accounts_;
    form1.unscramblePassword = [accounts](const std::string& scrambled) {
        return UnscramblePassword(scrambled, accounts->model().Key());
    };
    accounts->setFillHook([&form1](const Account& account) {
        form1.Login()->FillLoginForm({account.Nickname, account.Number, account.ScrambledPassword});
    });
    QObject::connect(form1.Button3, &QToolButton::clicked, accounts,
                     [accounts] { accounts->showMenuOrOfferManager(); });
    QObject::connect(form1.LumoA1, &QAction::triggered, accounts,
                     [accounts] { accounts->openAccountManager(); });
    form1.onNextAccount = [accounts] { accounts->fillNextAccount(); };
}

HeronFarmProgram::~HeronFarmProgram() {
    // The popup's worker stops before the rest goes; the pages go before their profile.
    form5_.reset();
    form1_.reset();
}

}  // namespace heronfarm
