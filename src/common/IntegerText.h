#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace heronfarm {

// The usual integer-text conversion: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x" or "0x" (x in either case). Anything else, trailing blanks
// included, and values outside the 32-bit signed range fail.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt; throws ConversionError naming the text on failure.
std::int32_t StrToInt(std::string_view text);

}  // namespace heronfarm
