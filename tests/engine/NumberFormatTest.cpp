/*
 * Pins down the text that the number formatting and parsing functions produce and accept. Most
 * tests walk a table of rows, passing the separators explicitly, so one value can be checked under
 * two conventions. The last test alone changes the process-wide settings, and it puts them back
 * before it ends.
 */
#include "engine/NumberFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace tvm {
namespace {

// Decimal separator first, grouping separator second: 1234.5 under "0,.##" gives "1,234.5" here
// and "1.234,5" with the pair below.
const TFormatSettings kUs{".", ","};
const TFormatSettings kEuro{",", "."};

TEST(NumberFormat, PatternForms) {
    struct Case {
        const char* pattern;
        double value;
        const char* us;
        const char* euro;
    };
    // In a pattern, '.' and ',' are fixed markers, and the settings decide which characters come
    // out. Rounding works on decimal digits, not the binary value: 2.675 is stored slightly below
    // that number, yet counts as a tie and gives "2.68". The section is picked after rounding, so
    // 0.4 under "#;#;" uses the empty zero section. With an empty negative section, -3 falls back
    // to the first one and keeps its minus sign.
    const Case cases[] = {
        {"0.#", 12.34, "12.3", "12,3"},
        {"0.#", 12.0, "12", "12"},
        {"0.#", 0.04, "0", "0"},
        {"0.#", 0.15, "0.2", "0,2"}, // halves to even on the decimal digits
        {"0.#", 0.25, "0.2", "0,2"},
        {"0.###", 1234.5678, "1234.568", "1234,568"},
        {"0.###", 0.1 + 0.2, "0.3", "0,3"},
        {"0,.###", 1234567.891, "1,234,567.891", "1.234.567,891"},
        {"0,.###", 999.9996, "1,000", "1.000"},
        {"0,.##", 1234.5, "1,234.5", "1.234,5"},
        {"0,.##", -1234.5, "-1,234.5", "-1.234,5"},
        {"0.00", 3.0, "3.00", "3,00"},
        {"0.00", 2.675, "2.68", "2,68"},
        {"0.00", -0.001, "0.00", "0,00"}, // rounds to zero: no minus sign
        {"0,", 1234567.0, "1,234,567", "1.234.567"},
        {"0,", 999.5, "1,000", "1.000"},
        {"0,", 0.0, "0", "0"},
        {"#;#;", 5.0, "5", "5"},
        {"#;#;", -5.0, "5", "5"},
        {"#;#;", 0.0, "", ""},
        {"#;#;", 0.4, "", ""},
        {"0.##\"%\"", 150.0, "150%", "150%"},
        {"0.##\"%\"", 12.5, "12.5%", "12,5%"},
        {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)", "(1.234,50)"},
        {"#,##0.00;(#,##0.00)", 0.5, "0.50", "0,50"},
        {"#,##0.00;;Zero", 0.0, "Zero", "Zero"},
        {"#,##0.00;;Zero", -3.0, "-3.00", "-3,00"},
        {"#,##0.00;;Zero", 0.001, "Zero", "Zero"},
        {"0.000E+00", 1234.56, "1.235E+03", "1,235E+03"},
        {"0.000E+00", 0.000123456, "1.235E-04", "1,235E-04"},
        {"0.000E+00", 0.0, "0.000E+00", "0,000E+00"},
        {"#.###E-0", 1234.56, "1.235E3", "1,235E3"},
        {"#.###E-0", 0.00125, "1.25E-3", "1,25E-3"},
        {"00.0e+0", 1234.56, "12.3e+2", "12,3e+2"},
        {"0.###############", 0.1, "0.1", "0,1"},
        {"総数=0,  ", 1250.0, "総数=1,250  ", "総数=1.250  "},
        {"'#'0", 5.0, "#5", "#5"},
        {"#.##", 0.5, ".5", ",5"},
        {"000", 7.0, "007", "007"},
        {"#0", 0.0, "0", "0"},
        {"#", 0.0, "", ""},
        {"0.0#", 1.2, "1.2", "1,2"},
        {"0.00#", 1.2, "1.20", "1,20"},
        {"0.0#", 1.234, "1.23", "1,23"},
        {"0", 1e20, "100000000000000000000", "100000000000000000000"},
        {"", 1.5, "1.5", "1,5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.pattern, c.value, kUs), c.us) << c.pattern << " " << c.value;
        EXPECT_EQ(FormatFloat(c.pattern, c.value, kEuro), c.euro) << c.pattern << " " << c.value;
    }
    // Non-finite values bypass the pattern, so no digits or decimals from "0.00" appear.
    EXPECT_EQ(FormatFloat("0.00", std::nan(""), kUs), "NAN");
    EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity(), kUs), "-INF");
}

TEST(NumberFormat, GeneralText) {
    struct Case {
        double value;
        const char* text;
    };
    // Output is limited to 15 significant digits by default, which turns 0.1 + 0.2 into "0.3". The
    // 1e14/1e15 and 0.00001/0.000001 pairs mark where plain notation gives way to an exponent.
    const Case cases[] = {
        {0.0, "0"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {-1.5e-7, "-1.5E-7"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrGeneral(c.value, kUs), c.text) << c.value;
    EXPECT_EQ(FloatToStrGeneral(1.5, kEuro), "1,5");
    EXPECT_EQ(FloatToStrGeneral(2.0 / 3.0, kUs, 3), "0.667");
}

TEST(NumberFormat, FixedNumberAndExponentForms) {
    // Precision applies before the decimals: 97.53 to 3 significant digits is 97.5, then padded to
    // two places as "97.50".
    EXPECT_EQ(FloatToStrF(97.53, ffNumber, 3, 2, kUs), "97.50");
    EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2, kUs), "1,234,567.89");
    EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2, kEuro), "1.234.567,89");
    EXPECT_EQ(FloatToStrF(12.3456, ffFixed, 15, 2, kUs), "12.35");
    EXPECT_EQ(FloatToStrF(-0.001, ffFixed, 15, 2, kUs), "0.00");
    // A tie goes to the even digit, so 0.5 with no decimals becomes "0" rather than "1".
    EXPECT_EQ(FloatToStrF(0.5, ffFixed, 15, 0, kUs), "0");
    // Five integer digits don't fit a precision of 2, so fixed format switches to scientific
    // notation.
    EXPECT_EQ(FloatToStrF(12345.0, ffFixed, 2, 1, kUs), "1.2E+4");
    EXPECT_EQ(FloatToStrF(1234.56, ffExponent, 4, 2, kUs), "1.235E+03");
    EXPECT_EQ(FloatToStrF(0.25, ffGeneral, 15, 0, kEuro), "0,25");
}

TEST(NumberFormat, ParsesFloats) {
    struct Case {
        const char* text;
        const TFormatSettings* settings;
        bool ok;
        double value;
    };
    // Outer blanks are accepted but inner ones are not. Grouping separators are rejected, so
    // grouped output such as "1,234.5" can't be read back. Overflow, as in "1e999", counts as
    // failure.
    const Case cases[] = {
        {"12.5", &kUs, true, 12.5}, {" 7 ", &kUs, true, 7},      {"-3", &kUs, true, -3},
        {"+3", &kUs, true, 3},      {"1e3", &kUs, true, 1000},   {"2.5E-1", &kUs, true, 0.25},
        {".5", &kUs, true, 0.5},    {"5.", &kUs, true, 5},       {"1,5", &kEuro, true, 1.5},
        {"", &kUs, false, 0},       {".", &kUs, false, 0},       {"1,5", &kUs, false, 0},
        {"1.5", &kEuro, false, 0},  {"1,234.5", &kUs, false, 0}, {"abc", &kUs, false, 0},
        {"1e", &kUs, false, 0},     {"1e999", &kUs, false, 0},   {"nan", &kUs, false, 0},
        {"inf", &kUs, false, 0},    {"0x10", &kUs, false, 0},    {"1 2", &kUs, false, 0},
        {"--1", &kUs, false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value no row expects, so the check below proves that a failed parse also
        // writes 0.
        double v = -1;
        EXPECT_EQ(TryStrToFloat(c.text, v, *c.settings), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(NumberFormat, GlobalSettingsAreSetByTheProgram) {
    // Must be a copy, not a reference, or the restore at the end would write back the changed
    // settings.
    const TFormatSettings before = GlobalFormatSettings();
    EXPECT_EQ(InvariantFormatSettings(), kUs);
    SetGlobalFormatSettings(kEuro);
    // EXPECT rather than ASSERT matters here: a fatal failure would return before the restore and
    // leak kEuro into later tests.
    EXPECT_EQ(GlobalFormatSettings(), kEuro);
    SetGlobalFormatSettings(before);
}

} // namespace
} // namespace tvm
