/*
 * Tests ReminderController wired to a real settings dialog and ReminderPopup, with fake clock,
 * dialogs and instance lock and a fake main-window bar. Start writes the reminder file, builds the
 * controller, then loads the reminders and fills the bar. Tests then move the clock and call
 * checkDue, click the dialog's buttons, or call the controller's slots directly. They check the
 * bar, the popup, the dialogs shown and the file's exact bytes. Each file line holds a time, two
 * numeric fields and a message, separated by tabs and ended by CRLF.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/GbkCodec.h"
#include "common/TextFile.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/TempDir.h"
#include "popup/qt/ReminderPopup.h"
#include "reminders/qt/ReminderController.h"
#include "reminders/qt/ReminderSettingsDialog.h"

namespace heronfarm {
namespace {

using testing::FakeClock;
using testing::FakeDesktop;
using testing::FakeDialogs;
using testing::FakeInstanceLock;
using testing::TempDir;

TimeValue At(int h, int m, int s, int ms = 0) { return TimeFromParts(h, m, s, ms); }
QString Q(const char* text) { return QString::fromUtf8(text); }

template <typename T>
T* Child(const QObject& parent, const char* name) {
    // A missing child is recorded as a non-fatal failure, and the null is still returned.
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Plays are discarded, so the popup's sound worker runs without any audio.
class SilentOutput final : public SoundOutput {
  public:
    void PlayAsync(const std::filesystem::path&) override {}
};

// The main window's reminder bar as the reminders see it.
class FakeReminderBar final : public ReminderBar {
  public:
    // Unlike the watch tests' bar, refilling resets the selection to -1. Any selection seen
    // afterwards is one the controller set itself.
    void SetItems(const std::vector<std::string>& shown) override {
        items = shown;
        selected = -1;
    }
    int ItemCount() override { return static_cast<int>(items.size()); }
    std::string ItemText(int index) override { return items.at(static_cast<std::size_t>(index)); }
    int SelectedIndex() override { return selected; }
    void SelectIndex(int index) override { selected = index; }
    void SetBarHint(const std::string& hint) override { barHint = hint; }
    void SetLabelHint(const std::string& hint) override { labelHint = hint; }
    void FocusSink() override { ++focusSinks; }

    // The bar starts with the same single item that an empty table produces.
    std::vector<std::string> items{"(无)"};
    int selected = -1;
    std::string barHint;
    std::string labelHint;
    int focusSinks = 0;
};

class ReminderControllerTest : public ::testing::Test {
  protected:
    void Start(const std::string& file) {
        // The file is GBK; the tests write its lines as UTF-8.
        if (!file.empty()) WriteFileAtomically(path, *Utf8ToGbk(file));
        controller = std::make_unique<ReminderController>(
            clock, dialogs, lock, bar, &settingsDialog, &popup, path, [this] { ++restores; });
        controller->loadReminders();
        controller->fillBar();
        mainWindow.show();
    }
    QStringList BarItems() {
        QStringList items;
        for (const auto& item : bar.items) items << QString::fromStdString(item);
        return items;
    }
    int BarSelected() { return bar.selected; }

    TempDir dir;
    std::filesystem::path path = dir / "TimerSet.cfg";
    FakeClock clock;
    FakeDialogs dialogs;
    FakeInstanceLock lock;
    FakeDesktop desktop;
    SilentOutput output;
    QWidget mainWindow;
    FakeReminderBar bar;
    ReminderSettingsDialog settingsDialog{clock, dialogs, &mainWindow};
    ReminderPopup popup{desktop, output, dialogs, dir.path()};
    int restores = 0;
    std::unique_ptr<ReminderController> controller;
};

TEST_F(ReminderControllerTest, StartUpFillsTheBarAndItsHints) {
    Start("8:05:00\t1\t1\tA\r\n9:00:00\t0\t0\tNONE\r\n");
    // The row with both numeric fields 0 and the message NONE shows an empty message before its
    // time.
    EXPECT_EQ(BarItems(), (QStringList{"A (8:05:00)", " (9:00:00)"}));
    EXPECT_EQ(BarSelected(), 0);
    EXPECT_EQ(bar.labelHint, "消息提示区:");
    EXPECT_EQ(bar.barHint, "报时项目，鼠标左右键分别向前和向后切换显示条目");
    EXPECT_FALSE(controller->secondInstance());
}

TEST_F(ReminderControllerTest, EmptyOrDamagedFileStartsWithNone) {
    // Lines that do not parse leave only the empty item, and no error dialog is shown.
    Start("garbage\r\n\r\n");
    EXPECT_EQ(BarItems(), QStringList{"(无)"});
    EXPECT_EQ(BarSelected(), -1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ReminderControllerTest, MouseButtonsCycleThroughTheBar) {
    Start("1:00:00\t0\t1\tA\r\n2:00:00\t0\t1\tB\r\n3:00:00\t0\t1\tC\r\n");
    // Left moves forward and wraps from 2 to 0. Right moves back from 0 to 2. Middle leaves the
    // selection as it is.
    const std::pair<Qt::MouseButton, int> expected[] = {
        {Qt::LeftButton, 1},  {Qt::LeftButton, 2},  {Qt::LeftButton, 0},
        {Qt::RightButton, 2}, {Qt::RightButton, 1}, {Qt::MiddleButton, 1}};
    for (const auto& [button, row] : expected) {
        controller->barReleased(button);
        EXPECT_EQ(BarSelected(), row) << button;
    }
}

TEST_F(ReminderControllerTest, LeavingTheBarMovesTheFocusToTheSink) {
    Start("1:00:00\t0\t1\tA\r\n");
    controller->barLeft();
    EXPECT_EQ(bar.focusSinks, 1);
}

TEST_F(ReminderControllerTest, ADueReminderPopsUpAndLeavesTheFile) {
    Start("8:05:00\t1\t1\t老大，收菜啦！\r\n21:30:00\t0\t0\tNONE\r\n");
    // Two seconds late still fires. The fired row leaves the file and the other row stays.
    clock.timeOfDay = At(8, 5, 2);
    controller->checkDue();

    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(Child<QLabel>(popup, "Label1")->text(), Q("【8:05:00】\n老大，收菜啦！"));
    ASSERT_NE(popup.soundWorker(), nullptr);
    EXPECT_EQ(BarSelected(), 0);
    EXPECT_EQ(bar.labelHint, "老大，收菜啦！ (8:05:00)");
    EXPECT_EQ(bar.barHint, "老大，收菜啦！ (8:05:00)");
    EXPECT_EQ(ReadWholeFile(path).value(), "21:30:00\t0\t0\tNONE\r\n");

    QTest::mouseClick(Child<QAbstractButton>(popup, "RzBmpButton1"), Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(restores, 1);
}

TEST_F(ReminderControllerTest, SnoozeButtonsAndOtherWindowsAddBesideAndSayWhen) {
    // A 10-minute snooze from 8:05:02 lands on 8:15:02, which "mine" already holds. A is placed
    // one second later at 8:15:03, and the notice names the clash.
    Start("8:05:00\t1\t1\tA\r\n8:15:02\t0\t1\tmine\r\n");
    std::vector<std::string> notices;
    controller->setNotice([&notices](const std::string& text) { notices.push_back(text); });
    clock.timeOfDay = At(8, 5, 2);
    controller->checkDue();
    ASSERT_TRUE(popup.isVisible());
    auto* tenMinutes = Child<QAbstractButton>(popup, "SnoozeButton10");
    EXPECT_TRUE(tenMinutes->isVisible());
    QTest::mouseClick(tenMinutes, Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(restores, 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "将于 8:15:03 提醒: A (8:15:02 已有其他提醒)");
    EXPECT_EQ(ReadWholeFile(path).value(), "8:15:02\t0\t1\tmine\r\n8:15:03\t1\t1\tA\r\n");

    // A reminder added from outside the popup also posts its time as a notice.
    controller->addReminder({0, At(9, 0, 0), true, true, "from the timetable"});
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1], "将于 9:00:00 提醒: from the timetable");
    // A refusal tells nothing more than the refusal.
    controller->addReminder({0, At(9, 30, 0), true, true, ""});
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(ReminderControllerTest, SaveFailureIsShownAfterThePopup) {
    // A plain file in the path's folder position makes every save fail.
    std::ofstream(dir / "blocker") << "x";
    path = dir / "blocker" / "TimerSet.cfg";
    Start("");
    settingsDialog.show();
    // Typing 8 as the time gives 8:00:00. The bar takes the row even though the save is reported
    // as failed.
    Child<QLineEdit>(settingsDialog, "LabeledEdit1")->setText("8");
    Child<QPlainTextEdit>(settingsDialog, "Memo1")->setPlainText("a");
    Child<QAbstractButton>(settingsDialog, "BitBtn1")->click();
    Child<QAbstractButton>(settingsDialog, "BitBtn3")->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("TimerSet.cfg"), std::string::npos);
    EXPECT_EQ(BarItems(), QStringList{"a (8:00:00)"});

    clock.timeOfDay = At(8, 0, 0);
    // Firing saves again, and that second failure is reported after the popup shows.
    controller->checkDue();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(ReminderControllerTest, SettingsOpenOnlyInTheFirstInstance) {
    // With the lock held elsewhere, the controller is a second instance, and settings give an
    // error dialog instead of opening.
    lock.heldElsewhere = true;
    Start("8:05:00\t1\t1\tA\r\n");
    EXPECT_TRUE(controller->secondInstance());
    controller->openSettings();
    EXPECT_FALSE(settingsDialog.isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "出错提示");

    lock.heldElsewhere = false;
    // Once the lock is free, checkDue takes it over, so settings open with the file's one row.
    controller->checkDue();
    controller->openSettings();
    ASSERT_TRUE(settingsDialog.isVisible());
    EXPECT_EQ(Child<QListWidget>(settingsDialog, "ListBox1")->count(), 1);

    // OK hands the edited table back: the bar is refilled and the file written.
    Child<QLineEdit>(settingsDialog, "LabeledEdit1")->setText("9");
    Child<QPlainTextEdit>(settingsDialog, "Memo1")->setPlainText("B");
    Child<QAbstractButton>(settingsDialog, "BitBtn1")->click();
    Child<QAbstractButton>(settingsDialog, "BitBtn3")->click();
    EXPECT_FALSE(settingsDialog.isVisible());
    EXPECT_EQ(BarItems().size(), 2);
    EXPECT_EQ(ReadWholeFile(path).value(), "8:05:00\t1\t1\tA\r\n9:00:00\t1\t1\tB\r\n");
}

TEST_F(ReminderControllerTest, OkWithAnEmptyTableDeletesTheFile) {
    Start("8:05:00\t1\t1\tA\r\n");
    controller->openSettings();
    // Two Ok answers are queued for the confirmations that the clicks below ask.
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    Child<QAbstractButton>(settingsDialog, "BitBtn5")->click();
    Child<QAbstractButton>(settingsDialog, "BitBtn3")->click();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(BarItems(), QStringList{"(无)"});
}

}  // namespace
}  // namespace heronfarm
