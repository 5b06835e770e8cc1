/*
 * Checks the texts written with results against fixed tables: lengths, CSV fields and lines, count
 * patterns and run times. Each function is called with plain arguments and its return value
 * compared, so the tests share no state and may run in any order. The tables hold the edge cases,
 * such as trailing zeros, empty fields and patterns without a placeholder.
 */
#include "results/ResultTexts.h"

#include "engine/LengthValue.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

TEST(ResultLengthText, WritesEveryDecimalOfThePrecision) {
    struct Case {
        TLengthFormat format;
        std::int32_t precision;
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {ftDecimals, 0, 1234, "1234"},    {ftDecimals, 1, 12345, "1234.5"},
        {ftDecimals, 2, 12345, "123.45"}, // one decimal would give 123.5 and change the size on re-import
        {ftDecimals, 2, 12340, "123.4"},  {ftDecimals, 2, 12300, "123"},
    };
    for (const Case& c : cases) {
        TRectPackingOptions o;
        o.LengthFormat = c.format;
        o.Precision = c.precision;
        EXPECT_EQ(ResultLengthText(o, c.value), c.text) << c.value << " at precision " << c.precision;
    }
    // The inch formats keep their own rules: 20 sixteenths are 1 1/4 inch, not 1.25.
    TRectPackingOptions inch;
    inch.LengthFormat = ftFractionalInches;
    inch.Precision = 16;
    EXPECT_EQ(ResultLengthText(inch, 20), "1-1/4\"");
}

TEST(ResultCsvField, QuotesBlanksControlsQuotesAndCommas) {
    struct Case {
        const char* field;
        const char* written;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"合板", "合板"},
        {"a b", "\"a b\""},
        {"a\tb", "\"a\tb\""},
        {"a\x01", "\"a\x01\""},
        {"a,b", "\"a,b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"a;b", "a;b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultCsvField(c.field), c.written) << c.field;
    // Empty fields are written as nothing, without quotes, and still keep their place: four fields
    // give three commas, the last one ending the line.
    EXPECT_EQ(ResultCsvLine({"1", "", "a b", ""}), "1,,\"a b\",");
}

TEST(ClassifierText, ReplacesOnlyTheFirstPlaceholder) {
    struct Case {
        const char* pattern;
        std::int64_t count;
        const char* text;
    };
    const Case cases[] = {
        {"×%d枚", 3, "×3枚"},
        {"×%d本", 12, "×12本"},
        {"%d", 0, "0"},
        {"枚", 2, "枚"},
        {"%s×%d", 2, "%s×2"}, // other specifiers are plain text, never read as
                              // arguments
        {"%d/%d%n", 7, "7/%d%n"},
        {"100%", 4, "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifierText(c.pattern, c.count), c.text) << c.pattern;
}

TEST(RunTimeText, ShowsTotalHours) {
    const TFormatSettings dot;
    TFormatSettings comma;
    comma.DecimalSeparator = ",";
    EXPECT_EQ(RunTimeText(3723456, dot, ":"), "1:02:03.456");
    EXPECT_EQ(RunTimeText(0, dot, ":"), "0:00:00.000");
    // Hours are not wrapped at 24: 25 hours plus 61001 ms, which is 1 minute, 1 second and 1 ms,
    // stay 25 hours.
    EXPECT_EQ(RunTimeText(25ull * 3600000 + 61001, dot, ":"), "25:01:01.001");
    // The separator between the time parts comes from the argument, the one before the
    // milliseconds from the format settings.
    EXPECT_EQ(RunTimeText(59999, comma, "."), "0.00.59,999");
}

} // namespace
} // namespace tvm
