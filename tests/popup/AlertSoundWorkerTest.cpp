#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "fakes/FakeClock.h"
#include "popup/AlertSoundWorker.h"

namespace heronfarm {
namespace {

using testing::FakeClock;

// Records each play with the clock's tick and the number of running workers; can stop the
// worker after a number of plays, as a user closing the popup during that clip.
class RecordingOutput final : public SoundOutput {
  public:
    explicit RecordingOutput(FakeClock* clock = nullptr) : clock_(clock) {}

    void PlayAsync(const std::filesystem::path& file) override {
        std::lock_guard lock(mutex_);
        files.push_back(file);
        ticks.push_back(clock_ != nullptr ? clock_->tick : 0);
        running.push_back(AlertSoundWorker::RunningCount());
        if (stopAfter > 0 && static_cast<int>(files.size()) == stopAfter) worker->Terminate();
        played_.notify_all();
    }
    void WaitForPlays(std::size_t count) {
        std::unique_lock lock(mutex_);
        played_.wait(lock, [&] { return files.size() >= count; });
    }

    std::vector<std::filesystem::path> files;
    std::vector<std::uint32_t> ticks;
    std::vector<int> running;
    int stopAfter = 0;
    AlertSoundWorker* worker = nullptr;

  private:
    FakeClock* clock_;
    std::mutex mutex_;
    std::condition_variable played_;
};

TEST(AlertSoundWorker, PlaysAtOnceAndEveryOneAndAHalfSecondsUntilStopped) {
    FakeClock clock;
    RecordingOutput output(&clock);
    AlertSoundWorker player(output, "/data/bugu.wav", clock);
    output.worker = &player;
    output.stopAfter = 3;
    player.Start();
    player.WaitFor();

    EXPECT_EQ(output.ticks, (std::vector<std::uint32_t>{0, 1500, 3000}));
    EXPECT_EQ(output.files, std::vector<std::filesystem::path>(3, "/data/bugu.wav"));
    // Stopped during the third clip: it ends after that one pause, within 1.5 s.
    EXPECT_EQ(clock.tick, 4500u);
    EXPECT_EQ(clock.sleeps, std::vector<std::chrono::milliseconds>(3, kReplayInterval));
    EXPECT_EQ(output.running, std::vector<int>(3, 1));
    EXPECT_EQ(AlertSoundWorker::RunningCount(), 0);
}

TEST(AlertSoundWorker, StopCutsTheRealPauseShort) {
    RecordingOutput output;
    {
        AlertSoundWorker player(output, "bugu.wav");
        player.Start();
        output.WaitForPlays(1);
        player.Terminate();
        player.WaitFor();
        EXPECT_TRUE(player.Stop);
    }
    EXPECT_EQ(output.files.size(), 1u);
    EXPECT_EQ(AlertSoundWorker::RunningCount(), 0);
}

TEST(AlertSoundWorker, DestroyingARunningWorkerStopsIt) {
    RecordingOutput output;
    auto player = std::make_unique<AlertSoundWorker>(output, "bugu.wav");
    player->Start();
    output.WaitForPlays(1);
    player.reset();
    EXPECT_EQ(AlertSoundWorker::RunningCount(), 0);
}

}  // namespace
}  // namespace heronfarm
