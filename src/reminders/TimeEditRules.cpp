#include "reminders/TimeEditRules.h"

#include <cstdio>
#include <limits>

#include "common/GbkCodec.h"

namespace heronfarm {
namespace {

std::string Decimal(int value, const char* format = "%d") {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Length of the UTF-8 sequence starting with `lead`.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

std::string WithoutTabsAndBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') continue;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
            continue;
        }
        out += c;
    }
    return out;
}

std::size_t GbkSize(std::string_view utf8) {
    const auto gbk = Utf8ToGbk(utf8);
    return gbk ? gbk->size() : std::numeric_limits<std::size_t>::max();
}

}  // namespace

int FieldValue(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    if (pos == text.size()) return 0;
    long long value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9') return 0;
        value = value * 10 + (text[pos] - '0');
        if (value > std::numeric_limits<int>::max()) return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

std::string CheckTimeEdit(std::string_view text, int top) {
    if (text.empty()) return "0";
    const int value = FieldValue(text);
    if (value < 0) return Decimal(top);
    if (value == top + 1) return "0";
    if (value > top + 1) return Decimal(top);
    return std::string(text);
}

std::string FormatTimeEdit(std::string_view text, int top) {
    return Decimal(FieldValue(text), top == 59 ? "%.2d" : "%d");
}

std::string CountdownHoursEdit(std::string_view text) {
    return FieldValue(text) > 100 ? std::string("100") : std::string(text);
}

std::string CountdownMinutesEdit(std::string_view text) {
    const int value = FieldValue(text);
    if (value < 0) return "59";
    if (value == 60) return "0";
    if (value > 60) return "59";
    return std::string(text);
}

std::string ValueText(std::string_view text) { return Decimal(FieldValue(text)); }

TimeValue AddMinutes(std::uint32_t minutes, TimeValue time) {
    const auto total = static_cast<std::uint32_t>(TimeOfDayMs(time)) + minutes * 60'000u;
    return static_cast<double>(total / 1000) / static_cast<double>(kSecondsPerDay);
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

    const std::string head = WithoutTabsAndBreaks(current.substr(0, prefix));
    const std::string tail = WithoutTabsAndBreaks(current.substr(current.size() - suffix));
    const std::string inserted =
        WithoutTabsAndBreaks(current.substr(prefix, current.size() - prefix - suffix));

    std::size_t used = GbkSize(head) + GbkSize(tail);
    if (used > kMaxMessageBytes) {
        // Already too long around the insert (a text set from outside): keep it as it was.
        const std::string whole = WithoutTabsAndBreaks(current);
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
