/*
 * Tests the pure text rules behind the timetable's number fields: wrapping typed text into
 * 0..highest, formatting it when the field is left, reading a whole number, and filtering
 * keystrokes. Each test is table-driven and compares the returned string or value with the
 * expected one.
 */
#include <gtest/gtest.h>

#include "timetable/EditRules.h"

namespace heronfarm {
namespace {

TEST(WrapEditValue, HoldsTypingWithinTheFieldAndWrapsTheEnds) {
    struct Case {
        const char* text;
        int highest;
        const char* expected;
    };
    // One past the top wraps to the bottom ("24" with highest 23 gives "0"), and anything further
    // above or below gives the highest ("25", "30" and "-1" all give "23"). Text within range is
    // returned exactly as typed, keeping a leading zero, blank or plus sign.
    const Case cases[] = {
        {"", 23, "0"},
        {"0", 23, "0"},
        {"23", 23, "23"},
        {"24", 23, "0"},
        {"25", 23, "23"},
        {"30", 23, "23"},
        {"-1", 23, "23"},
        {"7", 23, "7"},
        {"07", 23, "07"},
        {" 5", 23, " 5"},
        {"+5", 23, "+5"},
        {"60", 59, "0"},
        {"61", 59, "59"},
        {"99", 59, "59"},
        {"-1", 59, "59"},
        {"59", 59, "59"},
        {"240", 239, "0"},
        {"241", 239, "239"},
        {"-1", 239, "239"},
        {"239", 239, "239"},
        // Not a whole number: counts as 0 and stays until the field is left.
        {"1 2", 23, "1 2"},
        {" ", 59, " "},
        {"5 ", 59, "5 "},
        // Far too big or too small still wraps to the highest value.
        {"99999999999999999999", 59, "59"},
        {"-99999999999999999999", 23, "23"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapEditValue(c.text, c.highest), c.expected)
            << '"' << c.text << "\" highest " << c.highest;
        // A rewrite runs the rule again, which then leaves the text alone.
        const std::string once = WrapEditValue(c.text, c.highest);
        EXPECT_EQ(WrapEditValue(once, c.highest), once) << c.text;
    }
}

TEST(FormatEditValue, WritesHoursPlainAndMinutesWithTwoDigits) {
    struct Case {
        const char* text;
        int highest;
        const char* expected;
    };
    // A field whose highest is 59 gets two digits ("5" becomes "05"), while 23 and 239 are written
    // plainly ("007" becomes "7"). Text that is not a whole number, such as "1 2" or "", becomes 0
    // in the field's own style.
    const Case cases[] = {
        {"5", 59, "05"}, {"05", 59, "05"}, {"45", 59, "45"},    {"0", 59, "00"},
        {"07", 23, "7"}, {"7", 23, "7"},   {"1 2", 23, "0"},    {"1 2", 59, "00"},
        {"", 59, "00"},  {" 9", 59, "09"}, {"120", 239, "120"}, {"007", 239, "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatEditValue(c.text, c.highest), c.expected)
            << '"' << c.text << "\" highest " << c.highest;
    }
}

TEST(ReadWholeNumber, AcceptsBlanksSignAndDigitsOnly) {
    EXPECT_EQ(ReadWholeNumber("42"), 42);
    EXPECT_EQ(ReadWholeNumber("  -3"), -3);
    EXPECT_EQ(ReadWholeNumber("+0"), 0);
    // Leading blanks and one sign are accepted, but inner or trailing blanks, hex prefixes, a
    // decimal point and letters all give no value.
    for (const char* bad : {"", " ", "-", "4 2", "42 ", "$1F", "0x10", "1.5", "a"}) {
        EXPECT_FALSE(ReadWholeNumber(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(KeyPassesNumberFilter, LetsDigitsBackspaceAndBlankThrough) {
    for (char32_t c = U'0'; c <= U'9'; ++c) EXPECT_TRUE(KeyPassesNumberFilter(c));
    // Character code 8 is backspace, which must pass so typed digits can be erased.
    EXPECT_TRUE(KeyPassesNumberFilter(8));
    EXPECT_TRUE(KeyPassesNumberFilter(U' '));
    // Control codes and non-ASCII digits, such as the fullwidth zero, are refused along with signs
    // and punctuation.
    for (char32_t c : {U'a', U'-', U'+', U':', U'.', U'\r', char32_t{22}, U'０', U'五'}) {
        EXPECT_FALSE(KeyPassesNumberFilter(c)) << static_cast<std::uint32_t>(c);
    }
}

}  // namespace
}  // namespace heronfarm
