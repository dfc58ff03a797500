/*
 * Tests AccountMenu and the helpers that build its entry captions. Reload reads the account file
 * and keeps only the lines that form accounts; it calls the reload listener after a successful
 * read and leaves the list as it was when the file is missing. FillNextAccount steps round the
 * account positions, one step per F3 press, and hands each position to a callback.
 * EnsureAccountFile writes the sample only when no file exists, waits through the deferrer and
 * then reloads.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "accounts/AccountMenu.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "fakes/FakeDeferrer.h"
#include "fakes/FileFixtures.h"
#include "fakes/TempDir.h"

namespace heronfarm {
namespace {

using testing::Spill;

using testing::FakeDeferrer;
using testing::TempDir;

// Same layout as the dialog tests: count accounts "n<i>\t<i>\tAB" with CRLF endings.
std::string Accounts(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "n" + std::to_string(i) + "\t" + std::to_string(i) + "\tAB\r\n";
    return text;
}

// The helper takes a zero-based position, hence entryNumber - 1. Positions 0 to 8 get digits 1 to
// 9, position 9 gets 0, positions 10 to 35 get A to Z, and later positions get nothing.
TEST(AccountAccelText, DigitsThenZeroThenCapitalsThenNothing) {
    struct Case {
        int entryNumber;
        std::string text;
    };
    const Case cases[] = {
        {1, "(&1)"}, {9, "(&9)"}, {10, "(&0)"}, {11, "(&A)"}, {36, "(&Z)"}, {37, ""}, {200, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountAccelText(c.entryNumber - 1), c.text) << c.entryNumber;
}

// Numbers up to 9 are followed by a parenthesis and four blanks, larger ones by two. Without an
// accelerator the caption still ends with the blank before it: 37 gives "37)  k ".
TEST(AccountMenuCaption, FourBlanksUpToNineThenTwo) {
    struct Case {
        int entryNumber;
        std::string nickname;
        std::string caption;
    };
    const Case cases[] = {
        {1, "小禾", "1)    小禾 (&1)"}, {1, "", "1)     (&1)"}, {9, "i", "9)    i (&9)"},
        {10, "j", "10)  j (&0)"},       {37, "k", "37)  k "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountMenuCaption(c.entryNumber - 1, c.nickname), c.caption) << c.entryNumber;
    }
}

class AccountMenuTest : public ::testing::Test {
  protected:
    TempDir dir;
    FakeDeferrer deferrer;
    AccountMenu menu{dir / "User.cfg", deferrer, DefaultPasswordKey()};
    int reloads = 0;
    std::vector<int> filled;

    void SetUp() override {
        // Counting listener calls shows which Reload calls actually read a file.
        menu.SetReloadListener([this] { ++reloads; });
    }
    void PressF3() {
        menu.FillNextAccount([this](int position) { filled.push_back(position); });
    }
};

TEST_F(AccountMenuTest, AccountsFollowTheAccountLinesAndSkipShortOnes) {
    // With no file, Reload returns false and the listener is not called.
    EXPECT_FALSE(menu.Reload());
    // The broken line and the empty line are skipped, and the fourth field of the last line is
    // dropped.
    Spill(dir / "User.cfg", "\xD0\xA1\xBA\xCC\t886\tF7ED\r\nbroken\r\n\r\nb\t2\tAB\textra\r\n");
    ASSERT_TRUE(menu.Reload());
    const std::vector<Account> expected = {{"小禾", "886", "F7ED"}, {"b", "2", "AB"}};
    EXPECT_EQ(menu.Accounts(), expected);
    EXPECT_EQ(reloads, 1);
}

TEST_F(AccountMenuTest, F3StepsRoundAndComesBackIntoRangeAfterTheTableShrinks) {
    PressF3();
    EXPECT_TRUE(filled.empty());

    Spill(dir / "User.cfg", Accounts(3));
    ASSERT_TRUE(menu.Reload());
    // Four presses over three accounts wrap from position 2 back to 0.
    for (int press = 0; press < 4; ++press) PressF3();
    EXPECT_EQ(filled, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(menu.LastFilledPosition(), 0);

    PressF3();  // account 2
    // Shrinking the table to one account keeps the last position at 1 until the next press, which
    // wraps to 0 because 1 + 1 is out of range.
    Spill(dir / "User.cfg", Accounts(1));
    ASSERT_TRUE(menu.Reload());
    EXPECT_EQ(menu.LastFilledPosition(), 1);  // survives the reload
    PressF3();
    PressF3();
    EXPECT_EQ(filled, (std::vector<int>{0, 1, 2, 0, 1, 0, 0}));
}

TEST_F(AccountMenuTest, FailedFillDoesNotMoveTheStep) {
    Spill(dir / "User.cfg", Accounts(2));
    menu.Reload();
    // A throwing fill does not advance the step, so the next press fills position 0.
    EXPECT_THROW(menu.FillNextAccount([](int) { throw AppError("no page"); }), AppError);
    PressF3();
    EXPECT_EQ(filled, std::vector<int>{0});
}

TEST_F(AccountMenuTest, MissingFileKeepsTheEntries) {
    Spill(dir / "User.cfg", Accounts(2));
    menu.Reload();
    // A failed reload keeps the accounts already loaded and does not call the listener.
    std::filesystem::remove(dir / "User.cfg");
    EXPECT_FALSE(menu.Reload());
    EXPECT_EQ(menu.Accounts().size(), 2u);
    EXPECT_EQ(reloads, 1);
}

TEST_F(AccountMenuTest, EnsureAccountFileWritesTheSamplePausesAndReloads) {
    // No file: the sample is written, one 200 ms wait is recorded, and one reload loads the sample
    // account.
    menu.EnsureAccountFile();
    EXPECT_EQ(deferrer.waits,
              std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(200)});
    ASSERT_EQ(menu.Accounts().size(), 1u);
    EXPECT_EQ(menu.Accounts()[0].Nickname, "小禾");
    EXPECT_EQ(menu.Accounts()[0].Number, "200900809");
    EXPECT_EQ(UnscramblePassword(menu.Accounts()[0].ScrambledPassword, DefaultPasswordKey()),
              "580297");
    EXPECT_EQ(reloads, 1);

    // The file exists now, so there is no second wait and no second reload.
    menu.EnsureAccountFile();  // the file is there now
    EXPECT_EQ(deferrer.waits.size(), 1u);
    EXPECT_EQ(reloads, 1);
}

TEST_F(AccountMenuTest, EnsureAccountFileLeavesAnEmptyFileAlone) {
    // An empty file counts as present: no sample is written and there is no wait.
    Spill(dir / "User.cfg", "");
    menu.EnsureAccountFile();
    EXPECT_TRUE(deferrer.waits.empty());
    EXPECT_EQ(ReadWholeFile(dir / "User.cfg"), "");
}

TEST(AccountMenuFailure, FailedSampleWriteStopsBeforeThePause) {
    TempDir dir;
    FakeDeferrer deferrer;
    // The directory is missing, so the sample write throws FileError before any wait or reload.
    AccountMenu menu{dir / "missing" / "User.cfg", deferrer, DefaultPasswordKey()};
    EXPECT_THROW(menu.EnsureAccountFile(), FileError);
    EXPECT_TRUE(deferrer.waits.empty());
    EXPECT_TRUE(menu.Accounts().empty());
}

}  // namespace
}  // namespace heronfarm
