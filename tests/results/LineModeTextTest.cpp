/*
 * Compares the text form of a 1D result with literal strings, so a change of spacing, tabs or
 * number format shows up here. AddLineModeFormula appends the formula line of one layout to a list
 * the caller owns, while LineModeTextLines takes a whole sheet and returns stock totals, formulas
 * and a tab-separated table together.
 */
#include "results/LineModeText.h"

#include "result_fixtures.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

using Lines = std::vector<std::string>;

TEST(LineModeText, UsedStockFormulaLinesAndTable) {
    // Three bars hold 2 * 1200 + 800 = 3200 of 6000 each, which gives the yield 0.533 and the rest
    // 2800. The table counts parts over all bars of a layout, so part A shows 2 * 3 = 6.
    test::BarJob job;
    EXPECT_EQ(LineModeTextLines(job.s.sheet, {}),
              (Lines{
                  "使用資材計(長さ * 本数)",
                  "(6000 * 4)",
                  "",
                  "使用資材(長さ * 本数) = (部材長さ * 部材本数) + ... + 残材",
                  "(6000 * 3) = ( \t(1200 * 2) + \t(800 * 1) + \t2800\t) * [3]",
                  "(6000 * 1) = ( \t(1200 * 5)\t) * [1]", // no free space: no " + " after the last part
                  "",
                  "使用資材 - コメント\t使用資材 - 長さ\t使用資材 - 歩留まり\t部材 - コメント\t部材 - "
                  "長さ\t部材 - 本数",
                  "鋼管\t6000\t0.533333333333333\tA\t1200\t6\t0",
                  "鋼管\t6000\t0.533333333333333\tB\t800\t3\t0",
                  "",
                  "鋼管\t6000\t1\tA\t1200\t5\t1",
                  "",
              }));
}

TEST(LineModeText, FormulaHeadWithTrimsAndYield) {
    test::BarJob job(5); // 5 trimmed off each end of the bars
    Lines lines;
    AddLineModeFormula(job.s.rp->PanelSawList[0].get(), job.s.sheet.Options, {}, lines);
    TResultTextOptions yield;
    yield.YieldPerStocks = true;
    AddLineModeFormula(job.s.rp->PanelSawList[0].get(), job.s.sheet.Options, yield, lines);
    // 3200 of 6010: 53.24 %; the yield head shows the bar net of its trims.
    EXPECT_EQ(lines, (Lines{"(6010 * 3) = ( \t(1200 * 2) + \t(800 * 1) + \t2800\t) * [3]",
                            "53.24%\t(6000 * 3) = ( \t(1200 * 2) + \t(800 * 1) + \t2800\t) * [3]"}));
}

TEST(LineModeText, LengthsWithTheSheetsPrecision) {
    TRectPackingOptions o = test::BarJob::Options(0);
    o.Precision = 2;
    o.Parts = {test::Bar(12345, 10, 0)};
    o.Source = {test::Bar(60000, 10, 0)};
    test::ResultSheet s(o);
    // Lengths are whole numbers in units of 0.01 here: 60000 - 4 * 12345 = 10620 prints as 106.2,
    // without the trailing zero.
    s.AddBar(0, {{0, 4}}, 1);
    Lines lines;
    AddLineModeFormula(s.rp->PanelSawList[0].get(), s.sheet.Options, {}, lines);
    EXPECT_EQ(lines, Lines{"(600 * 1) = ( \t(123.45 * 4) + \t106.2\t) * [1]"});
}

TEST(LineModeText, NothingWithoutALayoutOrParts) {
    Lines lines;
    // Both calls share one list, so the check below shows that neither appended anything.
    AddLineModeFormula(nullptr, {}, {}, lines);
    test::BarJob job;
    TPanelSaw& l = *job.s.rp->PanelSawList[0];
    l.PartsQtyList.clear();
    AddLineModeFormula(&l, job.s.sheet.Options, {}, lines);
    EXPECT_TRUE(lines.empty());
    TSheet empty;
    EXPECT_TRUE(LineModeTextLines(empty, {}).empty());
}

} // namespace
} // namespace tvm
