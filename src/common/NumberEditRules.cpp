/*
 * Applies the number-edit rules to plain text. Each rule reads the value through NumberEditValue,
 * and the two options say what an overlong number counts as.
 */
#include "common/NumberEditRules.h"

#include <cstdio>

namespace heronfarm {

int NumberEditValue(std::string_view text, OutOfRange overlong) {
    // Any text that is not a decimal number, "" and "12a" included, counts as 0.
    return ReadInteger(text, IntegerDigits::Decimal, overlong).value_or(0);
}

std::string WrapNumberEdit(std::string_view text, int highest, OutOfRange overlong) {
    if (text.empty()) return "0";
    // Computed in 64 bits so that highest + 1 cannot overflow. With highest 23: "24" gives "0",
    // "-1" gives "23", "99" gives "23", and " 5" is kept as typed.
    const std::int64_t value = NumberEditValue(text, overlong);
    if (value < 0) return std::to_string(highest);
    if (value == std::int64_t{highest} + 1) return "0";
    // "99999999999" lands here when overlong numbers saturate; when they fail it counts as 0 and
    // is kept.
    if (value > std::int64_t{highest} + 1) return std::to_string(highest);
    return std::string(text);
}

std::string FormatNumberEdit(std::string_view text, int highest, OutOfRange overlong) {
    char buffer[16];
    // For minutes and seconds, "%.2d" pads 5 to "05". Sixteen bytes hold any int.
    std::snprintf(buffer, sizeof buffer, highest == 59 ? "%.2d" : "%d",
                  NumberEditValue(text, overlong));
    return buffer;
}

bool KeyPassesNumberFilter(char32_t character) {
    // 8 is backspace.
    return (character >= U'0' && character <= U'9') || character == 8 || character == U' ';
}

}  // namespace heronfarm
