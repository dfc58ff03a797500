/*
 * Drives the Qt account manager dialog with simulated keys and clicks against a real User.cfg in a
 * temporary directory. The fixture builds a QtAccountMenu over that file with a fake deferrer and
 * fake dialogs, then an AccountManagerDialog over the menu, and looks up each control by object
 * name. Edits change only the dialog's in-memory table. The file and the menu's entries change
 * only when OK succeeds, while Cancel and the close box discard the edits. FakeDialogs records
 * every message box and returns queued answers, so refusals and confirmations can be checked
 * without a user.
 */
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "accounts/qt/AccountManagerDialog.h"
#include "accounts/qt/QtAccountMenu.h"
#include "common/TextFile.h"
#include "fakes/FakeDeferrer.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FileFixtures.h"
#include "fakes/TempDir.h"

namespace heronfarm {
namespace {

using testing::Spill;

using testing::FakeDeferrer;
using testing::FakeDialogs;
using testing::TempDir;

// Account lines in the file's own bytes with CRLF endings, exactly as the writer produces them, so
// FileBytes can be compared against them directly after a save.
const std::string kXiaoHeLine = "\xD0\xA1\xBA\xCC\t200900809\tF7ED316A40F6\r\n";  // 小禾
const std::string kMaiSuiLine = "\xC2\xF3\xCB\xEB\t 12345\t6DAC450E99\r\n";       // 麦穗

// Builds count accounts numbered from 1, with nickname "n<i>", number i and a fixed password
// field; count 2 gives "n1\t1\tAB\r\nn2\t2\tAB\r\n".
std::string NumberedAccounts(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "n" + std::to_string(i) + "\t" + std::to_string(i) + "\tAB\r\n";
    }
    return text;
}

class AccountManagerTest : public ::testing::Test {
  protected:
    // Members are initialised in declaration order: dir, deferrer and dialogs exist before menu
    // takes them, menu exists before form, and every Find below runs after form is built.
    TempDir dir;
    FakeDeferrer deferrer;
    FakeDialogs dialogs;
    QtAccountMenu menu{dir / "User.cfg", deferrer, dialogs, nullptr, nullptr, DefaultPasswordKey()};
    AccountManagerDialog form{menu, dialogs};
    // Each lookup runs during fixture construction and records a failure naming the control if it
    // is missing, so a renamed control fails every test here.
    QLabel* accountsLabel = Find<QLabel>("Label1");
    QTableWidget* grid = Find<QTableWidget>("StringGrid1");
    QLabel* nicknameLabel = Find<QLabel>("LabeledEdit1.EditLabel");
    QLabel* numberLabel = Find<QLabel>("LabeledEdit2.EditLabel");
    QLabel* passwordLabel = Find<QLabel>("LabeledEdit3.EditLabel");
    QLineEdit* nicknameEdit = Find<QLineEdit>("LabeledEdit1");
    QLineEdit* numberEdit = Find<QLineEdit>("LabeledEdit2");
    QLineEdit* passwordEdit = Find<QLineEdit>("LabeledEdit3");
    QCheckBox* showPasswordBox = Find<QCheckBox>("CheckBox1");
    QPushButton* addOrModifyButton = Find<QPushButton>("BitBtn1");
    QPushButton* deleteButton = Find<QPushButton>("BitBtn2");
    QPushButton* okButton = Find<QPushButton>("BitBtn3");
    QPushButton* cancelButton = Find<QPushButton>("BitBtn4");

    template <typename Widget>
    Widget* Find(const char* name) {
        auto* widget = form.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::filesystem::path UserCfg() const { return dir / "User.cfg"; }
    // Reads raw bytes; a missing file yields a marker text, so it can never compare equal to an
    // empty file.
    std::string FileBytes() const { return ReadWholeFile(UserCfg()).value_or("<none>"); }

    // processEvents lets events queued by show run before the test continues.
    void Open() {
        form.show();
        QApplication::processEvents();
    }

    // Typed as keys; text beyond Latin-1 arrives in one key event, as from an input method.
    static void Type(QLineEdit* edit, const QString& text) {
        // Clearing first makes each call replace the edit's text rather than append to it.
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
        Type(nicknameEdit, nickname);
        Type(numberEdit, number);
        Type(passwordEdit, password);
    }

    void ClickCell(int tableRow, int column) {
        // Clicks the centre of the cell inside the viewport, so selection goes through the grid's
        // normal mouse handling.
        const QRect rect = grid->visualRect(grid->model()->index(tableRow, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Copies the first three columns of every row and uses an empty string where a cell has no
    // item, so a blank placeholder row compares as three empty strings.
    std::vector<std::vector<QString>> Grid() const {
        std::vector<std::vector<QString>> rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            std::vector<QString> cells;
            for (int c = 0; c < 3; ++c) {
                const QTableWidgetItem* item = grid->item(r, c);
                cells.push_back(item ? item->text() : QString());
            }
            rows.push_back(cells);
        }
        return rows;
    }

    std::string LastMessage() const {
        // Returns empty when no box was shown, so tests can compare the last message without
        // checking the count first.
        return dialogs.shown.empty() ? "" : dialogs.shown.back().text;
    }
};

using Rows = std::vector<std::vector<QString>>;

// With no file, opening writes the sample, waits once for 200 ms through the deferrer, shows it as
// one row whose first column is its row number, and gives the menu one entry.
TEST_F(AccountManagerTest, FirstOpeningWritesTheSampleOwnerOnlyAndShowsIt) {
    Open();
    EXPECT_EQ(FileBytes(), kXiaoHeLine);
    // Only the permission bits are compared: 0600 means read and write for the owner and nothing
    // for group or others.
    struct stat info {};
    ASSERT_EQ(stat(UserCfg().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(deferrer.waits,
              std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(200)});
    EXPECT_EQ(Grid(), (Rows{{"1", "小禾", "200900809"}}));
    ASSERT_EQ(menu.accounts().size(), 1u);
    EXPECT_EQ(menu.menu()->actions().size(), 1);
    EXPECT_EQ(addOrModifyButton->text(), "添加");
    EXPECT_FALSE(deleteButton->isEnabled());
}

TEST_F(AccountManagerTest, ControlsCarryTheirCaptions) {
    Open();
    EXPECT_EQ(form.objectName(), "TForm3");
    EXPECT_EQ(form.windowTitle(), "设置");
    EXPECT_EQ(accountsLabel->text(), "已添加的Lumo号:");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "昵称");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Lumo");
    EXPECT_EQ(nicknameLabel->text(), "昵称:");
    EXPECT_EQ(numberLabel->text(), "Lumo:");
    EXPECT_EQ(passwordLabel->text(), "密码:");
    EXPECT_EQ(nicknameLabel->buddy(), nicknameEdit);
    EXPECT_EQ(passwordEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(showPasswordBox->text(), "密码可见");
    EXPECT_EQ(showPasswordBox->toolTip(), "输入密码时字符是否显示为*****");
    EXPECT_EQ(addOrModifyButton->text(), "添加");
    EXPECT_EQ(deleteButton->text(), "删除");
    EXPECT_EQ(okButton->text(), "确定");
    EXPECT_EQ(cancelButton->text(), "取消");
    EXPECT_TRUE(form.isModal());
}

// The number edit alone sets the mode. Only text that exactly matches a stored number gives the
// modify caption and enables delete. One digit short or one digit too many returns to add with
// delete disabled.
TEST_F(AccountManagerTest, NumberTextDecidesTheMode) {
    Spill(UserCfg(), kXiaoHeLine + kMaiSuiLine);
    Open();
    Type(numberEdit, "20090080");
    EXPECT_EQ(addOrModifyButton->text(), "添加");
    QTest::keyClicks(numberEdit, "9");
    EXPECT_EQ(addOrModifyButton->text(), "修改");
    EXPECT_TRUE(deleteButton->isEnabled());
    QTest::keyClicks(numberEdit, "1");
    EXPECT_EQ(addOrModifyButton->text(), "添加");
    EXPECT_FALSE(deleteButton->isEnabled());

    // Selecting a row loads it; the stored number keeps its leading blank.
    Type(passwordEdit, "typed");
    ClickCell(1, 1);
    EXPECT_EQ(nicknameEdit->text(), "麦穗");
    EXPECT_EQ(numberEdit->text(), " 12345");
    // Loading a row empties the password edit even after typing, so an untouched password means
    // keep the stored one.
    EXPECT_EQ(passwordEdit->text(), "");
    EXPECT_EQ(addOrModifyButton->text(), "修改");

    // The row-number column selects nothing.
    nicknameEdit->clear();
    ClickCell(0, 0);
    EXPECT_EQ(nicknameEdit->text(), "");
}

TEST_F(AccountManagerTest, AddRefusesBadInputAndKeepsTheTable) {
    Spill(UserCfg(), kXiaoHeLine);
    Open();
    struct Case {
        QString nickname, number, password;
        std::string message;
    };
    // Each case must bring up exactly one error box and leave the table at one row. The number
    // cases show that empty text, a doubled zero and a trailing blank are all refused. The last
    // case uses a nickname the file's encoding cannot hold.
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
        QTest::mouseClick(addOrModifyButton, Qt::LeftButton);
        // The number is streamed so that a failure names the case it came from.
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.number.toStdString();
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(dialogs.shown[0].caption, "提示");
        EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
        EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);
        EXPECT_EQ(form.table().Count(), 1);
    }
    EXPECT_EQ(Grid(), (Rows{{"1", "小禾", "200900809"}}));
}

TEST_F(AccountManagerTest, AddAcceptsZeroAndKeepsALeadingBlank) {
    Spill(UserCfg(), "");
    Open();
    // An empty file gives no accounts, yet the grid still shows one blank row.
    EXPECT_EQ(Grid(), (Rows{{"", "", ""}}));

    // The nickname is stored cleaned, with its tab removed and its ends trimmed. The number keeps
    // its leading blank in the table, while the grid cell shows it without the blank.
    Fill(" 零\t号 ", "0", "pw");
    QTest::mouseClick(addOrModifyButton, Qt::LeftButton);
    Fill("b", " 77", "pw");
    QTest::mouseClick(addOrModifyButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Grid(), (Rows{{"1", "零号", "0"}, {"2", "b", "77"}}));
    EXPECT_EQ(form.table().Accounts[1].Number, " 77");
    // A successful add clears the edits and returns the button to the add caption.
    EXPECT_EQ(nicknameEdit->text(), "");
    EXPECT_EQ(numberEdit->text(), "");
    EXPECT_EQ(addOrModifyButton->text(), "添加");

    // The new row can be selected at once.
    ClickCell(0, 2);
    EXPECT_EQ(numberEdit->text(), "0");
    EXPECT_EQ(addOrModifyButton->text(), "修改");
}

TEST_F(AccountManagerTest, ModifyChangesNicknameAndKeepsAnUntypedPassword) {
    Spill(UserCfg(), kXiaoHeLine);
    Open();
    ClickCell(0, 1);
    // Modify matches on the number loaded from row 0. The table gets the cleaned nickname, but the
    // edit keeps the text as typed and the mode stays modify.
    Type(nicknameEdit, " 小禾禾 ");
    QTest::mouseClick(addOrModifyButton, Qt::LeftButton);
    EXPECT_EQ(Grid(), (Rows{{"1", "小禾禾", "200900809"}}));
    // An empty password edit leaves the stored scrambled password unchanged.
    EXPECT_EQ(form.table().Accounts[0].ScrambledPassword, "F7ED316A40F6");
    EXPECT_EQ(nicknameEdit->text(), " 小禾禾 ");
    EXPECT_EQ(addOrModifyButton->text(), "修改");

    // A typed password replaces it, and unscrambling with the same key gives the typed text back.
    Type(passwordEdit, "new");
    QTest::mouseClick(addOrModifyButton, Qt::LeftButton);
    EXPECT_EQ(UnscramblePassword(form.table().Accounts[0].ScrambledPassword, DefaultPasswordKey()),
              "new");
    EXPECT_EQ(form.table().Count(), 1);
}

TEST_F(AccountManagerTest, FiftyFirstAddIsRefusedAndALongerFileSavesWhole) {
    // With 50 accounts an add is refused with the limit message, but a 55-account file still loads
    // every row and OK writes all of them back unchanged.
    Spill(UserCfg(), NumberedAccounts(50));
    Open();
    Fill("n", "51", "pw");
    QTest::mouseClick(addOrModifyButton, Qt::LeftButton);
    EXPECT_EQ(LastMessage(), "最多只能添加50个号码).");
    EXPECT_EQ(grid->rowCount(), 50);
    // Hiding lets the next Open show the dialog afresh, and the grid then reflects the file
    // rewritten below.
    form.hide();

    Spill(UserCfg(), NumberedAccounts(55));
    Open();
    EXPECT_EQ(grid->rowCount(), 55);
    QTest::mouseClick(okButton, Qt::LeftButton);
    EXPECT_EQ(FileBytes(), NumberedAccounts(55));
    EXPECT_EQ(menu.accounts().size(), 55u);
}

TEST_F(AccountManagerTest, DeleteAsksFirstAndOkSavesTheRest) {
    Spill(UserCfg(), kXiaoHeLine + kMaiSuiLine);
    Open();
    ClickCell(0, 1);
    // The queued Cancel answers the confirmation box, so both rows stay.
    dialogs.answers = {DialogAnswer::Cancel};
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The confirmation names the number being deleted in brackets and offers OK and Cancel.
    EXPECT_EQ(dialogs.shown[0].text, "确认要删除 [200900809] 吗？");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::OkCancel);
    EXPECT_EQ(form.table().Count(), 2);

    dialogs.answers = {DialogAnswer::Ok};
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    EXPECT_EQ(Grid(), (Rows{{"1", "麦穗", " 12345"}}));
    // The edits stay: a second delete finds nothing.
    EXPECT_EQ(numberEdit->text(), "200900809");
    // The number edit still holds the deleted number, but no account matches it any more, so the
    // count stays at one.
    dialogs.answers = {DialogAnswer::Ok};
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    EXPECT_EQ(form.table().Count(), 1);

    // OK hides the dialog as accepted, writes the remaining account, and refreshes the menu from
    // the result.
    QTest::mouseClick(okButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(FileBytes(), kMaiSuiLine);
    ASSERT_EQ(menu.accounts().size(), 1u);
    EXPECT_EQ(menu.accounts()[0].Nickname, "麦穗");
}

// Deleting the only account leaves a blank placeholder row that selects nothing when clicked; OK
// then writes an empty file and the menu ends up with no entries.
TEST_F(AccountManagerTest, DeletingTheOnlyAccountLeavesABlankRowAndAnEmptyFile) {
    Spill(UserCfg(), kXiaoHeLine);
    menu.reload();
    Open();
    ClickCell(0, 2);
    dialogs.answers = {DialogAnswer::Ok};
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    EXPECT_EQ(Grid(), (Rows{{"", "", ""}}));
    nicknameEdit->clear();
    ClickCell(0, 1);
    EXPECT_EQ(nicknameEdit->text(), "");
    QTest::mouseClick(okButton, Qt::LeftButton);
    EXPECT_EQ(FileBytes(), "");
    EXPECT_TRUE(menu.accounts().empty());
    EXPECT_TRUE(menu.menu()->actions().isEmpty());
}

TEST_F(AccountManagerTest, CancelAndTheCloseBoxWriteNothing) {
    Spill(UserCfg(), kXiaoHeLine);
    // Both ways of closing run in turn on the same fixture. After each, the file must be
    // unchanged, and the final Open shows the original row, not the discarded edits.
    for (const bool viaCloseBox : {false, true}) {
        Open();
        Fill("new", "886", "pw");
        QTest::mouseClick(addOrModifyButton, Qt::LeftButton);
        ClickCell(0, 1);
        dialogs.answers = {DialogAnswer::Ok};
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        // The add and the delete leave one row, but it is the new account, so the unchanged file
        // shows that nothing was saved.
        EXPECT_EQ(form.table().Count(), 1);
        if (viaCloseBox) {
            form.close();
        } else {
            QTest::mouseClick(cancelButton, Qt::LeftButton);
        }
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(FileBytes(), kXiaoHeLine);
    }
    Open();
    EXPECT_EQ(Grid(), (Rows{{"1", "小禾", "200900809"}}));
}

TEST_F(AccountManagerTest, OkWritesGbkOwnerOnlyAndReloadsTheMenu) {
    Spill(UserCfg(), kXiaoHeLine);
    // Looser permissions beforehand show that the save resets the mode to 0600 instead of keeping
    // the file's old bits.
    chmod(UserCfg().c_str(), 0644);
    Open();
    // The non-ASCII nickname and password arrive as single key events through Type.
    Fill("麦穗", " 12345", "密码1");
    QTest::mouseClick(addOrModifyButton, Qt::LeftButton);
    QTest::mouseClick(okButton, Qt::LeftButton);
    EXPECT_EQ(FileBytes(), kXiaoHeLine + kMaiSuiLine);
    struct stat info {};
    ASSERT_EQ(stat(UserCfg().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(menu.menu()->actions().size(), 2);
    // The menu caption is the position, a closing parenthesis, four blanks, the nickname and its
    // accelerator, as AccountMenuCaption builds it.
    EXPECT_EQ(menu.menu()->actions()[1]->text(), "2)    麦穗 (&2)");
}

TEST_F(AccountManagerTest, PastedNicknameWithALineBreakSavesOneLine) {
    Spill(UserCfg(), kXiaoHeLine);
    Open();
    // Pasting puts a line break into the edit, which typing cannot. The save must still produce
    // one line, with the break turned into a blank.
    QApplication::clipboard()->setText("Ab\ncd");
    nicknameEdit->clear();
    nicknameEdit->paste();
    ASSERT_EQ(nicknameEdit->text(), "Ab\ncd");  // the edit keeps the pasted break
    Type(numberEdit, "5");
    Type(passwordEdit, "pw");
    QTest::mouseClick(addOrModifyButton, Qt::LeftButton);
    QTest::mouseClick(okButton, Qt::LeftButton);
    // The password is compared through ScramblePassword because the file stores only scrambled
    // text.
    EXPECT_EQ(FileBytes(),
              kXiaoHeLine + "Ab cd\t5\t" + ScramblePassword("pw", DefaultPasswordKey()) + "\r\n");
    ASSERT_EQ(menu.menu()->actions().size(), 2);
    EXPECT_EQ(menu.menu()->actions()[1]->text(), "2)    Ab cd (&2)");
}

TEST_F(AccountManagerTest, FailedWriteKeepsTheDialogOpenAndTheMenu) {
    Spill(UserCfg(), kXiaoHeLine);
    menu.reload();
    Open();
    // Removing the whole directory makes the save fail. The error box appears, the dialog stays
    // open, and the menu keeps the account it had.
    std::filesystem::remove_all(dir.path());
    QTest::mouseClick(okButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "LumoFarm");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(menu.accounts().size(), 1u);
}

TEST_F(AccountManagerTest, VisibilityBoxShowsThePassword) {
    Open();
    // Checking the box switches the password edit to Normal echo. The checked state survives
    // hiding and reopening, and unchecking restores Password echo.
    QTest::mouseClick(showPasswordBox, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(passwordEdit->echoMode(), QLineEdit::Normal);
    form.hide();
    Open();  // the box keeps its state
    EXPECT_TRUE(showPasswordBox->isChecked());
    EXPECT_EQ(passwordEdit->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(showPasswordBox, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(passwordEdit->echoMode(), QLineEdit::Password);
}

}  // namespace
}  // namespace heronfarm
