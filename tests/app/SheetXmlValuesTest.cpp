/*
 * Pins down how text from a sheet's XML becomes colours, booleans, integers, floating-point
 * numbers and versions, and how some of these are written back. Colours and finite numbers are
 * checked in both directions, so a change to a writer has to be matched in its reader. Most
 * readers signal bad text with an empty result, whereas the version reader yields 0.0.
 */
#include "app/SheetXmlValues.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tvm {
namespace {

TEST(SheetXmlValues, ColoursByIdentifierOrHexadecimal) {
    const std::pair<TColor, const char*> named[] = {
        {0x0000FF, "clRed"},
        {0xFFFFFF, "clWhite"},
        {static_cast<TColor>(0xFF00000F), "clBtnFace"},
        {static_cast<TColor>(0xFF00001B), "clGradientActiveCaption"},
        {0x1FFFFFFF, "clNone"},
        {0x8080FF, "$008080FF"},
        {static_cast<TColor>(0xFF000019), "$FF000019"}, // system colour 25 has no name
    };
    // Unnamed colours are written as eight padded hex digits, so 0x8080FF gives $008080FF.
    for (auto [color, text] : named) {
        EXPECT_EQ(ColorToIdentText(color), text);
        EXPECT_EQ(IdentTextToColor(text), color) << text;
    }
    EXPECT_EQ(IdentTextToColor("CLRED"), 0x0000FF);
    EXPECT_EQ(IdentTextToColor("255"), 255);
    // The signed decimal form has the same 32 bits: 0xFF00000F minus 2^32 is -16777201.
    EXPECT_EQ(IdentTextToColor("-16777201"), static_cast<TColor>(0xFF00000F));
    EXPECT_EQ(IdentTextToColor("0x10"), 16);
    for (const char* bad : {"", "clNoSuchColour", "$", "$123456789", "12a", "9999999999"})
        EXPECT_FALSE(IdentTextToColor(bad)) << bad;
}

TEST(SheetXmlValues, BooleansIntegersAndNumbers) {
    // Comparing with false demands a parsed value; EXPECT_FALSE below demands that there is none.
    EXPECT_EQ(BoolText("TRUE"), true);
    EXPECT_EQ(BoolText("false"), false);
    EXPECT_EQ(BoolText("0"), false);
    EXPECT_EQ(BoolText("-1"), true);
    EXPECT_EQ(BoolText("2.5"), true);
    EXPECT_FALSE(BoolText(""));
    EXPECT_FALSE(BoolText("yes"));

    EXPECT_EQ(IntText("42"), 42);
    EXPECT_EQ(IntText(" -7"), -7);
    EXPECT_EQ(IntText("$FF"), 255);
    EXPECT_EQ(IntText("2147483647"), 2147483647);
    // 2147483648 is one past the 32-bit maximum, and a trailing space is refused although a
    // leading one is accepted.
    for (const char* bad : {"", "2147483648", "1.5", "7 ", "--1", "x"})
        EXPECT_FALSE(IntText(bad)) << bad;
    EXPECT_EQ(Int64Text("4294967295"), 4294967295LL);
    // Hexadecimal texts are bit patterns: the lowest value negated stays itself.
    EXPECT_EQ(Int64Text("-$8000000000000000"), INT64_MIN);
    EXPECT_EQ(Int64Text("-$1"), -1);

    // Exact equality requires enough digits to be written to recover the same double, even for
    // 1e-7.
    for (double v : {0.0, 1.5, -2.25, 1e-7, 123456789.125}) {
        EXPECT_EQ(XmlNumberValue(XmlNumberText(v)), v);
        EXPECT_EQ(XmlNumberText(v).find(','), std::string::npos);
    }
    EXPECT_EQ(XmlNumberText(std::nan("")), "NaN");
    EXPECT_EQ(XmlNumberText(-HUGE_VAL), "-INF");
    // NaN never equals itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(*XmlNumberValue("NaN")));
    EXPECT_EQ(XmlNumberValue("INF"), HUGE_VAL);
    EXPECT_FALSE(XmlNumberValue("1,5"));
    EXPECT_FALSE(XmlNumberValue("inf5"));

    EXPECT_EQ(VersionTextValue("3.8"), 3.8);
    EXPECT_EQ(VersionTextValue("2.15"), 2.15);
    EXPECT_EQ(VersionTextValue("3,8"), 0.0);
    EXPECT_EQ(VersionTextValue(""), 0.0);
}

TEST(SheetXmlValues, ComparisonOrderText) {
    EXPECT_EQ(RectCompTypeToStr(DefaultComparisonOrder),
              "rtYield,rtDrawingsQty,rtContiPartsArrange,rtPartsStraddlingPoint,rtRotationalRrocesses,"
              "rtMaxRemainingSize");
    const TComparisonOrder custom = {rtMaxRemainingSize,     rtYield,
                                     rtDrawingsQty,          rtContiPartsArrange,
                                     rtPartsStraddlingPoint, rtRotationalRrocesses};
    // The prefix is 18 + 1 + 7 + 1 = 27 characters, commas included.
    EXPECT_EQ(RectCompTypeToStr(custom).substr(0, 27), "rtMaxRemainingSize,rtYield,");
}

} // namespace
} // namespace tvm
