#include <fstream>

#include <gtest/gtest.h>

#include "accounts/AccountTable.h"
#include "common/TextFile.h"
#include "fakes/TempDir.h"

namespace heronfarm {
namespace {

using testing::TempDir;

const PasswordKey kKey = DefaultPasswordKey();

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
    const Case cases[] = {
        {"  小禾 ", "小禾"}, {"a\tb", "ab"}, {"\t a b \t", "a b"}, {"\x01x\x1F", "x"}, {" \t ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanNickname(c.text), c.cleaned) << c.text;
}

TEST(AddOrModifyAccount, RefusalsComeInOrderAndChangeNothing) {
    AccountTable info;
    info.Users.push_back({0, "a", "1", "AB"});
    struct Case {
        bool modify;
        std::string nickname, number, password, message;
    };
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
            AddOrModifyAccount(info, c.modify, c.nickname, c.number, c.password, kKey);
        EXPECT_EQ(edit.kind, AccountEdit::Kind::Refused) << c.nickname << "|" << c.number;
        EXPECT_EQ(edit.message, c.message) << c.nickname << "|" << c.number;
    }
    ASSERT_EQ(info.Count(), 1);
    EXPECT_EQ(info.Users[0], (Account{0, "a", "1", "AB"}));
}

TEST(AddOrModifyAccount, AddStoresCleanedNicknameAndNumberAsTyped) {
    AccountTable info;
    const auto edit = AddOrModifyAccount(info, false, " 青\t岚 ", " 886", "密码", kKey);
    EXPECT_EQ(edit.kind, AccountEdit::Kind::Added);
    ASSERT_EQ(info.Count(), 1);
    EXPECT_EQ(info.Users[0].Nickname, "青岚");
    EXPECT_EQ(info.Users[0].Number, " 886");
    EXPECT_EQ(UnscramblePassword(info.Users[0].ScrambledPassword, kKey), "密码");
}

TEST(AddOrModifyAccount, ModifyKeepsOrReplacesThePassword) {
    AccountTable info;
    info.Users = {{0, "a", "1", "AB"}, {1, "b", "2", "CD"}, {2, "dup", "2", "EF"}};
    EXPECT_EQ(AddOrModifyAccount(info, true, " bb ", "2", "", kKey).position, 1);
    EXPECT_EQ(info.Users[1], (Account{1, "bb", "2", "CD"}));
    AddOrModifyAccount(info, true, "bb", "2", "new", kKey);
    EXPECT_EQ(info.Users[1].ScrambledPassword, ScramblePassword("new", kKey));
    EXPECT_EQ(info.Users[2], (Account{2, "dup", "2", "EF"}));

    EXPECT_EQ(AddOrModifyAccount(info, true, "x", "3", "pw", kKey).kind,
              AccountEdit::Kind::NoMatch);
    EXPECT_EQ(info.Count(), 3);
}

TEST(AddOrModifyAccount, FiftyFirstAccountIsRefused) {
    AccountTable info;
    for (int i = 1; i <= kMaxAccounts; ++i) {
        ASSERT_EQ(AddOrModifyAccount(info, false, "n", std::to_string(i), "pw", kKey).kind,
                  AccountEdit::Kind::Added);
    }
    const auto edit = AddOrModifyAccount(info, false, "n", "51", "pw", kKey);
    EXPECT_EQ(edit.message, kTooManyAccountsMessage);
    EXPECT_EQ(info.Count(), kMaxAccounts);
}

TEST(DeleteAccount, RemovesTheFirstMatchAndKeepsTheOrder) {
    AccountTable info;
    info.Users = {{0, "a", "1", "AB"}, {1, "b", "2", "CD"}, {2, "c", "3", "EF"}};
    EXPECT_FALSE(DeleteAccount(info, "4"));
    EXPECT_TRUE(DeleteAccount(info, "2"));
    ASSERT_EQ(info.Count(), 2);
    EXPECT_EQ(info.Users[0].Number, "1");
    EXPECT_EQ(info.Users[1].Number, "3");
}

TEST(UserInfoFile, LongFileLoadsWholeAndSavesWithoutLoss) {
    TempDir dir;
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "n" + std::to_string(i) + "\t" + std::to_string(i) + "\tAB\r\n";
    text += "stray line\r\n";
    std::ofstream(dir / "User.cfg", std::ios::binary) << text;

    AccountTable info = LoadUserInfo(dir / "User.cfg");
    EXPECT_EQ(info.Count(), 60);
    EXPECT_EQ(info.Users[59], (Account{59, "n60", "60", "AB"}));
    EXPECT_EQ(AddOrModifyAccount(info, false, "n", "61", "pw", kKey).message,
              kTooManyAccountsMessage);
    SaveUserInfo(dir / "User.cfg", info);
    EXPECT_EQ(ReadWholeFile(dir / "User.cfg"), text);

    EXPECT_EQ(LoadUserInfo(dir / "none.cfg").Count(), 0);
}

}  // namespace
}  // namespace heronfarm
