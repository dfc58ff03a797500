#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace heronfarm {

// Letters and digits that cannot be mistaken for one another.
inline constexpr std::string_view kCaptchaAlphabet = "ABCDEFHJKMNPRSTUVWXY345678";
inline constexpr std::size_t kCaptchaLength = 4;

// A code from four draws of the random source.
std::string MakeCaptchaCode(std::uint64_t random);

// The code drawn as a small SVG picture; the same code always gives the same picture.
std::string CaptchaSvg(std::string_view code);

// Blanks around the typed text and letter case do not matter.
bool CaptchaMatches(std::string_view expected, std::string_view typed);

}  // namespace heronfarm
