/*
 * Checks how integer length values are written as text and read back in four formats: decimals,
 * feet with decimal inches, inches with fractions, and feet with fractions. A value counts units
 * whose size follows from the precision, which is a number of decimal digits in the decimal
 * formats and a denominator in the fraction formats. Tables of cases drive formatting and parsing
 * separately, a round trip then joins the two, and the last tests cover small numeric and string
 * helpers. The global separators are shared state, so the test that changes them puts the old ones
 * back.
 */
#include "engine/LengthValue.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvm {
namespace {

// The first text is the decimal separator, the second the grouping one: 1234567 with two decimals
// reads 12,345.67 with these settings and 12.345,67 with the others.
const TFormatSettings kUs{".", ","};
const TFormatSettings kEuro{",", "."};

TEST(LengthValue, FormatsEveryFormat) {
    struct Case {
        TLengthFormat format;
        std::int32_t precision;
        std::int64_t value;
        const char* text;
    };
    // With one decimal, 185 is 18.5 inches: a foot takes 12 and 6.5 remain. With denominator 16,
    // 436 is 27 inches and 4/16, written as 2 feet and 3-1/4 inches after reduction. Zero parts
    // are dropped, so 120 gives just the foot and 0 gives the empty text. The sign is written
    // once, in front of the whole length.
    const Case cases[] = {
        {ftFeetDecimalInches, 1, 0, ""},
        {ftFeetDecimalInches, 1, 5, "0.5\""},
        {ftFeetDecimalInches, 1, 120, "1'"},
        {ftFeetDecimalInches, 1, 185, "1' 6.5\""},
        {ftFeetDecimalInches, 1, -185, "-1' 6.5\""},
        {ftFeetDecimalInches, 1, 1445, "12' 0.5\""},
        {ftFeetDecimalInches, 2, 1, "0.01\""},
        {ftFeetDecimalInches, 0, 30, "2' 6\""},
        {ftFractionalInches, 16, 0, ""},
        {ftFractionalInches, 16, 8, "1/2\""},
        {ftFractionalInches, 16, 16, "1\""},
        {ftFractionalInches, 16, 24, "1-1/2\""},
        {ftFractionalInches, 16, 30, "1-7/8\""},
        {ftFractionalInches, 16, -24, "-1-1/2\""},
        {ftFractionalInches, 16, -8, "-1/2\""},
        {ftFractionalInches, 16, 200, "12-1/2\""},
        {ftFeetFractionalInches, 16, 0, ""},
        {ftFeetFractionalInches, 16, 8, "1/2\""},
        {ftFeetFractionalInches, 16, 16, "1\""},
        {ftFeetFractionalInches, 16, 192, "1'"},
        {ftFeetFractionalInches, 16, 200, "1' 1/2\""},
        {ftFeetFractionalInches, 16, 216, "1' 1-1/2\""},
        {ftFeetFractionalInches, 16, 436, "2' 3-1/4\""},
        {ftFeetFractionalInches, 16, -436, "-2' 3-1/4\""},
        {ftFeetFractionalInches, 128, 128 * 12 * 3 + 3, "3' 3/128\""},
    };
    for (const Case& c : cases) {
        // The inch formats ignore separators and pattern.
        EXPECT_EQ(LengthValueToStr(c.value, c.format, c.precision, kEuro, "0,.00"), c.text)
            << EnumToIdent(c.format) << " " << c.value;
    }
    // The direct functions take no separators or pattern and must agree with the table rows for
    // the same values.
    EXPECT_EQ(FeetDecimalInchesToStr(185, 1), "1' 6.5\"");
    EXPECT_EQ(FractionalInchesToStr(30, 16), "1-7/8\"");
    EXPECT_EQ(FeetFractionalInchesToStr(436, 16), "2' 3-1/4\"");
}

TEST(LengthValue, FormatsDecimalsWithPatternAndSeparators) {
    EXPECT_EQ(LengthValueToStr(125, ftDecimals, 1, kUs, "0.#"), "12.5");
    EXPECT_EQ(LengthValueToStr(125, ftDecimals, 1, kEuro, "0.#"), "12,5");
    // The pattern keeps its own comma and point whatever the settings are; the settings decide
    // only which characters are written in their place.
    EXPECT_EQ(LengthValueToStr(1234567, ftDecimals, 2, kUs, "0,.###"), "12,345.67");
    EXPECT_EQ(LengthValueToStr(1234567, ftDecimals, 2, kEuro, "0,.###"), "12.345,67");
    EXPECT_EQ(LengthValueToStr(30, ftDecimals, 1, kUs, "0.###"), "3");
    // Zero is written as a digit here, unlike in the inch formats, where it gives the empty text.
    EXPECT_EQ(LengthValueToStr(0, ftDecimals, 1, kUs, "0.#"), "0");
    EXPECT_EQ(LengthValueToStr(-7, ftDecimals, 0, kUs, "0.#"), "-7");
}

struct ParseCase {
    const char* text;
    bool ok;
    std::int64_t value; // expected when ok
};

void ExpectParses(TLengthFormat format, std::int32_t precision, const TFormatSettings& settings,
                  bool negativeOK, std::initializer_list<ParseCase> cases) {
    for (const ParseCase& c : cases) {
        // The odd start value shows that a refused text still writes the result: it must come back
        // as 0, not stay at -12345.
        std::int64_t v = -12345;
        EXPECT_EQ(TryStrToLengthValue64Fmt(c.text, format, precision, settings, v, negativeOK), c.ok)
            << EnumToIdent(format) << " '" << c.text << "'";
        EXPECT_EQ(v, c.ok ? c.value : 0) << EnumToIdent(format) << " '" << c.text << "'";
    }
}

TEST(LengthValue, ParsesDecimals) {
    // A text is accepted when its value is a whole number of units. With one decimal, 12.50 is 125
    // units and passes, while 12.55 would be 125.5 and fails. A minus sign is refused when
    // negatives are not allowed, except for -0, whose value is zero.
    ExpectParses(ftDecimals, 1, kUs, false,
                 {{"12.5", true, 125},
                  {"12.50", true, 125},
                  {"12.55", false, 0},
                  {"-3", false, 0},
                  {"-0", true, 0},
                  {"  7 ", true, 70},
                  {"\t7\r\n", true, 70},
                  {"12,5", false, 0},
                  {"", false, 0},
                  {"abc", false, 0},
                  {"1e2", true, 1000},
                  {"1e30", false, 0},
                  // Tiny values whose general text is scientific still have too many decimals.
                  {"0.0000001", false, 0},
                  {"1e-7", false, 0}});
    // With negatives allowed, -0.25 still fails, because of its second decimal and not because of
    // its sign.
    ExpectParses(ftDecimals, 1, kUs, true, {{"-3", true, -30}, {"-0.25", false, 0}});
    ExpectParses(ftDecimals, 1, kEuro, false, {{"12,5", true, 125}, {"12.5", false, 0}});
    ExpectParses(ftDecimals, 0, kUs, false, {{"3", true, 3}, {"3.5", false, 0}, {"0.000001", false, 0}});
    ExpectParses(ftDecimals, 2, kUs, false, {{"0.3", true, 30}, {"1.005", false, 0}});
}

TEST(LengthValue, ParsesFeetAndDecimalInches) {
    // A number without a mark counts as inches, also after the feet, so 1' 6 is 18 inches or 180
    // units. Feet may carry decimals: 1.5' is 18 inches too. A bare 0 is accepted, but 0' is not.
    ExpectParses(ftFeetDecimalInches, 1, kUs, false,
                 {{"1' 6.5\"", true, 185},
                  {"1ft 6.5in", true, 185},
                  {"1\u2032 6.5\u2033", true, 185},
                  {"18.5", true, 185},
                  {"1' 6", true, 180},
                  {"1.5'", true, 180},
                  {"6.55\"", false, 0},
                  {"0'", false, 0},
                  {"'", false, 0},
                  {"0", true, 0},
                  {"", false, 0},
                  {"1'\"", false, 0},
                  {"1' x\"", false, 0},
                  {"x' 6\"", false, 0},
                  {"1 6\"", false, 0},
                  {"-18.5", false, 0},
                  {"0.0000001\"", false, 0}});
    ExpectParses(ftFeetDecimalInches, 1, kUs, true, {{"-18.5", true, -185}, {"-1' 6\"", true, -180}});
    // Numbers in the inch formats always use '.'.
    ExpectParses(ftFeetDecimalInches, 1, kEuro, false, {{"6.5\"", true, 65}, {"6,5\"", false, 0}});
}

TEST(LengthValue, ParsesFractionalInches) {
    // Both fraction formats must read the same texts, with or without feet, so one list serves
    // them both.
    for (const TLengthFormat format : {ftFractionalInches, ftFeetFractionalInches}) {
        // The fraction is judged by its value and not by its denominator: 2/32 equals one
        // sixteenth and gives 1, while 1/32 would be half a unit and fails. Decimals are refused
        // in these formats.
        ExpectParses(format, 16, kUs, false,
                     {{"1-1/2\"", true, 24},      {"1 1/2", true, 24},  {"3/4", true, 12},
                      {"5\"", true, 80},          {"5in", true, 80},    {"2' 3-1/4\"", true, 436},
                      {"2ft 3-1/4in", true, 436}, {"2'", true, 384},    {"2/32\"", true, 1},
                      {"3/2", true, 24},          {"1/32\"", false, 0}, // finer than the precision
                      {"5-1/32\"", false, 0},     {"1/3", false, 0},    {"1.5", false, 0},
                      {"0'", false, 0},           {"", false, 0},       {"-", false, 0},
                      {"5-3", false, 0},          {"x-1/2", false, 0},  {"1/x", false, 0},
                      {"1.5'", false, 0},         {"-1/2", false, 0}});
        ExpectParses(format, 16, kUs, true,
                     {{"-1/2", true, -8}, {"-2' 3-1/4\"", true, -436}, {"-0", true, 0}});
        ExpectParses(format, 32, kUs, false, {{"1/32\"", true, 1}, {"5-1/32", true, 161}});
        // Even 1 inch fails with denominator 12, although it would be 12 whole units, so it is the
        // precision itself that is refused.
        ExpectParses(format, 12, kUs, true, {{"1\"", false, 0}, {"1/2", false, 0}});
    }
}

TEST(LengthValue, FormattedInchTextsParseBack) {
    struct Case {
        TLengthFormat format;
        std::int32_t precision;
    };
    const Case cases[] = {{ftFeetDecimalInches, 1},    {ftFeetDecimalInches, 3},
                          {ftFractionalInches, 16},    {ftFractionalInches, 128},
                          {ftFeetFractionalInches, 8}, {ftFeetFractionalInches, 64}};
    for (const Case& c : cases) {
        // The step of 7 shares no factor with the power-of-two denominators, so the values run
        // through every fraction of an inch without trying each number in the range.
        for (std::int64_t v = -2000; v <= 2000; v += 7) {
            if (v == 0) continue; // zero writes the empty text
            const std::string text = LengthValueToStr(v, c.format, c.precision, kUs, "");
            std::int64_t back = 0;
            ASSERT_TRUE(TryStrToLengthValue64Fmt(text, c.format, c.precision, kUs, back, true))
                << EnumToIdent(c.format) << " '" << text << "'";
            ASSERT_EQ(back, v) << EnumToIdent(c.format) << " '" << text << "'";
        }
    }
}

TEST(LengthValue, ThirtyTwoBitAndDefaultVariants) {
    std::int32_t v = 99;
    // The text means 3000000000 units, more than the 32-bit maximum of 2147483647. The narrow
    // variant must fail and write 0 instead of wrapping, and the wide one must accept it.
    EXPECT_FALSE(TryStrToLengthValueFmt("300000000", ftDecimals, 1, kUs, v, false));
    EXPECT_EQ(v, 0);
    std::int64_t v64 = 0;
    EXPECT_TRUE(TryStrToLengthValue64Fmt("300000000", ftDecimals, 1, kUs, v64, false));
    EXPECT_EQ(v64, 3000000000);
    EXPECT_TRUE(TryStrToLengthValueFmt("-214748364.8", ftDecimals, 1, kUs, v, true));
    EXPECT_EQ(v, std::numeric_limits<std::int32_t>::min());

    EXPECT_EQ(StrToLengthValueDefFmt("12,5", ftDecimals, 1, -1, kEuro, false), 125);
    EXPECT_EQ(StrToLengthValueDefFmt("12.55", ftDecimals, 1, -1, kUs, false), -1);

    // The settings apply to the whole process, so they are saved here and restored at the end;
    // otherwise later tests would read numbers with a decimal comma.
    const TFormatSettings before = GlobalFormatSettings();
    SetGlobalFormatSettings(kEuro);
    EXPECT_TRUE(TryStrToLengthValue("2,5", ftDecimals, 1, v, false));
    EXPECT_EQ(v, 25);
    EXPECT_TRUE(TryStrToLengthValue64("2,5", ftDecimals, 2, v64, false));
    EXPECT_EQ(v64, 250);
    // Under the European settings the point is no decimal separator, so the default 7 comes back.
    // The fraction on the next line does not depend on the settings.
    EXPECT_EQ(StrToLengthValueDef("2.5", ftDecimals, 1, 7, false), 7);
    EXPECT_EQ(StrToLengthValueDef("3/4", ftFractionalInches, 16, 7, false), 12);
    SetGlobalFormatSettings(before);
}

TEST(LengthValue, DivisorsAndMultiples) {
    EXPECT_EQ(GreatestCommonDivisor(12, 18), 6);
    EXPECT_EQ(GreatestCommonDivisor(18, 12), 6);
    EXPECT_EQ(GreatestCommonDivisor(7, 0), 7);
    EXPECT_EQ(GreatestCommonDivisor(0, 7), 7);
    // A negative second number ends the search as a zero does, and the first number is returned.
    EXPECT_EQ(GreatestCommonDivisor(5, -3), 5);
    EXPECT_EQ(GreatestCommonDivisor(16, 6), 2);
    EXPECT_EQ(LeastCommonMultiple(4, 6), 12);
    EXPECT_EQ(LeastCommonMultiple(1, 1), 1);
    // Beyond 32 bits: long bars over short pieces.
    EXPECT_EQ(LeastCommonMultiple(65000, 64999), 4224935000);
    // Three times 2 to the power of 62 does not fit in 64 bits, so the result stops at the largest
    // value instead of overflowing.
    EXPECT_EQ(LeastCommonMultiple(std::int64_t{1} << 62, 3), std::numeric_limits<std::int64_t>::max());
}

TEST(LengthValue, SmallHelpers) {
    EXPECT_EQ(SumCardinals(std::vector<std::uint32_t>{1, 2, 3}), 6u);
    EXPECT_EQ(SumCardinals(std::vector<std::uint32_t>{}), 0u);
    EXPECT_EQ(SumCardinals(std::vector<std::uint32_t>{0xFFFFFFFFu}), 0xFFFFFFFFu);
    // The largest sum that fits is returned, and one more raises an error instead of wrapping
    // round to 0.
    EXPECT_THROW(SumCardinals(std::vector<std::uint32_t>{0xFFFFFFFFu, 1}), std::overflow_error);

    const std::vector<std::string> items{"a", "b", ""};
    // An empty last item still gets its separator, so the number of items can be told from the
    // text.
    EXPECT_EQ(JoinStringArray(items, ','), "a,b,");
    EXPECT_EQ(JoinStringArray(std::vector<std::string>{}, ','), "");
    std::vector<std::string> list{"x"};
    AddStringArray(list, items);
    EXPECT_EQ(list, (std::vector<std::string>{"x", "a", "b", ""}));

    EXPECT_EQ(MaskRGB(0x12345678), 0x345678);
    EXPECT_DOUBLE_EQ(InchToMM(2.0), 50.8);
    EXPECT_DOUBLE_EQ(MMToInch(50.8), 2.0);
}

TEST(LengthValue, TrimSpaces) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only the plain space and the ideographic space U+3000 are removed, in any mixture and only
    // at the ends. Tabs stay, although the length parser above accepts them around a number.
    const Case cases[] = {
        {"  a b  ", "a b"},       {"\u3000a\u3000", "a"}, {" \u3000 a \u3000", "a"},
        {"\ta\t", "\ta\t"},       {"\u3000 \u3000", ""},  {"", ""},
        {"a\u3000b", "a\u3000b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimSpaces(c.in), c.out) << c.in;
}

} // namespace
} // namespace tvm
