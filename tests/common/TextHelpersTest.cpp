/*
 * Checks the shared text helpers: SplitLine's field splitting, and the integer readers
 * TryStrToInt, StrToInt and ReadInteger with their prefix and range rules. It also covers the GBK
 * codec in both directions, and the TextRules cleanups for blanks, line breaks, control characters
 * and ASCII case. Each test runs a table of inputs and expected outputs in a loop and streams the
 * input into its failure message.
 */
#include <gtest/gtest.h>

#include "common/Errors.h"
#include "common/GbkCodec.h"
#include "common/IntegerText.h"
#include "common/SplitLine.h"
#include "common/TextRules.h"

namespace heronfarm {
namespace {

using Fields = std::vector<std::string>;

TEST(SplitLine, CutsAtEverySeparatorButTheLast) {
    struct Case {
        std::string text;
        char separator;
        Fields fields;
    };
    // A trailing separator ends the last field instead of starting an empty one, so "a\t" gives
    // one field and "\t" one empty field, while an empty line gives none.
    const Case cases[] = {
        {"", '\t', {}},
        {"abc", '\t', {"abc"}},
        {"a\t\tb", '\t', {"a", "", "b"}},
        {"\ta", '\t', {"", "a"}},
        {"a\t", '\t', {"a"}},
        {"a\t\t", '\t', {"a", ""}},
        {"\t", '\t', {""}},
        {"小禾\t123456789\tABCD", '\t', {"小禾", "123456789", "ABCD"}},
        {"8:05:00", ':', {"8", "05", "00"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLine(c.text, c.separator), c.fields) << c.text;
}

TEST(SplitLine, ClearsTheListFirst) {
    // The list starts non-empty to show that the out-parameter form clears it even when nothing is
    // added.
    Fields fields{"old"};
    SplitLine("", '\t', fields);
    EXPECT_TRUE(fields.empty());
}

TEST(IntegerText, ConvertsDecimalAndHexadecimal) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Leading spaces and one sign are allowed, and $, x, X, 0x or 0X mark hexadecimal; the sign
    // comes before the prefix, as in -$10.
    const Case cases[] = {
        {"0", 0},
        {"00", 0},
        {"123", 123},
        {"  42", 42},
        {"-17", -17},
        {"+5", 5},
        {"$1F", 31},
        {"x1f", 31},
        {"X10", 16},
        {"0x400", 1024},
        {"0X400", 1024},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0x7FFFFFFF", INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
}

TEST(IntegerText, RejectsAnythingElse) {
    // Only spaces are skipped, and only before the number, so a trailing blank, an inner blank or
    // a leading tab fails. Hexadecimal is held to the same signed range, so 0x80000000 fails and
    // does not wrap to a negative value.
    const char* bad[] = {"",    " ",    "12 ", "1 2", "abc",        "12a",         "$",
                         "0x",  "x",    "-",   "+",   "2147483648", "-2147483649", "0x80000000",
                         "1.5", "\t12", "$G"};
    for (const char* text : bad) {
        EXPECT_FALSE(TryStrToInt(text).has_value()) << '"' << text << '"';
        EXPECT_THROW(StrToInt(text), ConversionError) << '"' << text << '"';
    }
}

TEST(IntegerText, DigitsAndOutOfRangeAreTheReadersChoices) {
    constexpr auto kDecimal = IntegerDigits::Decimal;
    constexpr auto kHex = IntegerDigits::DecimalOrHexadecimal;
    constexpr auto kFails = OutOfRange::Fails;
    constexpr auto kSaturates = OutOfRange::Saturates;
    struct Case {
        const char* text;
        IntegerDigits digits;
        OutOfRange outOfRange;
        std::optional<std::int32_t> value;
    };
    // Decimal turns down every hex prefix, and hexadecimal still needs one, so a bare "1f" fails.
    // Saturates clamps an overlong number to INT32_MAX or INT32_MIN by its sign, the hex
    // 0x1FFFFFFFF included, where Fails gives no value.
    const Case cases[] = {
        {" -42", kDecimal, kFails, -42},
        {"+7", kDecimal, kSaturates, 7},
        {"$1F", kHex, kFails, 31},
        {"$1F", kDecimal, kFails, std::nullopt},
        {"0x10", kDecimal, kSaturates, std::nullopt},
        {"1f", kHex, kFails, std::nullopt},
        {"2147483647", kDecimal, kFails, INT32_MAX},
        {"2147483648", kDecimal, kFails, std::nullopt},
        {"2147483648", kDecimal, kSaturates, INT32_MAX},
        {"99999999999999999999", kDecimal, kSaturates, INT32_MAX},
        {"-2147483648", kDecimal, kFails, INT32_MIN},
        {"-99999999999", kDecimal, kSaturates, INT32_MIN},
        {"0x1FFFFFFFF", kHex, kSaturates, INT32_MAX},
        // Saturation never makes a bad text good.
        {"99999999999a", kDecimal, kSaturates, std::nullopt},
        {"", kDecimal, kSaturates, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadInteger(c.text, c.digits, c.outOfRange), c.value) << '"' << c.text << '"';
    }
}

TEST(IntegerText, HexDigitValueTakesEitherCase) {
    // Letters a to f count in either case; other characters, such as 'g' or a blank, give no
    // value.
    const std::pair<char, std::optional<int>> cases[] = {
        {'0', 0},
        {'9', 9},
        {'a', 10},
        {'F', 15},
        {'f', 15},
        {'g', std::nullopt},
        {' ', std::nullopt},
    };
    for (const auto& [c, value] : cases) EXPECT_EQ(HexDigitValue(c), value) << c;
}

TEST(GbkCodec, RoundTripsChineseAndRefusesWhatGbkCannotHold) {
    const std::string gbkNickname = "\xD0\xA1\xBA\xCC";  // 小禾
    EXPECT_EQ(GbkToUtf8(gbkNickname), "小禾");
    EXPECT_EQ(Utf8ToGbk("小禾"), gbkNickname);
    // ASCII passes through unchanged. An empty optional marks a character GBK cannot hold, and
    // FitsGbk and Utf8ToGbkOrThrow give the same refusal as false and as an EncodingError.
    EXPECT_EQ(Utf8ToGbk("abc\t1"), "abc\t1");
    EXPECT_EQ(Utf8ToGbk(""), "");
    EXPECT_FALSE(Utf8ToGbk("farm 🌱").has_value());
    EXPECT_FALSE(FitsGbk("\xFF"));
    EXPECT_THROW(Utf8ToGbkOrThrow("🌱"), EncodingError);
}

TEST(GbkCodec, DamagedBytesDecodeAsReplacementAndTheRestSurvives) {
    // Decoding never fails: a byte that is not GBK, or a lead byte cut off at the end, becomes the
    // replacement character, and the text around it is kept.
    EXPECT_EQ(GbkToUtf8("a\xFF"
                        "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(GbkToUtf8(std::string("\xD0\xA1\xBA", 3)), "小\xEF\xBF\xBD");
}

// Where GBK codecs may differ (code page 936 on Windows, iconv elsewhere), both give these.
TEST(GbkCodec, EdgesOfTheCodePageGiveTheSameOnEverySystem) {
    const struct {
        const char* utf8;
        const char* gbk;
    } both[] = {
        {"€", "\x80"},
        {"é", "\xA8\xA6"},
        {"·", "\xA1\xA4"},
        {"—", "\xA1\xAA"},
        {"〇", "\xA9\x96"},
        {"ⅰ", "\xA2\xA1"},
        {"a€b",
         "a\x80"
         "b"},
    };
    // Each pair is checked in both directions, so these characters must round-trip to the same
    // bytes.
    for (const auto& c : both) {
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
    }
    // No look-alike stands in for a character GBK lacks, and broken UTF-8 is refused.
    for (const char* refused : {"Ä", "ŉ", "\xC3", "a\xE4\xB8"}) {
        EXPECT_FALSE(Utf8ToGbk(refused).has_value()) << refused;
    }
    // A lead byte without a fitting second byte is one damaged byte; the next starts afresh.
    EXPECT_EQ(GbkToUtf8("\x81 a"), "\xEF\xBF\xBD a");
    // The first byte cannot lead a pair here, so only it is replaced, and the character after it
    // still decodes.
    EXPECT_EQ(GbkToUtf8("\xFF\xD0\xA1"), "\xEF\xBF\xBD小");
}

TEST(TextRules, TrimBlanksCutsEveryByteUpToTheSpaceAtBothEnds) {
    // Every byte up to the space is cut, control bytes such as \x01 included, but only at the
    // ends; inner blanks and non-ASCII bytes stay.
    EXPECT_EQ(TrimBlanks(" \t\r\n a b \x01"), "a b");
    EXPECT_EQ(TrimBlanks("\t \n"), "");
    EXPECT_EQ(TrimBlanks("小禾"), "小禾");
}

TEST(TextRules, OneLineDropsTabsAndTurnsEachBreakIntoOneBlank) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\tb", "ab"},     {"a\r\nb", "a b"},      {"a\n\nb", "a  b"},
        {"a\rb\n", "a b "}, {"收菜\t啦", "收菜啦"},
    };
    // A CR LF pair counts as one break and gives one blank, two LFs give two blanks, and a lone CR
    // gives one; tabs vanish.
    for (const auto& c : cases) EXPECT_EQ(OneLine(c.in), c.out) << c.in;
}

TEST(TextRules, WithoutControlCharactersKeepsOneLineAndDropsTheRest) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Ab\ncd", "Ab cd"},
        {"Ab\r\ncd", "Ab cd"},
        {"a\tb", "ab"},
        {"a\x01"
         "b\x1F\x7F",
         "ab"},
        {"\x0B稻香\x0C", "稻香"},
        {" a ", " a "},
    };
    // Line breaks become blanks as in OneLine; tabs, other control bytes and DEL are dropped,
    // while plain spaces stay.
    for (const auto& c : cases) EXPECT_EQ(WithoutControlCharacters(c.in), c.out) << c.in;
}

TEST(TextRules, EqualsIgnoringAsciiCaseFoldsOnlyAsciiLetters) {
    EXPECT_TRUE(EqualsIgnoringAsciiCase("MainformParam", "mainformparam"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("Width", "Widt"));
    // These two differ only in the bit that separates ASCII letter cases, but they are not
    // letters, so they must stay unequal.
    EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{"));
    // Bytes above ASCII are compared as they stand and never folded.
    EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC3\x80", "\xC3\xA0"));
}

}  // namespace
}  // namespace heronfarm
