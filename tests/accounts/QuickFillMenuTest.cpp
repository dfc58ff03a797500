/*
 * Drives the Qt quick-fill menu against a real account file in a temporary folder, using fake
 * dialogs and a fake deferrer. Each test writes the account file, reloads the menu, and then uses
 * it through its pop-up, its step-through fill, or the path that offers the account manager. The
 * fill hook records each filled account's number, so the tests can check which accounts were
 * chosen and in what order.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "accounts/qt/AccountManagerDialog.h"
#include "accounts/qt/QtAccountMenu.h"
#include "common/Errors.h"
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

// Members are built in declaration order. The window, button and pop-up menu must exist before the
// menu that uses them, and the menu must exist before the account manager form that takes it.
class QuickFillMenuTest : public ::testing::Test {
  protected:
    TempDir dir;
    FakeDeferrer deferrer;
    FakeDialogs dialogs;
    QWidget window;
    QPushButton* fillButton = new QPushButton("填表 F3", &window);
    QMenu* popupMenu = new QMenu(&window);
    // Pops the menu at the button's bottom-left corner in screen coordinates, which is the
    // position the first test checks.
    QtAccountMenu::MenuPopUp popUnderFillButton = [this](QMenu* menu) {
        menu->popup(fillButton->mapToGlobal(QPoint(0, fillButton->height())));
    };
    QtAccountMenu menu{dir / "User.cfg",   deferrer,  dialogs,
                       popUnderFillButton, popupMenu, DefaultPasswordKey()};
    AccountManagerDialog form{menu, dialogs, &window};
    std::vector<std::string> filled;

    void SetUp() override {
        window.setGeometry(100, 100, 400, 300);
        fillButton->setGeometry(217, 4, 80, 25);
        window.show();
        menu.setFillHook([this](const LoginAccount& account) { filled.push_back(account.Number); });
    }

    // ASSERT inside a helper only ends this function, so a failed reload does not stop the calling
    // test by itself.
    void Load(const std::string& bytes) {
        Spill(dir / "User.cfg", bytes);
        ASSERT_TRUE(menu.reload());
    }
};

// Three accounts as tab-separated nickname, number and scrambled password with CRLF line ends. The
// first nickname is written as GBK bytes, and the menu is expected to show it decoded.
const std::string kThreeAccounts = "\xD0\xA1\xBA\xCC\t1\tAB\r\nb\t2\tCD\r\nc\t3\tEF\r\n";

TEST_F(QuickFillMenuTest, ButtonPopsTheMenuUnderItAndTheDigitChoosesAnAccount) {
    Load(kThreeAccounts);
    ASSERT_EQ(menu.menu(), popupMenu);
    ASSERT_EQ(menu.menu()->actions().size(), 3);
    // The "&1" marks the digit as the item's accelerator, which is why pressing 2 below picks the
    // second account.
    EXPECT_EQ(menu.menu()->actions()[0]->text(), "1)    小禾 (&1)");
    menu.showMenuOrOfferManager();
    ASSERT_TRUE(menu.menu()->isVisible());
    // The y offset of 25 is the button height set in SetUp, so the menu sits just under the
    // button.
    EXPECT_EQ(menu.menu()->pos(), fillButton->mapToGlobal(QPoint(0, 25)));
    QTest::keyClick(menu.menu(), Qt::Key_2);
    EXPECT_FALSE(menu.menu()->isVisible());
    EXPECT_EQ(filled, std::vector<std::string>{"2"});
    EXPECT_TRUE(dialogs.shown.empty());
}

// Filling with no accounts loaded does nothing. With three accounts, four fills wrap back to the
// first. After a reload to a single account, the next fill still picks from the new list.
TEST_F(QuickFillMenuTest, F3StepsThroughTheAccountsAndSurvivesAShorterReload) {
    menu.fillNextAccount();
    EXPECT_TRUE(filled.empty());
    Load(kThreeAccounts);
    for (int press = 0; press < 4; ++press) menu.fillNextAccount();
    EXPECT_EQ(filled, (std::vector<std::string>{"1", "2", "3", "1"}));
    Load("c\t3\tEF\r\n");
    menu.fillNextAccount();
    EXPECT_EQ(filled.back(), "3");
}

TEST_F(QuickFillMenuTest, EmptyMenuOffersTheAccountManager) {
    menu.showMenuOrOfferManager();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(
        dialogs.shown[0].text,
        "预置账号为空，请先进设置预置账号。\r\n单击 [是] 立即设置账号，单击 [否] 取消此次操作。");
    EXPECT_EQ(dialogs.shown[0].caption, "提示");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::YesNo);
    // Showing the prompt alone creates no account file.
    EXPECT_FALSE(std::filesystem::exists(dir / "User.cfg"));

    // Yes: the sample is written and loaded, then the manager opens showing it.
    dialogs.answers = {DialogAnswer::Yes};
    int rowsShown = -1;
    // The zero-delay timer fires once the manager's own event loop is running. It records how many
    // rows are shown and clicks BitBtn4 to close the manager, so the showMenuOrOfferManager call
    // below returns.
    QTimer::singleShot(0, &form, [&] {
        rowsShown = form.table().Count();
        form.findChild<QPushButton*>("BitBtn4")->click();
    });
    menu.showMenuOrOfferManager();
    EXPECT_EQ(rowsShown, 1);
    EXPECT_EQ(deferrer.waits.size(), 1u);
    ASSERT_EQ(menu.accounts().size(), 1u);
    EXPECT_EQ(menu.accounts()[0].Nickname, "小禾");
    EXPECT_EQ(menu.menu()->actions().size(), 1);
}

// The target folder does not exist, so writing the sample file fails. The error is shown, the form
// stays hidden, and no wait is started. No pop-up menu is passed in.
TEST_F(QuickFillMenuTest, FailedSampleWriteShowsTheErrorAndOpensNothing) {
    QtAccountMenu broken{dir / "missing" / "User.cfg", deferrer, dialogs,
                         popUnderFillButton,           nullptr,  DefaultPasswordKey()};
    AccountManagerDialog brokenForm{broken, dialogs, &window};
    broken.openAccountManager();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "LumoFarm");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
    EXPECT_FALSE(brokenForm.isVisible());
    EXPECT_TRUE(deferrer.waits.empty());
}

// The hook rewrites the file and reloads while the fill is still running, then throws. The
// AppError text is shown as is, and the menu already lists the one new account.
TEST_F(QuickFillMenuTest, FillErrorsAreShownAndAReloadDuringAFillIsSafe) {
    Load(kThreeAccounts);
    menu.setFillHook([this](const LoginAccount& account) {
        Spill(dir / "User.cfg", "only\t9\tAB\r\n");
        menu.reload();
        throw AppError("fill failed for " + account.Number);
    });
    menu.fillNextAccount();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "fill failed for 1");
    EXPECT_EQ(menu.menu()->actions().size(), 1);
    // Pending events are processed first, so the replaced items are gone by the time menuItems()
    // is checked.
    QApplication::processEvents();  // the replaced items go now
    EXPECT_EQ(menu.menuItems().size(), 1u);
}

}  // namespace
}  // namespace heronfarm
