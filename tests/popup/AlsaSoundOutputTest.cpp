#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "common/TextFile.h"
#include "fakes/TempDir.h"
#include "popup/AlertSound.h"
#include "popup/AlsaSoundOutput.h"

namespace heronfarm {
namespace {

using testing::TempDir;

// Waits for the output thread as a guard against a hang, not as a measure of speed.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST(AlsaSoundOutput, PlaysOrStaysSilentAndNeverHangs) {
    TempDir dir;
    WriteAlertSoundIfMissing(dir / "bugu.wav");
    WriteFileAtomically(dir / "broken.wav", "RIFF....WAVEjunk");
    AlsaSoundOutput output;
    output.PlayAsync(dir / "bugu.wav");
    EXPECT_TRUE(Eventually([&] { return output.CompletedPlays() >= 1; }));
    output.PlayAsync(dir / "missing.wav");  // the default beep instead
    EXPECT_TRUE(Eventually([&] { return output.CompletedPlays() >= 2; }));
    output.PlayAsync(dir / "broken.wav");
    EXPECT_TRUE(Eventually([&] { return output.CompletedPlays() >= 3; }));
}

TEST(AlsaSoundOutput, ANewPlayOrTheEndCutsAClipShort) {
    TempDir dir;
    WriteAlertSoundIfMissing(dir / "bugu.wav");
    {
        AlsaSoundOutput output;
        for (int i = 0; i < 5; ++i) output.PlayAsync(dir / "bugu.wav");
    }                      // destroyed while playing
    AlsaSoundOutput idle;  // never played: no thread to end
}

}  // namespace
}  // namespace heronfarm
