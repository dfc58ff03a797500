#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/TimeValue.h"

namespace heronfarm {

// The rules of the reminder dialog's edit fields, as functions of their text.

// A field's value: its text as a decimal integer (leading blanks and a sign allowed), else 0.
int FieldValue(std::string_view text);

// The text a time field must hold after a change (the same text when nothing changes): empty
// becomes "0", below 0 the top, top + 1 becomes "0" and above that the top. Top is 23 or 59.
std::string CheckTimeEdit(std::string_view text, int top);

// The text a time field gets when it loses the focus: "%.2d" for top 59, "%d" for top 23.
std::string FormatTimeEdit(std::string_view text, int top);

// The countdown fields after a change: hours above 100 become 100; minutes below 0 become 59,
// 60 becomes 0 and above 60 become 59.
std::string CountdownHoursEdit(std::string_view text);
std::string CountdownMinutesEdit(std::string_view text);

// A countdown field leaving the focus: its value with "%d".
std::string ValueText(std::string_view text);

// The time `minutes` from `time` in whole seconds; may pass one day (its time text wraps).
TimeValue AddMinutes(std::uint32_t minutes, TimeValue time);

inline constexpr std::size_t kMaxMessageBytes = 80;  // GBK bytes

// The message box after an edit: tabs removed, line breaks turned into blanks, and the inserted
// text cut so that the whole fits kMaxMessageBytes of GBK (characters GBK cannot hold are
// dropped). `cursor` is the byte position in the result just after what was kept of the insert.
struct MessageEdit {
    std::string text;
    std::size_t cursor = 0;
};
MessageEdit FitMessageText(std::string_view previous, std::string_view current);

}  // namespace heronfarm
