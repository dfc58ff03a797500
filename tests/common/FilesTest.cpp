#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

#include "common/DataDirectory.h"
#include "common/Errors.h"
#include "common/IniFile.h"
#include "common/InstanceLock.h"
#include "common/TextFile.h"
#include "fakes/FileFixtures.h"
#include "fakes/TempDir.h"

namespace heronfarm {
namespace {

using testing::Slurp;
using testing::Spill;

using testing::TempDir;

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

TEST(GbkFiles, WriteCrLfGbkAndReadBackAsUtf8) {
    TempDir dir;
    WriteGbkLines(dir / "f.cfg", {"小禾\t1", "b"});
    EXPECT_EQ(Slurp(dir / "f.cfg"), "\xD0\xA1\xBA\xCC\t1\r\nb\r\n");
    EXPECT_EQ(ReadGbkLines(dir / "f.cfg"), (std::vector<std::string>{"小禾\t1", "b"}));
    EXPECT_FALSE(ReadGbkLines(dir / "missing.cfg").has_value());
}

TEST(GbkFiles, RefusingAnUnsavableLineLeavesTheOldFile) {
    TempDir dir;
    Spill(dir / "f.cfg", "old\r\n");
    EXPECT_THROW(WriteGbkLines(dir / "f.cfg", {"ok", "🌱"}), EncodingError);
    EXPECT_EQ(Slurp(dir / "f.cfg"), "old\r\n");
}

TEST(AtomicWrite, OwnerOnlyFilesAreNotReadableByOthers) {
    TempDir dir;
    WriteFileAtomically(dir / "User.cfg", "x", FileAccess::OwnerOnly);
    struct stat info {};
    ASSERT_EQ(stat((dir / "User.cfg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicWrite, AFailureHalfWayKeepsTheOldFileAndLeavesNoDebris) {
    TempDir dir;
    const auto target = dir / "TimerSet.cfg";
    Spill(target, "the old content\r\n");
    // A child process whose file size limit stops the write half-way.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteFileAtomically(target, std::string(100'000, 'n'));
        } catch (const FileError&) {
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the failed write was not reported";
    EXPECT_EQ(Slurp(target), "the old content\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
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
    EXPECT_EQ(IniFile(dir / "Setup.ini").ReadInteger("MainformParam", "Width", 0), 936);
}

TEST(IniFile, AWriteThatFailsNamesTheFile) {
    TempDir dir;
    IniFile ini(dir / "gone" / "Setup.ini");
    try {
        ini.WriteBool("MainformParam", "Maximized", true);
        FAIL();
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + (dir / "gone" / "Setup.ini").string());
    }
}

TEST(DataDirectory, FollowsAppDataThenXdgThenHome) {
    using Env = std::map<std::string, std::string>;
    auto lookup = [](const Env& env) -> EnvironmentLookup {
        return [env](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
    };
    const Env all{{"APPDATA", "/a"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}};
    EXPECT_EQ(DataDirectoryPath(lookup(all)), "/a/HeronFarm");
    EXPECT_EQ(DataDirectoryPath(lookup({{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}})),
              "/x/HeronFarm");
    EXPECT_EQ(DataDirectoryPath(lookup({{"HOME", "/h"}})), "/h/.config/HeronFarm");
    EXPECT_EQ(FlashPlayerDirectoryPath(lookup(all)), "/a/Macromedia/Flash Player");
    EXPECT_EQ(FlashPlayerDirectoryPath(lookup({{"HOME", "/h"}})), "/h/.macromedia/Flash_Player");
}

TEST(DataDirectory, IsCreatedWithItsParents) {
    TempDir dir;
    EXPECT_TRUE(EnsureDirectory(dir / "a" / "b" / "HeronFarm"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "HeronFarm"));
}

TEST(InstanceLock, OnlyOneHolderAtATimeAndTheNextTakesOver) {
    TempDir dir;
    FileInstanceLock first(dir / "lock");
    FileInstanceLock second(dir / "lock");
    FileInstanceLock third(dir / "lock");
    EXPECT_TRUE(first.TryAcquire());
    EXPECT_TRUE(first.TryAcquire());
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(third.TryAcquire());
    first.Release();
    EXPECT_TRUE(second.TryAcquire());
    EXPECT_FALSE(third.TryAcquire());
}

}  // namespace
}  // namespace heronfarm
