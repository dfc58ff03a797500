#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

#include "fakes/FakeClock.h"
#include "popup/AlertSoundWorker.h"
#include "popup/SoundOutput.h"

namespace heronfarm::testing {

// Threads that have played through a RecordingSoundOutput and not yet ended. A thread_local's
// destructor runs as its thread exits, before a join on that thread returns.
inline std::atomic<int>& LivePlayingThreads() {
    static std::atomic<int> count{0};
    return count;
}

struct PlayingThreadMark {
    PlayingThreadMark() { ++LivePlayingThreads(); }
    ~PlayingThreadMark() { --LivePlayingThreads(); }
    PlayingThreadMark(const PlayingThreadMark&) = delete;
    PlayingThreadMark& operator=(const PlayingThreadMark&) = delete;
};

// Records each play with the clock's tick and the number of live playing threads; can stop the
// worker after a number of plays, as a user closing the popup during that clip.
class RecordingSoundOutput final : public SoundOutput {
  public:
    explicit RecordingSoundOutput(FakeClock* clock = nullptr) : clock_(clock) {}

    void PlayAsync(const std::filesystem::path& file) override {
        thread_local PlayingThreadMark mark;
        std::lock_guard lock(mutex_);
        files.push_back(file);
        ticks.push_back(clock_ != nullptr ? clock_->tick : 0);
        running.push_back(LivePlayingThreads().load());
        if (stopAfter > 0 && static_cast<int>(files.size()) == stopAfter) worker->RequestStop();
        played_.notify_all();
    }
    void WaitForPlays(std::size_t count) {
        std::unique_lock lock(mutex_);
        played_.wait(lock, [&] { return files.size() >= count; });
    }
    std::size_t Plays() {
        std::lock_guard lock(mutex_);
        return files.size();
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

}  // namespace heronfarm::testing
