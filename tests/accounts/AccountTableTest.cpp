/*
 * Tests AccountTable and the rules applied when accounts are edited: which number texts are valid,
 * how nicknames are cleaned, and how adds, modifications and deletes change the table.
 * AddOrModifyAccount returns an AccountEdit whose kind, position and message tell the caller what
 * happened, and it leaves the table unchanged when it refuses. LoadAccountTable and
 * SaveAccountTable move the table to and from the file, keeping lines that are not accounts.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "accounts/AccountTable.h"
#include "common/TextFile.h"
#include "fakes/TempDir.h"

namespace heronfarm {
namespace {

using testing::TempDir;

const PasswordKey kKey = DefaultPasswordKey();

// A text whose value is zero is accepted only when it is exactly "0", so "00", "-0" and "0x0" are
// refused. Otherwise it needs a signed 32-bit value, optionally signed, with leading blanks or a
// "$" or "0x" hex prefix. 2147483647 passes, 2147483648 fails, and trailing blanks, letters and
// full-width digits are refused.
TEST(AccountNumberText, ZeroOrANonZeroIntegerWithoutTrailingBlanks) {
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"0", true},   {"886", true},         {" 886", true},       {"-5", true},
        {"$1F", true}, {"0x10", true},        {"2147483647", true}, {"00", false},
        {"", false},   {"886 ", false},       {"-0", false},        {"0x0", false},
        {"8a", false}, {"2147483648", false}, {"８８６", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAccountNumberText(c.text), c.accepted) << c.text;
}

TEST(CleanNickname, RemovesTabsAndTrimsControlCharacters) {
    struct Case {
        std::string text;
        std::string cleaned;
    };
    // Tabs are removed anywhere. A line break (LF, CR or CRLF) becomes one blank, and other
    // control characters, including DEL, are removed. The ends are then trimmed, so "\r\nAb\r\n"
    // becomes "Ab".
    const Case cases[] = {
        {"  小禾 ", "小禾"},
        {"a\tb", "ab"},
        {"\t a b \t", "a b"},
        {"\x01x\x1F", "x"},
        {" \t ", ""},
        // A pasted line break becomes one blank, as in reminder messages; other control
        // characters go.
        {"Ab\ncd", "Ab cd"},
        {"Ab\r\ncd", "Ab cd"},
        {"Ab\rcd", "Ab cd"},
        {"\r\nAb\r\n", "Ab"},
        {"A\x01"
         "b\x7F\x1F"
         "c",
         "Abc"},
        {"稻\x0B香", "稻香"},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanNickname(c.text), c.cleaned) << c.text;
}

TEST(AddOrModifyAccount, RefusalsComeInOrderAndChangeNothing) {
    AccountTable table;
    table.Accounts.push_back({"a", "1", "AB"});
    struct Case {
        bool modify;
        std::string nickname, number, password, message;
    };
    // The checks run in order: nickname, then number, then a password (required only when adding),
    // then whether the nickname and the password can be encoded. All-empty input therefore reports
    // the nickname first, and a modify with an empty password reaches the encoding checks.
    const Case cases[] = {
        {false, "", "", "", kNeedNicknameMessage},
        {false, "n", "00", "pw", kNeedNumberMessage},
        {false, "n", "12 ", "pw", kNeedNumberMessage},
        {false, "n", "2", "", kNeedPasswordMessage},
        {false, "🌱", "2", "pw", kNicknameNotSavableMessage},
        {false, "n", "2", "🌱", kPasswordNotSavableMessage},
        {true, "🌱", "1", "", kNicknameNotSavableMessage},
        {true, "n", "1", "🌱", kPasswordNotSavableMessage},
    };
    for (const auto& c : cases) {
        const auto edit =
            AddOrModifyAccount(table, c.modify, c.nickname, c.number, c.password, kKey);
        EXPECT_EQ(edit.kind, AccountEdit::Kind::Refused) << c.nickname << "|" << c.number;
        EXPECT_EQ(edit.message, c.message) << c.nickname << "|" << c.number;
    }
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Accounts[0], (Account{"a", "1", "AB"}));
}

TEST(AddOrModifyAccount, AddStoresCleanedNicknameAndNumberAsTyped) {
    AccountTable table;
    // The table stores the cleaned nickname, the number exactly as typed including its leading
    // blank, and the password scrambled with the key.
    const auto edit = AddOrModifyAccount(table, false, " 稻\t香 ", " 886", "密码", kKey);
    EXPECT_EQ(edit.kind, AccountEdit::Kind::Added);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Accounts[0].Nickname, "稻香");
    EXPECT_EQ(table.Accounts[0].Number, " 886");
    EXPECT_EQ(UnscramblePassword(table.Accounts[0].ScrambledPassword, kKey), "密码");
}

TEST(AddOrModifyAccount, ModifyKeepsOrReplacesThePassword) {
    AccountTable table;
    table.Accounts = {{"a", "1", "AB"}, {"b", "2", "CD"}, {"dup", "2", "EF"}};
    // Modify changes only the first account with number 2, at position 1, and the empty password
    // keeps "CD". The later account with the same number is left alone.
    EXPECT_EQ(AddOrModifyAccount(table, true, " bb ", "2", "", kKey).position, 1);
    EXPECT_EQ(table.Accounts[1], (Account{"bb", "2", "CD"}));
    AddOrModifyAccount(table, true, "bb", "2", "new", kKey);
    EXPECT_EQ(table.Accounts[1].ScrambledPassword, ScramblePassword("new", kKey));
    EXPECT_EQ(table.Accounts[2], (Account{"dup", "2", "EF"}));

    // A number with no match returns NoMatch and adds nothing.
    EXPECT_EQ(AddOrModifyAccount(table, true, "x", "3", "pw", kKey).kind,
              AccountEdit::Kind::NoMatch);
    EXPECT_EQ(table.Count(), 3);
}

TEST(AddOrModifyAccount, FiftyFirstAccountIsRefused) {
    AccountTable table;
    // kMaxAccounts adds succeed, and one more is refused with the limit message.
    for (int i = 1; i <= kMaxAccounts; ++i) {
        ASSERT_EQ(AddOrModifyAccount(table, false, "n", std::to_string(i), "pw", kKey).kind,
                  AccountEdit::Kind::Added);
    }
    const auto edit = AddOrModifyAccount(table, false, "n", "51", "pw", kKey);
    EXPECT_EQ(edit.message, kTooManyAccountsMessage);
    EXPECT_EQ(table.Count(), kMaxAccounts);
}

TEST(DeleteAccount, RemovesTheFirstMatchAndKeepsTheOrder) {
    AccountTable table;
    table.Accounts = {{"a", "1", "AB"}, {"b", "2", "CD"}, {"c", "3", "EF"}};
    // False when no number matches; otherwise only the first match is removed and the rest keep
    // their order.
    EXPECT_FALSE(DeleteAccount(table, "4"));
    EXPECT_TRUE(DeleteAccount(table, "2"));
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Accounts[0].Number, "1");
    EXPECT_EQ(table.Accounts[1].Number, "3");
}

TEST(AccountTableFile, PastedLineBreakStaysInsideTheAccountsLine) {
    TempDir dir;
    // Both the add path and the modify path (replacing the account numbered 7) must clean the
    // break, save one line, and reload and resave to identical bytes.
    for (const bool modify : {false, true}) {
        AccountTable table;
        if (modify) table.Accounts.push_back({"old", "7", "AB"});
        const auto edit = AddOrModifyAccount(table, modify, "Ab\ncd\r\n", "7", "pw", kKey);
        ASSERT_NE(edit.kind, AccountEdit::Kind::Refused);
        SaveAccountTable(dir / "User.cfg", table);
        const std::string bytes = ReadWholeFile(dir / "User.cfg").value();
        EXPECT_EQ(bytes, "Ab cd\t7\t" + ScramblePassword("pw", kKey) + "\r\n") << modify;

        const AccountTable reloaded = LoadAccountTable(dir / "User.cfg");
        ASSERT_EQ(reloaded.Count(), 1) << modify;
        EXPECT_EQ(reloaded.Accounts[0].Nickname, "Ab cd");
        EXPECT_TRUE(reloaded.OtherLines.empty());
        SaveAccountTable(dir / "User.cfg", reloaded);
        EXPECT_EQ(ReadWholeFile(dir / "User.cfg"), bytes) << modify;
    }
}

TEST(AccountTableFile, EmptyPasswordStaysAnAccountAcrossSaves) {
    TempDir dir;
    // Hand-edited: an empty password field, and one after a trailing pair of tabs.
    std::ofstream(dir / "User.cfg", std::ios::binary) << "a\t1\t\tx\r\nb\t2\tAB\r\nc\t3\t\t\r\n";
    // A field after an empty password makes the line load as an account, and so does a trailing
    // pair of tabs.
    const std::vector<Account> expected = {{"a", "1", ""}, {"b", "2", "AB"}, {"c", "3", ""}};

    std::string saved;
    // Three load-and-save rounds give the same bytes each time: the extra field is gone, and every
    // empty password is written with a second tab so it reloads as an account.
    for (int round = 0; round < 3; ++round) {
        const AccountTable table = LoadAccountTable(dir / "User.cfg");
        EXPECT_EQ(table.Accounts, expected) << round;
        EXPECT_TRUE(table.OtherLines.empty()) << round;
        SaveAccountTable(dir / "User.cfg", table);
        saved = ReadWholeFile(dir / "User.cfg").value();
        // Lines with a password keep their layout; the extra fields go, as for any account.
        EXPECT_EQ(saved, "a\t1\t\t\r\nb\t2\tAB\r\nc\t3\t\t\r\n") << round;
    }
}

TEST(AccountTableFile, LongFileLoadsWholeAndSavesWithoutLoss) {
    TempDir dir;
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "n" + std::to_string(i) + "\t" + std::to_string(i) + "\tAB\r\n";
    text += "stray line\r\n";
    std::ofstream(dir / "User.cfg", std::ios::binary) << text;

    // More accounts than the limit load whole; only new adds are refused, and the save keeps every
    // account with the stray line after them.
    AccountTable table = LoadAccountTable(dir / "User.cfg");
    EXPECT_EQ(table.Count(), 60);
    EXPECT_EQ(table.Accounts[59], (Account{"n60", "60", "AB"}));
    EXPECT_EQ(AddOrModifyAccount(table, false, "n", "61", "pw", kKey).message,
              kTooManyAccountsMessage);
    SaveAccountTable(dir / "User.cfg", table);
    EXPECT_EQ(ReadWholeFile(dir / "User.cfg"), text);

    // A missing file loads as an empty table rather than throwing.
    EXPECT_EQ(LoadAccountTable(dir / "none.cfg").Count(), 0);
}

}  // namespace
}  // namespace heronfarm
