/*
 * Drives the main window under Qt's test tools, with fakes for the clock, dialogs and desktop,
 * checking its named widgets, menus, tray, notices, reminder bar, clock ticks and saved placement.
 * Each test builds the window through the fixture, which prepares the data directory first, as
 * startup does. Widgets are found by object name, so renaming one in the window breaks these
 * lookups. Signals are observed with QSignalSpy, and waits poll through QTest because the clock,
 * the notice timer and the start warning all act through the event loop.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include <gtest/gtest.h>

#include "common/CommandErrors.h"
#include "common/TextFile.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/TempDir.h"
#include "reminders/qt/ReminderBarWidget.h"
#include "shell/LegacyFiles.h"
#include "shell/qt/MainWindow.h"
#include "shell/qt/StartupWarning.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

// The fakes and the two temporary directories, one for application data and one for the program
// folder, are fixture members so they outlive every window a test builds from them through
// MainWindowPorts.
class MainWindowTest : public ::testing::Test {
  protected:
    // As the program starts: the data directory made ready, then the window.
    std::unique_ptr<MainWindow> Create() {
        // Runs before the window is constructed, so a legacy file in the program folder is already
        // in the data directory when the window starts, as LegacyFilesMoveAtStart relies on.
        PrepareDataDirectory(DataPaths::In(appData / "HeronFarm"), program.path());
        return std::make_unique<MainWindow>(MainWindowPorts{clock, dialogs, desktop},
                                            appData / "HeronFarm");
    }

    FakeClock clock;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    TempDir appData;
    TempDir program;
};

// Looks a child up by object name and records a failure when it is missing, but still returns
// null. Callers that go on to dereference it must check first, as the button loop does with
// ASSERT_NE.
template <typename T>
T* Child(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Flattens a menu to its action texts, writing each separator as "-" so the expected lists show
// where the dividers fall.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return captions;
}

TEST_F(MainWindowTest, FirstStartCreatesTheDataDirectoryAndSitsBottomRight) {
    auto form = Create();
    EXPECT_TRUE(std::filesystem::is_directory(appData / "HeronFarm"));
    // On a first start with no Setup.ini, the window takes the standard 936×708 size with its
    // right and bottom edges at 1920 and 1040, which gives a top-left corner of 984, 332.
    EXPECT_EQ(form->outerGeometry(), (WindowGeometry{1920 - 936, 1040 - 708, 936, 708}));
    EXPECT_EQ(form->objectName(), QStringLiteral("TForm1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("No Socket API"));
    EXPECT_EQ(form->trayHint(), QStringLiteral("Lumo悦禾田园\r\n云杉全屏工具V1.4"));
    form->show();
    EXPECT_TRUE(Child<QWidget>(*form, "Panel1")->isVisible());
    EXPECT_FALSE(Child<QWidget>(*form, "Panel2")->isVisible());
    EXPECT_FALSE(Child<QWidget>(*form, "Panel3")->isVisible());
    auto* bar = Child<QListWidget>(*form, "ListBox1");
    ASSERT_EQ(bar->count(), 1);
    EXPECT_EQ(bar->item(0)->text(), QStringLiteral("(无)"));
    EXPECT_EQ(Child<QLabel>(*form, "Label1")->text(), QStringLiteral("最新提醒: "));
    // Edit1 has zero width, so it stays out of sight yet can still take focus, which the reminder
    // bar's FocusSink uses later.
    EXPECT_EQ(Child<QLineEdit>(*form, "Edit1")->width(), 0);
}

TEST_F(MainWindowTest, ButtonsCarryTheirCaptionsAndHints) {
    auto form = Create();
    // Each entry pairs an object name with its caption and tooltip; the about button has an empty
    // tooltip.
    const std::pair<const char*, std::pair<const char*, const char*>> buttons[] = {
        {"Button1", {"好友 F1", "切换到Lumo空间农场"}},
        {"Button2", {"校友 F2", "切换到校友农场"}},
        {"BtnLogin", {"登录", "刷新农场/登录农场/切换账号"}},
        {"Button3", {"填表 F3", "登录农场时自动填入保存的账号"}},
        {"SpeedButton2", {"设置", "账号管理、报时设置"}},
        {"SpeedButton1", {"关于", ""}},
    };
    for (const auto& [name, texts] : buttons) {
        auto* button = Child<QToolButton>(*form, name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(texts.first));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(texts.second));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(button->icon().isNull());
    }
}

TEST_F(MainWindowTest, MenusHoldTheirItemsInOrder) {
    auto form = Create();
    auto* trayMenu = Child<QMenu>(*form, "PopupMenu2");
    EXPECT_EQ(
        Captions(trayMenu),
        QStringList({"显示窗口 (&R)", "报时设置 (&S)", "重置窗体位置 (&T)", "游戏静音 (&M)\tF8",
                     "截图保存 (&P)\tF9", "-", "关于 (&A)", "退出 (&X)"}));
    EXPECT_EQ(Captions(Child<QMenu>(*form, "PopupMenu3")),
              QStringList({"账号管理 (&A)", "报时设置 (&T)", "偷菜隐身术 (&H)", "-",
                           "作物成熟时间表 (&G)", "-", "游戏静音 (&M)\tF8", "截图保存 (&P)\tF9"}));
    EXPECT_EQ(Captions(Child<QMenu>(*form, "PopupMenu4")),
              QStringList({"刷新页面 (&F5)", "-", "旧版校友农场 (&O)", "-", "打开空间首页 (&K)",
                           "打开校友首页 (&X)", "-", "重新登录 (F&10)"}));
    // H1 exists in a menu but is hidden, and the tray icon's context menu is the same PopupMenu2
    // object checked above.
    EXPECT_FALSE(Child<QAction>(*form, "H1")->isVisible());
    EXPECT_EQ(Child<QAction>(*form, "O1")->toolTip(), QStringLiteral("发现可快速种草^_^"));
    EXPECT_EQ(Child<QSystemTrayIcon>(*form, "RzTrayIcon1")->contextMenu(), trayMenu);
}

TEST_F(MainWindowTest, CommandsOfOtherPartsAreAnnouncedAsSignals) {
    auto form = Create();
    QSignalSpy settings(form.get(), &MainWindow::reminderSettingsRequested);
    QSignalSpy accounts(form.get(), &MainWindow::accountManagerRequested);
    QSignalSpy fill(form.get(), &MainWindow::fillButtonClicked);
    // T1 and S1 both lead to reminderSettingsRequested, hence its count of two, while account
    // management and the fill button each announce once.
    Child<QAction>(*form, "T1")->trigger();
    Child<QAction>(*form, "S1")->trigger();
    Child<QAction>(*form, "LumoA1")->trigger();
    Child<QToolButton>(*form, "Button3")->click();
    EXPECT_EQ(settings.count(), 2);
    EXPECT_EQ(accounts.count(), 1);
    EXPECT_EQ(fill.count(), 1);
}

TEST_F(MainWindowTest, MuteIsOneTickedCommandInBothMenusAndScreenshotIsAnnounced) {
    auto form = Create();
    QSignalSpy mute(form.get(), &MainWindow::muteToggled);
    QSignalSpy screenshot(form.get(), &MainWindow::screenshotRequested);
    auto* muteItem = Child<QAction>(*form, "MuteItem");
    auto* screenshotItem = Child<QAction>(*form, "ScreenshotItem");
    // A single QAction sits in both menus, so ticking mute in either menu shows in the other.
    for (const char* menu : {"PopupMenu2", "PopupMenu3"}) {
        EXPECT_TRUE(Child<QMenu>(*form, menu)->actions().contains(muteItem)) << menu;
        EXPECT_TRUE(Child<QMenu>(*form, menu)->actions().contains(screenshotItem)) << menu;
    }
    EXPECT_TRUE(muteItem->isCheckable());
    EXPECT_FALSE(muteItem->isChecked());
    // Neither action has a Qt shortcut. The F8 and F9 after the tab are caption text only, and the
    // keys reach these commands another way, as the tray test shows.
    EXPECT_TRUE(muteItem->shortcut().isEmpty());
    EXPECT_TRUE(screenshotItem->shortcut().isEmpty());

    form->setMuteChecked(true);  // the stored switch: shown, not announced
    EXPECT_TRUE(muteItem->isChecked());
    EXPECT_EQ(mute.count(), 0);
    // Triggering flips the check mark and emits the new state: from checked, the first trigger
    // sends false and the second sends true.
    muteItem->trigger();
    ASSERT_EQ(mute.count(), 1);
    EXPECT_FALSE(mute.at(0).at(0).toBool());
    EXPECT_FALSE(muteItem->isChecked());
    muteItem->trigger();
    EXPECT_TRUE(mute.at(1).at(0).toBool());

    screenshotItem->trigger();
    EXPECT_EQ(screenshot.count(), 1);
    form->showNotice(QStringLiteral("截图已保存到: x.png"));
    EXPECT_EQ(form->lastNotice(), QStringLiteral("截图已保存到: x.png"));
}

TEST_F(MainWindowTest, WithoutATrayTheNoticeShowsUnderSettingsAndReachesScreenReaders) {
    // The rest of this test needs the no-tray case, where the notice appears in the window's own
    // label.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());  // offscreen has none
    auto form = Create();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* notice = Child<QLabel>(*form, "NoticeLabel");
    EXPECT_FALSE(notice->isVisible());

    const QString text = QStringLiteral("截图已保存到: /home/user/Pictures/HeronFarm/x.png");
    form->showNotice(text);

    EXPECT_EQ(form->lastNotice(), text);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), text);
    // Under the settings button, wholly inside the window, above the game panels.
    const QRect settings = Child<QToolButton>(*form, "SpeedButton2")->geometry();
    // The label must sit below the settings button, lie wholly inside the window and be uncovered,
    // since childAt at its centre returns the label itself.
    EXPECT_GT(notice->y(), settings.bottom());
    EXPECT_TRUE(form->rect().contains(notice->geometry()));
    EXPECT_EQ(form->childAt(notice->geometry().center()), notice);
    // Screen readers get a fixed name and the notice text as the description.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("提示"));
    EXPECT_EQ(accessible->text(QAccessible::Description), text);

    // It goes by itself after a few seconds; a later notice replaces it.
    auto* timer = Child<QTimer>(*form, "NoticeTimer");
    EXPECT_TRUE(timer->isActive());
    EXPECT_GE(timer->interval(), 3000);
    // A second notice arriving while the first is showing replaces the text. Starting the timer
    // with 0 then makes it fire at once, so the hide happens without waiting the full interval.
    form->showNotice(QStringLiteral("将于 8:10:40 提醒: harvest"));
    EXPECT_EQ(notice->text(), QStringLiteral("将于 8:10:40 提醒: harvest"));
    timer->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }));
}

TEST_F(MainWindowTest, TheTrayShowsTheMuteStateAndF8AndF9WorkFromAPane) {
    auto form = Create();
    auto* tray = Child<QSystemTrayIcon>(*form, "RzTrayIcon1");
    const QImage plain = tray->icon().pixmap(16, 16).toImage();
    form->setTrayHint(QStringLiteral("农场\r\n云杉"));
    // The stored hint keeps its \r\n, but the tooltip shows \n line breaks. While muted, a line is
    // added and the icon is drawn differently, and both go back to the plain forms when mute is
    // cleared.
    EXPECT_EQ(tray->toolTip(), QStringLiteral("农场\n云杉"));
    form->setMuteChecked(true);
    EXPECT_EQ(tray->toolTip(), QStringLiteral("农场\n云杉\n游戏已静音 (F8)"));
    EXPECT_NE(tray->icon().pixmap(16, 16).toImage(), plain);
    form->setTrayHint(QStringLiteral("其他"));
    EXPECT_EQ(tray->toolTip(), QStringLiteral("其他\n游戏已静音 (F8)"));
    EXPECT_EQ(form->trayHint(), QStringLiteral("其他"));
    form->setMuteChecked(false);
    EXPECT_EQ(tray->toolTip(), QStringLiteral("其他"));
    EXPECT_EQ(tray->icon().pixmap(16, 16).toImage(), plain);

    // The keys reach the commands while a control inside a game panel has the keyboard.
    QSignalSpy mute(form.get(), &MainWindow::muteToggled);
    QSignalSpy screenshot(form.get(), &MainWindow::screenshotRequested);
    // A line edit inside the first game panel takes focus as a pane would. F8 and F9 still reach
    // mute and screenshot, and the empty text at the end shows neither key was typed into it.
    auto* paneStandIn = new QLineEdit(form->panel(0));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    paneStandIn->setFocus();
    QTest::keyClick(paneStandIn, Qt::Key_F8);
    ASSERT_EQ(mute.count(), 1);
    EXPECT_TRUE(mute.at(0).at(0).toBool());
    EXPECT_TRUE(tray->toolTip().endsWith(QStringLiteral("游戏已静音 (F8)")));
    QTest::keyClick(paneStandIn, Qt::Key_F9);
    EXPECT_EQ(screenshot.count(), 1);
    QTest::keyClick(paneStandIn, Qt::Key_F8);
    ASSERT_EQ(mute.count(), 2);
    EXPECT_FALSE(mute.at(1).at(0).toBool());
    EXPECT_TRUE(paneStandIn->text().isEmpty());
}

TEST_F(MainWindowTest, TheReminderBarShowsOneItemAndReportsClicksAndLeaving) {
    auto form = Create();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ReminderBar& bar = form->reminderBar();
    // ReminderBar calls drive ListBox1 directly: the selected index is the list's current row, and
    // -1 clears the selection.
    bar.SetItems({"A (8:05:00)", "B (9:00:00)", "C (10:00:00)"});
    bar.SelectIndex(2);
    auto* list = Child<QListWidget>(*form, "ListBox1");
    EXPECT_EQ(bar.ItemCount(), 3);
    EXPECT_EQ(bar.ItemText(1), "B (9:00:00)");
    EXPECT_EQ(bar.SelectedIndex(), 2);
    EXPECT_EQ(list->currentRow(), 2);
    bar.SelectIndex(-1);
    EXPECT_EQ(bar.SelectedIndex(), -1);
    bar.SetBarHint("C (10:00:00)");
    bar.SetLabelHint("C");
    EXPECT_EQ(list->toolTip(), QStringLiteral("C (10:00:00)"));
    EXPECT_EQ(Child<QLabel>(*form, "Label1")->toolTip(), QStringLiteral("C"));

    QSignalSpy released(&form->reminderBar(), &ReminderBarWidget::released);
    QSignalSpy left(&form->reminderBar(), &ReminderBarWidget::left);
    // Each mouse button produces a released signal carrying that button, in click order.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(released.count(), 2);
    EXPECT_EQ(released[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(released[1][0].value<Qt::MouseButton>(), Qt::RightButton);

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // With the list focused, FocusSink moves focus to the hidden Edit1 and reports leaving exactly
    // once.
    list->setFocus(Qt::MouseFocusReason);
    bar.FocusSink();
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(*form, "Edit1"));
    EXPECT_EQ(left.count(), 1);
}

TEST_F(MainWindowTest, TitleFollowsNicknameAndFarm) {
    auto form = Create();
    // An empty nickname gives just the farm in brackets, and the title ends in trailing spaces.
    // When both values are empty, the previous title stays unchanged.
    form->UpdateTitle("", "好友");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("[好友] - Lumo农场云杉社区全屏辅助      "));
    form->UpdateTitle("小禾", "好友");
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("[小禾 | 好友] - Lumo农场云杉社区全屏辅助      "));
    form->UpdateTitle("", "");
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("[小禾 | 好友] - Lumo农场云杉社区全屏辅助      "));
}

TEST_F(MainWindowTest, ClockTextShowsTheTimeOfDayAndTheLaterStepsRun) {
    auto form = Create();
    auto* clockLabel = Child<QLabel>(*form, "AALinkLabel1");
    QString textWhenTicked;
    int later = 0;
    QObject::connect(form.get(), &MainWindow::clockTicked, [&] {
        ++later;
        textWhenTicked = clockLabel->text();
    });
    form->show();
    // At 8:05:00.999 the label shows 8:05:00: milliseconds are dropped rather than rounded, and
    // the hour has no leading zero.
    clock.timeOfDay = TimeFromParts(8, 5, 0, 999);
    form->tickClock();
    EXPECT_EQ(clockLabel->text(), QStringLiteral("青岚客作品 8:05:00"));
    EXPECT_EQ(textWhenTicked, clockLabel->text());  // the clock text comes first
    EXPECT_EQ(later, 1);
    // Minimized, the reminders still run each second; the clock catches up on restore.
    form->setWindowState(Qt::WindowMinimized);
    clock.timeOfDay = TimeFromParts(8, 5, 1);
    form->tickClock();
    EXPECT_EQ(later, 2);
    // Restoring redraws the clock at once with the fake clock's current time, 8:05:01.
    form->restoreFromTray();
    EXPECT_EQ(clockLabel->text(), QStringLiteral("青岚客作品 8:05:01"));
    // Timer1 runs every second and Timer2 every minute.
    EXPECT_EQ(Child<QTimer>(*form, "Timer1")->interval(), 1000);
    EXPECT_EQ(Child<QTimer>(*form, "Timer2")->interval(), 60000);
}

TEST_F(MainWindowTest, TheClockMovesItsTicksOntoTheSecondAndGoesOnTicking) {
    auto form = Create();
    int ticks = 0;
    QObject::connect(form.get(), &MainWindow::clockTicked, [&] { ++ticks; });
    auto* timer = Child<QTimer>(*form, "Timer1");
    clock.timeOfDay = TimeFromParts(8, 5, 0, 400);  // well into a second
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 1; }, 5000));
    // The next tick waits for the next second instead of coming a whole interval later.
    EXPECT_FALSE(timer->isActive());
    // At 5 ms past the second the tick counts as on time, so Timer1 is started at 1000 ms and is
    // still running after a further tick.
    clock.timeOfDay = TimeFromParts(8, 5, 1, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 2; }, 5000));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 3; }, 5000));
    EXPECT_TRUE(timer->isActive());  // on the second: it stays where it is
}

TEST_F(MainWindowTest, ClosingSavesThePlacementAndTheNextStartOpensThere) {
    {
        auto form = Create();
        form->show();
        // Although 800×600 is requested, the saved file records Width=936 and Height=708 along
        // with the new left and top, written with \r\n line ends. The next start therefore opens
        // at 100, 50 with the standard size.
        form->setOuterGeometry({100, 50, 800, 600});
        EXPECT_TRUE(form->savePlacement());
    }
    EXPECT_EQ(
        ReadWholeFile(appData / "HeronFarm" / "Setup.ini"),
        "[MainformParam]\r\nMaximized=0\r\nHeight=708\r\nWidth=936\r\nLeft=100\r\nTop=50\r\n");
    auto form = Create();
    EXPECT_EQ(form->outerGeometry(), (WindowGeometry{100, 50, 936, 708}));
}

TEST_F(MainWindowTest, AHexadecimalWidthOpensThatWide) {
    std::filesystem::create_directories(appData / "HeronFarm");
    // A width written as 0x400 is read as hexadecimal, giving 1024.
    std::ofstream(appData / "HeronFarm" / "Setup.ini") << "[MainformParam]\r\nWidth=0x400\r\n";
    auto form = Create();
    EXPECT_EQ(form->outerGeometry().width, 1024);
}

TEST_F(MainWindowTest, AnUnwritableSetupFileKeepsTheWindowOpen) {
    auto form = Create();
    // With a directory standing where Setup.ini should be, saving fails. The window stays open,
    // and one dialog names the file under the caption LumoFarm.
    std::filesystem::create_directories(appData / "HeronFarm" /
                                        "Setup.ini");  // a folder in the way
    EXPECT_FALSE(form->savePlacement());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("Setup.ini"), std::string::npos);
    EXPECT_EQ(dialogs.shown[0].caption, "LumoFarm");
}

TEST_F(MainWindowTest, ResetPutsTheStandardSizeBottomRight) {
    auto form = Create();
    form->show();
    form->setOuterGeometry({5, 5, 1200, 900});
    // After being moved and enlarged, the window returns to the first-start geometry on reset.
    form->resetWindowPlacement();
    EXPECT_EQ(form->outerGeometry(), (WindowGeometry{1920 - 936, 1040 - 708, 936, 708}));
}

TEST_F(MainWindowTest, MinimizingMarksTheTrayStateAndRestoreClearsIt) {
    auto form = Create();
    form->show();
    // Minimizing sets minimizedToTray. The R1 tray menu action clears it and brings the window
    // back, visible and not minimized.
    form->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(form->minimizedToTray());
    Child<QAction>(*form, "R1")->trigger();
    EXPECT_FALSE(form->minimizedToTray());
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowTest, AStartWarningWaitsForTheWindowAndIsShownOnce) {
    // Runs in both orders, with the warning requested before and after the window is shown. When
    // it comes first, no dialog may appear until show. Hiding and showing again afterwards must
    // not repeat the dialog.
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore);
        dialogs.shown.clear();
        auto form = Create();
        if (shownBefore) form->show();
        WarnOnceShown(*form, dialogs, "主机映射 Hosts.ini 第 3 行：未知的键 LogonHost");
        QCoreApplication::processEvents();
        if (!shownBefore) {
            EXPECT_TRUE(dialogs.shown.empty());
            form->show();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.empty(); }, 5000));
        EXPECT_EQ(dialogs.shown[0].text, "主机映射 Hosts.ini 第 3 行：未知的键 LogonHost");
        EXPECT_EQ(dialogs.shown[0].caption, kApplicationTitle);
        EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Warning);
        form->hide();
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.shown.size(), 1u);
    }
}

TEST_F(MainWindowTest, LegacyFilesMoveAtStart) {
    // The legacy TimerSet.cfg in the program folder arrives unchanged in the data directory, and a
    // TimerSet.cfg~ remains in the program folder.
    std::ofstream(program / "TimerSet.cfg") << "8:05:00\t1\tNONE\t1\r\n";
    auto form = Create();
    EXPECT_EQ(ReadWholeFile(appData / "HeronFarm" / "TimerSet.cfg"), "8:05:00\t1\tNONE\t1\r\n");
    EXPECT_TRUE(std::filesystem::exists(program / "TimerSet.cfg~"));
}

}  // namespace
}  // namespace heronfarm
