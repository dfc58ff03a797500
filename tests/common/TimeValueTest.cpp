/*
 * Checks the time-of-day helpers against tables of cases. A TimeValue counts days, so 0.5 is noon,
 * and only its fraction of a day is shown or measured. TimeText and TimeOfDayMs get whole days,
 * negative values and millisecond remainders. StrToTime and TryStrToTime get texts to accept and
 * texts to reject.
 */
#include <gtest/gtest.h>

#include "common/Errors.h"
#include "common/TimeValue.h"

namespace heronfarm {
namespace {

TEST(TimeText, FormatsTimeOfDayAndIgnoresDaysAndMilliseconds) {
    struct Case {
        TimeValue value;
        const char* text;
    };
    // Both 23:59:59.999 and 10:00:00.900 drop their milliseconds, so these are cut, not rounded.
    // Minus half an hour wraps back into the day before.
    const Case cases[] = {
        {0.0, "0:00:00"},
        {0.5, "12:00:00"},
        {TimeFromParts(8, 5, 0), "8:05:00"},
        {TimeFromParts(23, 59, 59, 999), "23:59:59"},
        {TimeFromParts(10, 0, 0, 900), "10:00:00"},
        {3.0 + TimeFromParts(6, 30, 0), "6:30:00"},
        {1.0, "0:00:00"},
        {-TimeFromParts(0, 30, 0), "23:30:00"},
    };
    // Streaming `c.value` prints the failing value beside the expected text.
    for (const auto& c : cases) EXPECT_EQ(TimeText(c.value), c.text) << c.value;
}

TEST(TimeOfDayMs, RoundsToWholeMilliseconds) {
    // 1 h 2 min 3 s 4 ms is 3,600,000 + 120,000 + 3,000 + 4 = 3,723,004.
    EXPECT_EQ(TimeOfDayMs(TimeFromParts(1, 2, 3, 4)), 3'723'004);
    // Noon is 43,200,000 ms; an extra 0.4 ms rounds down here and 0.6 ms rounds up on the next
    // line.
    EXPECT_EQ(TimeOfDayMs(0.5 + 0.4 / kMsPerDay), 43'200'000);
    EXPECT_EQ(TimeOfDayMs(0.5 + 0.6 / kMsPerDay), 43'200'001);
    // Rounding up reaches a full day, 86,400,000 ms, which wraps to 0.
    EXPECT_EQ(TimeOfDayMs(1.0 - 0.2 / kMsPerDay), 0);
}

TEST(StrToTime, AcceptsHoursWithOptionalMinutesAndSecondsAndBlanks) {
    struct Case {
        const char* text;
        TimeValue value;
    };
    const Case cases[] = {
        {"8:05:00", TimeFromParts(8, 5, 0)},
        {"0:0:0", 0.0},
        {"23:59:59", TimeFromParts(23, 59, 59)},
        {"8:05", TimeFromParts(8, 5, 0)},
        {"8", TimeFromParts(8, 0, 0)},
        {" 8 : 05 : 07 ", TimeFromParts(8, 5, 7)},
        {"08:5:7", TimeFromParts(8, 5, 7)},
        // Leading zeros do not count, however many there are.
        {"00008", TimeFromParts(8, 0, 0)},
        {"00023:00059:00059", TimeFromParts(23, 59, 59)},
        {" 0007 : 00000000000000000000005 ", TimeFromParts(7, 5, 0)},
        {"000000000000000000000000000000", 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToTime(c.text), c.value) << c.text;
}

TEST(StrToTime, RejectsEverythingElseNamingTheText) {
    const char* bad[] = {"", " ", "24:00:00", "12:60:00", "12:00:60", "12:00:00:00", "12::00",
                         ":12", "12:", "a", "12:3a", "-1:00", "+1:00", "1 2:00", "12.00.00",
                         // Out of range however it is written.
                         "00024", "8:000060", "8:00:0000060", "99999999999999999999",
                         "1:00000000000000000000100"};
    // Each text must fail both forms: the optional one and the throwing one.
    for (const char* text : bad) {
        EXPECT_FALSE(TryStrToTime(text).has_value()) << '"' << text << '"';
        try {
            StrToTime(text);
            ADD_FAILURE() << "no error for \"" << text << '"';
        } catch (const ConversionError& error) {
            // The message quotes the text exactly as given, blanks included.
            EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid time");
        }
    }
}

}  // namespace
}  // namespace heronfarm
