#pragma once

#include <string>
#include <string_view>

#include "common/IntegerText.h"

namespace heronfarm {

// The rules of the small number edits (time parts, hours and minutes left) as functions of their
// text. A text is read as a decimal whole number (leading blanks and a sign allowed); a text that
// is not one counts as 0. `overlong` says what a number beyond the 32-bit range counts as: the
// reminder dialog reads it as 0 (so it stays), the timetable as too big (so it wraps).

// The text an edit must hold after a change (the same text when nothing changes): empty becomes
// "0", below 0 becomes highest, highest + 1 becomes "0", above that becomes highest. Each rewrite
// runs the rule again, which then has nothing to do; an up-down control thereby wraps around.
std::string WrapNumberEdit(std::string_view text, int highest, OutOfRange overlong);

// The text an edit gets when it loses the focus: its value with at least two digits for a minute
// or second (highest 59), plain otherwise.
std::string FormatNumberEdit(std::string_view text, int highest, OutOfRange overlong);

// The key filter of the number edits: digits, backspace and the blank pass.
bool KeyPassesNumberFilter(char32_t character);

// The value a number edit stands for: its whole number, 0 when it holds none.
int NumberEditValue(std::string_view text, OutOfRange overlong);

}  // namespace heronfarm
