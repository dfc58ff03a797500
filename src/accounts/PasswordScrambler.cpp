/*
 * Chooses the key that scrambles stored passwords and converts passwords between plain UTF-8 and
 * the hex text kept in User.cfg. The process key comes from the environment or the built-in key
 * and is fixed on first use. Scrambling goes from UTF-8 to GBK bytes, then XOR with the key, then
 * hex, then reversal; unscrambling runs those steps backwards.
 */
#include "accounts/PasswordScrambler.h"

#include <algorithm>

#include "common/Errors.h"
#include "common/GbkCodec.h"
#include "common/IntegerText.h"

namespace heronfarm {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

PasswordKey DefaultPasswordKey() { return {{0x5A, 0x3C, 0x96, 0x21, 0xE7, 0x48, 0xB3, 0x0F}}; }

std::optional<PasswordKey> ParsePasswordKey(std::string_view hex) {
    PasswordKey key;
    if (hex.size() != 2 * key.bytes.size()) return std::nullopt;
    // Byte i comes from digits 2i and 2i+1: "01FF..." gives byte 0 = 0*16+1 = 1 and byte 1 =
    // 15*16+15 = 255.
    for (std::size_t i = 0; i < key.bytes.size(); ++i) {
        const auto high = HexDigitValue(hex[2 * i]);
        const auto low = HexDigitValue(hex[2 * i + 1]);
        if (!high || !low) return std::nullopt;
        key.bytes[i] = static_cast<std::uint8_t>(*high * 16 + *low);
    }
    return key;
}

PasswordKey PasswordKeyFromEnvironment(const EnvironmentLookup& environment) {
    if (const auto text = environment(kPasswordKeyVariable)) {
        if (const auto key = ParsePasswordKey(*text)) return *key;
    }
    return DefaultPasswordKey();
}

const PasswordKey& ProcessPasswordKey() {
    // A function-local static, initialised once on the first call, so later changes to the
    // variable do not reach this process.
    static const PasswordKey key = PasswordKeyFromEnvironment(ProcessEnvironment());
    return key;
}

std::string ScramblePasswordBytes(std::string_view bytes, const PasswordKey& key) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // With key bytes 00 0F ..., "AB" gives 41^00 = 41 and 42^0F = 4D, so "414D", which is stored
    // reversed as "D414"; the output is always twice the input's length.
    std::size_t k = 0;
    for (const char c : bytes) {
        const auto x = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ key.bytes[k]);
        hex += kHexDigits[x >> 4];
        hex += kHexDigits[x & 0x0F];
        k = (k + 1) % key.bytes.size();
    }
    std::reverse(hex.begin(), hex.end());
    return hex;
}

std::string UnscramblePasswordBytes(std::string_view scrambled, const PasswordKey& key) {
    // Tracing "D414" with key bytes 00 0F ...: forward is "414D", which gives 41^00 = 'A' and
    // 4D^0F = 42 = 'B'.
    std::string forward(scrambled.rbegin(), scrambled.rend());
    const std::size_t pairs = forward.size() / 2;
    std::string plain;
    plain.reserve(pairs);
    std::size_t k = 0;
    for (std::size_t j = 0; j < pairs; ++j) {
        const auto high = HexDigitValue(forward[2 * j]);
        const auto low = HexDigitValue(forward[2 * j + 1]);
        // The message names no part of the text: it is derived from a secret.
        if (!high || !low) throw ConversionError("The stored password is damaged");
        plain += static_cast<char>((*high * 16 + *low) ^ key.bytes[k]);
        k = (k + 1) % key.bytes.size();
    }
    return plain;
}

std::string ScramblePassword(std::string_view utf8Password, const PasswordKey& key) {
    // Utf8ToGbk gives nothing when a character has no GBK form; the EncodingError then names no
    // part of the password.
    const auto gbk = Utf8ToGbk(utf8Password);
    if (!gbk) throw EncodingError("The password holds characters that cannot be saved (GBK)");
    return ScramblePasswordBytes(*gbk, key);
}

std::string ScramblePassword(std::string_view utf8Password) {
    return ScramblePassword(utf8Password, ProcessPasswordKey());
}

std::string UnscramblePassword(std::string_view scrambled, const PasswordKey& key) {
    return GbkToUtf8(UnscramblePasswordBytes(scrambled, key));
}

std::string UnscramblePassword(std::string_view scrambled) {
    return UnscramblePassword(scrambled, ProcessPasswordKey());
}

LoginAccount ForLogin(const Account& account, const PasswordKey& key) {
    LoginAccount login{account.Nickname, account.Number, std::nullopt};
    // Any AppError from unscrambling is caught, which leaves Password as nullopt instead of
    // stopping the fill.
    try {
        login.Password = UnscramblePassword(account.ScrambledPassword, key);
    } catch (const AppError&) {
        // Left empty: the form then gets the number and the fill reports the damaged password.
    }
    return login;
}

}  // namespace heronfarm
