/*
 * Checks the number-field rules: WrapNumberEdit rewrites typed text against the field's highest
 * value, FormatNumberEdit writes the text in its final form, and KeyPassesNumberFilter decides
 * which keys reach the field. Most tables run under both OutOfRange choices, which give different
 * results only for numbers beyond the 32-bit int range.
 */
#include <gtest/gtest.h>

#include "common/NumberEditRules.h"

namespace heronfarm {
namespace {

constexpr OutOfRange kBoth[] = {OutOfRange::Fails, OutOfRange::Saturates};

TEST(WrapNumberEdit, HoldsTypingWithinTheFieldAndWrapsTheEnds) {
    struct Case {
        const char* text;
        int highest;
        const char* expected;
    };
    // One past the highest wraps to 0 (24 with highest 23), while anything higher or below 0
    // becomes the highest (25 or -1 give 23); text within range is kept as typed, with any leading
    // zero, blank or sign.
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
        {"75", 59, "59"},
        {"-1", 59, "59"},
        {"59", 59, "59"},
        {"240", 239, "0"},
        {"241", 239, "239"},
        {"-1", 239, "239"},
        {"239", 239, "239"},
        // Not a whole number: counts as 0 and stays until the field is left.
        {"1 2", 23, "1 2"},
        {" ", 59, " "},
        {"  ", 59, "  "},
        {"5 ", 59, "5 "},
        {"$1F", 59, "$1F"},
    };
    for (const OutOfRange overlong : kBoth) {
        for (const auto& c : cases) {
            EXPECT_EQ(WrapNumberEdit(c.text, c.highest, overlong), c.expected)
                << '"' << c.text << "\" highest " << c.highest;
            // A rewrite runs the rule again, which then leaves the text alone.
            const std::string once = WrapNumberEdit(c.text, c.highest, overlong);
            EXPECT_EQ(WrapNumberEdit(once, c.highest, overlong), once) << c.text;
        }
    }
}

TEST(WrapNumberEdit, OverlongNumberStaysOrWrapsAsTheFieldChooses) {
    struct Case {
        const char* text;
        int highest;
        const char* whenFails;
        const char* whenSaturates;
    };
    // Under Fails an overlong number is not read, so the text stays as typed; under Saturates it
    // reads as the nearest int limit, which lies beyond the field, so it becomes the highest.
    const Case cases[] = {
        {"99999999999", 59, "99999999999", "59"},
        {"99999999999999999999", 59, "99999999999999999999", "59"},
        {"-99999999999999999999", 23, "-99999999999999999999", "23"},
        {"2147483648", 239, "2147483648", "239"},
        // Within the range both read the same.
        {"2147483647", 59, "59", "59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapNumberEdit(c.text, c.highest, OutOfRange::Fails), c.whenFails) << c.text;
        EXPECT_EQ(WrapNumberEdit(c.text, c.highest, OutOfRange::Saturates), c.whenSaturates)
            << c.text;
    }
}

TEST(FormatNumberEdit, WritesHoursPlainAndMinutesWithTwoDigits) {
    struct Case {
        const char* text;
        int highest;
        const char* expected;
    };
    // Highest 59 pads to two digits, while 23 and 239 drop leading zeros; text that is not a whole
    // number, empty text included, is written as 0.
    const Case cases[] = {
        {"5", 59, "05"},     {"05", 59, "05"},  {"45", 59, "45"}, {"0", 59, "00"},
        {"07", 23, "7"},     {"7", 23, "7"},    {"08", 23, "8"},  {"0", 23, "0"},
        {"1 2", 23, "0"},    {"1 2", 59, "00"}, {"", 59, "00"},   {" 9", 59, "09"},
        {"120", 239, "120"}, {"007", 239, "7"},
    };
    for (const OutOfRange overlong : kBoth) {
        for (const auto& c : cases) {
            EXPECT_EQ(FormatNumberEdit(c.text, c.highest, overlong), c.expected)
                << '"' << c.text << "\" highest " << c.highest;
        }
    }
    // Here the modes part: Fails reads the overlong text as 0, and Saturates reads it as
    // 2147483647, which is written out without being held to the highest.
    EXPECT_EQ(FormatNumberEdit("99999999999", 59, OutOfRange::Fails), "00");
    EXPECT_EQ(FormatNumberEdit("99999999999", 23, OutOfRange::Saturates), "2147483647");
}

TEST(KeyPassesNumberFilter, LetsDigitsBackspaceAndBlankThrough) {
    for (char32_t c = U'0'; c <= U'9'; ++c) EXPECT_TRUE(KeyPassesNumberFilter(c));
    EXPECT_TRUE(KeyPassesNumberFilter(8));
    EXPECT_TRUE(KeyPassesNumberFilter(U' '));
    for (char32_t c : {U'a', U'-', U'+', U':', U'.', U'\r', char32_t{22}, U'０', U'五'}) {
        EXPECT_FALSE(KeyPassesNumberFilter(c)) << static_cast<std::uint32_t>(c);
    }
}

}  // namespace
}  // namespace heronfarm
