/*
 * Parses 32-bit signed integer text. ReadInteger does the work, with options for the digits it
 * accepts and for numbers out of range. TryStrToInt and StrToInt fix those options to hexadecimal
 * allowed and failing out of range; StrToInt turns the failure into a ConversionError.
 */
#include "common/IntegerText.h"

#include <string>

#include "common/Errors.h"

namespace heronfarm {

std::optional<int> HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<std::int32_t> ReadInteger(std::string_view text, IntegerDigits digits,
                                        OutOfRange outOfRange) {
    // Skips spaces only; tabs fail. Trailing blanks also fail, because every character after the
    // prefix must be a digit.
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int base = 10;
    if (digits == IntegerDigits::DecimalOrHexadecimal) {
        // The hex prefix comes after the sign, so "-0x10" reads as -16 and "$1F" as 31.
        if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
            base = 16;
            ++pos;
        } else if (pos + 1 < text.size() && text[pos] == '0' &&
                   (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
            base = 16;
            pos += 2;
        }
    }
    // Fails on empty text, a sign alone or a prefix alone.
    if (pos == text.size()) return std::nullopt;
    // Allows one more for a negative number, so "-2147483648" reads as INT32_MIN while
    // "2147483648" is out of range.
    const std::int64_t limit = negative ? std::int64_t{INT32_MAX} + 1 : INT32_MAX;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const auto digit = HexDigitValue(text[pos]);
        if (!digit || *digit >= base) return std::nullopt;
        // Cannot overflow 64 bits: magnitude never exceeds limit before this step, and limit*16+15
        // is far below 2^63.
        magnitude = magnitude * base + *digit;
        if (magnitude > limit) {
            if (outOfRange == OutOfRange::Fails) return std::nullopt;
            // Later digits are still checked; the value stays at the limit.
            magnitude = limit;
        }
    }
    // Negates in 64 bits before narrowing, so INT32_MIN fits.
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    return ReadInteger(text, IntegerDigits::DecimalOrHexadecimal, OutOfRange::Fails);
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = TryStrToInt(text)) return *value;
    throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace heronfarm
