// Browser storage folders of instances running side by side on one data directory.
#include <gtest/gtest.h>

#include "fakes/TempDir.h"
#include "shell/WebProfileFolder.h"

namespace heronfarm {
namespace {

using testing::TempDir;

TEST(WebProfileFolder, EachRunningInstanceHasItsOwnAndAFreedOneIsTakenAgain) {
    TempDir dir;
    WebProfileFolder first = ClaimWebProfileFolder(dir.path(), 3);
    WebProfileFolder second = ClaimWebProfileFolder(dir.path(), 3);
    WebProfileFolder third = ClaimWebProfileFolder(dir.path(), 3);
    EXPECT_EQ(first.folder, dir / "WebProfile");
    EXPECT_EQ(second.folder, dir / "WebProfile-2");
    EXPECT_EQ(third.folder, dir / "WebProfile-3");
    EXPECT_TRUE(std::filesystem::is_directory(second.folder));

    // All taken: none to be had, and nothing shared.
    EXPECT_TRUE(ClaimWebProfileFolder(dir.path(), 3).folder.empty());

    // The second instance ends: the next one to start finds what it stored.
    second = {};
    EXPECT_EQ(ClaimWebProfileFolder(dir.path(), 3).folder, dir / "WebProfile-2");
    first = {};
    EXPECT_EQ(ClaimWebProfileFolder(dir.path(), 3).folder, dir / "WebProfile");
}

}  // namespace
}  // namespace heronfarm
