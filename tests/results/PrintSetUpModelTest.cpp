/*
 * Checks the page set-up settings from the store to the model and back, and the list that orders
 * the printed columns. The path is ReadReg, then ApplyUnit with the limits of the printer, then
 * changes through setters, then WriteReg. The store holds lengths in millimetres whatever unit is
 * shown, and the model keeps the exact millimetres beside the rounded value on show. The column
 * list is loaded from a text with one key and value per line and is turned into a map from each
 * kind of data to its printed column. Each fixture test starts with an empty store in a temporary
 * folder.
 */
#include "results/PrintSetUpModel.h"

#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tvm {
namespace {

const QString Print = QStringLiteral("Print");

// A4 at 254 dpi (a pixel is 0.1 mm) with 4.2 mm unprintable on every side.
TPrinterDeviceData A4Device() {
    TPrinterDeviceData c;
    c.LogPixelsX = c.LogPixelsY = 254;
    // Rounding matters because a product such as 4.2 x 10 need not be exactly whole in floating
    // point, and a plain cast would then lose a pixel.
    const auto px = [](double mm) { return static_cast<int>(std::lround(mm * 10)); };
    c.PhysicalWidth = px(210);
    c.PhysicalHeight = px(297);
    c.PhysicalOffsetX = c.PhysicalOffsetY = px(4.2);
    // The unprintable strip is taken off on both sides: 2100 - 84 = 2016 pixels across, and 2970 -
    // 84 = 2886 down.
    c.HorzRes = c.PhysicalWidth - 2 * px(4.2);
    c.VertRes = c.PhysicalHeight - 2 * px(4.2);
    return c;
}

class PrintSetUpModelTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so Dir has to stay above RI, which takes
    // its path.
    QTemporaryDir Dir;
    TSettingsIniFile RI{Dir.path()};
    // Empty when the device data cannot give limits, so a test that reads through it checks it
    // first.
    std::optional<TPrintMarginLimits> Limits = MarginLimitsFromDevice(A4Device());

    // What the dialog does at every show: read the store, then apply the unit shown.
    TPrintSetUpModel Shown() {
        TPrintSetUpModel m(QStringLiteral("Noto Sans"));
        // The second argument is the debug mode; with false, InsQtyFigureInPartsList reads as off
        // whatever is stored. ApplyUnit comes after this call because it needs the unit just read.
        m.ReadReg(RI, false);
        EXPECT_TRUE(m.ApplyUnit(m.Unit, true, Limits));
        return m;
    }
};

TEST_F(PrintSetUpModelTest, EmptyStoreGivesTheDefaults) {
    RI.WriteInteger(Print, QStringLiteral("Unit"), 0);
    const TPrintSetUpModel m = Shown();
    EXPECT_EQ(m.Unit, 0);
    // The 13 mm default holds for every entry of Lengths, the gap between columns included, not
    // just for the four margins.
    for (const TPrintSpin& s : m.Lengths)
        EXPECT_DOUBLE_EQ(s.Value, 13.0);
    EXPECT_EQ(m.ColumnNumber, 1);
    EXPECT_EQ(m.FC, QStringLiteral("&p/&P"));
    EXPECT_TRUE(m.HL.isEmpty() && m.FL.isEmpty() && m.FR.isEmpty());
    EXPECT_EQ(m.Font.Name, QStringLiteral("Noto Sans"));
    EXPECT_EQ(m.Font.Size, 10);
    EXPECT_EQ(m.Font.Charset, 1);
    EXPECT_EQ(m.UnitCostFormat, QStringLiteral("0,.##"));
    EXPECT_EQ(m.FigureSpacing, 2);
    EXPECT_TRUE(m.SourceListPrint && m.PartsListPrint && m.WordwrapDescription);
    EXPECT_FALSE(m.FixedRatio || m.MemoPrint || m.UnitDivYieldCheck || m.BoardListSort);
    EXPECT_EQ(m.ListPartsInFigure1D, 2);
    EXPECT_EQ(m.ListPartsInFigure2D, 2);
    EXPECT_EQ(m.PrintColNum.colSizeX, 0);
}

TEST_F(PrintSetUpModelTest, InchStoreShowsInchesAndWritesMillimetres) {
    // A store whose unit is inch and whose top margin is 25.4 mm shows 1.00; OK writes 25.4.
    RI.WriteInteger(Print, QStringLiteral("Unit"), 1);
    RI.WriteFloat(Print, QStringLiteral("TopMarginF"), 25.4);
    TPrintSetUpModel m = Shown();
    EXPECT_EQ(m.Unit, 1);
    EXPECT_DOUBLE_EQ(m.Length(plTopMargin), 1.0);
    // 13 mm shows as 0.51 inch and is written back as 13 mm while nobody changes it; a value
    // typed in inches is stored as typed.
    EXPECT_DOUBLE_EQ(m.Length(plBottomMargin), 0.51);
    // The field already shows 0.51, but setting it, even to the same number, replaces the exact 13
    // mm behind it: 0.51 x 25.4 = 12.954. The bottom margin is not set and so keeps 13.
    m.SetLength(plLeftMargin, 0.51);
    m.WriteReg(RI);
    EXPECT_NEAR(RI.ReadFloat(Print, QStringLiteral("TopMarginF"), 0), 25.4, 1e-9);
    EXPECT_DOUBLE_EQ(RI.ReadFloat(Print, QStringLiteral("BottomMarginF"), 0), 13.0);
    EXPECT_NEAR(RI.ReadFloat(Print, QStringLiteral("LeftMarginF"), 0), 12.954, 1e-9);
}

TEST_F(PrintSetUpModelTest, OlderWholeMillimetreValuesAreReadButNeverWritten) {
    RI.WriteInteger(Print, QStringLiteral("Unit"), 0);
    RI.WriteInteger(Print, QStringLiteral("TopMargin"), 20);
    // TopMarginF is absent here, so the value comes from the whole-number key TopMargin. WriteReg
    // then puts the length under the key ending in F.
    TPrintSetUpModel m = Shown();
    EXPECT_DOUBLE_EQ(m.Length(plTopMargin), 20.0);
    m.WriteReg(RI);
    EXPECT_DOUBLE_EQ(RI.ReadFloat(Print, QStringLiteral("TopMarginF"), 0), 20.0);
    EXPECT_EQ(RI.ReadInteger(Print, QStringLiteral("TopMargin"), 0), 20);
    // A negative float value is no value: the older one stands in for it.
    RI.WriteFloat(Print, QStringLiteral("LeftMarginF"), -5);
    RI.WriteInteger(Print, QStringLiteral("LeftMargin"), 7);
    EXPECT_DOUBLE_EQ(Shown().Length(plLeftMargin), 7.0);
}

TEST_F(PrintSetUpModelTest, UnitRoundTripKeepsValuesAndClampsNothing) {
    RI.WriteInteger(Print, QStringLiteral("Unit"), 0);
    RI.WriteFloat(Print, QStringLiteral("LeftMarginF"), 60.0);  // near the 61.6 mm maximum
    RI.WriteFloat(Print, QStringLiteral("BottomMarginF"), 5.0); // near the 4.2 mm minimum
    TPrintSetUpModel m = Shown();
    EXPECT_NEAR(m.Lengths[plLeftMargin].Min, 4.2, 1e-9);
    EXPECT_NEAR(m.Lengths[plLeftMargin].Max, 61.6, 1e-9);
    ASSERT_TRUE(m.ApplyUnit(1, true, Limits));
    // 60 / 25.4 = 2.362 shows as 2.36, and 5 / 25.4 = 0.197 shows as 0.20. Converting these back
    // would give 59.944 and 5.08, so returning to millimetres has to use the kept exact values.
    EXPECT_DOUBLE_EQ(m.Length(plLeftMargin), 2.36);
    EXPECT_DOUBLE_EQ(m.Length(plBottomMargin), 0.2);
    EXPECT_EQ(m.Lengths[plLeftMargin].Decimals, 2);
    // The store learns the unit only from WriteReg (the dialog's OK).
    EXPECT_EQ(RI.ReadInteger(Print, QStringLiteral("Unit"), -1), 0);
    ASSERT_TRUE(m.ApplyUnit(0, true, Limits));
    EXPECT_DOUBLE_EQ(m.Length(plLeftMargin), 60.0); // the exact millimetres come back
    EXPECT_DOUBLE_EQ(m.Length(plBottomMargin), 5.0);
    EXPECT_DOUBLE_EQ(m.Length(plTopMargin), 13.0);
    ASSERT_TRUE(m.ApplyUnit(1, true, Limits));
    // Written while inches are shown, the left margin still reaches the store as 60.0 mm and not
    // as 2.36 or 59.944.
    m.WriteReg(RI);
    EXPECT_EQ(RI.ReadInteger(Print, QStringLiteral("Unit"), -1), 1);
    EXPECT_DOUBLE_EQ(RI.ReadFloat(Print, QStringLiteral("LeftMarginF"), 0), 60.0);
}

TEST_F(PrintSetUpModelTest, MarginLimitsComeFromTheDevice) {
    ASSERT_TRUE(Limits);
    EXPECT_NEAR(Limits->MinLeft, 4.2, 1e-9);
    EXPECT_NEAR(Limits->MinRight, 4.2, 1e-9);
    EXPECT_NEAR(Limits->MinBottom, 4.2, 1e-9);
    // The maximum fits a third of the paper less both unprintable strips: 210 / 3 - 8.4 = 61.6
    // across, and 297 / 3 - 8.4 = 90.6 down.
    EXPECT_NEAR(Limits->MaxLeftRight, 61.6, 1e-9);
    EXPECT_NEAR(Limits->MaxTopBottom, 99.0 - 8.4, 1e-9);
    TPrinterDeviceData broken = A4Device();
    // A resolution of zero makes a conversion from pixels to millimetres impossible, so the result
    // is empty and not a set of wrong limits.
    broken.LogPixelsY = 0;
    EXPECT_FALSE(MarginLimitsFromDevice(broken));
    TPrintSetUpModel m;
    // With a printer announced but no limits given, ApplyUnit fails as a whole: the unit and all
    // lengths must equal this copy, so a caller never sees a half-changed model.
    const TPrintSetUpModel before = m;
    EXPECT_FALSE(m.ApplyUnit(1, true, std::nullopt));
    EXPECT_EQ(m.Unit, before.Unit);
    EXPECT_EQ(m.Lengths, before.Lengths);
    // No printer: the unit changes and no limit is set.
    EXPECT_TRUE(m.ApplyUnit(1, false, std::nullopt));
    EXPECT_EQ(m.Unit, 1);
    EXPECT_DOUBLE_EQ(m.Length(plTopMargin), 0.51);
    // Without limits the old minimum stays as it was, although the value beside it is now in
    // inches.
    EXPECT_EQ(m.Lengths[plTopMargin].Min, before.Lengths[plTopMargin].Min);
}

TEST_F(PrintSetUpModelTest, WriteThenReadGivesEverySettingBack) {
    RI.WriteInteger(Print, QStringLiteral("Unit"), 0);
    TPrintSetUpModel m = Shown();
    m.SetLength(plTopMargin, 21.5);
    m.SetLength(plBetweenColumn, 6.0);
    m.SetColumnNumber(3);
    m.HL = QStringLiteral("&f");
    m.HC = QStringLiteral("中央");
    m.FR = QStringLiteral("&d &t");
    m.Font = {QStringLiteral("Serif"), 12, 0x123456, 128, fsBold | fsItalic};
    m.UnitCostFormat = QStringLiteral("#,##0.00");
    m.DiagonalDimensionFormat = QStringLiteral("0.000E+00");
    m.SetFigureSpacing(7);
    m.FixedRatio = m.MemoPrint = m.UnitDivYieldCheck = m.BoardListSort = true;
    m.SourceListPrint = m.PartsListPrint = m.WordwrapDescription = false;
    m.PrintSizeRemnantes = m.InsertAColumnBreakInThePartsList = m.InsQtyFigureInPartsList = true;
    m.SetListPartsInFigure1D(3);
    m.SetListPartsInFigure2D(0);
    // Entry 0 is stPrPanelID, which is not ticked by default. Ticked and moved down one place it
    // follows the width, so colPanelID becomes 1 in the map read back below.
    m.ColumnOrder.SetChecked(0, true);
    m.ColumnOrder.MoveDown(0);
    m.WriteReg(RI);

    // The constructor's name is the fallback font. A name unlike the saved one shows that the font
    // read back comes from the store.
    TPrintSetUpModel back(QStringLiteral("other"));
    back.ReadReg(RI, true);
    // Value can be compared without ApplyUnit because the stored unit is 0, so the values are
    // plain millimetres.
    EXPECT_EQ(back.Lengths[plTopMargin].Value, 21.5);
    EXPECT_EQ(back.Lengths[plBetweenColumn].Value, 6.0);
    EXPECT_EQ(back.ColumnNumber, 3);
    EXPECT_EQ(back.HL, m.HL);
    EXPECT_EQ(back.HC, m.HC);
    EXPECT_EQ(back.FR, m.FR);
    EXPECT_EQ(back.Font, m.Font);
    EXPECT_EQ(back.UnitCostFormat, m.UnitCostFormat);
    EXPECT_EQ(back.DiagonalDimensionFormat, m.DiagonalDimensionFormat);
    EXPECT_EQ(back.FigureSpacing, 7);
    EXPECT_TRUE(back.FixedRatio && back.MemoPrint && back.UnitDivYieldCheck && back.BoardListSort);
    EXPECT_FALSE(back.SourceListPrint || back.PartsListPrint || back.WordwrapDescription);
    EXPECT_TRUE(back.PrintSizeRemnantes && back.InsertAColumnBreakInThePartsList);
    EXPECT_TRUE(back.InsQtyFigureInPartsList);
    EXPECT_EQ(back.ListPartsInFigure1D, 3);
    EXPECT_EQ(back.ListPartsInFigure2D, 0);
    EXPECT_EQ(back.ColumnOrder.Entries(), m.ColumnOrder.Entries());
    EXPECT_EQ(back.PrintColNum.colPanelID, 1);

    // The debug check box reads as off without DebugMode.
    back.ReadReg(RI, false);
    EXPECT_FALSE(back.InsQtyFigureInPartsList);
}

TEST_F(PrintSetUpModelTest, WithoutAPrinterTheStoredSettingsAreStillRead) {
    RI.WriteInteger(Print, QStringLiteral("ColumnNumber"), 4);
    RI.WriteInteger(Print, QStringLiteral("Unit"), 1);
    RI.WriteFloat(Print, QStringLiteral("TopMarginF"), 50.8);
    // 500 mm is far beyond the 61.6 mm an A4 printer would allow, which makes any clamping
    // visible.
    RI.WriteFloat(Print, QStringLiteral("LeftMarginF"), 500); // no printer: no limit holds it
    TPrintSetUpModel m;
    m.ReadReg(RI, false);
    ASSERT_TRUE(m.ApplyUnit(m.Unit, false, std::nullopt));
    EXPECT_EQ(m.ColumnNumber, 4);
    EXPECT_EQ(m.Unit, 1);
    EXPECT_DOUBLE_EQ(m.Length(plTopMargin), 2.0);
    // LengthMm gives the exact length. Rounded to two decimals in inches it would be 19.69, which
    // is 500.126 mm.
    EXPECT_DOUBLE_EQ(m.LengthMm(plLeftMargin), 500.0);
}

TEST_F(PrintSetUpModelTest, BadStoredValuesAreRefused) {
    RI.WriteInteger(Print, QStringLiteral("Unit"), 0);
    RI.WriteInteger(Print, QStringLiteral("ColumnNumber"), 0);
    RI.WriteInteger(QStringLiteral("Print\\Font"), QStringLiteral("Size"), 0);
    RI.WriteString(QStringLiteral("Print\\Font"), QStringLiteral("Style"), QStringLiteral("bold"));
    RI.WriteInteger(Print, QStringLiteral("Figure-to-FigureSpacing"), 99);
    // Read back as -1. The same 3 is a valid choice for ListPartsInFigure1D, so the two settings
    // have different ranges.
    RI.WriteInteger(Print, QStringLiteral("ListPartsInFigure2D"), 3);
    RI.WriteString(Print, QStringLiteral("ColumnOrder"), QStringLiteral("stPrWidth=True"));
    const TPrintSetUpModel m = Shown();
    EXPECT_EQ(m.ColumnNumber, 1);
    EXPECT_EQ(m.Font.Size, 10);
    EXPECT_EQ(m.Font.Style, 0u);
    // Bad values are not all treated alike: a spacing that is too large is cut to 20, whereas the
    // font size of 0 gives way to the default 10 and the unreadable style becomes no style.
    EXPECT_EQ(m.FigureSpacing, 20);
    EXPECT_EQ(m.ListPartsInFigure2D, -1);
    // After a read the model can lay out a page even if the store was full of bad values.
    EXPECT_TRUE(m.Problem().isEmpty());
    // The refused order text is replaced in the store by the default one.
    EXPECT_EQ(RI.ReadString(Print, QStringLiteral("ColumnOrder"), {}), DefaultColumnOrderText());
    EXPECT_EQ(m.ColumnOrder.Count(), kPrintColumnCount);
}

TEST(PrintSetUpProblem, NamesWhatCannotLayOutAPage) {
    TPrintSetUpModel m;
    EXPECT_TRUE(m.Problem().isEmpty());
    TPrintSetUpModel negative = m;
    // The fields are written directly here, past the setters, because the setters would correct
    // the values and leave Problem nothing to report.
    negative.Lengths[plLeftMargin].Value = -1;
    EXPECT_FALSE(negative.Problem().isEmpty());
    TPrintSetUpModel noColumns = m;
    noColumns.ColumnNumber = 0;
    EXPECT_FALSE(noColumns.Problem().isEmpty());
    TPrintSetUpModel noFont = m;
    noFont.Font.Size = 0;
    EXPECT_FALSE(noFont.Problem().isEmpty());
    // The setters keep values in range instead.
    m.SetColumnNumber(0);
    m.SetLength(plTopMargin, -3);
    EXPECT_EQ(m.ColumnNumber, 1);
    EXPECT_EQ(m.Length(plTopMargin), 0.0);
}

// ---- The print-column list ----

TEST(PrintColumnOrder, DefaultOrderGivesTheDefaultColumnMap) {
    // Printed columns are numbered from 0 in list order without gaps, and -1 marks one that has no
    // column. The panel ID is first in the list but unticked, so the width takes column 0.
    const TPrintColumnList l;
    const TDataItemColNum m = l.ColumnOrderToColNum();
    EXPECT_EQ(m.colSizeX, 0);
    EXPECT_EQ(m.colSizeY, 1);
    EXPECT_EQ(m.colCount, 2);
    EXPECT_EQ(m.colRotation, 3);
    EXPECT_EQ(m.colDescription, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(m.colLEnd, 7);
    EXPECT_EQ(m.colCost, 8);
    EXPECT_EQ(m.colSubtotalCost, 9);
    EXPECT_EQ(m.colPanelID, -1);
    EXPECT_EQ(m.colDiagonalDimensions, -1);
    EXPECT_EQ(m.colREnd, -1);
    // The default text has no break after its last line; the list writes one after every line.
    EXPECT_FALSE(DefaultColumnOrderText().endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(l.ColumnOrderText(), DefaultColumnOrderText() + QStringLiteral("\r\n"));
}

TEST(PrintColumnOrder, OrderTextsThatAreRefused) {
    const QString def = DefaultColumnOrderText();
    // Swapping the key leaves twelve lines, so a count of lines alone would accept this text; the
    // repeated key has to be noticed.
    QString duplicate = def;
    duplicate.replace(QStringLiteral("stPrCost="), QStringLiteral("stPrWidth="));
    QString unknown = def;
    unknown.replace(QStringLiteral("stPrCost="), QStringLiteral("stPrPrice="));
    QString noValue = def;
    noValue.replace(QStringLiteral("stPrCost=True"), QStringLiteral("stPrCost"));
    const QString cases[] = {
        QString(),
        QStringLiteral("stPrWidth=True"),
        def + QStringLiteral("\r\nstPrCost=True"), // thirteen lines
        duplicate,                                 // twelve lines, one key twice, one missing
        unknown,
        noValue,
    };
    for (const QString& text : cases) {
        TPrintColumnList l;
        EXPECT_FALSE(l.LoadColumnOrder(text)) << text.toStdString();
        // A refused text leaves the list empty and not at its default order, although a new list
        // starts with that default. Whoever loads a text must restore the default after a failure,
        // as happens when ReadReg meets a bad order.
        EXPECT_EQ(l.Count(), 0);
    }
    TPrintColumnList lf;
    // Bare line feeds and one break after the last line are accepted too. The second matters
    // because ColumnOrderText itself ends with a break.
    QString unixLines = def;
    unixLines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(lf.LoadColumnOrder(unixLines + QStringLiteral("\n")));
    EXPECT_EQ(lf.Entries(), TPrintColumnList().Entries());
}

TEST(PrintColumnOrder, ValuesAndAlwaysPrintedColumns) {
    struct Case {
        const char* value;
        bool checked;
    };
    // Of these values only "false", in either case, and "0" remove the tick; an empty value counts
    // as ticked.
    const Case cases[] = {{"True", true}, {"false", false}, {"FALSE", false}, {"0", false},
                          {"2", true},    {"yes", true},    {"", true}};
    for (const Case& c : cases)
        EXPECT_EQ(ColumnOrderValue(QString::fromUtf8(c.value)), c.checked) << c.value;

    QString text = DefaultColumnOrderText();
    text.replace(QStringLiteral("stPrHeight=True"), QStringLiteral("stPrHeight=False"));
    text.replace(QStringLiteral("stPrCost=True"), QStringLiteral("stPrCost=0"));
    TPrintColumnList l;
    ASSERT_TRUE(l.LoadColumnOrder(text));
    // The stored False for stPrHeight is ignored because that column is always printed. The last
    // member is false for it and true for stPrCost, whose tick can be removed.
    EXPECT_EQ(l.Entries()[2], (TPrintColumnEntry{stPrHeight, true, false}));
    EXPECT_EQ(l.Entries()[10], (TPrintColumnEntry{stPrCost, false, true}));
    l.SetChecked(2, false); // an always-printed column keeps its tick
    EXPECT_TRUE(l.Entries()[2].Checked);
    l.SetChecked(7, false);
    EXPECT_FALSE(l.Entries()[7].Checked);
    // An unticked description keeps its place in colDescription as -1, so the index still tells
    // which description is meant. The columns after it close up: with one description and the cost
    // gone, the subtotal moves from 9 to 7.
    const TDataItemColNum m = l.ColumnOrderToColNum();
    EXPECT_EQ(m.colDescription, (std::vector<int>{4, -1, 5}));
    EXPECT_EQ(m.colCost, -1);
    EXPECT_EQ(m.colSubtotalCost, 7);
}

TEST(PrintColumnOrder, CaptionsAndKeys) {
    EXPECT_EQ(ColumnKeyToCaption(QStringLiteral("stPrHeight")), QStringLiteral("2D縦"));
    // Keys are compared with case and captions with every space; what is not found gives an empty
    // string.
    EXPECT_TRUE(ColumnKeyToCaption(QStringLiteral("stPrheight")).isEmpty());
    EXPECT_EQ(ColumnCaptionToKey(QStringLiteral("単価小計")), QStringLiteral("stPrSubtotalCost"));
    EXPECT_TRUE(ColumnCaptionToKey(QStringLiteral("単価 ")).isEmpty());
}

TEST(PrintColumnOrder, MovingAndDropping) {
    TPrintColumnList l;
    const auto keys = [&] {
        std::vector<TPrintColumnKey> k;
        for (const TPrintColumnEntry& e : l.Entries())
            k.push_back(e.Key);
        return k;
    };
    const std::vector<TPrintColumnKey> start = keys();
    // Both moves return the index where the entry ends up, so at either end of the list the index
    // comes back unchanged.
    EXPECT_EQ(l.MoveUp(0), 0);
    EXPECT_EQ(l.MoveDown(l.Count() - 1), l.Count() - 1);
    EXPECT_EQ(keys(), start);
    // A drop just above or just below the dragged entry changes nothing.
    EXPECT_EQ(l.Drop(4, 4), -1);
    EXPECT_EQ(l.Drop(4, 5), -1);
    EXPECT_EQ(l.Drop(-1, 3), -1);
    // The second argument is a gap between entries, from 0 to Count(). Count() itself is the place
    // after the last entry, and one more is refused with -1, the answer for a drop that moves
    // nothing.
    EXPECT_EQ(l.Drop(0, l.Count() + 1), -1);
    EXPECT_EQ(keys(), start);
    // The first entry dropped between the third and the fourth comes third.
    EXPECT_EQ(l.Drop(0, 3), 2);
    // Taking the entry out first moves the later ones up, so gap 3 becomes index 2. A drag upwards
    // needs no such shift: from the last place to gap 0 the result is 0.
    EXPECT_EQ(keys()[2], stPrPanelID);
    EXPECT_EQ(keys()[0], stPrWidth);
    // Dropped at the end, and back to the front.
    EXPECT_EQ(l.Drop(2, l.Count()), l.Count() - 1);
    EXPECT_EQ(keys().back(), stPrPanelID);
    EXPECT_EQ(l.Drop(l.Count() - 1, 0), 0);
    EXPECT_EQ(l.MoveDown(0), 1);
    EXPECT_EQ(l.MoveUp(1), 0);
    EXPECT_EQ(l.Entries()[0].Key, stPrPanelID);
}

TEST(PrintColumnOrder, InsertPlaceFollowsTheEntryMiddle) {
    // Entry 3 spans 30..40: its middle is 35; only a pointer strictly below it inserts after.
    EXPECT_EQ(GetInsertIndex(35, 3, 30, 40, 12), 3);
    EXPECT_EQ(GetInsertIndex(36, 3, 30, 40, 12), 4);
    EXPECT_EQ(GetInsertIndex(30, 3, 30, 40, 12), 3);
    // With -1 no entry lies under the pointer, so the place is the end of the list, whatever the
    // other numbers are.
    EXPECT_EQ(GetInsertIndex(500, -1, 0, 0, 12), 12);
}

} // namespace
} // namespace tvm
