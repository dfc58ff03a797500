/*
 * Parses and normalizes number-edit text: ReadWholeNumber is the shared parser, WrapEditValue
 * applies the wrap-around rule while typing, and FormatEditValue pads the value when the edit
 * loses the focus.
 */
#include "timetable/EditRules.h"

#include <cstdio>

namespace heronfarm {

std::optional<std::int64_t> ReadWholeNumber(std::string_view text) {
    constexpr std::int64_t kSaturation = std::int64_t{1} << 32;
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The cap is applied on every digit, so a long digit string cannot overflow int64 but
        // still compares above any int highest.
        if (value > kSaturation) value = kSaturation;
    }
    return negative ? -value : value;
}

std::string WrapEditValue(std::string_view text, int highest) {
    if (text.empty()) return "0";
    const std::int64_t value = ReadWholeNumber(text).value_or(0);
    if (value < 0) return std::to_string(highest);
    // With highest 59: "60" gives "0", "75" gives "59", "-1" gives "59", and "07" stays as typed.
    if (value == std::int64_t{highest} + 1) return "0";
    if (value > std::int64_t{highest} + 1) return std::to_string(highest);
    return std::string(text);
}

std::string FormatEditValue(std::string_view text, int highest) {
    const long long value = ReadWholeNumber(text).value_or(0);
    char buffer[32];
    // Precision 2 pads the digits, so 5 gives "05".
    std::snprintf(buffer, sizeof buffer, highest == 59 ? "%.2lld" : "%lld", value);
    return buffer;
}

bool KeyPassesNumberFilter(char32_t character) {
    return (character >= U'0' && character <= U'9') || character == 8 || character == U' ';
}

}  // namespace heronfarm
