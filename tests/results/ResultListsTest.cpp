/*
 * Checks the CSV lists of parts, stock, remnants and layouts, the tab-separated text report, and
 * the unit costs that feed the parts list. The fixtures build small cutting results by hand, and
 * the expected lines are written out in full, so field order, quoting and numbering are all fixed
 * here. CalcPartsUnitCost writes its result into the parts array that the sheet, its result and
 * the layouts share; the list functions then print it, so costs have to be calculated before the
 * list is made.
 */
#include "results/ResultLists.h"

#include "result_fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tvm {
namespace {

using Lines = std::vector<std::string>;

// A part cut from two stock rows gives two lines, and the last field tells how many pieces came
// from that row: part 1 has 2 and 1 of its 3. The field after the cost is the number left
// unplaced. Part 3 has no stock, so its line ends in five empty fields.
TEST(ResultLists, PartsLinesJoinEachPartWithTheStockItWasCutFrom) {
    test::PanelJob job;
    EXPECT_EQ(SaveToPartsCSVData(job.s.sheet),
              (Lines{
                  "1,400,300,3,1,\"a,b\",0,0,1,棚板,1000,500,2",
                  "1,400,300,3,1,\"a,b\",0,0,2,\"端 材\",600,400,1",
                  "2,200.5,100,2,0,\"He said \"\"x\"\"\",0,0,1,棚板,1000,500,2",
                  "3,900,900,1,0,合板,0,1,,,,,",
              }));
}

// Bar lines carry neither a second size nor the rotation field, so an unplaced part ends in four
// empty fields where a panel part has five. For part 1, 20 wanted less 11 placed leaves 9.
TEST(ResultLists, BarPartsLinesEndUnplacedRowsInFourEmptyFields) {
    test::BarJob job;
    // Part 1 (800, 3 wanted) is placed whole; a third part row none of whose pieces is placed.
    EXPECT_EQ(SaveToPartsCSVData(job.s.sheet),
              (Lines{"1,1200,20,A,0,9,1,鋼管,6000,11", "2,800,3,B,0,0,1,鋼管,6000,3"}));
    TRectPackingOptions o = test::BarJob::Options(0);
    std::vector<TBoard> parts = o.Parts.Copy();
    parts.push_back(test::WithComment(test::Bar(500, 4, 0), {"C"}));
    o.Parts = parts;
    test::ResultSheet s(o);
    // Five pieces of 1200 fill the 6000 bar with the first part, so the added part C stays
    // unplaced with all 4 pieces.
    s.AddBar(0, {{0, 5}}, 1);
    EXPECT_EQ(SaveToPartsCSVData(s.sheet).back(), "3,500,4,C,0,4,,,,");
}

// The stock list counts rows from 0, while the stock number in the parts list counts from 1.
TEST(ResultLists, StockLinesNumberFromZeroAndIncludeTheTrims) {
    test::PanelJob plain;
    EXPECT_EQ(SaveToSourcesCSVData(plain.s.sheet),
              (Lines{"0,1000,500,2,棚板,2500,0", "1,600,400,1,\"端 材\",0,1"}));
    // The trim adds 2 to both dimensions, 1000 x 500 becoming 1002 x 502, and the parts list below
    // shows the same enlarged size.
    test::PanelJob trimmed(10);
    EXPECT_EQ(SaveToSourcesCSVData(trimmed.s.sheet),
              (Lines{"0,1002,502,2,棚板,2500,0", "1,602,402,1,\"端 材\",0,1"}));
    EXPECT_EQ(SaveToPartsCSVData(trimmed.s.sheet)[1], "1,400,300,3,1,\"a,b\",0,0,2,\"端 材\",602,402,1");
}

// The count is spaces times cuts: the 600 x 400 space of the layout cut twice gives 2. Lines run
// from the largest area down across the layouts, so layout 0 (the last field) appears both before
// and after layout 1. Unlike RemnantGridRows, equal sizes from different layouts are not added
// together.
TEST(ResultLists, RemnantLinesCountEveryPieceCutAndGroupByLayout) {
    test::PanelJob job;
    EXPECT_EQ(SaveToSpaceCSVData(job.s.sheet), (Lines{
                                                   "600,400,2,0,棚板,1000,500,0",
                                                   "400,200,2,0,棚板,1000,500,0",
                                                   "600,100,1,1,\"端 材\",600,400,1",
                                                   "200,300,1,1,\"端 材\",600,400,1",
                                                   "399.5,100,2,0,棚板,1000,500,0",
                                               }));
}

TEST(ResultLists, RemnantLinesOfEqualSpaces) {
    // Four equal free spaces on a layout cut twice: one line of 8. The same spaces on a second
    // layout cut once: a line of its own.
    TRectPackingOptions o =
        test::Job({test::Row(1000, 1000, 100)}, {test::Stock(3000, 2000, 10, 0, false, "S")}, 0);
    // With no decimals the cut positions below read the same as the printed sizes.
    o.Precision = 0;
    test::ResultSheet s(o);
    for (std::uint32_t count : {2u, 1u}) {
        TPanelSaw& l = s.AddLayout(0, count);
        l.HCut(l.RootNode.get(), 1000); // upper row of three, lower row left free
        PBoardNode upper = l.RootNode->Child[0].get();
        l.VCut(upper, 1000);
        PBoardNode rest = upper->Child[1].get();
        l.VCut(rest, 1000);
        s.Block(l, upper->Child[0].get(), 0, 1, 1);
        s.Block(l, rest->Child[0].get(), 0, 1, 1);
        // The lower row as three equal spaces.
        PBoardNode lower = l.RootNode->Child[1].get();
        l.VCut(lower, 1000);
        // Splits the remaining 2000 in half. With the free third of the upper row this makes four
        // spaces of 1000 x 1000, hence 4 x 2 = 8 and 4 x 1 = 4.
        l.VCut(lower->Child[1].get(), 1000);
    }
    const Lines lines = SaveToSpaceCSVData(s.sheet);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1000,1000,8,0,S,3000,2000,0");
    EXPECT_EQ(lines[1], "1000,1000,4,0,S,3000,2000,1");
}

TEST(ResultLists, RemnantsSortByTheirTrueArea) {
    // 50000 x 50000 is 2.5e9, beyond a signed 32-bit product.
    TRectPackingOptions o =
        test::Job({test::Row(10, 10, 1)}, {test::Stock(100000, 50000, 2, 0, false, "S")}, 0);
    o.Precision = 0;
    test::ResultSheet s(o);
    // Nothing is placed, so all three pieces are remnants: 60000 x 50000 = 3e9, 40000 x 40000 =
    // 1.6e9 and 40000 x 10000 = 4e8. In a signed 32-bit product the first would wrap to a negative
    // number and sort last.
    TPanelSaw& l = s.AddLayout(0, 1);
    l.VCut(l.RootNode.get(), 40000);
    l.HCut(l.RootNode->Child[0].get(), 40000);
    const Lines lines = SaveToSpaceCSVData(s.sheet);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 12), "60000,50000,");
    EXPECT_EQ(lines[1].substr(0, 12), "40000,40000,");
    EXPECT_EQ(lines[2].substr(0, 12), "40000,10000,");
}

// The yield is that of the layout, repeated on each of its part lines: (400 x 300 + 200.5 x 100) /
// (1000 x 500) = 0.2801.
TEST(ResultLists, LayoutLinesAndTextReport) {
    test::PanelJob job;
    EXPECT_EQ(SaveToLayoutCSVData(job.s.sheet),
              (Lines{
                  "棚板,1000,500,0.2801,\"a,b\",400,300,2,0,2",
                  "棚板,1000,500,0.2801,\"He said \"\"x\"\"\",200.5,100,2,0,2",
                  "\"端 材\",600,400,0.5,\"a,b\",400,300,1,1,1",
              }));
    // The blanks around the caption must be gone in the heading line.
    TResultTextOptions options;
    options.HorizontalCaption = " 幅 ";
    // Fields are separated by tabs, so commas and blanks need no quotes here; a quote character
    // still does. An empty line closes each layout, and the last CSV field is left out.
    EXPECT_EQ(MakeTextReport(job.s.sheet, options),
              (Lines{
                  "使用資材 - コメント\t使用資材 - 幅\t使用資材 - 縦\t使用資材 - 歩留まり\t部材 - "
                  "コメント\t部材 - 幅\t"
                  "部材 - 縦\t部材 - 枚数\t配置図番号",
                  "棚板\t1000\t500\t0.2801\ta,b\t400\t300\t2\t0",
                  "棚板\t1000\t500\t0.2801\t\"He said \"\"x\"\"\"\t200.5\t100\t2\t0",
                  "",
                  "端 材\t600\t400\t0.5\ta,b\t400\t300\t1\t1",
                  "",
              }));
}

// Without a result even the heading line of the text report is missing.
TEST(ResultLists, NoLinesWithoutAResult) {
    TSheet sheet;
    EXPECT_TRUE(SaveToPartsCSVData(sheet).empty());
    EXPECT_TRUE(SaveToSourcesCSVData(sheet).empty());
    EXPECT_TRUE(SaveToSpaceCSVData(sheet).empty());
    EXPECT_TRUE(SaveToLayoutCSVData(sheet).empty());
    EXPECT_TRUE(MakeTextReport(sheet, {}).empty());
}

TEST(ResultLists, LayoutWithoutPartsGivesNoLayoutLine) {
    test::PanelJob job;
    // This third layout has index 2. Its whole panel counts as a remnant equal in area to the 600
    // x 400 space of layout 0, and the lower layout index comes first.
    job.s.AddLayout(1, 1); // a stock panel left whole
    EXPECT_EQ(SaveToLayoutCSVData(job.s.sheet).size(), 3u);
    EXPECT_EQ(SaveToSpaceCSVData(job.s.sheet).front(),
              "600,400,2,0,棚板,1000,500,0"); // 600 x 400 of layout 2 after
    EXPECT_EQ(SaveToSpaceCSVData(job.s.sheet)[1], "600,400,1,1,\"端 材\",600,400,2");
}

TEST(CalcPartsUnitCost, SharesTheUsedStockCostByArea) {
    test::PanelJob job;
    TSheet& sheet = job.s.sheet;
    // Used stock area: 2 x 1000 x 500 + 1 x 600 x 400 (in 0.1 units); cost 2 x 2500.
    const double used = 2.0 * 10000 * 5000 + 6000.0 * 4000;
    // The third part is unplaced but still gets a unit cost from its area. The second stock row
    // has no price, yet its area counts in the divisor.
    const double areas[] = {4000.0 * 3000, 2005.0 * 1000, 9000.0 * 9000};
    CalcPartsUnitCost(sheet, false);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(sheet.Options.Parts[i].Cost, areas[i] / used * 5000.0);
        // One array for the sheet, its result and the layouts.
        EXPECT_EQ(job.s.rp->PartsList()[i].Cost, sheet.Options.Parts[i].Cost);
        EXPECT_EQ(job.s.rp->PanelSawList[0]->PartsList()[i].Cost, sheet.Options.Parts[i].Cost);
    }
    // The cost is printed with 15 significant digits: 12e6 / 124e6 x 5000 = 483.870967741935.
    EXPECT_EQ(SaveToPartsCSVData(sheet)[0], "1,400,300,3,1,\"a,b\",483.870967741935,0,1,棚板,1000,500,2");

    const double plain = sheet.Options.Parts[0].Cost;
    CalcPartsUnitCost(sheet, true);
    // With true the cost is divided by the yield, which spreads the waste over the placed parts: 3
    // of the first and 2 of the second, 40.01e6 / 124e6. The unplaced third part stays out of it.
    const double yield = (3 * areas[0] + 2 * areas[1]) / used;
    EXPECT_DOUBLE_EQ(sheet.Options.Parts[0].Cost, plain / yield);
}

// After Terminate() the unit cost is NaN rather than 0, and the list prints it as NAN with the
// other fields unchanged.
TEST(CalcPartsUnitCost, NoYieldGivesNaN) {
    test::PanelJob job;
    job.s.rp->Terminate();
    CalcPartsUnitCost(job.s.sheet, false);
    EXPECT_TRUE(std::isnan(job.s.sheet.Options.Parts[0].Cost));
    EXPECT_EQ(SaveToPartsCSVData(job.s.sheet)[0], "1,400,300,3,1,\"a,b\",NAN,0,1,棚板,1000,500,2");
}

TEST(CalcPartsUnitCost, BarsShareByLength) {
    test::BarJob job;
    CalcPartsUnitCost(job.s.sheet, false);
    // 4 bars of 6000 used; no price, so every unit cost is 0.
    EXPECT_EQ(job.s.sheet.Options.Parts[0].Cost, 0.0);
    TRectPackingOptions o = test::BarJob::Options(0);
    std::vector<TBoard> stock = o.Source.Copy();
    stock[0].Cost = 60.0;
    o.Source = stock;
    test::ResultSheet s(o);
    // Three bars of 6000 at 60 each cost 180 for a length of 18000, so a 1200 part bears 12.
    s.AddBar(0, {{0, 2}, {1, 1}}, 3);
    CalcPartsUnitCost(s.sheet, false);
    EXPECT_DOUBLE_EQ(s.sheet.Options.Parts[0].Cost, 1200.0 / 18000.0 * 180.0);
}

} // namespace
} // namespace tvm
