#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace heronfarm {

// A whole number text: optional leading blanks, an optional sign and decimal digits, nothing
// after them. Values beyond the 32-bit range saturate, so they still compare as too big or too
// small.
std::optional<std::int64_t> ReadWholeNumber(std::string_view text);

// The rule a number edit applies to every change of its text: empty becomes "0", below 0 becomes
// highest, highest + 1 becomes "0", above that becomes highest; a text that is not a whole number
// counts as 0 and stays. Returns the text the edit should hold (the same text when nothing
// changes).
std::string WrapEditValue(std::string_view text, int highest);

// The text a number edit gets when it loses the focus: the value (0 when the text is not a whole
// number) with at least two digits for a minute or second field (highest 59), plain otherwise.
std::string FormatEditValue(std::string_view text, int highest);

// The key filter of the number edits: digits, backspace and the blank pass.
bool KeyPassesNumberFilter(char32_t character);

}  // namespace heronfarm
