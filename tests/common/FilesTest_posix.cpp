// The file adapters on POSIX systems: permissions, file locks and processes killed mid-save.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "common/DataDirectory.h"
#include "common/Errors.h"
#include "common/InstanceLock.h"
#include "common/TextFile.h"
#include "fakes/FileFixtures.h"
#include "fakes/TempDir.h"

namespace heronfarm {
namespace {

using testing::Slurp;
using testing::Spill;

using testing::TempDir;

TEST(AtomicWrite, OwnerOnlyFilesAreNotReadableByOthers) {
    TempDir dir;
    WriteFileAtomically(dir / "User.cfg", "x", FileAccess::OwnerOnly);
    struct stat info {};
    ASSERT_EQ(stat((dir / "User.cfg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicWrite, NormalFilesFollowTheUmask) {
    TempDir dir;
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        const mode_t previous = umask(mask);
        WriteFileAtomically(dir / "Setup.ini", "x");
        umask(previous);
        struct stat info {};
        ASSERT_EQ(stat((dir / "Setup.ini").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask);
    }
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

// The temporary files of saves in `folder`, by name.
std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder,
                                        const std::string& fileName) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (IsTemporaryNameOf(name, fileName)) names.push_back(name);
    }
    return names;
}

TEST(StaleTemporaryFiles, OnlyLeftoversOfTheGivenFilesGo) {
    TempDir dir;
    const auto user = dir / "User.cfg";
    const auto timers = dir / "TimerSet.cfg";
    Spill(user, "accounts\r\n");
    const std::vector<std::string> leftovers = {"User.cfg.tmp-Ab12Cd", "TimerSet.cfg.tmp-000000"};
    const std::vector<std::string> kept = {
        "User.cfg.Ab12Cd",      // not our pattern (a user's copy could be named so)
        "User.cfg.bak-250101",  // as long as a temporary name, but a user's backup
        "User.cfg.tmp-Ab12C",   "User.cfg.tmp-Ab12Cde", "user.cfg.tmp-Ab12Cd",
        "Notes.txt.tmp-Ab12Cd",  // a file that is not one of ours
        "Setup.ini.tmp-Ab12Cd",  // ours, but not in the list given
    };
    for (const auto& name : leftovers) Spill(dir / name, "stale");
    for (const auto& name : kept) Spill(dir / name, "user's");
    std::filesystem::create_directory(dir / "User.cfg.tmp-Folder");
    Spill(dir / "precious", "user's");
    std::filesystem::create_symlink(dir / "precious", dir / "User.cfg.tmp-Link00");

    EXPECT_EQ(RemoveStaleTemporaryFiles({user, timers}), 2);
    for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(Slurp(dir / name), "user's") << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "User.cfg.tmp-Folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "User.cfg.tmp-Link00"));
    EXPECT_EQ(Slurp(dir / "precious"), "user's");
    EXPECT_EQ(Slurp(user), "accounts\r\n");

    // A missing folder is nothing to clean.
    EXPECT_EQ(RemoveStaleTemporaryFiles({dir / "none" / "User.cfg"}), 0);
}

TEST(StaleTemporaryFiles, ASaveInProgressKeepsItsFile) {
    TempDir dir;
    const auto live = dir / "User.cfg.tmp-Live00";
    Spill(live, "half");
    // What a running save holds: its own open file with the lock on it.
    const int fd = open(live.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_EQ(RemoveStaleTemporaryFiles({dir / "User.cfg"}), 0);
    EXPECT_TRUE(std::filesystem::exists(live));
    close(fd);  // the save ended without renaming it (as a killed one does)
    EXPECT_EQ(RemoveStaleTemporaryFiles({dir / "User.cfg"}), 1);
    EXPECT_FALSE(std::filesystem::exists(live));
}

// A second instance cleans up at its start while the first saves: no save may lose its file,
// not even one the cleanup meets between its creation and its lock.
TEST(StaleTemporaryFiles, CleanupsBesideSavesNeverTakeALiveFile) {
    TempDir dir;
    const auto target = dir / "TimerSet.cfg";
    WriteFileAtomically(target, "first\r\n");
    const pid_t cleaner = fork();
    ASSERT_GE(cleaner, 0);
    if (cleaner == 0) {
        for (;;) RemoveStaleTemporaryFiles({target});
    }
    int failed = 0;
    std::string lastError;
    constexpr int kSaves = 1000;
    for (int n = 0; n < kSaves; ++n) {
        try {
            WriteFileAtomically(target, std::to_string(n) + "\r\n");
        } catch (const FileError& error) {
            ++failed;
            lastError = error.what();
        }
    }
    kill(cleaner, SIGKILL);
    int status = 0;
    waitpid(cleaner, &status, 0);
    EXPECT_EQ(failed, 0) << "of " << kSaves << " saves; the last: " << lastError;
    EXPECT_EQ(Slurp(target), std::to_string(kSaves - 1) + "\r\n");
}

TEST(StaleTemporaryFiles, KillsDuringSavesLeaveNothingAfterTheCleanup) {
    TempDir dir;
    const auto target = dir / "User.cfg";
    const std::string first(std::size_t{64} * 1024, 'a');
    const std::string second(std::size_t{64} * 1024, 'b');
    WriteFileAtomically(target, first);

    // Children save in a loop and report each save; each is killed after a few, mostly in the
    // middle of the next one.
    int kills = 0;
    for (; kills < 40 && TemporaryFiles(dir.path(), "User.cfg").size() < 8; ++kills) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            for (int n = 0;; ++n) {
                WriteFileAtomically(target, n % 2 == 0 ? second : first);
                if (write(reports[1], "s", 1) != 1) _exit(1);
            }
        }
        close(reports[1]);
        char report = 0;
        for (int n = 0; n <= kills % 3; ++n) ASSERT_EQ(read(reports[0], &report, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(reports[0]);
    }
    // The fault being cleaned up is real: killed saves did leave files behind.
    const auto left = TemporaryFiles(dir.path(), "User.cfg");
    ASSERT_FALSE(left.empty()) << "no kill landed inside a save in " << kills << " kills";

    EXPECT_EQ(RemoveStaleTemporaryFiles({target}), static_cast<int>(left.size()));
    EXPECT_TRUE(TemporaryFiles(dir.path(), "User.cfg").empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    const std::string content = Slurp(target);
    EXPECT_TRUE(content == first || content == second) << "a torn file of " << content.size();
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
