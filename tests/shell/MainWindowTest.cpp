#include <QApplication>
#include <QTest>
#include <fstream>

#include <gtest/gtest.h>

#include "common/TextFile.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/TempDir.h"
#include "shell/qt/MainWindow.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

class MainWindowTest : public ::testing::Test {
  protected:
    std::unique_ptr<MainWindow> Create() {
        return std::make_unique<MainWindow>(MainWindowPorts{clock, dialogs, desktop, lock},
                                        appData / "HeronFarm", program.path());
    }

    FakeClock clock;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    FakeInstanceLock lock;
    TempDir appData;
    TempDir program;
};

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
    EXPECT_EQ(form->FrameGeometry(), (WindowGeometry{1920 - 936, 1040 - 708, 936, 708}));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("No Socket API"));
    EXPECT_EQ(form->ApplicationTitle, "No Socket API");
    EXPECT_FALSE(form->SecondInstance);
    EXPECT_EQ(form->TrayHint(), QStringLiteral("Lumo悦禾田园\r\n云杉全屏工具V1.4"));
    form->show();
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_FALSE(form->Panel2->isVisible());
    EXPECT_FALSE(form->Panel3->isVisible());
    ASSERT_EQ(form->ListBox1->count(), 1);
    EXPECT_EQ(form->ListBox1->item(0)->text(), QStringLiteral("(无)"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("最新提醒: "));
    EXPECT_EQ(form->Edit1->width(), 0);
}

TEST_F(MainWindowTest, ButtonsCarryTheirCaptionsAndHints) {
    auto form = Create();
    const std::pair<QToolButton*, std::pair<const char*, const char*>> buttons[] = {
        {form->Button1, {"好友 F1", "切换到Lumo空间农场"}},
        {form->Button2, {"校友 F2", "切换到校友农场"}},
        {form->BtnLogin, {"登录", "刷新农场/登录农场/切换账号"}},
        {form->Button3, {"填表 F3", "登录农场时自动填入保存的账号"}},
        {form->SpeedButton2, {"设置", "账号管理、报时设置"}},
        {form->SpeedButton1, {"关于", ""}},
    };
    for (const auto& [button, texts] : buttons) {
        EXPECT_EQ(button->text(), QString::fromUtf8(texts.first));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(texts.second));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(button->icon().isNull());
    }
}

TEST_F(MainWindowTest, MenusHoldTheirItemsInOrder) {
    auto form = Create();
    EXPECT_EQ(Captions(form->PopupMenu2),
              QStringList({"显示窗口 (&R)", "报时设置 (&S)", "重置窗体位置 (&T)", "-", "关于 (&A)",
                           "退出 (&X)"}));
    EXPECT_EQ(Captions(form->PopupMenu3),
              QStringList({"账号管理 (&A)", "报时设置 (&T)", "偷菜隐身术 (&H)", "-",
                           "作物成熟时间表 (&G)"}));
    EXPECT_EQ(Captions(form->PopupMenu4),
              QStringList({"刷新页面 (&F5)", "-", "旧版校友农场 (&O)", "-", "打开空间首页 (&K)",
                           "打开校友首页 (&X)", "-", "重新登录 (F&10)"}));
    EXPECT_FALSE(form->H1->isVisible());
    EXPECT_EQ(form->O1->toolTip(), QStringLiteral("发现可快速种草^_^"));
    EXPECT_TRUE(form->PopupMenu1->actions().isEmpty());
    EXPECT_EQ(form->RzTrayIcon1->contextMenu(), form->PopupMenu2);
}

TEST_F(MainWindowTest, TitleFollowsNicknameAndFarm) {
    auto form = Create();
    form->UpdateTitle("", "好友");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("[好友] - Lumo农场云杉社区全屏辅助      "));
    form->UpdateTitle("小禾", "好友");
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("[小禾 | 好友] - Lumo农场云杉社区全屏辅助      "));
    EXPECT_EQ(form->ApplicationTitle, form->windowTitle().toStdString());
    form->UpdateTitle("", "");
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("[小禾 | 好友] - Lumo农场云杉社区全屏辅助      "));
}

TEST_F(MainWindowTest, ClockTextShowsTheTimeOfDayAndTheLaterStepsRun) {
    auto form = Create();
    int later = 0;
    form->onTimer1AfterClock = [&] { ++later; };
    form->show();
    clock.timeOfDay = TimeFromParts(8, 5, 0, 999);
    form->Timer1Timer();
    EXPECT_EQ(form->AALinkLabel1->text(), QStringLiteral("青岚客作品 8:05:00"));
    EXPECT_EQ(later, 1);
    // Minimized, the reminders still run each second; the clock catches up on restore.
    form->setWindowState(Qt::WindowMinimized);
    clock.timeOfDay = TimeFromParts(8, 5, 1);
    form->Timer1Timer();
    EXPECT_EQ(later, 2);
    form->R1Click();
    EXPECT_EQ(form->AALinkLabel1->text(), QStringLiteral("青岚客作品 8:05:01"));
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_EQ(form->Timer2->interval(), 60000);
}

TEST_F(MainWindowTest, ClosingSavesThePlacementAndTheNextStartOpensThere) {
    {
        auto form = Create();
        form->show();
        form->SetFrameGeometry({100, 50, 800, 600});
        EXPECT_TRUE(form->FormCloseQuery());
    }
    EXPECT_EQ(
        ReadWholeFile(appData / "HeronFarm" / "Setup.ini"),
        "[MainformParam]\r\nMaximized=0\r\nHeight=708\r\nWidth=936\r\nLeft=100\r\nTop=50\r\n");
    auto form = Create();
    EXPECT_EQ(form->FrameGeometry(), (WindowGeometry{100, 50, 936, 708}));
}

TEST_F(MainWindowTest, AHexadecimalWidthOpensThatWide) {
    std::filesystem::create_directories(appData / "HeronFarm");
    std::ofstream(appData / "HeronFarm" / "Setup.ini") << "[MainformParam]\r\nWidth=0x400\r\n";
    auto form = Create();
    EXPECT_EQ(form->FrameGeometry().width, 1024);
}

TEST_F(MainWindowTest, AnUnwritableSetupFileKeepsTheWindowOpen) {
    auto form = Create();
    std::filesystem::create_directories(appData / "HeronFarm" /
                                        "Setup.ini");  // a folder in the way
    EXPECT_FALSE(form->FormCloseQuery());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("Setup.ini"), std::string::npos);
}

TEST_F(MainWindowTest, ResetPutsTheDesignSizeBottomRight) {
    auto form = Create();
    form->show();
    form->SetFrameGeometry({5, 5, 1200, 900});
    form->N6Click();
    EXPECT_EQ(form->FrameGeometry(), (WindowGeometry{1920 - 936, 1040 - 708, 936, 708}));
}

TEST_F(MainWindowTest, MinimizingMarksTheTrayStateAndRestoreClearsIt) {
    auto form = Create();
    form->show();
    form->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(form->MinimizedToTray);
    form->R1->trigger();
    EXPECT_FALSE(form->MinimizedToTray);
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowTest, LegacyFilesMoveAtStartAndALaterInstanceKnowsItIsOne) {
    std::ofstream(program / "TimerSet.cfg") << "8:05:00\t1\tNONE\t1\r\n";
    lock.heldElsewhere = true;
    auto form = Create();
    EXPECT_EQ(ReadWholeFile(appData / "HeronFarm" / "TimerSet.cfg"), "8:05:00\t1\tNONE\t1\r\n");
    EXPECT_TRUE(std::filesystem::exists(program / "TimerSet.cfg~"));
    EXPECT_TRUE(form->SecondInstance);
    lock.heldElsewhere = false;
    form->ReleaseInstanceMutex();
    form->CheckFirstInstance();
    EXPECT_FALSE(form->SecondInstance);
}

}  // namespace
}  // namespace heronfarm
