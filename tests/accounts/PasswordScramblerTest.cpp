/*
 * Checks the password scrambler. Each byte is XORed with the eight-byte key, which repeats every
 * eight bytes, and written as two uppercase hex digits. The whole hex text is then reversed, and
 * unscrambling undoes each step. ScramblePassword and UnscramblePassword wrap the byte-level pair
 * with a conversion between UTF-8 and GBK. The key comes from an environment variable that must
 * hold exactly sixteen hex digits; otherwise the built-in default is used.
 */
#include <gtest/gtest.h>

#include "accounts/PasswordScrambler.h"
#include "common/Errors.h"

namespace heronfarm {
namespace {

// Easy to follow by hand: byte k of the key is k + 1.
const PasswordKey kCountingKey{{1, 2, 3, 4, 5, 6, 7, 8}};

// Reversing the whole hex text puts each byte's low digit first and the bytes in last-to-first
// order. So a byte's position in the output says nothing about the key byte used; the key index
// follows the plain byte's position.
TEST(ScramblePassword, XorsWithTheKeyAndReversesTheHexText) {
    struct Case {
        std::string plain;
        std::string scrambled;
    };
    const Case cases[] = {
        {"", ""},
        // 'Z' ^ 1 = 0x5B: the low digit comes first.
        {"Z", "B5"},
        // 0x49 0x6B forward, reversed.
        {"Hi", "B694"},
        // The ninth byte uses key byte 0 again: 5B 58 59 5E 5F 5C 5D 52 5B.
        {"ZZZZZZZZZ", "B525D5C5F5E59585B5"},
        // High bytes stay two digits, zero-padded: 0x01 ^ 1 = 00, 0xFF ^ 2 = FD.
        {"\x01\xFF", "DF00"},
    };
    // Each case is checked in both directions, so unscrambling is tested as the exact inverse of
    // scrambling, including for the empty string.
    for (const auto& c : cases) {
        EXPECT_EQ(ScramblePasswordBytes(c.plain, kCountingKey), c.scrambled) << c.plain;
        EXPECT_EQ(UnscramblePasswordBytes(c.scrambled, kCountingKey), c.plain) << c.scrambled;
    }
}

// These fixed strings pin the built-in key. If DefaultPasswordKey changed, this scrambled text
// would no longer unscramble to the same password, and passwords saved earlier would be lost.
TEST(ScramblePassword, BuiltInKeyStaysTheSameSoOldFilesStayReadable) {
    EXPECT_EQ(ScramblePassword("580297", DefaultPasswordKey()), "F7ED316A40F6");
    EXPECT_EQ(UnscramblePassword("F7ED316A40F6", DefaultPasswordKey()), "580297");
}

// Hex digits are read case-insensitively. With an odd length, the leading character is dropped
// whatever it is, even a valid digit such as '7'. A single character therefore yields an empty
// password.
TEST(UnscramblePassword, AcceptsLowercaseAndIgnoresTheFirstCharacterOfAnOddText) {
    struct Case {
        std::string scrambled;
        std::string plain;
    };
    const Case cases[] = {
        {"b694", "Hi"}, {"b525d5c5f5e59585b5", "ZZZZZZZZZ"}, {"XB694", "Hi"}, {"7B694", "Hi"},
        {"X", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnscramblePasswordBytes(c.scrambled, kCountingKey), c.plain) << c.scrambled;
    }
}

// Any pair holding a non-hex character throws ConversionError: a space, a minus sign, a tab, the
// 'x' of a "0x" prefix, or the raw UTF-8 bytes of Chinese text.
TEST(UnscramblePassword, NonHexPairIsAConversionError) {
    for (const std::string bad : {"G0", "B69 ", "B6-4", "B694\t0", "0xB694", "中文"}) {
        EXPECT_THROW(UnscramblePasswordBytes(bad, kCountingKey), ConversionError) << bad;
    }
}

// All 256 byte values, including NUL, scramble to 512 uppercase digits and come back unchanged.
TEST(ScramblePassword, EveryByteValueRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string scrambled = ScramblePasswordBytes(all, DefaultPasswordKey());
    EXPECT_EQ(scrambled.size(), 512u);
    EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(UnscramblePasswordBytes(scrambled, DefaultPasswordKey()), all);
}

// The text-level call scrambles the GBK bytes, not the UTF-8 ones. Four characters become eight
// GBK bytes and then sixteen hex digits.
TEST(ScramblePassword, ChinesePasswordIsScrambledAsItsGbkBytes) {
    const std::string gbk = "\xC3\xDC\xC2\xEB\xC7\xE0\xE1\xB0";  // 密码青岚
    const std::string scrambled = ScramblePassword("密码青岚", kCountingKey);
    EXPECT_EQ(scrambled, ScramblePasswordBytes(gbk, kCountingKey));
    EXPECT_EQ(scrambled.size(), 16u);
    EXPECT_EQ(UnscramblePasswordBytes(scrambled, kCountingKey), gbk);
    EXPECT_EQ(UnscramblePassword(scrambled, kCountingKey), "密码青岚");
}

// The emoji has no GBK form, so encoding fails. The error text must not contain any of the
// password, which is checked through its "secret" part.
TEST(ScramblePassword, TextGbkCannotHoldIsRefusedWithoutShowingIt) {
    try {
        ScramblePassword("pw🌱secret", kCountingKey);
        FAIL() << "no error";
    } catch (const EncodingError& error) {
        EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos);
    }
}

TEST(PasswordKey, ComesFromTheEnvironmentWhenItHoldsSixteenHexDigits) {
    struct Case {
        std::optional<std::string> variable;
        PasswordKey expected;
    };
    const PasswordKey parsed{{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    const Case cases[] = {
        {std::nullopt, DefaultPasswordKey()},
        {"0123456789ABCDEF", parsed},
        {"0123456789abcdef", parsed},
        {"0123456789ABCDE", DefaultPasswordKey()},
        {"0123456789ABCDEF0", DefaultPasswordKey()},
        {"0123456789ABCDEG", DefaultPasswordKey()},
        {" 0123456789ABCDEF", DefaultPasswordKey()},
    };
    for (const auto& c : cases) {
        // The lookup answers only for kPasswordKeyVariable, so any other variable the code asks
        // for reads as unset.
        const EnvironmentLookup environment = [&](const char* name) -> std::optional<std::string> {
            if (std::string(name) == kPasswordKeyVariable) return c.variable;
            return std::nullopt;
        };
        // Only exactly sixteen hex digits, in either case, are parsed. Fifteen or seventeen
        // digits, a 'G', or a leading space all fall back to the default.
        EXPECT_EQ(PasswordKeyFromEnvironment(environment), c.expected) << c.variable.value_or("-");
    }
    EXPECT_EQ(DefaultPasswordKey(), ParsePasswordKey("5ADD04FA42B8F11B"));
}

}  // namespace
}  // namespace heronfarm
