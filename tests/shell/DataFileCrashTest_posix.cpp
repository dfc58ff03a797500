// Saves of every data file killed at random points: the file is always one whole version, never
// torn, empty or gone, and the start-up cleanup leaves no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "accounts/AccountFile.h"
#include "common/IniFile.h"
#include "fakes/TempDir.h"
#include "reminders/ReminderList.h"
#include "shell/DataPaths.h"

namespace heronfarm {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Reads the file's bytes. A missing file gives an empty string, which never matches either
// recorded version.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Fifty accounts make the file large enough for a kill to land inside a write. The tag makes the
// two versions differ in content.
std::vector<Account> ManyAccounts(const std::string& tag) {
    std::vector<Account> accounts;
    accounts.reserve(50);
    for (int i = 0; i < 50; ++i) {
        accounts.push_back({"麦穗" + tag + std::to_string(i), std::to_string(100000 + i),
                            "F7ED316A40F6" + std::to_string(i)});
    }
    return accounts;
}

// Fills the table up to kMaxTimerSets entries, each with its own time and text.
ReminderList ManyReminders(const std::string& tag) {
    ReminderList table;
    for (int i = 0; i < kMaxTimerSets; ++i) {
        AppendTimerSet(table, {static_cast<std::uint8_t>(i), TimeFromParts(i % 24, i, 0),
                               i % 2 == 0, true, "老大，收菜啦！" + tag + std::to_string(i)});
    }
    return table;
}

struct DataFile {
    const char* name;
    fs::path (*path)(const DataPaths&);
    // Saves version 0 or 1 of the file's content.
    std::function<void(const fs::path&, int version)> save;
};

// Each entry gives the file's name, where it lies in the data directory layout, and a save that
// writes version 0 or 1.
const DataFile kDataFiles[] = {
    {"User.cfg", [](const DataPaths& p) { return p.userCfg; },
     [](const fs::path& path, int version) {
         WriteAccountFile(path, ManyAccounts(version == 0 ? "甲" : "乙"));
     }},
    {"TimerSet.cfg", [](const DataPaths& p) { return p.timerSetCfg; },
     [](const fs::path& path, int version) {
         SaveTimerSets(ManyReminders(version == 0 ? "甲" : "乙"), path);
     }},
    {"Setup.ini", [](const DataPaths& p) { return p.setupIni; },
     [](const fs::path& path, int version) {
         IniFile(path).WriteInteger("MainformParam", "Width", version == 0 ? 936 : 1024);
     }},
};

TEST(DataFileCrash, KilledSavesLeaveOneWholeVersionAndNoLeftoverAfterTheNextStart) {
    for (const DataFile& file : kDataFiles) {
        SCOPED_TRACE(file.name);
        TempDir dir;
        const DataPaths paths = DataPaths::In(dir.path());
        const fs::path target = file.path(paths);

        // The two whole versions, as a save writes them.
        std::set<std::string> versions;
        // Each version is saved once and read back, so later reads are compared with the exact
        // bytes a finished save leaves. The size check then makes sure the two versions can be
        // told apart.
        for (int version = 0; version < 2; ++version) {
            file.save(target, version);
            versions.insert(Slurp(target));
        }
        ASSERT_EQ(versions.size(), 2U);

        // Each child saves in a loop, reporting every save; it is killed after a few saves,
        // mostly in the middle of the next one.
        const auto start = std::chrono::steady_clock::now();
        int kills = 0;
        // At most 300 kills, and the loop stops early once five seconds have passed.
        for (; kills < 300 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5);
             ++kills) {
            int reports[2];
            ASSERT_EQ(pipe(reports), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            // The child never leaves this loop. It stops only when it is killed, or through _exit
            // when the parent's read end is gone.
            if (child == 0) {
                close(reports[0]);
                for (int n = 0;; ++n) {
                    file.save(target, n % 2);
                    if (write(reports[1], "s", 1) != 1) _exit(1);
                }
            }
            // With its own write end closed, the parent's read returns 0 if the child dies early,
            // so the assertion fails instead of blocking.
            close(reports[1]);
            char report = 0;
            // Waits for one to three completed saves (kills % 3 + 1), so the kill falls at a
            // different point in the save cycle each round.
            for (int n = 0; n <= kills % 3; ++n) ASSERT_EQ(read(reports[0], &report, 1), 1);
            kill(child, SIGKILL);
            int status = 0;
            // Reaping the child before reading the file makes sure no write is still in progress.
            waitpid(child, &status, 0);
            close(reports[0]);

            ASSERT_EQ(versions.count(Slurp(target)), 1U) << "after kill " << kills;
        }
        RecordProperty(std::string(file.name) + "Kills", kills);

        // After the last kill, the start-up cleanup must leave only the data file itself in the
        // directory.
        RemoveLeftoversOfKilledSaves(paths);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{file.name});
    }
}

}  // namespace
}  // namespace heronfarm
