/*
 * Checks the shell's rules on their own, through real files in temporary folders: how the main
 * window's place is saved to and read from Setup.ini, where a window goes by default, how the
 * caption is built, how old files move into the data folder, the MuteGame option, and screenshot
 * names. Inputs are written with Spill and whole files compared with Slurp, so key order, section
 * order and CRLF line ends are all checked.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "common/Errors.h"
#include "common/IniFile.h"
#include "common/TextFile.h"
#include "fakes/FileFixtures.h"
#include "fakes/OwnerOnly.h"
#include "fakes/TempDir.h"
#include "shell/LegacyFiles.h"
#include "shell/PaneOptions.h"
#include "shell/WindowPlacement.h"
#include "shell/WindowTitle.h"

namespace heronfarm {
namespace {

using testing::Slurp;
using testing::Spill;

using testing::TempDir;

// Saving checks the window against the whole screen. Loading and the default place use the work
// area, which is 40 pixels shorter.
const ScreenRect kScreen{0, 0, 1920, 1080};
const ScreenRect kWorkArea{0, 0, 1920, 1040};

TEST(SaveWindowPlacement, ClampsAsItIsStored) {
    struct Case {
        WindowGeometry window;
        const char* stored;
    };
    // Keys are always written as Maximized, Height, Width, Left, Top. 800x600 is stored as
    // 936x708. A top of 1051, 29 pixels above the screen's bottom, becomes 0, while 1050 is kept.
    // A left of 1920 is kept, while 1921 becomes 0. Negative coordinates become 0.
    const Case cases[] = {
        {{100, 50, 800, 600}, "Maximized=0\r\nHeight=708\r\nWidth=936\r\nLeft=100\r\nTop=50\r\n"},
        {{10, 20, 1000, 800}, "Maximized=0\r\nHeight=800\r\nWidth=1000\r\nLeft=10\r\nTop=20\r\n"},
        {{0, 1080 - 29, 936, 708}, "Maximized=0\r\nHeight=708\r\nWidth=936\r\nLeft=0\r\nTop=0\r\n"},
        {{0, 1080 - 30, 936, 708},
         "Maximized=0\r\nHeight=708\r\nWidth=936\r\nLeft=0\r\nTop=1050\r\n"},
        {{1920, 5, 936, 708}, "Maximized=0\r\nHeight=708\r\nWidth=936\r\nLeft=1920\r\nTop=5\r\n"},
        {{1921, 5, 936, 708}, "Maximized=0\r\nHeight=708\r\nWidth=936\r\nLeft=0\r\nTop=5\r\n"},
        {{-3, -1, 936, 708}, "Maximized=0\r\nHeight=708\r\nWidth=936\r\nLeft=0\r\nTop=0\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        IniFile ini(dir / "Setup.ini");
        SaveWindowPlacement(ini, false, c.window, kScreen);
        EXPECT_EQ(Slurp(dir / "Setup.ini"), std::string("[MainformParam]\r\n") + c.stored)
            << c.window.left << "," << c.window.top;
    }
}

// Only the flag is rewritten, and the geometry passed in is ignored, so the normal place saved
// earlier survives for the next restore.
TEST(SaveWindowPlacement, MaximizedStoresOnlyTheFlagAndKeepsTheRest) {
    TempDir dir;
    Spill(dir / "Setup.ini",
          "[MainformParam]\r\nMaximized=0\r\nHeight=800\r\nWidth=1000\r\nLeft=10\r\nTop=20\r\n");
    IniFile ini(dir / "Setup.ini");
    SaveWindowPlacement(ini, true, {0, 0, 1920, 1040}, kScreen);
    EXPECT_EQ(
        Slurp(dir / "Setup.ini"),
        "[MainformParam]\r\nMaximized=1\r\nHeight=800\r\nWidth=1000\r\nLeft=10\r\nTop=20\r\n");
}

TEST(LoadWindowPlacement, ReadsSizeThenPositionWithDefaults) {
    struct Case {
        const char* file;
        StartPlacement expected;
    };
    // Width=0x400 reads as 1024, and abc falls back to 936. With no Left or Top, the window takes
    // the default place: left 1920-1024=896, top 1040-708=332. A far-off stored place is read back
    // unchanged. Any Maximized other than 0 means maximized, and the stored size and place are
    // then replaced by 256,170 936x708.
    const Case cases[] = {
        {"Maximized=0\r\nHeight=708\r\nWidth=936\r\nLeft=100\r\nTop=50\r\n",
         {false, {100, 50, 936, 708}}},
        {"Width=0x400\r\n", {false, {1920 - 1024, 1040 - 708, 1024, 708}}},
        {"Width=abc\r\nHeight=800\r\n", {false, {1920 - 936, 1040 - 800, 936, 800}}},
        {"Left=-5000\r\nTop=9000\r\n", {false, {-5000, 9000, 936, 708}}},
        {"Maximized=1\r\nHeight=800\r\nWidth=1000\r\nLeft=10\r\nTop=20\r\n",
         {true, {256, 170, 936, 708}}},
        {"Maximized=2\r\n", {true, {256, 170, 936, 708}}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Spill(dir / "Setup.ini", std::string("[MainformParam]\r\n") + c.file);
        const StartPlacement placement = LoadWindowPlacement(IniFile(dir / "Setup.ini"), kWorkArea);
        EXPECT_EQ(placement.maximized, c.expected.maximized) << c.file;
        EXPECT_EQ(placement.geometry, c.expected.geometry) << c.file;
    }
}

// The rectangle is given as left, top, width and height. The default window is 936x708, with its
// right and bottom edges on the work area's. So {64,0,1856,1080} ends at 1920, which gives a left
// of 984.
TEST(DefaultPlacement, SitsAtTheBottomRightOfTheWorkArea) {
    EXPECT_EQ(DefaultPlacement(kWorkArea), (WindowGeometry{1920 - 936, 1040 - 708, 936, 708}));
    // A panel on the left or at the top no longer pushes the window off the screen.
    EXPECT_EQ(DefaultPlacement({64, 0, 1856, 1080}),
              (WindowGeometry{1920 - 936, 1080 - 708, 936, 708}));
    EXPECT_EQ(DefaultPlacement({0, 30, 1920, 1050}),
              (WindowGeometry{1920 - 936, 1080 - 708, 936, 708}));
}

TEST(UpdatedCaption, FollowsTheTwoPatterns) {
    // The suffix, trailing spaces included, must match to the character.
    const std::string suffix = "Lumo农场云杉社区全屏辅助      ";
    struct Case {
        const char* nickname;
        const char* farm;
        std::string caption;
    };
    // With a nickname, the bar follows even when the farm is empty. A farm alone stands by itself.
    // With neither, the caption is left unchanged.
    const Case cases[] = {
        {"小禾", "好友", "[小禾 | 好友] - " + suffix},
        {"", "校友", "[校友] - " + suffix},
        {"小禾", "", "[小禾 | ] - " + suffix},
        {"", "", "No Socket API"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdatedCaption("No Socket API", c.nickname, c.farm), c.caption);
}

// The old file is copied, then renamed with a trailing ~. A data file already in place stops both
// steps.
TEST(MoveLegacyFiles, CopiesIntoTheDataDirectoryAndRenamesTheOldFiles) {
    TempDir program;
    TempDir data;
    Spill(program / "TimerSet.cfg", "8:05:00\t1\tNONE\t1\r\n");
    Spill(program / "User.cfg", "old account\r\n");
    Spill(data / "User.cfg", "current account\r\n");
    MoveLegacyFiles(program.path(), data / "TimerSet.cfg", data / "User.cfg");
    EXPECT_EQ(Slurp(data / "TimerSet.cfg"), "8:05:00\t1\tNONE\t1\r\n");
    EXPECT_EQ(Slurp(program / "TimerSet.cfg~"), "8:05:00\t1\tNONE\t1\r\n");
    EXPECT_FALSE(std::filesystem::exists(program / "TimerSet.cfg"));
    // A data file already there wins and the old one stays untouched.
    EXPECT_EQ(Slurp(data / "User.cfg"), "current account\r\n");
    EXPECT_EQ(Slurp(program / "User.cfg"), "old account\r\n");
}

TEST(MoveLegacyFiles, AnAccountFileMovesOwnerOnlyAndAFailedCopyKeepsTheOldName) {
    TempDir program;
    TempDir data;
    Spill(program / "User.cfg", "account\r\n");
    Spill(program / "TimerSet.cfg", "reminder\r\n");
    // The timer file's target folder does not exist, so its copy fails.
    MoveLegacyFiles(program.path(), data / "missing-folder" / "TimerSet.cfg", data / "User.cfg");
    EXPECT_TRUE(testing::IsOwnerOnly(data / "User.cfg"));
    // The copy failed, so the only copy is not renamed away.
    EXPECT_EQ(Slurp(program / "TimerSet.cfg"), "reminder\r\n");
}

TEST(MuteGame, ReadFromItsOwnKeyOffByDefault) {
    struct Case {
        const char* file;  // empty: no Setup.ini
        bool muted;
    };
    // Only the exact value 1 under [Options] mutes. Section and key names match in any case. A
    // missing file or key means not muted.
    const Case cases[] = {
        {"", false},
        {"[MainformParam]\r\nMaximized=1\r\n", false},
        {"[Options]\r\nMuteGame=1\r\n", true},
        {"[options]\r\nmutegame=1\r\n", true},
        {"[Options]\r\nMuteGame=0\r\n", false},
        {"[Options]\r\nMuteGame=yes\r\n", false},
        {"[MainformParam]\r\nMuteGame=1\r\n", false},  // another section's key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        if (*c.file != '\0') Spill(dir / "Setup.ini", c.file);
        EXPECT_EQ(LoadMuteGame(IniFile(dir / "Setup.ini")), c.muted);
    }
}

TEST(MuteGame, StoredBesideThePlacementWithoutDisturbingIt) {
    TempDir dir;
    const auto path = dir / "Setup.ini";
    Spill(path, "[MainformParam]\r\nMaximized=1\r\n");
    IniFile ini(path);
    SaveMuteGame(ini, true);
    // A missing section is appended after the existing ones.
    EXPECT_EQ(Slurp(path), "[MainformParam]\r\nMaximized=1\r\n[Options]\r\nMuteGame=1\r\n");
    IniFile again(path);
    SaveWindowPlacement(again, false, {100, 50, 936, 708}, kScreen);
    EXPECT_TRUE(LoadMuteGame(IniFile(path)));
    SaveMuteGame(again, false);
    EXPECT_FALSE(LoadMuteGame(IniFile(path)));
    EXPECT_FALSE(LoadWindowPlacement(IniFile(path), kWorkArea).maximized);

    // A Setup.ini that cannot be written is an error.
    Spill(dir / "blocker", "x");
    // A regular file stands where the folder should be, so the save cannot create its path and
    // throws.
    IniFile blocked(dir / "blocker" / "Setup.ini");
    EXPECT_THROW(SaveMuteGame(blocked, true), FileError);
}

TEST(ScreenshotFileName, TimestampedAndNeverTheSameTwice) {
    struct Case {
        LocalDateTime at;
        int attempt;
        const char* name;
    };
    // Attempt 1 gives only the zero-padded date and time. Any later attempt n adds -n before .png,
    // so two shots in one second get different names.
    const Case cases[] = {
        {{2026, 12, 13, 5, 47, 9}, 1, "HeronFarm-20261213-054709.png"},
        {{2026, 1, 2, 23, 59, 59}, 1, "HeronFarm-20260102-235959.png"},
        {{2026, 1, 2, 23, 59, 59}, 2, "HeronFarm-20260102-235959-2.png"},
        {{2026, 1, 2, 0, 0, 0}, 12, "HeronFarm-20260102-000000-12.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScreenshotFileName(c.at, c.attempt), c.name);
}

}  // namespace
}  // namespace heronfarm
