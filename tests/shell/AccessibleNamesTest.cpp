// What a screen reader finds in each window: every control it can stop at has a name.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "about/qt/AboutBox.h"
#include "accounts/PasswordScrambler.h"
#include "accounts/qt/AccountManagerDialog.h"
#include "accounts/qt/QtAccountMenu.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDeferrer.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/TempDir.h"
#include "popup/SoundOutput.h"
#include "popup/qt/ReminderPopup.h"
#include "reminders/qt/ReminderSettingsDialog.h"
#include "shell/LegacyFiles.h"
#include "shell/qt/MainWindow.h"
#include "timetable/qt/TimetableWindow.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

// Roles a user can stop at and act on, or that show a picture in place of words.
bool IsControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::List:
        case QAccessible::ListItem:
        case QAccessible::Table:
        case QAccessible::Tree:
        case QAccessible::PageTab:
        case QAccessible::MenuItem:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::Link:
        case QAccessible::Graphic:
            return true;
        default:
            return false;
    }
}

std::string Describe(QAccessibleInterface* node) {
    const QObject* object = node->object();
    return "role 0x" + QString::number(node->role(), 16).toStdString() + " " +
           (object ? object->metaObject()->className() + std::string(" ") +
                         object->objectName().toStdString()
                   : std::string("(part)")) +
           " description \"" + node->text(QAccessible::Description).toStdString() + "\"";
}

// The controls under `node`, walked child by child, that have no name; hidden ones too (a panel
// or page shown later).
// Gives the number of controls met.
int CollectNameless(QAccessibleInterface* node, std::vector<std::string>& nameless, int depth = 0) {
    if (node == nullptr || !node->isValid() || depth > 40) return 0;
    int controls = 0;
    if (IsControl(node->role())) {
        ++controls;
        if (node->text(QAccessible::Name).trimmed().isEmpty()) nameless.push_back(Describe(node));
    }
    for (int i = 0; i < node->childCount(); ++i)
        controls += CollectNameless(node->child(i), nameless, depth + 1);
    return controls;
}

std::vector<std::string> NamelessControls(QWidget& window, int& controls) {
    std::vector<std::string> nameless;
    controls = CollectNameless(QAccessible::queryAccessibleInterface(&window), nameless);
    // Menus are windows of their own: each is walked as it shows when opened.
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        controls += CollectNameless(QAccessible::queryAccessibleInterface(menu), nameless);
        for (int i = 0; i < menu->actions().size(); ++i) {
            // An item of a hidden menu reports itself as hidden; ask it for its name anyway.
            QAccessibleInterface* menuNode = QAccessible::queryAccessibleInterface(menu);
            QAccessibleInterface* item = menuNode ? menuNode->child(i) : nullptr;
            if (item != nullptr && item->role() == QAccessible::MenuItem &&
                item->text(QAccessible::Name).trimmed().isEmpty()) {
                nameless.push_back(Describe(item));
            }
        }
    }
    return nameless;
}

class SilentSound final : public SoundOutput {
  public:
    void PlayAsync(const std::filesystem::path&) override {}
};

TEST(AccessibleNames, EveryControlOfEveryWindowHasAName) {
    FakeClock clock;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    FakeDeferrer deferrer;
    TempDir appData;
    TempDir program;
    SilentSound sound;
    PrepareDataDirectory(DataPaths::In(appData / "HeronFarm"), program.path());
    MainWindow mainWindow(MainWindowPorts{clock, dialogs, desktop}, appData / "HeronFarm");
    QtAccountMenu accounts{appData / "HeronFarm" / "User.cfg",
                           deferrer,
                           dialogs,
                           nullptr,
                           nullptr,
                           DefaultPasswordKey()};
    ReminderPopup popup(desktop, sound, dialogs, appData / "HeronFarm");
    popup.setMessageText("【8:05:00】\r\n老大，收菜啦！");
    const std::vector<std::pair<const char*, QWidget*>> windows = {
        {"main window", &mainWindow},
        {"about box", new AboutBox(
                          desktop, [](const QString&) {}, &mainWindow)},
        {"account manager", new AccountManagerDialog(accounts, dialogs, &mainWindow)},
        {"reminder settings", new ReminderSettingsDialog(clock, dialogs, &mainWindow)},
        {"popup", &popup},
        {"timetable", new TimetableWindow(clock, dialogs, &mainWindow)},
    };
    mainWindow.show();
    for (const auto& [name, window] : windows) {
        SCOPED_TRACE(name);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        int controls = 0;
        for (const auto& control : NamelessControls(*window, controls)) ADD_FAILURE() << control;
        // The walk reaches the window's controls: as many as it has buttons at least.
        int buttons = 0;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            buttons += button->window() == window;
        EXPECT_GE(controls, buttons);
        if (window != &mainWindow) window->hide();
    }
}

}  // namespace
}  // namespace heronfarm
