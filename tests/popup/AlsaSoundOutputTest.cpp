/*
 * Tests AlsaSoundOutput through a recording PcmDevice that logs each clip's samples and whether
 * the clip ended cut short. A readable file sounds as its own samples, and a missing or malformed
 * one sounds as the default beep. A new PlayAsync, or destroying the output, cuts a clip that is
 * still sounding. Playback runs on the output's thread, so each test waits on the device's
 * condition variable before it checks the vectors.
 */
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "common/TextFile.h"
#include "fakes/TempDir.h"
#include "popup/AlertSound.h"
#include "popup/AlsaSoundOutput.h"
#include "popup/PcmDevice.h"

namespace heronfarm {
namespace {

using testing::TempDir;

// Records each clip it is given and whether it ended cut short. A held clip sounds until it is
// cut; any other ends at once. Can pass the clips on to another device.
class RecordingDevice final : public PcmDevice {
  public:
    explicit RecordingDevice(PcmDevice* inner = nullptr) : inner_(inner) {}

    // Start is recorded before the inner device plays. With hold set, the loop waits in one-second
    // steps until the output cuts the clip. playing counts clips that started but have not ended,
    // so 0 after destruction means no Play is still running.
    void Play(const WaveClip& clip, PlayCut& cut) override {
        Record([&] {
            started.push_back(clip.samples);
            ++playing;
        });
        if (inner_ != nullptr) inner_->Play(clip, cut);
        if (hold) {
            while (!cut.WaitForCut(std::chrono::seconds(1))) {
            }
        }
        const bool wasCut = cut.IsCut();
        Record([&] {
            endedCut.push_back(wasCut);
            --playing;
        });
    }
    // Waits for the output's thread; the limit guards against a hang, it measures nothing.
    bool WaitUntil(const std::function<bool()>& done) {
        std::unique_lock lock(mutex_);
        // The predicate runs under mutex_. On timeout wait_for returns its last result, so false
        // means the state never came about within 20 s.
        return changed_.wait_for(lock, std::chrono::seconds(20), done);
    }
    // endedCut is read under the lock, as the output's thread may still append to it.
    std::size_t Ended() {
        std::lock_guard lock(mutex_);
        return endedCut.size();
    }

    bool hold = false;
    std::vector<std::string> started;  // the samples of each clip
    std::vector<bool> endedCut;
    int playing = 0;

  private:
    // The change is made under the lock and the notify comes after the lock is released, so every
    // waiter re-checks its predicate against the new state.
    void Record(const std::function<void()>& change) {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }

    PcmDevice* inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

class AlsaSoundOutputTest : public ::testing::Test {
  protected:
    AlsaSoundOutputTest() {
        WriteAlertSoundIfMissing(dir / "bugu.wav");
        // This has the RIFF and WAVE markers but no usable body. The tests expect it to sound as
        // the default beep.
        WriteFileAtomically(dir / "broken.wav", "RIFF....WAVEjunk");
    }
    TempDir dir;
    // value() throws if the built-in bytes fail to parse, which fails the fixture's construction.
    const std::string bugu = ParseWave(BuguWaveBytes()).value().samples;
    const std::string beep = DefaultBeep().samples;
};

TEST_F(AlsaSoundOutputTest, PlaysTheFileOrElseTheDefaultBeep) {
    RecordingDevice device;
    AlsaSoundOutput output(device);
    const std::filesystem::path files[] = {dir / "bugu.wav", dir / "missing.wav",
                                           dir / "broken.wav"};
    // Each play is waited out before the next, so none is cut by its successor and all three end
    // uncut.
    for (std::size_t i = 0; i < std::size(files); ++i) {
        output.PlayAsync(files[i]);
        ASSERT_TRUE(device.WaitUntil([&] { return device.endedCut.size() == i + 1; }));
    }
    EXPECT_EQ(device.started, (std::vector<std::string>{bugu, beep, beep}));
    EXPECT_EQ(device.endedCut, (std::vector<bool>{false, false, false}));
}

TEST_F(AlsaSoundOutputTest, ANewPlayOrTheEndCutsAClipShort) {
    RecordingDevice device;
    device.hold = true;
    {
        AlsaSoundOutput output(device);
        output.PlayAsync(dir / "bugu.wav");
        // Waiting for the start makes the second play arrive while the first clip is held.
        ASSERT_TRUE(device.WaitUntil([&] { return device.started.size() == 1; }));
        output.PlayAsync(dir / "missing.wav");
        ASSERT_TRUE(device.WaitUntil([&] { return device.started.size() == 2; }));
        EXPECT_EQ(device.endedCut, std::vector<bool>{true});
    }  // destroyed while the beep sounds
    EXPECT_EQ(device.started, (std::vector<std::string>{bugu, beep}));
    EXPECT_EQ(device.endedCut, (std::vector<bool>{true, true}));
    EXPECT_EQ(device.playing, 0);

    RecordingDevice idleDevice;
    { AlsaSoundOutput idle(idleDevice); }  // never played: no thread to end
    EXPECT_TRUE(idleDevice.started.empty());
}

TEST_F(AlsaSoundOutputTest, TheAlsaDeviceReturnsFromEveryPlayOrCut) {
    const auto alsa = MakeAlsaPcmDevice();
    RecordingDevice device(alsa.get());
    {
        AlsaSoundOutput output(device);
        const std::filesystem::path files[] = {dir / "bugu.wav", dir / "missing.wav",
                                               dir / "broken.wav"};
        for (std::size_t i = 0; i < std::size(files); ++i) {
            output.PlayAsync(files[i]);
            ASSERT_TRUE(device.WaitUntil([&] { return device.endedCut.size() == i + 1; }));
        }
        // Five plays are queued without waiting, so some may be cut or may never start. The checks
        // only require that every clip that started has also ended.
        for (int i = 0; i < 5; ++i) output.PlayAsync(dir / "bugu.wav");
    }  // destroyed while playing
    EXPECT_EQ(device.playing, 0);
    EXPECT_EQ(device.Ended(), device.started.size());
}

}  // namespace
}  // namespace heronfarm
