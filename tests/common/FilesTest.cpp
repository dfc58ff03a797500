/*
 * Tests the platform-independent file helpers. These cover splitting and joining lines, GBK files
 * with CRLF line ends, saves that write a temporary file and replace the target, the naming rule
 * for those temporary files, an INI reader and writer, and creation of the data folder. The tests
 * work in temporary folders and check the exact bytes on disk. Failures must raise FileError or
 * EncodingError and leave the old file in place.
 */
#ifdef _WIN32
#include <windows.h>
#endif

#include <fstream>

#include <gtest/gtest.h>

#include "common/DataDirectory.h"
#include "common/Errors.h"
#include "common/IniFile.h"
#include "common/TextFile.h"
#ifdef _WIN32
#include "common/Win32.h"
#endif
#include "fakes/FileFixtures.h"
#include "fakes/TempDir.h"

namespace heronfarm {
namespace {

using testing::Slurp;
using testing::Spill;

using testing::TempDir;

// The system's words for a missing folder.
#ifdef _WIN32
const std::string kNoSuchFolder = win32::ErrorText(ERROR_PATH_NOT_FOUND);
#else
// The error text the system reports for a missing folder, so that the expected FileError reason
// can be compared exactly.
const std::string kNoSuchFolder = "No such file or directory";
#endif

// CR, LF and CRLF each end a line. A final break adds no empty line. In "a\n\rb" the LF and CR are
// two breaks rather than one pair, giving an empty middle line. Joining puts CRLF after every
// line, including the last.
TEST(TextLines, SplitAtAnyBreakAndJoinWithCrLf) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
    EXPECT_EQ(JoinTextLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinTextLines({}), "");
}

// Reading a missing file gives no value, which is distinct from a file that exists but has no
// lines.
TEST(GbkFiles, WriteCrLfGbkAndReadBackAsUtf8) {
    TempDir dir;
    WriteGbkLines(dir / "f.cfg", {"小禾\t1", "b"});
    EXPECT_EQ(Slurp(dir / "f.cfg"), "\xD0\xA1\xBA\xCC\t1\r\nb\r\n");
    EXPECT_EQ(ReadGbkLines(dir / "f.cfg"), (std::vector<std::string>{"小禾\t1", "b"}));
    EXPECT_FALSE(ReadGbkLines(dir / "missing.cfg").has_value());
}

// Every line is encoded before anything is written, so a line GBK cannot hold throws and the old
// content stays.
TEST(GbkFiles, RefusingAnUnsavableLineLeavesTheOldFile) {
    TempDir dir;
    Spill(dir / "f.cfg", "old\r\n");
    EXPECT_THROW(WriteGbkLines(dir / "f.cfg", {"ok", "🌱"}), EncodingError);
    EXPECT_EQ(Slurp(dir / "f.cfg"), "old\r\n");
}

TEST(AtomicWrite, AnUnwritableFolderIsReportedNamingTheFile) {
    TempDir dir;
    try {
        WriteFileAtomically(dir / "no-such-folder" / "Setup.ini", "x");
        FAIL();
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("Setup.ini"), std::string::npos);
    }
}

// A temporary name is the exact, case-sensitive target name, then ".tmp-", then exactly six
// letters or digits. Five or seven characters, a space, an underscore, a missing or different
// marker, or a changed target name all fail the match.
TEST(AtomicWrite, TemporaryNamesAreRecognisableAndNothingElseIs) {
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {"User.cfg.tmp-aZ09xQ", true},
        {"User.cfg.tmp-aZ09x", false},
        {"User.cfg.tmp-aZ09xQQ", false},
        {"User.cfg.tmp-aZ 9xQ", false},
        {"User.cfg.tmp-aZ_9xQ", false},
        {"User.cfg.aZ09xQ", false},
        // A user's copy of the same length as a temporary name.
        {"User.cfg.bak-250101", false},
        {"User.cfg_tmp-aZ09xQ", false},
        {"user.cfg.tmp-aZ09xQ", false},
        {"XUser.cfg.tmp-aZ09xQ", false},
        {"User.cfg", false},
        {"User.cfg.tmp-", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTemporaryNameOf(c.name, "User.cfg"), c.temporary) << c.name;

    // A save leaves only its target behind.
    TempDir dir;
    WriteFileAtomically(dir / "User.cfg", "x");
    // Counting the folder's entries shows the temporary file was renamed onto the target, not left
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Section and key names match regardless of case, and spaces around the '=' are ignored. Values
// may be decimal, "0x" hex or "$" hex: 0x400 is 1024 and $10 is 16. An unparsable, empty or
// missing value gives the default, as does a file that does not exist.
TEST(IniFile, ReadsWithTheWindowsRules) {
    TempDir dir;
    Spill(dir / "Setup.ini",
          "[Other]\r\nWidth=1\r\n[MainformParam]\r\nMaximized=1\r\nwidth = 0x400\r\nHeight=abc\r\n"
          "Left=$10\r\nTop=-20\r\nEmpty=\r\n");
    const IniFile ini(dir / "Setup.ini");
    struct Case {
        const char* key;
        std::int32_t expected;
    };
    const Case cases[] = {{"Width", 1024}, {"Height", 708}, {"Left", 16},
                          {"Top", -20},    {"Empty", 708},  {"Missing", 708}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadInteger("mainformparam", c.key, 708), c.expected) << c.key;
    EXPECT_TRUE(ini.ReadBool("MainformParam", "Maximized", false));
    EXPECT_FALSE(ini.ReadBool("MainformParam", "Missing", false));
    EXPECT_EQ(ini.ReadInteger("Other", "Width", 0), 1);
    EXPECT_EQ(IniFile(dir / "none.ini").ReadInteger("MainformParam", "Width", 936), 936);
}

// An existing key is replaced where it stands. A new key goes to the end of its section: Width
// lands after Height and before [Other]. A new section goes to the end of the file.
TEST(IniFile, WritesReplaceKeysInPlaceAndKeepOthers) {
    TempDir dir;
    Spill(dir / "Setup.ini", "[MainformParam]\r\nMaximized=1\r\nHeight=800\r\n[Other]\r\nx=1\r\n");
    IniFile ini(dir / "Setup.ini");
    ini.WriteString("MainformParam", "Maximized", "0");
    ini.WriteInteger("MainformParam", "Width", 936);
    ini.WriteInteger("Third", "Top", 5);
    EXPECT_EQ(Slurp(dir / "Setup.ini"),
              "[MainformParam]\r\nMaximized=0\r\nHeight=800\r\nWidth=936\r\n[Other]\r\nx=1\r\n["
              "Third]\r\nTop=5\r\n");
    // A fresh IniFile reads the value back, so each write reached the disk at once.
    EXPECT_EQ(IniFile(dir / "Setup.ini").ReadInteger("MainformParam", "Width", 0), 936);
}

// Constructing an IniFile over a missing folder does not throw; only the write does.
TEST(IniFile, AWriteThatFailsNamesTheFile) {
    TempDir dir;
    IniFile ini(dir / "gone" / "Setup.ini");
    try {
        ini.WriteBool("MainformParam", "Maximized", true);
        FAIL();
    } catch (const FileError& error) {
        // The written text first, then the system's reason.
        EXPECT_EQ(error.what(), "Unable to write to " + (dir / "gone" / "Setup.ini").string() +
                                    ". " + kNoSuchFolder);
        EXPECT_EQ(error.Reason(), kNoSuchFolder);
    }
}

// Missing parent folders are created along with the last one.
TEST(DataDirectory, IsCreatedWithItsParents) {
    TempDir dir;
    EXPECT_TRUE(EnsureDirectory(dir / "a" / "b" / "HeronFarm"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "HeronFarm"));
}

}  // namespace
}  // namespace heronfarm
