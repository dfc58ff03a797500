#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace heronfarm {

// Which digits a text may hold after its optional sign.
enum class IntegerDigits {
    Decimal,
    // Also hexadecimal digits after "$", "x" or "0x" (x in either case).
    DecimalOrHexadecimal,
};

// What a number beyond the 32-bit signed range reads as.
enum class OutOfRange {
    Fails,
    // The nearest 32-bit limit, so that an overlong number still compares as too big or too small.
    Saturates,
};

// The one integer-text reader: leading blanks, an optional sign, then digits as `digits` allows,
// nothing after them. Anything else fails; a number beyond the 32-bit range is as `outOfRange`
// says.
std::optional<std::int32_t> ReadInteger(std::string_view text, IntegerDigits digits,
                                        OutOfRange outOfRange);

// The value of one hexadecimal digit (either case), or nothing.
std::optional<int> HexDigitValue(char c);

// The usual integer-text conversion: decimal or hexadecimal, failing beyond the 32-bit range.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt; throws ConversionError naming the text on failure.
std::int32_t StrToInt(std::string_view text);

}  // namespace heronfarm
