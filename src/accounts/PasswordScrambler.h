#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "accounts/Account.h"
#include "common/DataDirectory.h"

namespace heronfarm {

// The 8 bytes both scrambling directions XOR with; files are readable only with the key that
// wrote them.
struct PasswordKey {
    std::array<std::uint8_t, 8> bytes{};
    bool operator==(const PasswordKey&) const = default;
};

// The environment variable that overrides the built-in key: exactly 16 hexadecimal digits.
inline constexpr const char* kPasswordKeyVariable = "HERONFARM_PASSWORD_KEY";

// The built-in key, 5A3C9621E748B30F.
PasswordKey DefaultPasswordKey();

// Exactly 16 hexadecimal digits (either case), byte 0 first; anything else gives nothing.
std::optional<PasswordKey> ParsePasswordKey(std::string_view hex);

// The key from HERONFARM_PASSWORD_KEY when it holds 16 hexadecimal digits, else the built-in
// key. A malformed value is ignored rather than stopping start-up.
PasswordKey PasswordKeyFromEnvironment(const EnvironmentLookup& environment);

// The process's key, read from the environment once.
const PasswordKey& ProcessPasswordKey();

// Scrambles raw bytes: each byte XOR the key (position restarting at 0 for every password),
// as two uppercase hex digits, the whole text reversed.
std::string ScramblePasswordBytes(std::string_view bytes, const PasswordKey& key);

// The inverse; lowercase digits are accepted and an odd length ignores the first character.
// Throws ConversionError on a pair that is not two hex digits (no partial result).
std::string UnscramblePasswordBytes(std::string_view scrambled, const PasswordKey& key);

// The password is scrambled as its GBK bytes. Throws EncodingError when GBK cannot hold it.
std::string ScramblePassword(std::string_view utf8Password, const PasswordKey& key);
std::string ScramblePassword(std::string_view utf8Password);

// The plain password as UTF-8 (its stored bytes read as GBK).
std::string UnscramblePassword(std::string_view scrambled, const PasswordKey& key);
std::string UnscramblePassword(std::string_view scrambled);

// The account with its password unscrambled; a damaged password gives none.
LoginAccount ForLogin(const Account& account, const PasswordKey& key);

}  // namespace heronfarm
