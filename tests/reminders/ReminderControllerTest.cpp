#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <fstream>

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

class SilentOutput final : public SoundOutput {
  public:
    void PlayAsync(const std::filesystem::path&) override {}
};

// The parts of the main window the reminders use, wired as the main window does.
class ReminderControllerTest : public ::testing::Test {
  protected:
    ReminderControllerTest() {
        Label1 = new QLabel(Q("最新提醒: "), &mainWindow);
        ListBox1 = new QListWidget(&mainWindow);
        ListBox1->setFixedSize(301, 16);
        Edit1 = new QLineEdit(QStringLiteral("null"), &mainWindow);
        auto* layout = new QVBoxLayout(&mainWindow);
        layout->addWidget(Label1);
        layout->addWidget(ListBox1);
        layout->addWidget(Edit1);
    }
    void Start(const std::string& file) {
        // The file is GBK; the tests write its lines as UTF-8.
        if (!file.empty()) WriteFileAtomically(path, *Utf8ToGbk(file));
        controller =
            std::make_unique<ReminderController>(clock, dialogs, lock, Label1, ListBox1, Edit1,
                                                 &form4, &form5, path, [this] { ++restores; });
        controller->LoadTimerSets();
        controller->FillTimerBar();
        mainWindow.show();
    }
    QStringList BarItems() {
        QStringList items;
        for (int i = 0; i < ListBox1->count(); ++i) items << ListBox1->item(i)->text();
        return items;
    }
    int BarSelected() {
        const auto selected = ListBox1->selectedItems();
        return selected.isEmpty() ? -1 : ListBox1->row(selected.front());
    }
    void ClickBar(Qt::MouseButton button) {
        QTest::mouseClick(ListBox1->viewport(), button, {}, QPoint(5, 5));
    }

    TempDir dir;
    std::filesystem::path path = dir / "TimerSet.cfg";
    FakeClock clock;
    FakeDialogs dialogs;
    FakeInstanceLock lock;
    FakeDesktop desktop;
    SilentOutput output;
    QWidget mainWindow;
    QLabel* Label1;
    QListWidget* ListBox1;
    QLineEdit* Edit1;
    ReminderSettingsDialog form4{clock, dialogs, &mainWindow};
    ReminderPopup form5{desktop, output, dialogs, dir.path()};
    int restores = 0;
    std::unique_ptr<ReminderController> controller;
};

TEST_F(ReminderControllerTest, StartUpFillsTheBarAndItsHints) {
    Start("8:05:00\t1\t1\tA\r\n9:00:00\t0\t0\tNONE\r\n");
    EXPECT_EQ(BarItems(), (QStringList{"A (8:05:00)", " (9:00:00)"}));
    EXPECT_EQ(BarSelected(), 0);
    EXPECT_EQ(Label1->toolTip(), Q("消息提示区:"));
    EXPECT_EQ(ListBox1->toolTip(), Q("报时项目，鼠标左右键分别向前和向后切换显示条目"));
    EXPECT_FALSE(controller->SecondInstance());
}

TEST_F(ReminderControllerTest, EmptyOrDamagedFileStartsWithNone) {
    Start("garbage\r\n\r\n");
    EXPECT_EQ(BarItems(), QStringList{"(无)"});
    EXPECT_EQ(BarSelected(), -1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ReminderControllerTest, MouseButtonsCycleThroughTheBar) {
    Start("1:00:00\t0\t1\tA\r\n2:00:00\t0\t1\tB\r\n3:00:00\t0\t1\tC\r\n");
    const int expected[][2] = {{Qt::LeftButton, 1},
                               {Qt::LeftButton, 2},
                               {Qt::LeftButton, 0},
                               {Qt::RightButton, 2},
                               {Qt::RightButton, 1}};
    for (const auto& [button, row] : expected) {
        ClickBar(static_cast<Qt::MouseButton>(button));
        EXPECT_EQ(BarSelected(), row);
        EXPECT_EQ(ListBox1->currentRow(), row);
    }
}

TEST_F(ReminderControllerTest, ADueReminderPopsUpAndLeavesTheFile) {
    Start("8:05:00\t1\t1\t老大，收菜啦！\r\n21:30:00\t0\t0\tNONE\r\n");
    clock.timeOfDay = At(8, 5, 2);
    controller->Timer1Timer();

    EXPECT_TRUE(form5.isVisible());
    EXPECT_EQ(form5.size(), QSize(209, 187));
    EXPECT_EQ(form5.pos(), QPoint(1920 - 209, 1040 - 187));
    EXPECT_EQ(form5.findChild<QLabel*>("Label1")->text(), Q("【8:05:00】\n老大，收菜啦！"));
    ASSERT_NE(form5.soundWorker(), nullptr);
    EXPECT_EQ(BarSelected(), 0);
    EXPECT_EQ(Label1->toolTip(), Q("老大，收菜啦！ (8:05:00)"));
    EXPECT_EQ(ListBox1->toolTip(), Q("老大，收菜啦！ (8:05:00)"));
    EXPECT_EQ(ReadWholeFile(path).value(), "21:30:00\t0\t0\tNONE\r\n");

    QTest::mouseClick(form5.findChild<QAbstractButton*>("RzBmpButton1"), Qt::LeftButton);
    EXPECT_FALSE(form5.isVisible());
    EXPECT_EQ(restores, 1);
}

TEST_F(ReminderControllerTest, SaveFailureIsShownAfterThePopup) {
    std::ofstream(dir / "blocker") << "x";
    path = dir / "blocker" / "TimerSet.cfg";
    Start("");
    form4.show();
    form4.findChild<QLineEdit*>("LabeledEdit1")->setText("8");
    form4.findChild<QPlainTextEdit*>("Memo1")->setPlainText("a");
    form4.addOrModifyReminder();
    form4.acceptReminders();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("TimerSet.cfg"), std::string::npos);
    EXPECT_EQ(BarItems(), QStringList{"a (8:00:00)"});

    clock.timeOfDay = At(8, 0, 0);
    controller->Timer1Timer();
    EXPECT_TRUE(form5.isVisible());
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(ReminderControllerTest, SettingsOpenOnlyInTheFirstInstance) {
    lock.heldElsewhere = true;
    Start("8:05:00\t1\t1\tA\r\n");
    EXPECT_TRUE(controller->SecondInstance());
    controller->T1Click();
    EXPECT_FALSE(form4.isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "出错提示");

    lock.heldElsewhere = false;
    controller->Timer1Timer();
    controller->T1Click();
    ASSERT_TRUE(form4.isVisible());
    EXPECT_EQ(form4.findChild<QListWidget*>("ListBox1")->count(), 1);

    // OK hands the edited table back: the bar is refilled and the file written.
    form4.findChild<QLineEdit*>("LabeledEdit1")->setText("9");
    form4.findChild<QPlainTextEdit*>("Memo1")->setPlainText("B");
    form4.addOrModifyReminder();
    form4.acceptReminders();
    EXPECT_FALSE(form4.isVisible());
    EXPECT_EQ(BarItems().size(), 2);
    EXPECT_EQ(ReadWholeFile(path).value(), "8:05:00\t1\t1\tA\r\n9:00:00\t1\t1\tB\r\n");
}

TEST_F(ReminderControllerTest, OkWithAnEmptyTableDeletesTheFile) {
    Start("8:05:00\t1\t1\tA\r\n");
    controller->T1Click();
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    form4.clearAllReminders();
    form4.acceptReminders();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(BarItems(), QStringList{"(无)"});
}

}  // namespace
}  // namespace heronfarm
