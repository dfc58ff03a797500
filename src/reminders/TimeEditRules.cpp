#include "reminders/TimeEditRules.h"

#include <limits>

#include "common/GbkCodec.h"
#include "common/NumberEditRules.h"
#include "common/TextRules.h"

namespace heronfarm {
namespace {

// An overlong number in a reminder field reads as 0, so the field keeps it until it is left.
constexpr OutOfRange kOverlong = OutOfRange::Fails;

// Length of the UTF-8 sequence starting with `lead`.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

std::size_t GbkSize(std::string_view utf8) {
    const auto gbk = Utf8ToGbk(utf8);
    return gbk ? gbk->size() : std::numeric_limits<std::size_t>::max();
}

}  // namespace

int FieldValue(std::string_view text) { return NumberEditValue(text, kOverlong); }

std::string CheckTimeEdit(std::string_view text, int top) {
    return WrapNumberEdit(text, top, kOverlong);
}

std::string FormatTimeEdit(std::string_view text, int top) {
    return FormatNumberEdit(text, top, kOverlong);
}

std::string CountdownHoursEdit(std::string_view text) {
    return FieldValue(text) > 100 ? std::string("100") : std::string(text);
}

std::string CountdownMinutesEdit(std::string_view text) {
    // An emptied minutes field stays empty; it reads as 0 all the same.
    if (text.empty()) return std::string(text);
    return WrapNumberEdit(text, 59, kOverlong);
}

std::string ValueText(std::string_view text) { return std::to_string(FieldValue(text)); }

TimeValue AddMinutes(std::uint32_t minutes, TimeValue time) {
    const auto total = static_cast<std::uint32_t>(TimeOfDayMs(time)) + minutes * 60'000u;
    const std::uint32_t wholeSeconds = total / 1000;  // the time keeps whole seconds only
    return static_cast<double>(wholeSeconds) / static_cast<double>(kSecondsPerDay);
}

MessageEdit FitMessageText(std::string_view previous, std::string_view current) {
    // What the edit inserted lies between the common beginning and the common end.
    std::size_t prefix = 0;
    while (prefix < previous.size() && prefix < current.size() &&
           previous[prefix] == current[prefix]) {
        ++prefix;
    }
    while (prefix > 0 && prefix < current.size() &&
           (static_cast<unsigned char>(current[prefix]) & 0xC0) == 0x80) {
        --prefix;
    }
    std::size_t suffix = 0;
    while (suffix < previous.size() - prefix && suffix < current.size() - prefix &&
           previous[previous.size() - 1 - suffix] == current[current.size() - 1 - suffix]) {
        ++suffix;
    }
    while (suffix > 0 &&
           (static_cast<unsigned char>(current[current.size() - suffix]) & 0xC0) == 0x80) {
        --suffix;
    }

    const std::string head = OneLine(current.substr(0, prefix));
    const std::string tail = OneLine(current.substr(current.size() - suffix));
    const std::string inserted = OneLine(current.substr(prefix, current.size() - prefix - suffix));

    std::size_t used = GbkSize(head) + GbkSize(tail);
    if (used > kMaxMessageBytes) {
        // Already too long around the insert (a text set from outside): keep it as it was.
        const std::string whole = OneLine(current);
        return {whole, head.size()};
    }
    std::string kept;
    for (std::size_t i = 0; i < inserted.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(inserted[i]));
        const std::string_view character = std::string_view(inserted).substr(i, length);
        i += length;
        const std::size_t size = GbkSize(character);
        if (size == std::numeric_limits<std::size_t>::max()) continue;
        if (used + size > kMaxMessageBytes) break;
        used += size;
        kept += character;
    }
    return {head + kept + tail, head.size() + kept.size()};
}

}  // namespace heronfarm
