#include <chrono>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingSoundOutput.h"
#include "fakes/FakeClock.h"
#include "popup/AlertSoundWorker.h"

namespace heronfarm {
namespace {

using testing::FakeClock;
using testing::LivePlayingThreads;
using testing::RecordingSoundOutput;

TEST(AlertSoundWorker, PlaysAtOnceAndEveryOneAndAHalfSecondsUntilStopped) {
    FakeClock clock;
    RecordingSoundOutput output(&clock);
    AlertSoundWorker worker(output, "/data/bugu.wav", clock);
    output.worker = &worker;
    output.stopAfter = 3;
    worker.Start();
    worker.Wait();

    EXPECT_EQ(output.ticks, (std::vector<std::uint32_t>{0, 1500, 3000}));
    EXPECT_EQ(output.files, std::vector<std::filesystem::path>(3, "/data/bugu.wav"));
    // Stopped during the third clip: it ends after that one pause, within 1.5 s.
    EXPECT_EQ(clock.tick, 4500u);
    EXPECT_EQ(clock.sleeps, std::vector<std::chrono::milliseconds>(3, kReplayInterval));
    EXPECT_EQ(output.running, std::vector<int>(3, 1));
    EXPECT_EQ(LivePlayingThreads(), 0);
}

TEST(AlertSoundWorker, StopCutsTheRealPauseShort) {
    RecordingSoundOutput output;
    {
        AlertSoundWorker worker(output, "bugu.wav");
        worker.Start();
        output.WaitForPlays(1);
        const auto asked = std::chrono::steady_clock::now();
        worker.RequestStop();
        worker.Wait();
        // The worker was in its 1.5 s pause; ending it at once, not after it, is the behaviour
        // checked here. The bound leaves a slow machine half a second.
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
        EXPECT_TRUE(worker.StopRequested());
    }
    EXPECT_EQ(output.files.size(), 1u);
    EXPECT_EQ(LivePlayingThreads(), 0);
}

TEST(AlertSoundWorker, DestroyingARunningWorkerStopsIt) {
    RecordingSoundOutput output;
    auto worker = std::make_unique<AlertSoundWorker>(output, "bugu.wav");
    worker->Start();
    output.WaitForPlays(1);
    EXPECT_EQ(LivePlayingThreads(), 1);
    worker.reset();
    EXPECT_EQ(LivePlayingThreads(), 0);
}

}  // namespace
}  // namespace heronfarm
