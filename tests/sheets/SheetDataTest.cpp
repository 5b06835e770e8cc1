/*
 * Checks how the texts of a sheet, its settings and comma-separated grid rows, become the typed
 * options that a solve works on. Most tests fill a sheet, call GetSheetData on the book and then
 * compare the resulting parts, stocks and lengths with the codes recorded by the fake shell. Bad
 * rows are dropped and leave a code, while bad settings end the whole call with an exception. The
 * shell outlives a single case, so loops clear its codes before each call.
 */
#include "sheets/SheetData.h"

#include "SheetFixture.h"
#include "engine/JobInput.h"

#include <algorithm>
#include <limits>

namespace tvm::testing {
namespace {

class SheetDataTest : public SheetBookTest {
protected:
    // A 2D sheet in whole units with one comment column, parts rotation per part.
    PSheet Sheet2D() {
        PSheet s = AddSheet();
        // With precision 0 a typed "100" becomes the length 100, so expected values can be read
        // straight from the rows.
        s->Options.Precision = 0;
        // A new sheet starts with a kerf of "3". Emptying it keeps the kerf out of tests that are
        // not about it.
        s->StrKerfSize = "";
        s->RotateRadioGroupIndex = 2;
        // The map tells which field of a row is which: "a,100,200,3,1" reads as comment a, X 100,
        // Y 200, three pieces and rotation on.
        s->PartsGridItemColNum = DefaultColumnMap(modeCheck, 1);   // c X Y N R
        s->StocksGridItemColNum = DefaultColumnMap(modeSource, 1); // c X Y N $
        s->FirstUsageStocksGridItemColNum = DefaultColumnMap(modeSource, 1);
        return s;
    }
    PSheet Sheet1D(bool edge) {
        PSheet s = AddSheet();
        s->Options.LineMode = true;
        s->Options.EdgeProcessing = edge;
        s->Options.Precision = 0;
        s->StrKerfSize = "";
        // With edge processing a row has one more field, between length and count: "b,500,1,1" is
        // a processed piece of 500, once. Without it, "a,130000,1" is just comment, length and
        // count.
        s->PartsGridItemColNum = DefaultColumnMap(edge ? modeOneSidedProcessing : modeLine, 1);
        s->StocksGridItemColNum = DefaultColumnMap(edge ? modeOneSidedProcessingSource : modeLineSource, 1);
        s->FirstUsageStocksGridItemColNum = s->StocksGridItemColNum;
        return s;
    }
    // A 1D sheet with processed ends (kerf 3, 10 taken off by processing) read into its options.
    PSheet ProcessedBarSheet(std::vector<std::string> parts) {
        PSheet s = Sheet1D(true);
        s->StrKerfSize = "3";
        s->StrLengthsChangeAfterProcessing = "10";
        s->PartsGridData = std::move(parts);
        s->StocksGridData = {"s,6000,0,,"};
        Book->GetSheetData(s);
        return s;
    }
    static std::vector<std::int32_t> PartLengths(const TSheet& s) {
        std::vector<std::int32_t> lengths;
        for (const TBoard& b : s.Options.Parts)
            lengths.push_back(b.Length);
        return lengths;
    }
};

TEST_F(SheetDataTest, PartsRowsSkippedTakenOrRecorded) {
    // A row has three possible outcomes: taken, dropped with a code, or dropped silently. The two
    // flags are never both true.
    struct Case {
        const char* line;
        bool taken;
        bool recorded;
    };
    // A missing width or height drops the row without a code, but a missing count stands for one
    // piece. The last row has plain and full-width spaces around its numbers and is still taken.
    const Case cases[] = {
        {"a,100,,1,1", false, false},    // no height: skipped silently
        {"a,,100,1,1", false, false},    // no width
        {"a,100,abc,1,1", false, true},  // height does not parse
        {"a,100,200,0,1", false, true},  // count 0
        {"a,100,200,-2,1", false, true}, // negative count: out of range as well
        {"a,100,200,x,1", false, true},       {"a,65001,200,1,1", false, true}, // above the 2D part limit
        {"a,100,200,,1", true, false},                                          // empty count: one part
        {"a, 100 ,　200　,3,0", true, false},
    };
    for (const Case& c : cases) {
        PSheet s = Sheet2D();
        s->PartsGridData = {c.line};
        // The shell keeps a code once until it is cleared, so a 112 left from an earlier row would
        // spoil the check of the next one.
        Shell.Codes.clear();
        Book->GetSheetData(s);
        EXPECT_EQ(s->Options.Parts.size(), c.taken ? 1u : 0u) << c.line;
        EXPECT_EQ(Shell.Codes, c.recorded ? std::vector<int>{112} : std::vector<int>{}) << c.line;
    }
}

// Each limit is tried at its last accepted value or one above it. Bars go up to 130000 for parts,
// 2D parts to 65000, and 2D stock to 10000000 wide but only 65000 high. Refused parts record 112
// and refused stock 122; a code of 0 in the table means that nothing is recorded.
TEST_F(SheetDataTest, LengthLimitsByJobAndList) {
    struct Case {
        bool lineMode;
        bool parts;
        const char* line;
        bool taken;
        int code;
    };
    const Case cases[] = {
        {true, true, "a,130000,1", true, 0},
        {true, true, "a,130001,1", false, 112},
        {true, false, "s,130001,1,", false, 122},
        {false, false, "s,10000000,65000,1,", true, 0},
        {false, false, "s,10000001,100,1,", false, 122},
        {false, false, "s,100,65001,1,", false, 122},
        {false, true, "p,65000,65000,1,0", true, 0},
    };
    for (const Case& c : cases) {
        PSheet s = c.lineMode ? Sheet1D(false) : Sheet2D();
        (c.parts ? s->PartsGridData : s->StocksGridData) = {c.line};
        Shell.Codes.clear();
        Book->GetSheetData(s);
        EXPECT_EQ((c.parts ? s->Options.Parts : s->Options.Source).size(), c.taken ? 1u : 0u) << c.line;
        EXPECT_EQ(Shell.Codes, c.code ? std::vector<int>{c.code} : std::vector<int>{}) << c.line;
    }
}

// An empty count means unlimited for ordinary stock but one piece for stock that is used first.
// Rows t, u and g are dropped. The shell lists a code only once, so the single 122 does not tell
// how many stock rows raised it.
TEST_F(SheetDataTest, StockCountsAndCodes) {
    PSheet s = Sheet2D();
    s->StocksGridData = {"s,2000,1000,,5", "t,2000,1000,-1,", "u,0,1000,1,"};
    s->FirstUsageStocksGridData = {"f,1500,900,,", "g,abc,900,1,"};
    Book->GetSheetData(s);
    ASSERT_EQ(s->Options.Source.size(), 2u);
    // Sorted by area: the stock row first, then the stock used first.
    EXPECT_EQ(s->Options.Source[0].Count, UnlimitedCount);
    EXPECT_DOUBLE_EQ(s->Options.Source[0].Cost, 5.0);
    EXPECT_FALSE(s->Options.Source[0].Priority);
    EXPECT_EQ(s->Options.Source[1].Count, 1u);
    EXPECT_TRUE(s->Options.Source[1].Priority);
    EXPECT_EQ(Shell.Codes, (std::vector<int>{122, 132}));
}

TEST_F(SheetDataTest, StockTrimsAndProcessedEnds) {
    // A processed end keeps only the trim away from the parts: the right one for parts on
    // the left, the left one for parts on the right.
    struct Case {
        std::int32_t alignment;
        std::vector<std::int32_t> widths;
    };
    // Alignment 0: the processed b gives 10000 - 20 = 9980, the plain a loses both trims and gives
    // 9970, and c gives 8000 - 20 = 7980. Alignment 1 takes off 10 instead of 20 from b and c.
    // Widths are listed from largest to smallest, so b comes before a.
    const Case cases[] = {{0, {9980, 9970, 7980}}, {1, {9990, 9970, 7990}}};
    for (const Case& c : cases) {
        Shell.Options.PartsAlignment1DIndex = c.alignment;
        PSheet s = Sheet1D(true);
        s->StrLeftTrimSize = "10";
        s->StrRightTrimSize = "20";
        s->StocksGridData = {"a,10000,False,1,", "b,10000,True,1,", "c,8000,1,1,"};
        Book->GetSheetData(s);
        ASSERT_EQ(s->Options.Source.size(), 3u);
        std::vector<std::int32_t> widths;
        for (const TBoard& b : s->Options.Source)
            widths.push_back(b.Size.cx);
        EXPECT_EQ(widths, c.widths) << c.alignment;
    }
    // The shell's options are shared by the rest of the test, so the value the loop left is put
    // back.
    Shell.Options.PartsAlignment1DIndex = 0;

    PSheet t = Sheet2D();
    t->StrLeftTrimSize = "5";
    t->StrRightTrimSize = "5";
    t->StrTopTrimSize = "10";
    t->StrBottomTrimSize = "10";
    t->StocksGridData = {"a,1000,500,1,", "b,1000,20,1,"};
    Book->GetSheetData(t);
    ASSERT_EQ(t->Options.Source.size(), 1u);
    // Both trims of an axis come off: 1000 - 5 - 5 = 990 and 500 - 10 - 10 = 480. Row b has 20 -
    // 20 = 0 left and is dropped.
    EXPECT_EQ(t->Options.Source[0].Size, (TSize{990, 480}));
    EXPECT_EQ(Shell.Codes, std::vector<int>{122}); // height 0 after trims
}

// Boards merge when size and rotation agree, whatever their comments. A, B and the unnamed row add
// up to 2 + 2 + 1 = 5 pieces, and the empty comment adds no separator to "A | B".
TEST_F(SheetDataTest, MergingSameSizeParts) {
    for (bool merge : {true, false}) {
        PSheet s = Sheet2D();
        s->Options.SameSizePartsMerge = merge;
        s->PartsGridData = {"A,100,50,2,1", "B,100,50,2,1", ",100,50,1,1", "C,100,50,1,0"};
        Book->GetSheetData(s);
        const auto& p = s->Options.Parts;
        if (merge) {
            ASSERT_EQ(p.size(), 2u);
            EXPECT_EQ(p[0].Count, 5u);
            EXPECT_EQ(p[0].Comment, std::vector<std::string>{"A | B"});
            EXPECT_EQ(p[1].Comment, std::vector<std::string>{"C"}); // cannot rotate: own group
        } else {
            ASSERT_EQ(p.size(), 4u);
            // Without merging, rows of equal size stay in their typed order, and Index is the
            // place in the finished list.
            EXPECT_EQ(p[0].ListIndex, 0);
            EXPECT_EQ(p[1].ListIndex, 1);
            for (std::size_t i = 0; i < p.size(); ++i)
                EXPECT_EQ(p[i].Index, static_cast<std::int32_t>(i));
        }
    }
    TBoardDynArray rows(2);
    for (TBoard& b : rows) {
        b.Size = {10, 10};
        // Two counts of 4294967280 add up to 8589934560, which does not fit in 32 bits, so the
        // rows must stay apart instead of wrapping to a small number.
        b.Count = 0xFFFFFFF0u;
        b.Comment = {""};
    }
    MergeSameSizeBoards(rows, true);
    EXPECT_EQ(rows.size(), 2u); // the sum would leave the count range
}

TEST_F(SheetDataTest, BarLengths) {
    PSheet s = ProcessedBarSheet({"a,5,1,1", "b,500,1,1", "c,500,0,1"});
    ASSERT_EQ(s->Options.Parts.size(), 3u);
    // Each length includes one kerf. The processed b gives 500 - 10 + 3 = 493 and the plain c
    // gives 500 + 3 = 503. Row a would be 5 - 10, below zero, so it gets 65001, one more than the
    // longest cut, plus the kerf. It stays in the list with that length instead of being dropped.
    EXPECT_EQ(PartLengths(*s), (std::vector<std::int32_t>{493, 503, 3 + 65001}));
    EXPECT_EQ(s->Options.MaxCutLength, 65000);
    // The minimum is row a's length as typed, before processing and kerf change it.
    EXPECT_EQ(s->Options.MinimumNumber, 5);
    EXPECT_EQ(s->Options.SRemainingSumParts, 3u);
    EXPECT_TRUE(s->Options.AllNoRotate);
}

TEST_F(SheetDataTest, ProcessedPieceOfNoPositiveLengthIsRefusedLength) {
    // Kerf 3, 10 taken off by processing: 9 and 10 leave no piece, 14 leaves 4.
    PSheet s = ProcessedBarSheet({"a,10,1,1", "b,9,1,1", "c,14,1,1"});
    std::vector<std::int32_t> lengths = PartLengths(*s);
    // Sorting takes the list order out of the comparison; only the values matter here. Row c ends
    // as 4 + 3 = 7.
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(lengths, (std::vector<std::int32_t>{7, 3 + 65001, 3 + 65001}));
}

// Settings come partly from the sheet's texts and partly from the shell's option values. An empty
// classifier falls back to a built-in pattern, while " pcs " is trimmed and gets the missing %d in
// front.
TEST_F(SheetDataTest, OptionsFromTextsAndDialog) {
    Shell.Options.Classifier1D = "";
    Shell.Options.Classifier2D = " pcs ";
    Shell.Options.NoReCalc = true;
    Shell.Options.QuantityIndication = qiFigure;
    // An empty longest cut and a "0" both mean that no limit was given, and both end as 65000.
    for (const char* maxCut : {"", "0"}) {
        PSheet s = Sheet2D();
        s->StrMaxCutLength = maxCut;
        s->StrKerfSize = "4";
        s->PartsGridData = {"a,50000,50000,1,1", "b,40000,40000,2,1"};
        s->StocksGridData = {"s,100000,60000,,"};
        Book->GetSheetData(s);
        const TRectPackingOptions& o = s->Options;
        EXPECT_EQ(o.MaxCutLength, 65000);
        EXPECT_EQ(o.KerfSize, 4);
        EXPECT_EQ(o.Classifier1D, "×%d本");
        EXPECT_EQ(o.Classifier2D, "%dpcs");
        EXPECT_TRUE(o.NoReCalc);
        EXPECT_EQ(o.QuantityIndication, qiFigure);
        EXPECT_EQ(o.SearchLevel, 6);
        EXPECT_EQ(o.MinimumNumber, 40000);
        ASSERT_EQ(o.PartsOrder.size(), 2u);
        // PartsOrder holds indices into Parts, not the parts themselves, so a lookup has to go
        // through it.
        EXPECT_EQ(o.Parts[static_cast<std::size_t>(o.PartsOrder[0])].Size.cx, 50000);
        // The estimate is taken over pieces, 1 + 2 = 3, not over the two rows.
        EXPECT_DOUBLE_EQ(o.SumPartsQty, SumPartsQtyEstimate(3));
        // The options point into the book, so they must not be used after the book is gone.
        EXPECT_EQ(o.PUsedMemory, &Book->UsedMemory);
    }
    // A pattern that already contains %d is kept as it stands and the fallback is ignored.
    EXPECT_EQ(ClassifierPattern("x%dy", "z"), "x%dy");

    // The longest convergence time (as a document may give it) still gives the longest search.
    PSheet s = Sheet2D();
    s->PartsGridData = {"a,50,50,1,1"};
    s->StocksGridData = {"s,100,60,,"};
    // Deriving the search level from the largest 32-bit time must stop at the maximum; an overflow
    // could turn it negative.
    s->Options.ConvergenceJudgmentTime = std::numeric_limits<std::int32_t>::max();
    Book->GetSheetData(s);
    EXPECT_EQ(s->Options.SearchLevel, std::numeric_limits<std::int32_t>::max());
}

TEST_F(SheetDataTest, PartsOrderPutsPartsOfSmallerStockFirst) {
    TBoardDynArray stocks(2);
    stocks[0].Size = {1000, 1000};
    stocks[1].Size = {300, 300};
    TBoardDynArray parts(3);
    parts[0].Size = {800, 800};
    parts[1].Size = {200, 100};
    parts[2].Size = {250, 250};
    EXPECT_EQ(GetSmallestFitStockIndex(stocks, parts[0]), 0);
    EXPECT_EQ(GetSmallestFitStockIndex(stocks, parts[1]), 1);
    // Part 0 fits only the 1000 x 1000 stock and comes first. Parts 1 and 2 both fit the 300 x 300
    // one, and there the larger, 250 x 250, goes ahead of 200 x 100.
    EXPECT_EQ(PartsOrderOf(parts, stocks), (std::vector<std::int32_t>{0, 2, 1}));
    TBoard tall;
    tall.Size = {100, 400};
    // Its height of 400 exceeds the 300 of the smaller stock, so only the larger one is left.
    EXPECT_EQ(GetSmallestFitStockIndex(stocks, tall), 0);
    tall.CanRotate = true;
    stocks[1].Size = {500, 150};
    // Turned to 400 x 100, the board fits into 500 x 150, which is the smaller stock. Without
    // CanRotate it would not.
    EXPECT_EQ(GetSmallestFitStockIndex(stocks, tall), 1);
    // With no parts the result is the largest 32-bit value, so a caller taking a minimum is not
    // affected by it.
    EXPECT_EQ(GetMinPartSide({}, false), std::numeric_limits<std::int32_t>::max());
}

TEST_F(SheetDataTest, UnusableSettingTextsStopTheSolve) {
    struct Case {
        bool lineMode;
        const char* kerf;
        const char* trim;
        const char* maxCut;
        int code;
    };
    const Case cases[] = {
        {false, "abc", "", "", 53},   {false, "501", "", "", 53}, {false, "", "x", "", 112},
        {false, "", "", "70000", 56}, {false, "", "", "-5", 56},  {true, "", "-1", "", 112},
    };
    // The exception comes with and without a run, but the code is recorded in the shell only
    // during a run.
    for (bool run : {false, true}) {
        for (const Case& c : cases) {
            PSheet s = c.lineMode ? Sheet1D(false) : Sheet2D();
            s->StrKerfSize = c.kerf;
            s->StrLeftTrimSize = c.trim;
            s->StrMaxCutLength = c.maxCut;
            // This row is valid for both kinds of sheet, so an empty part list afterwards shows
            // that the call ended before any parts were left in the options.
            s->PartsGridData = {"a,10,10,1,1"};
            Shell.Run = run;
            Shell.Codes.clear();
            try {
                Book->GetSheetData(s);
                // Reached only when the call returns normally; the texts printed identify the
                // case.
                ADD_FAILURE() << "no error for " << c.kerf << c.trim << c.maxCut;
            } catch (const TSheetInputError& e) {
                EXPECT_EQ(e.Code, c.code);
                // The message has to name the sheet, since one call may read several.
                EXPECT_NE(std::string(e.what()).find(s->Name1), std::string::npos);
            }
            EXPECT_EQ(Shell.Codes, run ? std::vector<int>{c.code} : std::vector<int>{});
            EXPECT_TRUE(s->Options.Parts.empty());
        }
    }
    // A longest cut on a 1D sheet is never used, so never refused.
    PSheet bar = Sheet1D(false);
    bar->StrMaxCutLength = "junk";
    EXPECT_NO_THROW(Book->GetSheetData(bar));
}

TEST_F(SheetDataTest, AllSheetsWithoutResultAndRowIndices) {
    PSheet a = Sheet2D();
    PSheet b = Sheet2D();
    // A wrong index on purpose: reading all sheets has to renumber them by tab position.
    a->TabIndex = 9;
    a->PartsGridData = {"x,10,10,1,1", "", "y,20,20,1,1"};
    b->PartsGridData = {"z,10,10,1,1"};
    Activate(a);
    // Row objects live in the shared grid, which holds the active sheet's rows, so sheet a must be
    // active and loaded before the call.
    Book->PartsBoardSizeSetFrame.LoadFromStringList(&a->PartsGridData);
    Book->GetSheetData(nullptr);
    EXPECT_EQ(a->TabIndex, 0);
    EXPECT_EQ(b->TabIndex, 1);
    EXPECT_EQ(b->Options.Parts.size(), 1u);
    const TGridModel& g = Book->PartsBoardSizeSetFrame.Grid;
    // A row object is the part's index in the sorted list, or -1 for a row that gave no part, such
    // as the empty row 1.
    EXPECT_EQ(g.RowObject(0), 1); // 10 x 10 sorts after 20 x 20
    EXPECT_EQ(g.RowObject(1), -1);
    EXPECT_EQ(g.RowObject(2), 0);
    // The estimate is made per sheet and then added up, for two parts and one part, not once for
    // all three.
    EXPECT_DOUBLE_EQ(Book->TotalSumPartsQty, SumPartsQtyEstimate(2) + SumPartsQtyEstimate(1));
}

// For decimals the result is the largest number of decimal places found: "0.25" needs 2. For
// fractions it is the largest denominator, but at least 8, so 1/4 still gives 8 and 1/64 gives 64.
// The kerf counts as well: with a cell of "12", "0.5" raises 0 to 1. Text that does not parse
// leaves the minimum.
TEST_F(SheetDataTest, RequiredPrecision) {
    struct Case {
        TLengthFormat format;
        std::vector<std::string> cells;
        const char* kerf;
        int precision;
    };
    const Case cases[] = {
        {ftDecimals, {"12", "12.5", "0.25"}, "", 2},
        {ftDecimals, {"12", "7"}, "", 0},
        {ftDecimals, {"12"}, "0.5", 1},
        {ftDecimals, {"12", "　12.5　"}, "", 1}, // cells are trimmed as the conversion trims them
        {ftFeetDecimalInches, {"1' 6.5\"", "3"}, "", 1},
        {ftFeetDecimalInches, {"6.125"}, "", 3},
        {ftFractionalInches, {"1/4\"", "2"}, "", 8},
        {ftFractionalInches, {"3-1/64\""}, "1/8\"", 64},
        {ftFeetFractionalInches, {"junk"}, "", 8},
    };
    for (const Case& c : cases) {
        PSheet s = Sheet2D();
        s->Options.LengthFormat = c.format;
        s->StrKerfSize = c.kerf;
        for (const std::string& cell : c.cells)
            s->PartsGridData.push_back("c," + cell + ",1,1,1");
        EXPECT_EQ(Book->GetRequiredPrecision(s), c.precision) << c.cells[0];
    }
    // Without a sheet the answer is 0, although the book holds the nine sheets from the loop. This
    // differs from GetSheetData, where null means every sheet.
    EXPECT_EQ(Book->GetRequiredPrecision(nullptr), 0);
}

// A number is true unless it is zero, negative ones included. Of the words shown only TRUE counts;
// other text and an empty cell are false.
TEST(ReadBooleanCell, Texts) {
    EXPECT_TRUE(ReadBooleanCell("TRUE"));
    EXPECT_TRUE(ReadBooleanCell("1"));
    EXPECT_TRUE(ReadBooleanCell("-2"));
    EXPECT_FALSE(ReadBooleanCell("false"));
    EXPECT_FALSE(ReadBooleanCell("0"));
    EXPECT_FALSE(ReadBooleanCell(""));
    EXPECT_FALSE(ReadBooleanCell("yes"));
}

} // namespace
} // namespace tvm::testing
