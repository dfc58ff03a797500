/*
 * Tests the tab-separated account file. ReadAccountFile and ParseAccountFile split text into
 * accounts (nickname, number, scrambled password) plus any lines that do not form an account.
 * WriteAccountFile writes both back, accounts first, every line ending in CRLF. The tests check a
 * byte-for-byte round trip against a fixture, the handling of short lines and extra fields, that a
 * written field can never split a line, and that a failed write leaves the old file as it was.
 * They also check that WriteSampleAccountFile writes only where no file exists, and that written
 * files are owner-only.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "accounts/AccountFile.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "fakes/FileFixtures.h"
#include "fakes/OwnerOnly.h"
#include "fakes/TempDir.h"

namespace heronfarm {
namespace {

using testing::Slurp;
using testing::Spill;

using testing::TempDir;

// The fixture path is built from the ACCOUNTS_FIXTURES macro rather than from the working
// directory.
const std::filesystem::path kFixture = std::filesystem::path(ACCOUNTS_FIXTURES) / "User.cfg";

TEST(AccountFile, GbkFixtureReadsAndWritesBackByteForByte) {
    // The fixture has a number with a leading blank and an empty nickname, and both must be read
    // exactly as stored for the rewrite below to match.
    const auto content = ReadAccountFile(kFixture);
    ASSERT_TRUE(content.has_value());
    const std::vector<Account> expected = {
        {"小禾", "200900809", "F7ED316A40F6"},
        {"麦穗", " 12345", "6DAC450E99"},
        {"", "886", "5FE5B3"},
    };
    EXPECT_EQ(content->accounts, expected);
    EXPECT_TRUE(content->otherLines.empty());

    TempDir dir;
    // Writing back what was read must reproduce the fixture exactly: encoding, field order and
    // CRLF endings all have to survive the round trip.
    WriteAccountFile(dir / "User.cfg", content->accounts, content->otherLines);
    EXPECT_EQ(Slurp(dir / "User.cfg"), Slurp(kFixture));
    EXPECT_TRUE(testing::IsOwnerOnly(dir / "User.cfg"));
}

TEST(AccountFile, ReaderKeepsThreeFieldsAndSetsShortLinesAside) {
    // Endings are mixed: LF, a lone CR, CRLF, and a last line with none. A line with enough fields
    // becomes an account and loses fields past the third. The blank line is dropped. Shorter
    // lines, and "c\t3\t" with its empty third field, are set aside unchanged.
    const auto content = ParseAccountFile(
        "a\t1\tAA\textra\tmore\n"
        "\n"
        "only-nickname\r"
        "b\t2\r\n"
        "c\t3\t\r\n"
        "\xD0\xA1\t4\tBB");
    const std::vector<Account> accounts = {{"a", "1", "AA"}, {"小", "4", "BB"}};
    EXPECT_EQ(content.accounts, accounts);
    // Kept as they were read, so a rewrite loses nothing.
    const std::vector<std::string> other = {"only-nickname", "b\t2", "c\t3\t"};
    EXPECT_EQ(content.otherLines, other);

    TempDir dir;
    // The rewrite puts accounts first and then the set-aside lines in their read order, each
    // ending in CRLF.
    WriteAccountFile(dir / "User.cfg", content.accounts, content.otherLines);
    EXPECT_EQ(Slurp(dir / "User.cfg"),
              "a\t1\tAA\r\n\xD0\xA1\t4\tBB\r\nonly-nickname\r\nb\t2\r\nc\t3\t\r\n");
}

TEST(AccountFile, NoFieldBreaksTheLineAndAnEmptyPasswordGetsASecondTab) {
    TempDir dir;
    // A line break inside a field becomes a blank and a tab is dropped, so each account stays one
    // line of three fields. An empty password is followed by a second tab, which is what lets the
    // reader keep that line as an account instead of setting it aside.
    WriteAccountFile(dir / "User.cfg", {{"x\ny", "1", "A\tB"}, {"z", "2", ""}, {"w", "3", "CD"}});
    EXPECT_EQ(Slurp(dir / "User.cfg"), "x y\t1\tAB\r\nz\t2\t\t\r\nw\t3\tCD\r\n");
    const auto content = ReadAccountFile(dir / "User.cfg");
    ASSERT_TRUE(content.has_value());
    const std::vector<Account> expected = {{"x y", "1", "AB"}, {"z", "2", ""}, {"w", "3", "CD"}};
    EXPECT_EQ(content->accounts, expected);
    EXPECT_TRUE(content->otherLines.empty());
}

TEST(AccountFile, EmptyTableWritesAnEmptyFileAndNoFileReadsAsNothing) {
    TempDir dir;
    // A missing file reads as no value at all, while the empty file written for an empty table
    // reads as an empty account list.
    EXPECT_FALSE(ReadAccountFile(dir / "User.cfg").has_value());
    WriteAccountFile(dir / "User.cfg", {});
    EXPECT_EQ(Slurp(dir / "User.cfg"), "");
    const auto content = ReadAccountFile(dir / "User.cfg");
    ASSERT_TRUE(content.has_value());
    EXPECT_TRUE(content->accounts.empty());
}

TEST(AccountFile, UnsavableNicknameLeavesTheOldFileAndHidesThePassword) {
    TempDir dir;
    Spill(dir / "User.cfg", "old\r\n");
    try {
        // The second nickname cannot be encoded for the file, so EncodingError is thrown before
        // the existing file is touched. The message names the account as "[2]" and must not
        // contain its scrambled password.
        WriteAccountFile(dir / "User.cfg", {{"ok", "1", "AB"}, {"🌱", "2", "C0FFEE"}});
        FAIL() << "no error";
    } catch (const EncodingError& error) {
        EXPECT_NE(std::string(error.what()).find("[2]"), std::string::npos);
        EXPECT_EQ(std::string(error.what()).find("C0FFEE"), std::string::npos);
    }
    EXPECT_EQ(Slurp(dir / "User.cfg"), "old\r\n");
}

TEST(SampleAccountFile, WrittenOnlyWhenNothingIsThere) {
    TempDir dir;
    // True means the sample was written: one account, scrambled with the default key, written
    // owner-only.
    EXPECT_TRUE(WriteSampleAccountFile(dir / "User.cfg", DefaultPasswordKey()));
    EXPECT_EQ(Slurp(dir / "User.cfg"), "\xD0\xA1\xBA\xCC\t200900809\tF7ED316A40F6\r\n");
    EXPECT_TRUE(testing::IsOwnerOnly(dir / "User.cfg"));

    // An existing empty file counts as present, so nothing is written and false is returned.
    Spill(dir / "Empty.cfg", "");
    EXPECT_FALSE(WriteSampleAccountFile(dir / "Empty.cfg", DefaultPasswordKey()));
    EXPECT_EQ(Slurp(dir / "Empty.cfg"), "");

    // A missing parent directory is not created; the write throws FileError instead.
    EXPECT_THROW(WriteSampleAccountFile(dir / "missing" / "User.cfg", DefaultPasswordKey()),
                 FileError);
}

}  // namespace
}  // namespace heronfarm
