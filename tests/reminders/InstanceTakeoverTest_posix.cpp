// Three real processes share one lock file: only the first watches, and a later one takes over
// once the first has exited.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FakeReminderPorts.h"
#include "common/Errors.h"
#include "common/InstanceLock.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/FileFixtures.h"
#include "fakes/TempDir.h"
#include "reminders/ReminderWatch.h"

namespace heronfarm {
namespace {

using testing::TempDir;

// One instance of the program, reduced to its reminder watch, driven over two pipes: 't' ticks
// and answers "W"/"S" (watcher or second instance) plus "F"/"N" (fired or not); 'q' ends it.
class Instance {
  public:
    Instance(const std::filesystem::path& lockPath, const std::filesystem::path& cfgPath) {
        int command[2];
        int reply[2];
        if (pipe(command) != 0 || pipe(reply) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(command[1]);
            close(reply[0]);
            Run(command[0], reply[1], lockPath, cfgPath);
        }
        close(command[0]);
        close(reply[1]);
        commands_ = command[1];
        replies_ = reply[0];
    }
    ~Instance() {
        if (pid_ > 0) Quit();
    }

    std::string Started() { return Read(1); }
    std::string Tick() {
        Send('t');
        return Read(2);
    }
    void Quit() {
        Send('q');
        int status = 0;
        waitpid(pid_, &status, 0);
        close(commands_);
        close(replies_);
        pid_ = -1;
    }

  private:
    [[noreturn]] static void Run(int commands, int replies, const std::filesystem::path& lockPath,
                                 const std::filesystem::path& cfgPath) {
        std::ofstream(cfgPath, std::ios::binary) << "8:05:00\t0\t1\tharvest\r\n";
        FileInstanceLock lock(lockPath);
        testing::FakeClock clock;
        clock.timeOfDay = TimeFromParts(8, 5, 0);
        testing::FakePopup popup;
        testing::FakeBar bar;
        ReminderWatch watch(clock, lock, popup, bar, cfgPath);
        watch.LoadTimerSets();
        Write(replies, watch.SecondInstance() ? "S" : "W");
        char command = 0;
        while (read(commands, &command, 1) == 1 && command == 't') {
            watch.Tick();
            std::string answer = watch.SecondInstance() ? "S" : "W";
            answer += popup.shows > 0 ? "F" : "N";
            Write(replies, answer);
        }
        _exit(0);
    }
    static void Write(int fd, const std::string& text) {
        if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(1);
    }
    void Send(char command) {
        if (write(commands_, &command, 1) != 1) ADD_FAILURE() << "instance gone";
    }
    std::string Read(std::size_t count) {
        std::string text(count, '?');
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n = read(replies_, text.data() + got, count - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        return text;
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    int replies_ = -1;
};

TEST(InstanceTakeover, OneWatcherAndALaterInstanceTakesOverAfterItExits) {
    TempDir dir;
    const auto lockPath = dir / "instance.lock";
    Instance first(lockPath, dir / "first.cfg");
    ASSERT_EQ(first.Started(), "W");
    Instance second(lockPath, dir / "second.cfg");
    ASSERT_EQ(second.Started(), "S");
    Instance third(lockPath, dir / "third.cfg");
    ASSERT_EQ(third.Started(), "S");

    EXPECT_EQ(first.Tick(), "WF");
    EXPECT_EQ(second.Tick(), "SN");
    EXPECT_EQ(third.Tick(), "SN");

    first.Quit();
    EXPECT_EQ(second.Tick(), "WF");  // retries each tick and takes over
    EXPECT_EQ(third.Tick(), "SN");   // the second one holds it now
    EXPECT_FALSE(std::filesystem::exists(dir / "second.cfg"));
    EXPECT_TRUE(std::filesystem::exists(dir / "third.cfg"));
}

// Two watches over one data directory, each with its own lock handle on the shared lock file (a
// second open file takes no part in the first one's flock, as in another process).
TEST(InstanceTakeover, TheLaterInstanceWatchesTheFileAsItIsWhenItTakesOver) {
    TempDir dir;
    const auto lockPath = dir / "instance.lock";
    const auto cfg = dir / "TimerSet.cfg";
    testing::Spill(cfg, "8:05:00\t0\t1\tA\r\n8:10:00\t1\t1\tB\r\n");
    testing::FakeClock clock;

    auto firstLock = std::make_unique<FileInstanceLock>(lockPath);
    testing::FakePopup firstPopup;
    testing::FakeBar firstBar;
    auto first = std::make_unique<ReminderWatch>(clock, *firstLock, firstPopup, firstBar, cfg);
    first->LoadTimerSets();
    first->FillTimerBar();

    FileInstanceLock secondLock(lockPath);
    testing::FakePopup secondPopup;
    testing::FakeBar secondBar;
    ReminderWatch second(clock, secondLock, secondPopup, secondBar, cfg);
    second.LoadTimerSets();
    second.FillTimerBar();
    ASSERT_FALSE(first->SecondInstance());
    ASSERT_TRUE(second.SecondInstance());
    EXPECT_EQ(secondBar.items, (std::vector<std::string>{"A (8:05:00)", "B (8:10:00)"}));

    clock.timeOfDay = TimeFromParts(8, 5, 0);
    first->Tick();
    second.Tick();
    EXPECT_EQ(firstPopup.shows, 1);
    EXPECT_EQ(secondPopup.shows, 0);

    // The user replaces B by C in the first instance's settings, then closes it.
    ReminderList edited;
    AppendTimerSet(edited, {0, TimeFromParts(8, 5, 30), false, true, "C"});
    first->AcceptTimerSets(edited);
    first.reset();
    firstLock.reset();

    clock.timeOfDay = TimeFromParts(8, 5, 4);
    second.Tick();
    EXPECT_FALSE(second.SecondInstance());
    EXPECT_EQ(secondPopup.shows, 0) << secondPopup.label;  // A fired 4 s ago in the first
    EXPECT_EQ(secondBar.items, std::vector<std::string>{"C (8:05:30)"});
    EXPECT_EQ(secondBar.selected, 0);
    EXPECT_EQ(testing::Slurp(cfg), "8:05:30\t0\t1\tC\r\n");

    clock.timeOfDay = TimeFromParts(8, 5, 30);
    second.Tick();
    EXPECT_EQ(secondPopup.shows, 1);
    EXPECT_EQ(secondPopup.label, "【8:05:30】\r\nC");
    EXPECT_FALSE(std::filesystem::exists(cfg));

    clock.timeOfDay = TimeFromParts(8, 10, 0);
    second.Tick();
    EXPECT_EQ(secondPopup.shows, 1);  // B was deleted
    EXPECT_FALSE(std::filesystem::exists(cfg));
}

TEST(InstanceTakeover, AFileEmptiedByTheEarlierWatcherLeavesNothingToFire) {
    TempDir dir;
    const auto lockPath = dir / "instance.lock";
    const auto cfg = dir / "TimerSet.cfg";
    testing::Spill(cfg, "8:05:00\t0\t1\tA\r\n");
    testing::FakeClock clock;
    clock.timeOfDay = TimeFromParts(8, 5, 0);

    auto firstLock = std::make_unique<FileInstanceLock>(lockPath);
    ASSERT_TRUE(firstLock->TryAcquire());
    FileInstanceLock secondLock(lockPath);
    testing::FakePopup popup;
    testing::FakeBar bar;
    ReminderWatch second(clock, secondLock, popup, bar, cfg);
    second.LoadTimerSets();
    second.FillTimerBar();
    ASSERT_TRUE(second.SecondInstance());

    // The earlier watcher fired the last reminder (an empty table is no file), then ended.
    std::filesystem::remove(cfg);
    firstLock.reset();
    second.Tick();
    EXPECT_FALSE(second.SecondInstance());
    EXPECT_EQ(popup.shows, 0);
    EXPECT_EQ(second.TimerSets().Count, 0);
    EXPECT_EQ(bar.items, std::vector<std::string>{kEmptyBarItem});
    EXPECT_EQ(bar.selected, -1);
    EXPECT_FALSE(std::filesystem::exists(cfg));
}

// The table a later instance loaded at its start is stale by the time it takes over: when the
// file cannot be read then, nothing of the old table may fire.
TEST(InstanceTakeover, ATakeOverThatCannotReadTheFileDropsTheStaleTable) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime opens files of its own while the exception is caught.
    GTEST_SKIP() << "no file may be opened during the take-over, which the sanitizers need";
#endif
    TempDir dir;
    const auto cfg = dir / "TimerSet.cfg";
    std::ofstream(cfg, std::ios::binary) << "8:05:00\t0\t1\tx\r\n";
    testing::FakeInstanceLock lock;
    lock.heldElsewhere = true;
    testing::FakeClock clock;
    clock.timeOfDay = TimeFromParts(8, 5, 0);
    testing::FakePopup popup;
    testing::FakeBar bar;
    ReminderWatch watch(clock, lock, popup, bar, cfg);
    watch.LoadTimerSets();
    watch.FillTimerBar();
    lock.heldElsewhere = false;  // the first instance has ended

    // Not one more file may be opened while it takes over (permissions would not stop root).
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit none = saved;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    bool reported = false;
    try {
        watch.Tick();
    } catch (const FileError&) {
        reported = true;
    }
    setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_TRUE(reported) << "the unreadable file was not reported";
    EXPECT_FALSE(watch.SecondInstance());
    EXPECT_EQ(watch.TimerSets().Count, 0);
    EXPECT_EQ(bar.items, std::vector<std::string>{kEmptyBarItem});
    watch.Tick();
    EXPECT_EQ(popup.shows, 0);
}

}  // namespace
}  // namespace heronfarm
