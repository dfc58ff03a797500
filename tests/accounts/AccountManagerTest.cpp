#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "accounts/qt/QtAccountMenu.h"
#include "accounts/qt/AccountManagerDialog.h"
#include "common/TextFile.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FileFixtures.h"
#include "fakes/TempDir.h"

namespace heronfarm {
namespace {

using testing::Spill;

using testing::FakeClock;
using testing::FakeDialogs;
using testing::TempDir;

const std::string kXiaoHeLine = "\xD0\xA1\xBA\xCC\t200900809\tF7ED316A40F6\r\n";      // 小禾
const std::string kQingLanLine = "\xC7\xE0\xE1\xB0\xBF\xCD\t 12345\t6DAC450E99\r\n";  // 青岚客

std::string NumberedAccounts(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "n" + std::to_string(i) + "\t" + std::to_string(i) + "\tAB\r\n";
    }
    return text;
}

class AccountManagerTest : public ::testing::Test {
  protected:
    TempDir dir;
    FakeClock clock;
    FakeDialogs dialogs;
    QtAccountMenu menu{dir / "User.cfg", clock, dialogs, nullptr, nullptr, DefaultPasswordKey()};
    AccountManagerDialog form{menu, dialogs};

    std::filesystem::path UserCfg() const { return dir / "User.cfg"; }
    std::string FileBytes() const { return ReadWholeFile(UserCfg()).value_or("<none>"); }

    void Open() {
        form.show();
        QApplication::processEvents();
    }

    // Typed as keys; text beyond Latin-1 arrives in one key event, as from an input method.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->clear();
        bool latin1 = true;
        for (const QChar c : text) latin1 = latin1 && c.unicode() < 0x80;
        if (latin1) {
            QTest::keyClicks(edit, text);
        } else {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
        }
    }

    void Fill(const QString& nickname, const QString& number, const QString& password) {
        Type(form.LabeledEdit1, nickname);
        Type(form.LabeledEdit2, number);
        Type(form.LabeledEdit3, password);
    }

    void ClickCell(int tableRow, int column) {
        const QRect rect =
            form.StringGrid1->visualRect(form.StringGrid1->model()->index(tableRow, column));
        QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, rect.center());
    }

    std::vector<std::vector<QString>> Grid() const {
        std::vector<std::vector<QString>> rows;
        for (int r = 0; r < form.StringGrid1->rowCount(); ++r) {
            std::vector<QString> cells;
            for (int c = 0; c < 3; ++c) {
                const QTableWidgetItem* item = form.StringGrid1->item(r, c);
                cells.push_back(item ? item->text() : QString());
            }
            rows.push_back(cells);
        }
        return rows;
    }

    std::string LastMessage() const {
        return dialogs.shown.empty() ? "" : dialogs.shown.back().text;
    }
};

using Rows = std::vector<std::vector<QString>>;

TEST_F(AccountManagerTest, FirstOpeningWritesTheSampleOwnerOnlyAndShowsIt) {
    Open();
    EXPECT_EQ(FileBytes(), kXiaoHeLine);
    struct stat info {};
    ASSERT_EQ(stat(UserCfg().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(clock.sleeps, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(200)});
    EXPECT_EQ(Grid(), (Rows{{"1", "小禾", "200900809"}}));
    ASSERT_EQ(menu.UserMenus().size(), 1u);
    EXPECT_EQ(menu.PopupMenu1()->actions().size(), 1);
    EXPECT_EQ(form.BitBtn1->text(), "添加");
    EXPECT_FALSE(form.BitBtn2->isEnabled());
}

TEST_F(AccountManagerTest, ControlsCarryTheirCaptionsAndPlaces) {
    Open();
    EXPECT_EQ(form.windowTitle(), "设置");
    EXPECT_EQ(form.size(), QSize(457, 297));
    EXPECT_EQ(form.font().family(), "Arial");
    EXPECT_EQ(form.Label1->text(), "已添加的Lumo号:");
    EXPECT_EQ(form.StringGrid1->geometry(), QRect(8, 28, 257, 221));
    EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(1)->text(), "昵称");
    EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(2)->text(), "Lumo");
    EXPECT_EQ(form.StringGrid1->columnWidth(0), 30);
    EXPECT_EQ(form.StringGrid1->columnWidth(1), 85);
    EXPECT_EQ(form.StringGrid1->columnWidth(2), 95);
    EXPECT_EQ(form.GroupBox1->geometry(), QRect(272, 20, 177, 229));
    EXPECT_EQ(form.LabeledEdit1Label->text(), "昵称:");
    EXPECT_EQ(form.LabeledEdit2Label->text(), "Lumo:");
    EXPECT_EQ(form.LabeledEdit3Label->text(), "密码:");
    EXPECT_EQ(form.LabeledEdit1->geometry().topLeft(), QPoint(16, 40));
    EXPECT_EQ(form.LabeledEdit3->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.CheckBox1->text(), "密码可见");
    EXPECT_EQ(form.CheckBox1->toolTip(), "输入密码时字符是否显示为*****");
    EXPECT_EQ(form.BitBtn1->geometry(), QRect(16, 188, 65, 25));
    EXPECT_EQ(form.BitBtn2->text(), "删除");
    EXPECT_EQ(form.BitBtn3->geometry(), QRect(312, 264, 65, 25));
    EXPECT_EQ(form.BitBtn3->text(), "确定");
    EXPECT_EQ(form.BitBtn4->text(), "取消");
    EXPECT_TRUE(form.isModal());
}

TEST_F(AccountManagerTest, NumberTextDecidesTheMode) {
    Spill(UserCfg(), kXiaoHeLine + kQingLanLine);
    Open();
    Type(form.LabeledEdit2, "20090080");
    EXPECT_EQ(form.BitBtn1->text(), "添加");
    QTest::keyClicks(form.LabeledEdit2, "9");
    EXPECT_EQ(form.BitBtn1->text(), "修改");
    EXPECT_TRUE(form.BitBtn2->isEnabled());
    QTest::keyClicks(form.LabeledEdit2, "1");
    EXPECT_EQ(form.BitBtn1->text(), "添加");
    EXPECT_FALSE(form.BitBtn2->isEnabled());

    // Selecting a row loads it; the stored number keeps its leading blank.
    Type(form.LabeledEdit3, "typed");
    ClickCell(1, 1);
    EXPECT_EQ(form.LabeledEdit1->text(), "青岚客");
    EXPECT_EQ(form.LabeledEdit2->text(), " 12345");
    EXPECT_EQ(form.LabeledEdit3->text(), "");
    EXPECT_EQ(form.BitBtn1->text(), "修改");

    // The row-number column selects nothing.
    form.LabeledEdit1->clear();
    ClickCell(0, 0);
    EXPECT_EQ(form.LabeledEdit1->text(), "");
}

TEST_F(AccountManagerTest, AddRefusesBadInputAndKeepsTheTable) {
    Spill(UserCfg(), kXiaoHeLine);
    Open();
    struct Case {
        QString nickname, number, password;
        std::string message;
    };
    const Case cases[] = {
        {"", "886", "pw", "请输入昵称."},
        {"n", "", "pw", "请输入Lumo号码，必须是数字."},
        {"n", "00", "pw", "请输入Lumo号码，必须是数字."},
        {"n", "886 ", "pw", "请输入Lumo号码，必须是数字."},
        {"n", "886", "", "请加Lumo请输入密码(修改时可以不输入表示不改密码)."},
        {"农场🌱", "886", "pw", kNicknameNotSavableMessage},
    };
    for (const auto& c : cases) {
        dialogs.shown.clear();
        Fill(c.nickname, c.number, c.password);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.number.toStdString();
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(dialogs.shown[0].caption, "提示");
        EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
        EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);
        EXPECT_EQ(form.UserInfo.Count(), 1);
    }
    EXPECT_EQ(Grid(), (Rows{{"1", "小禾", "200900809"}}));
}

TEST_F(AccountManagerTest, AddAcceptsZeroAndKeepsALeadingBlank) {
    Spill(UserCfg(), "");
    Open();
    EXPECT_EQ(Grid(), (Rows{{"", "", ""}}));

    Fill(" 零\t号 ", "0", "pw");
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    Fill("b", " 77", "pw");
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Grid(), (Rows{{"1", "零号", "0"}, {"2", "b", "77"}}));
    EXPECT_EQ(form.UserInfo.Users[1].Number, " 77");
    EXPECT_EQ(form.LabeledEdit1->text(), "");
    EXPECT_EQ(form.LabeledEdit2->text(), "");
    EXPECT_EQ(form.BitBtn1->text(), "添加");

    // The new row can be selected at once.
    ClickCell(0, 2);
    EXPECT_EQ(form.LabeledEdit2->text(), "0");
    EXPECT_EQ(form.BitBtn1->text(), "修改");
}

TEST_F(AccountManagerTest, ModifyChangesNicknameAndKeepsAnUntypedPassword) {
    Spill(UserCfg(), kXiaoHeLine);
    Open();
    ClickCell(0, 1);
    Type(form.LabeledEdit1, " 小禾禾 ");
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(Grid(), (Rows{{"1", "小禾禾", "200900809"}}));
    EXPECT_EQ(form.UserInfo.Users[0].ScrambledPassword, "F7ED316A40F6");
    EXPECT_EQ(form.LabeledEdit1->text(), " 小禾禾 ");
    EXPECT_EQ(form.BitBtn1->text(), "修改");

    Type(form.LabeledEdit3, "new");
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(UnscramblePassword(form.UserInfo.Users[0].ScrambledPassword, DefaultPasswordKey()),
              "new");
    EXPECT_EQ(form.UserInfo.Count(), 1);
}

TEST_F(AccountManagerTest, FiftyFirstAddIsRefusedAndALongerFileSavesWhole) {
    Spill(UserCfg(), NumberedAccounts(50));
    Open();
    Fill("n", "51", "pw");
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(LastMessage(), "最多只能添加50个号码).");
    EXPECT_EQ(form.StringGrid1->rowCount(), 50);
    form.hide();

    Spill(UserCfg(), NumberedAccounts(55));
    Open();
    EXPECT_EQ(form.StringGrid1->rowCount(), 55);
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(FileBytes(), NumberedAccounts(55));
    EXPECT_EQ(menu.UserMenus().size(), 55u);
}

TEST_F(AccountManagerTest, DeleteAsksFirstAndOkSavesTheRest) {
    Spill(UserCfg(), kXiaoHeLine + kQingLanLine);
    Open();
    ClickCell(0, 1);
    dialogs.answers = {DialogAnswer::Cancel};
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "确认要删除 [200900809] 吗？");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::OkCancel);
    EXPECT_EQ(form.UserInfo.Count(), 2);

    dialogs.answers = {DialogAnswer::Ok};
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(Grid(), (Rows{{"1", "青岚客", " 12345"}}));
    // The edits stay: a second delete finds nothing.
    EXPECT_EQ(form.LabeledEdit2->text(), "200900809");
    dialogs.answers = {DialogAnswer::Ok};
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(form.UserInfo.Count(), 1);

    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(FileBytes(), kQingLanLine);
    ASSERT_EQ(menu.UserMenus().size(), 1u);
    EXPECT_EQ(menu.UserMenus()[0].Nickname, "青岚客");
}

TEST_F(AccountManagerTest, DeletingTheOnlyAccountLeavesABlankRowAndAnEmptyFile) {
    Spill(UserCfg(), kXiaoHeLine);
    menu.LoadAccountMenu();
    Open();
    ClickCell(0, 2);
    dialogs.answers = {DialogAnswer::Ok};
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(Grid(), (Rows{{"", "", ""}}));
    form.LabeledEdit1->clear();
    ClickCell(0, 1);
    EXPECT_EQ(form.LabeledEdit1->text(), "");
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(FileBytes(), "");
    EXPECT_TRUE(menu.UserMenus().empty());
    EXPECT_TRUE(menu.PopupMenu1()->actions().isEmpty());
}

TEST_F(AccountManagerTest, CancelAndTheCloseBoxWriteNothing) {
    Spill(UserCfg(), kXiaoHeLine);
    for (const bool viaCloseBox : {false, true}) {
        Open();
        Fill("new", "886", "pw");
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        ClickCell(0, 1);
        dialogs.answers = {DialogAnswer::Ok};
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(form.UserInfo.Count(), 1);
        if (viaCloseBox) {
            form.close();
        } else {
            QTest::mouseClick(form.BitBtn4, Qt::LeftButton);
        }
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(FileBytes(), kXiaoHeLine);
    }
    Open();
    EXPECT_EQ(Grid(), (Rows{{"1", "小禾", "200900809"}}));
}

TEST_F(AccountManagerTest, OkWritesGbkOwnerOnlyAndReloadsTheMenu) {
    Spill(UserCfg(), kXiaoHeLine);
    chmod(UserCfg().c_str(), 0644);
    Open();
    Fill("青岚客", " 12345", "密码1");
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(FileBytes(), kXiaoHeLine + kQingLanLine);
    struct stat info {};
    ASSERT_EQ(stat(UserCfg().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(menu.PopupMenu1()->actions().size(), 2);
    EXPECT_EQ(menu.PopupMenu1()->actions()[1]->text(), "2)    青岚客 (&2)");
}

TEST_F(AccountManagerTest, FailedWriteKeepsTheDialogOpenAndTheMenu) {
    Spill(UserCfg(), kXiaoHeLine);
    menu.LoadAccountMenu();
    Open();
    std::filesystem::remove_all(dir.path());
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "LumoFarm");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(menu.UserMenus().size(), 1u);
}

TEST_F(AccountManagerTest, VisibilityBoxShowsThePassword) {
    Open();
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(form.LabeledEdit3->echoMode(), QLineEdit::Normal);
    form.hide();
    Open();  // the box keeps its state
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.LabeledEdit3->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(form.LabeledEdit3->echoMode(), QLineEdit::Password);
}

}  // namespace
}  // namespace heronfarm
