/*
 * Checks the alert sound that is built into the program: the exact bytes of its wave header, how
 * its samples sound, and that ParseWave reads them back. The file is written only when it is
 * missing, and ParseWave returns nothing for input it cannot play. Expected headers are assembled
 * with LittleEndian and compared byte for byte against BuguWaveBytes. ParseWave's WaveClip is then
 * checked field by field.
 */
#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/Errors.h"
#include "common/TextFile.h"
#include "fakes/TempDir.h"
#include "popup/AlertSound.h"

namespace heronfarm {
namespace {

using testing::TempDir;

// Emits the lowest byte first, as WAVE fields are stored; for example, 8016 (0x1F50) with 4 bytes
// gives 0x50 0x1F 0x00 0x00.
std::string LittleEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

TEST(BuguWave, HeaderIsPcmMonoElevenThousandEightBit) {
    const std::string wave = BuguWaveBytes();
    // The RIFF size field is the total minus the 8-byte "RIFF"+size prefix: 8024 - 8 = 8016.
    ASSERT_EQ(wave.size(), 8024u);
    const std::string header = "RIFF" + LittleEndian(8016, 4) + "WAVE" + "fmt " +
                               LittleEndian(16, 4) + LittleEndian(1, 2) + LittleEndian(1, 2) +
                               LittleEndian(11000, 4) + LittleEndian(11000, 4) +
                               LittleEndian(1, 2) + LittleEndian(8, 2);
    EXPECT_EQ(wave.substr(0, header.size()), header);
    // The data chunk header sits at offset 80, so the samples start at 88 (80 + 4-byte tag +
    // 4-byte size), which gives 8024 - 88 = 7936 sample bytes.
    EXPECT_EQ(wave.substr(80, 8), "data" + LittleEndian(7936, 4));

    const auto clip = ParseWave(wave);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 11000u);
    EXPECT_EQ(clip->bitsPerSample, 8);
    EXPECT_EQ(clip->samples.size(), 7936u);
    EXPECT_EQ(clip->samples, wave.substr(88));
}

TEST(BuguWave, AudibleAndWithoutClicksAtTheEnds) {
    const std::string samples = BuguWaveBytes().substr(88);
    const auto [low, high] =
        std::minmax_element(samples.begin(), samples.end(), [](char a, char b) {
            return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
        });
    // Samples are compared as unsigned bytes; a spread above 120 of the 0..255 range makes the
    // clip clearly audible.
    EXPECT_GT(static_cast<unsigned char>(*high) - static_cast<unsigned char>(*low), 120);
    for (const std::size_t at : {std::size_t{0}, samples.size() - 1}) {
        // 128 is silence for unsigned 8-bit PCM, so a first and last sample within 3 of it start
        // and end without a jump.
        EXPECT_NEAR(static_cast<unsigned char>(samples[at]), 128, 3) << at;
    }
    // The bytes are generated deterministically, so two calls give the same file.
    EXPECT_EQ(BuguWaveBytes(), BuguWaveBytes());
}

TEST(AlertSoundFile, WrittenWhenMissingAndAUsersOwnSoundKept) {
    TempDir dir;
    const auto path = dir / "bugu.wav";
    EXPECT_TRUE(WriteAlertSoundIfMissing(path));
    EXPECT_EQ(ReadWholeFile(path).value(), BuguWaveBytes());

    // Overwrites the file with other content; the call must then report false and leave it
    // untouched.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "my own sound";
    EXPECT_FALSE(WriteAlertSoundIfMissing(path));
    EXPECT_EQ(ReadWholeFile(path).value(), "my own sound");

    // A plain file named blocker stands where a directory is needed, so the write cannot succeed
    // and must throw FileError.
    std::ofstream(dir / "blocker") << "x";
    EXPECT_THROW(WriteAlertSoundIfMissing(dir / "blocker" / "bugu.wav"), FileError);
}

TEST(ParseWave, RefusesWhatCannotBePlayed) {
    const std::string good = BuguWaveBytes();
    std::string compressed = good;
    // Offset 20 is the format tag inside the fmt chunk (12-byte RIFF header + 8-byte chunk
    // header); offset 22 is the channel count.
    compressed[20] = 2;  // ADPCM
    std::string noData = good.substr(0, 80);
    std::string threeChannels = good;
    threeChannels[22] = 3;
    const std::string cases[] = {"",         "RIFF", "not a wave file at all",
                                 compressed, noData, threeChannels};
    for (const auto& bytes : cases) EXPECT_FALSE(ParseWave(bytes).has_value()) << bytes.size();

    // A file cut short plays what it holds.
    const auto shortClip = ParseWave(good.substr(0, 1000));
    ASSERT_TRUE(shortClip.has_value());
    // The first 88 bytes are header, so the 1000-byte prefix keeps 1000 - 88 = 912 samples.
    EXPECT_EQ(shortClip->samples.size(), 1000u - 88u);
}

TEST(DefaultBeep, IsAShortPlayableClip) {
    const WaveClip beep = DefaultBeep();
    EXPECT_EQ(beep.channels, 1);
    EXPECT_EQ(beep.bitsPerSample, 8);
    EXPECT_FALSE(beep.samples.empty());
}

}  // namespace
}  // namespace heronfarm
