/*
 * Checks the plain rules behind the reminder editors: how field text reads as a number, how hour,
 * minute and second edits wrap or clamp against their largest value, how a field is padded when it
 * is left, the countdown fields, adding minutes to a time of day, and cutting typed or pasted
 * message text down to what fits. Each test walks a table of inputs and expected results and puts
 * the input into the failure message, so a failing row can be told apart from the others.
 */
#include <string>

#include <gtest/gtest.h>

#include "reminders/TimeEditRules.h"

namespace heronfarm {
namespace {

// Only plain decimal text reads as its number: leading spaces and a minus sign are accepted. Inner
// or trailing spaces, letters, a "$" prefix, text that is blank, and a number too large for int
// all read as 0.
TEST(FieldValue, DecimalTextOrZero) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"23", 23}, {"08", 8},  {"  7", 7}, {"-1", -1}, {"", 0},
        {" ", 0}, {"1 2", 0}, {"12 ", 0}, {"x", 0},   {"$1F", 0}, {"99999999999", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(FieldValue(text), value) << '"' << text << '"';
}

// `top` is the field's largest value, 23 for hours and 59 for minutes or seconds. One past it
// wraps to 0 and -1 wraps to `top`, while anything further above, such as 25 or 75, clamps to
// `top`. Empty text becomes "0", text that does not read as a number is left as typed, and
// in-range text keeps its leading zero ("08").
TEST(CheckTimeEdit, WrapsAndClamps) {
    struct Case {
        const char* text;
        int top;
        const char* result;
    };
    const Case cases[] = {
        {"", 23, "0"},
        {"-1", 23, "23"},
        {"24", 23, "0"},
        {"25", 23, "23"},
        {"99", 23, "23"},
        {"23", 23, "23"},
        {"08", 23, "08"},
        {"", 59, "0"},
        {"-1", 59, "59"},
        {"60", 59, "0"},
        {"61", 59, "59"},
        {"75", 59, "59"},
        {"59", 59, "59"},
        {"1 2", 59, "1 2"},
        {"  ", 59, "  "},
        // An overlong number reads as 0 in a reminder field, so it stays until the field is left.
        {"99999999999", 59, "99999999999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckTimeEdit(c.text, c.top), c.result) << '"' << c.text << "\" top " << c.top;
    }
}

// On leaving the field, a top of 59 pads to two digits, while a top of 23 drops leading zeros
// ("08" gives "8"). The overlong number reads as 0, so it ends up as "00".
TEST(FormatTimeEdit, TwoDigitsForMinutesAndSecondsOnly) {
    EXPECT_EQ(FormatTimeEdit("5", 59), "05");
    EXPECT_EQ(FormatTimeEdit("05", 59), "05");
    EXPECT_EQ(FormatTimeEdit("45", 59), "45");
    EXPECT_EQ(FormatTimeEdit("08", 23), "8");
    EXPECT_EQ(FormatTimeEdit("0", 23), "0");
    EXPECT_EQ(FormatTimeEdit("99999999999", 59), "00");
}

// Countdown hours clamp above 100 and keep a leading zero. Minutes wrap and clamp like a field
// with top 59, except that empty text stays empty. ValueText strips leading zeros and turns empty
// text into "0".
TEST(Countdown, FieldRules) {
    EXPECT_EQ(CountdownHoursEdit("101"), "100");
    EXPECT_EQ(CountdownHoursEdit("100"), "100");
    EXPECT_EQ(CountdownHoursEdit("07"), "07");
    const std::pair<const char*, const char*> minutes[] = {
        {"-1", "59"}, {"60", "0"}, {"61", "59"}, {"59", "59"}, {"0", "0"}, {"", ""},
    };
    for (const auto& [text, result] : minutes) EXPECT_EQ(CountdownMinutesEdit(text), result);
    EXPECT_EQ(ValueText("007"), "7");
    EXPECT_EQ(ValueText(""), "0");
}

// Milliseconds are dropped, so only whole seconds remain. Worked example: 6059 minutes is 100 h 59
// min, which is four days plus 4:59, so starting from 0:00:00 the text is "4:59:00".
TEST(AddMinutes, WholeSecondsPastMidnightWrap) {
    struct Case {
        std::uint32_t minutes;
        TimeValue time;
        const char* text;
    };
    const Case cases[] = {
        {20, TimeFromParts(23, 50, 20, 500), "0:10:20"},
        {60, TimeFromParts(10, 0, 0), "11:00:00"},
        {1, TimeFromParts(8, 0, 59, 999), "8:01:59"},
        {100 * 60 + 59, TimeFromParts(0, 0, 0), "4:59:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeText(AddMinutes(c.minutes, c.time)), c.text);
    // The result past midnight compares above 1.0: it is carried into the next day, not folded
    // back into the same day, even though TimeText shows only 0:10:20.
    EXPECT_GT(AddMinutes(20, TimeFromParts(23, 50, 20, 500)), 1.0);
    // 8:00:59.999 plus one minute must come out at exactly 8:01:59.000.
    EXPECT_EQ(TimeOfDayMs(AddMinutes(1, TimeFromParts(8, 0, 59, 999))) % 1000, 0);
}

// The previous accepted text and the edited text go in. The expected results show that tabs are
// removed, each "\n" or "\r\n" becomes one space, characters outside GBK are dropped, and the text
// is cut so that its GBK form fits in 80 bytes. The cursor is a byte offset into the UTF-8 result,
// just after what was inserted.
TEST(FitMessageText, RemovesTabsAndBreaksAndKeepsEightyGbkBytes) {
    struct Case {
        const char* name;
        std::string previous;
        std::string current;
        std::string text;
        std::size_t cursor;
    };
    const std::string forty(40, 'x');
    const std::string seventyNine(79, 'x');
    // 39 characters of two GBK bytes each make 78 bytes, which leaves room for exactly one more.
    // The cursor in that case is 3 bytes further on, since each of these characters takes three
    // bytes in UTF-8.
    const std::string thirtyNineCjk = [] {
        std::string s;
        for (int i = 0; i < 39; ++i) s += "菜";
        return s;
    }();
    const Case cases[] = {
        {"plain typing", "ab", "abc", "abc", 3},
        {"pasted tab", "ab", "a\tb\tc", "abc", 3},
        {"line breaks", "", "one\ntwo\r\nthree", "one two three", 13},
        {"full: typing refused", std::string(80, 'x'), std::string(80, 'x') + "y",
         std::string(80, 'x'), 80},
        {"paste cut to fit", forty, forty + std::string(50, 'y'), forty + std::string(40, 'y'), 80},
        {"insert in the middle", "ab", "a" + std::string(90, 'y') + "b",
         "a" + std::string(78, 'y') + "b", 79},
        {"double-byte does not fit in one byte", seventyNine, seventyNine + "菜", seventyNine, 79},
        {"forty Chinese characters", thirtyNineCjk, thirtyNineCjk + "菜菜", thirtyNineCjk + "菜",
         thirtyNineCjk.size() + 3},
        {"not GBK dropped", "a", "a🐦b", "ab", 2},
        {"deleting", "abc", "ac", "ac", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An insertion of 90 characters into "ab" keeps 78 of them, so the total is 80 bytes and
        // the cursor lands at 79, just before the "b".
        const MessageEdit fitted = FitMessageText(c.previous, c.current);
        EXPECT_EQ(fitted.text, c.text);
        EXPECT_EQ(fitted.cursor, c.cursor);
    }
}

}  // namespace
}  // namespace heronfarm
