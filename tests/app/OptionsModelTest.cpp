/*
 * Checks how the options model travels to and from the settings store. ReadReg fills a model from
 * the store, replacing unusable values with defaults or limits, and WriteReg puts the model back
 * as text that a second store object can read. The tests look at both sides, the raw entries and
 * the model read from them, because several settings are trimmed, renamed or derived on the way.
 * The last tests cover the text and index conversions for font styles, delimited lists and line
 * styles by themselves.
 */
#include "app/OptionsModel.h"

#include "QtTestSupport.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

class OptionsModelTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }
    // Declared before RI, because members are initialised in this order and RI opens the path that
    // Config supplies.
    test::TFreshConfig Config;
    TSettingsIniFile RI{Config.Path()};
    const QString Option = QStringLiteral("Option");
};

TEST_F(OptionsModelTest, EmptyStoreGivesTheDefaults) {
    TOptionsModel m;
    m.AdditionalLineColorBox = 7; // every read replaces what the model held
    m.FileHistoryUpDown = 17;
    m.ReadReg(RI, true);
    const TOptionsModel d;
    EXPECT_EQ(m.AdditionalLineColorBox, 255);
    EXPECT_EQ(m.FileHistoryUpDown, 5);
    EXPECT_TRUE(m.AdditionalLineCheckBox);
    EXPECT_EQ(m.AdditionalLineUpDown, 4);
    EXPECT_EQ(m.SetPartsColorComboBox, 1);
    EXPECT_TRUE(m.ShowTrimmingCheckBox);
    EXPECT_EQ(m.FrameLineUpDown, 1);
    EXPECT_EQ(m.DuplicateSizeColorBox, 0xFF0000);
    EXPECT_EQ(m.CannotConvertNumberColorBox, 255);
    EXPECT_EQ(m.DXF_EncodingComboBox, 2);
    EXPECT_DOUBLE_EQ(m.DXF_TextHeightNumberBox, 10.0);
    EXPECT_EQ(m.FontSize, 10);
    EXPECT_EQ(m.FontCharset, 1);
    EXPECT_EQ(m.FontStyle, 0u);
    // The font name is compared with a fresh model's instead of a literal. The next check makes
    // sure the two are not equal just because both are empty.
    EXPECT_EQ(m.FontName, d.FontName);
    EXPECT_FALSE(m.FontName.isEmpty());
    EXPECT_EQ(m.StyleComboBox, QStringLiteral("Windows"));
    EXPECT_EQ(m.QuantityIndicationRadioGroup, qiNone);
    EXPECT_EQ(m.FigureSortOrder1D(), sotRemnantsSize);
    EXPECT_EQ(m.FigureSortOrder2D(), sotSourceSize);
    // ReadReg also fills the derived line style, which repeats the colour 255 and width 4 checked
    // above.
    EXPECT_EQ(m.AddLineStyle.Color, 255);
    EXPECT_EQ(m.AddLineStyle.Width, 4);
    EXPECT_EQ(m.AddLineStyle.Style, psSolid);
}

TEST_F(OptionsModelTest, WriteThenReadRoundTrips) {
    TOptionsModel m;
    m.ViewMemoCheckBox = true;
    // The outer blanks are dropped on writing, so the store holds 12.5.
    m.DecimalsMinSpWidthEdit = QStringLiteral("  12.5 ");
    m.DecimalInchesMinSpAreaEdit = QStringLiteral("3.25");
    m.HorizontalLabeledEdit = QStringLiteral(" W ");
    m.Classifier1DLabeledEdit = QStringLiteral(" ×%d本 ");
    // The titles share one comma-delimited entry, so a comma or quotation mark inside a title
    // survives only if it is quoted properly.
    m.DescriptionTitleLabeledEdit[0] = QStringLiteral("材, 質");
    m.DescriptionTitleLabeledEdit[1] = QStringLiteral("\"引用\"");
    m.DescriptionTitleLabeledEdit[2] = QStringLiteral(" 木目 ");
    m.AdditionalLineComboBox = 3;
    m.AdditionalLineColorBox = 0x00FF00;
    m.AdditionalLineUpDown = 9;
    m.SetPartsColorComboBox = 2;
    m.QuantityIndicationRadioGroup = qiFigure;
    // Item 2 means a different order in each combo box: sotDrawingsQty for 1D and sotRatio for 2D.
    m.FigureSortOrder1DComboBox = 2;
    m.FigureSortOrder2DComboBox = 2;
    m.PartsAlignment1DComboBox = 1;
    m.PartsAlignment2DComboBox = 3;
    m.FrameLineComboBox = 1;
    m.FrameLineUpDown = 15;
    m.FlameLineColorBox = 0x123456;
    m.MaterialMemo = QStringLiteral("合板\r\nMDF");
    // Zero differs from the default of 5, so reading back 0 shows that a stored zero is not taken
    // for a missing entry. The DXF encoding below does the same against its default of 2.
    m.FileHistoryUpDown = 0;
    m.FontName = QStringLiteral("Some Font");
    m.FontSize = 12;
    m.FontCharset = 128;
    m.FontStyle = fsBold | fsUnderline;
    m.DXF_TextHeightNumberBox = 2.5;
    m.DXF_EncodingComboBox = 0;
    m.RotationsNumberUpDown = 50;
    m.SplitDrawingCheckBox = true;
    m.NoReCalcCheckBox = true;
    m.YieldIncSawTrimmingCheckBox = true;
    m.TestAlgorithmCheckBox = true;
    m.SwapXYToggleSwitch = true;
    m.WriteReg(RI);

    // Sort orders and the quantity setting are stored by identifier, not by combo index, so the
    // raw text is checked apart from what ReadReg makes of it.
    EXPECT_EQ(RI.ReadString(Option, QStringLiteral("FigureSortOrder2D"), {}), QStringLiteral("sotRatio"));
    EXPECT_EQ(RI.ReadString(Option, QStringLiteral("FigureSortOrder1D"), {}),
              QStringLiteral("sotDrawingsQty"));
    EXPECT_EQ(RI.ReadString(Option, QStringLiteral("QuantityIndication"), {}), QStringLiteral("qiFigure"));
    EXPECT_EQ(RI.ReadString(Option, QStringLiteral("MinSpWidth_Dec"), {}), QStringLiteral("12.5"));
    EXPECT_EQ(RI.ReadString(QStringLiteral("Option\\Font"), QStringLiteral("Style"), {}),
              QStringLiteral("[fsBold,fsUnderline]"));
    // The classifier loses its outer blanks in the store, unlike the horizontal label.
    EXPECT_EQ(RI.ReadString(QStringLiteral("Option\\Classifier"), QStringLiteral("1D"), {}),
              QStringLiteral("×%d本"));
    EXPECT_FALSE(RI.ValueExists(Option, QStringLiteral("SwapXY"))); // the shut-down writes it

    // The store survives a restart.
    TSettingsIniFile again(Config.Path());
    // A new model starts from the defaults, so the values expected below can only have come
    // through the store.
    TOptionsModel r;
    r.ReadReg(again, true);
    EXPECT_TRUE(r.ViewMemoCheckBox);
    EXPECT_EQ(r.DecimalsMinSpWidthEdit, QStringLiteral("12.5"));
    EXPECT_EQ(r.DecimalInchesMinSpAreaEdit, QStringLiteral("3.25"));
    EXPECT_EQ(r.HorizontalLabeledEdit, QStringLiteral(" W ")); // stored as typed
    EXPECT_EQ(r.DescriptionTitleLabeledEdit[0], QStringLiteral("材, 質"));
    EXPECT_EQ(r.DescriptionTitleLabeledEdit[1], QStringLiteral("\"引用\""));
    EXPECT_EQ(r.DescriptionTitleLabeledEdit[2], QStringLiteral("木目"));
    EXPECT_EQ(r.AdditionalLineComboBox, 3);
    // The style follows from combo item 3, while colour and width are copied from their own
    // controls.
    EXPECT_EQ(r.AddLineStyle.Style, psDashDot);
    EXPECT_EQ(r.AddLineStyle.Color, 0x00FF00);
    EXPECT_EQ(r.AddLineStyle.Width, 9);
    EXPECT_EQ(r.SetPartsColorComboBox, 2);
    EXPECT_EQ(r.QuantityIndicationRadioGroup, qiFigure);
    EXPECT_EQ(r.FigureSortOrder1D(), sotDrawingsQty);
    EXPECT_EQ(r.FigureSortOrder2D(), sotRatio);
    EXPECT_EQ(r.PartsAlignment1D(), paUpperRight);
    EXPECT_EQ(r.PartsAlignment2D(), paLowerRight);
    // This style draws on both spellings: item 1 of FrameLineComboBox gives psDash,
    // FrameLineUpDown the width and FlameLineColorBox the colour.
    EXPECT_EQ(r.FlameLineStyle.Style, psDash);
    EXPECT_EQ(r.FlameLineStyle.Width, 15);
    EXPECT_EQ(r.FlameLineStyle.Color, 0x123456);
    EXPECT_EQ(r.MaterialMemo, QStringLiteral("合板\r\nMDF"));
    EXPECT_EQ(r.FileHistoryUpDown, 0);
    EXPECT_EQ(r.FontName, QStringLiteral("Some Font"));
    EXPECT_EQ(r.FontSize, 12);
    EXPECT_EQ(r.FontCharset, 128);
    EXPECT_EQ(r.FontStyle, std::uint32_t(fsBold | fsUnderline));
    EXPECT_DOUBLE_EQ(r.DXF_TextHeightNumberBox, 2.5);
    EXPECT_EQ(r.DXF_EncodingComboBox, 0);
    EXPECT_EQ(r.RotationsNumberUpDown, 50);
    EXPECT_TRUE(r.SplitDrawingCheckBox);
    EXPECT_TRUE(r.NoReCalcCheckBox);
    EXPECT_TRUE(r.YieldIncSawTrimmingCheckBox);
    EXPECT_TRUE(r.TestAlgorithmCheckBox);
}

// Two kinds of fallback are at work. A choice or text that cannot be used gives the default, as
// encoding 7 gives 2. A number beyond its range moves to the nearest limit: width 99 becomes 15,
// history -4 becomes 0 and text height 250 becomes 100.
TEST_F(OptionsModelTest, UnreadableStoredValuesFallBack) {
    RI.WriteString(Option, QStringLiteral("FigureSortOrder2D"),
                   QStringLiteral("sotRemnantsSize")); // a 1D order
    RI.WriteString(Option, QStringLiteral("FigureSortOrder1D"), QStringLiteral("nonsense"));
    RI.WriteInteger(Option, QStringLiteral("SetPartsColor"), 9);
    RI.WriteInteger(Option, QStringLiteral("AddLineStyle"), 9);
    RI.WriteString(Option, QStringLiteral("AddLineColor"), QStringLiteral("red"));
    RI.WriteString(Option, QStringLiteral("QuantityIndication"), QStringLiteral("qiSomething"));
    RI.WriteInteger(Option, QStringLiteral("PartsAlignment"), -1);
    RI.WriteInteger(Option, QStringLiteral("AddLineWidth"), 99);
    RI.WriteInteger(Option, QStringLiteral("NumberOfFileHistory"), -4);
    // One unknown name spoils the whole set: fsBold is not kept and the style reads as 0.
    RI.WriteString(QStringLiteral("Option\\Font"), QStringLiteral("Style"),
                   QStringLiteral("[fsBold,fsWavy]"));
    RI.WriteInteger(QStringLiteral("Option\\DXF"), QStringLiteral("Encoding"), 7);
    RI.WriteFloat(QStringLiteral("Option\\DXF"), QStringLiteral("TextHeight"), 250.0);
    RI.WriteString(Option, QStringLiteral("VCLStyle"), QStringLiteral(" Fusion "));
    TOptionsModel m;
    // The list holds the style names that may be chosen. The stored name is trimmed before it is
    // matched, so " Fusion " is found.
    m.ReadReg(RI, false, {QStringLiteral("Fusion"), QStringLiteral("Windows")});
    EXPECT_EQ(m.FigureSortOrder2DComboBox, 0);
    EXPECT_EQ(m.FigureSortOrder1DComboBox, 0);
    EXPECT_EQ(m.SetPartsColorComboBox, 1);
    EXPECT_EQ(m.AdditionalLineComboBox, 0);
    EXPECT_EQ(m.AddLineStyle.Style, psSolid);
    EXPECT_EQ(m.AdditionalLineColorBox, 255);
    EXPECT_EQ(m.QuantityIndicationRadioGroup, qiNone);
    EXPECT_EQ(m.PartsAlignment2DComboBox, 0);
    EXPECT_EQ(m.AdditionalLineUpDown, 15);
    EXPECT_EQ(m.FileHistoryUpDown, 0);
    EXPECT_EQ(m.FontStyle, 0u);
    EXPECT_EQ(m.DXF_EncodingComboBox, 2);
    EXPECT_DOUBLE_EQ(m.DXF_TextHeightNumberBox, 100.0);
    EXPECT_EQ(m.StyleComboBox, QStringLiteral("Fusion"));
    // The store still holds Fusion, but the list no longer offers it, so the choice goes back to
    // Windows.
    m.ReadReg(RI, false, {QStringLiteral("Windows")});
    EXPECT_EQ(m.StyleComboBox, QStringLiteral("Windows"));

    // Identifiers in another letter case still read, as a store edited by hand may hold them.
    RI.WriteString(Option, QStringLiteral("FigureSortOrder2D"), QStringLiteral("SOTRATIO"));
    m.ReadReg(RI, false);
    EXPECT_EQ(m.FigureSortOrder2D(), sotRatio);
}

// The second argument of ReadReg is the debug mode. Without it, three of the four stored settings
// read as false whatever the store says.
TEST_F(OptionsModelTest, DebugSettingsReadOnlyUnderDebugMode) {
    for (const char* name : {"NoReCalc", "TestAlgorithm", "YieldIncSawTrimming", "SplitDrawing"})
        RI.WriteBool(Option, QString::fromLatin1(name), true);
    TOptionsModel m;
    m.ReadReg(RI, false);
    EXPECT_FALSE(m.NoReCalcCheckBox);
    EXPECT_FALSE(m.TestAlgorithmCheckBox);
    EXPECT_FALSE(m.YieldIncSawTrimmingCheckBox);
    EXPECT_TRUE(m.SplitDrawingCheckBox); // not under the rule
    // The model now holds false for the hidden settings, so writing it replaces the stored true.
    // The reads below pass true as their default, so a missing entry would fail the checks and
    // false must really have been stored.
    m.WriteReg(RI);
    EXPECT_FALSE(RI.ReadBool(Option, QStringLiteral("NoReCalc"), true));
    EXPECT_FALSE(RI.ReadBool(Option, QStringLiteral("YieldIncSawTrimming"), true));

    // Stored again because WriteReg has just overwritten it with false.
    RI.WriteBool(Option, QStringLiteral("NoReCalc"), true);
    m.ReadReg(RI, true);
    EXPECT_TRUE(m.NoReCalcCheckBox);
}

// CheckedMinSize hands back the trimmed text itself, not a reformatted number, so "1 1/2" keeps
// its form. Text that does not parse in the given format, or that is negative, gives an empty
// string.
TEST_F(OptionsModelTest, MinimumSizesStoredOnlyWhenTheyParse) {
    const struct {
        const char* text;
        TLengthFormat format;
        int precision;
        const char* stored;
    } cases[] = {
        {"abc", ftDecimals, 2, ""},
        {"  12.34  ", ftDecimals, 2, "12.34"},
        {"-5", ftDecimals, 2, ""},
        {"", ftDecimals, 2, ""},
        {"3.125", ftFeetDecimalInches, 3, "3.125"},
        {"x1", ftFeetDecimalInches, 3, ""},
        {"1 1/2", ftFractionalInches, 128, "1 1/2"},
        {"-1/2", ftFractionalInches, 128, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TOptionsModel::CheckedMinSize(QString::fromLatin1(c.text), c.format, c.precision),
                  QString::fromLatin1(c.stored))
            << c.text;
    }
    TOptionsModel m;
    m.DecimalsMinSpWidthEdit = QStringLiteral("letters");
    m.WriteReg(RI);
    // The default tells two cases apart: "unset" would mean that no entry was written, while an
    // empty string means the entry exists without a value.
    EXPECT_EQ(RI.ReadString(Option, QStringLiteral("MinSpWidth_Dec"), QStringLiteral("unset")), QString());
}

// The stored text splits into two titles, so the third edit is not touched. This is an exception
// to a read replacing what the model held.
TEST_F(OptionsModelTest, TitlesFillOnlyTheEditsPresent) {
    RI.WriteString(Option, QStringLiteral("DiscriptionTitle"), QStringLiteral("one,two"));
    TOptionsModel m;
    m.DescriptionTitleLabeledEdit[2] = QStringLiteral("kept");
    m.ReadReg(RI, false);
    EXPECT_EQ(m.DescriptionTitleLabeledEdit[0], QStringLiteral("one"));
    EXPECT_EQ(m.DescriptionTitleLabeledEdit[1], QStringLiteral("two"));
    EXPECT_EQ(m.DescriptionTitleLabeledEdit[2], QStringLiteral("kept"));
}

// An empty set is written as [] and reads back as 0, while text that is not a set gives nullopt. A
// caller can so tell "no styles" from "unreadable".
TEST(OptionTexts, FontStyleSetText) {
    EXPECT_EQ(FontStylesToText(0), QStringLiteral("[]"));
    EXPECT_EQ(FontStylesToText(fsItalic | fsStrikeOut), QStringLiteral("[fsItalic,fsStrikeOut]"));
    EXPECT_EQ(TextToFontStyles(QStringLiteral("[]")), std::optional<std::uint32_t>(0));
    // Blanks around brackets and names are ignored, and the names may come in a different order
    // than FontStylesToText writes them.
    EXPECT_EQ(TextToFontStyles(QStringLiteral(" [ fsStrikeOut , fsBold ] ")),
              std::optional<std::uint32_t>(fsStrikeOut | fsBold));
    EXPECT_EQ(TextToFontStyles(QStringLiteral("fsBold")), std::nullopt);
    // The trailing comma leaves an empty name, which makes the whole text unreadable.
    EXPECT_EQ(TextToFontStyles(QStringLiteral("[fsBold,]")), std::nullopt);
    EXPECT_EQ(TextToFontStyles(QString()), std::nullopt);
}

TEST(OptionTexts, StrictDelimitedRoundTrip) {
    const QStringList cases[] = {
        {QStringLiteral("a"), QStringLiteral("b c"), QString()},
        {QStringLiteral("x,y"), QStringLiteral("say \"hi\""), QStringLiteral(" lead")},
        {QString()},
        {QString(), QString()},
    };
    // A list with one empty item must come back as one item, although empty text splits into no
    // items, so the two need different texts.
    for (const QStringList& items : cases)
        EXPECT_EQ(SplitStrictDelimited(StrictDelimitedText(items)), items)
            << StrictDelimitedText(items).toStdString();
    // A blank alone does not call for quotes, but a comma does, as it would otherwise split the
    // item.
    EXPECT_EQ(StrictDelimitedText({QStringLiteral("a b"), QStringLiteral("c,d")}),
              QStringLiteral("a b,\"c,d\""));
    EXPECT_EQ(SplitStrictDelimited(QString()), QStringList());
    // Inside quotes a doubled quotation mark stands for one, and characters after the closing
    // quote still join the item up to the comma, so the first item is a"bc.
    EXPECT_EQ(SplitStrictDelimited(QStringLiteral("\"a\"\"b\"c,d")),
              (QStringList{QStringLiteral("a\"bc"), QStringLiteral("d")}));
}

TEST(OptionTexts, LineStyleComboItems) {
    // Items 0 to 4 map to the five styles. Indexes outside that range, such as 5 and -1, fall back
    // to solid.
    const std::pair<int, TPenStyle> cases[] = {{0, psSolid},      {1, psDash},  {2, psDot},   {3, psDashDot},
                                               {4, psDashDotDot}, {5, psSolid}, {-1, psSolid}};
    for (auto [index, style] : cases)
        EXPECT_EQ(ComboIndexToPenStyle(index), style) << index;
}

} // namespace
} // namespace tvm
