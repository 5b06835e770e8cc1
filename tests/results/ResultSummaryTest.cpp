/*
 * Checks the summary text of a result, made of caption=value lines that each end in CR LF, and the
 * height limit of the list that shows such values. Panel and bar results give different sets of
 * lines, and a cost line comes first when the active sheet minimises cost. Number marks come from
 * the global format settings, the time separator from the options.
 */
#include "results/ResultSummary.h"

#include "engine/NumberFormat.h"
#include "result_fixtures.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

TEST(GetResultSummaryText, PanelResultLines) {
    test::PanelJob job;
    TRectPacking& rp = *job.s.rp;
    rp.ExecutionTime = 3723456;
    // The averages and counts below are read from the result itself, so for those lines the test
    // fixes caption, order and format but not the value.
    const TFormatSettings fs = GlobalFormatSettings();
    // Yield 40.01e6 / 124e6 = 32.27 %: three significant digits, two decimals.
    const std::string expected = "歩留まり=32.30\r\n"
                                 "図数=2\r\n"
                                 "連続配置=" +
                                 FloatToStrF(rp.AvgNumArrayParts(), ffNumber, 15, 2, fs) + "\r\n" +
                                 "回転工程数=" + std::to_string(rp.SumRotationsNumber()) + "\r\n" +
                                 "板またがり=" + std::to_string(rp.PanelStraddlingPoint()) + "\r\n" +
                                 "最大残材サイズ=48.00\r\n" // 600 x 400 of a 1000 x 500 panel
                                 "実行時間=1:02:03.456\r\n";
    EXPECT_EQ(GetResultSummaryText(rp, &job.s.sheet, {}), expected);
}

// Hours run on past 24 instead of turning into days. The comma before the milliseconds is the
// decimal mark of the scoped settings, while the dots come from TimeSeparator.
TEST(GetResultSummaryText, BarResultHasThreeLines) {
    test::BarJob job;
    job.s.rp->ExecutionTime = 90000000; // 25 hours
    TResultTextOptions options;
    options.TimeSeparator = ".";
    const test::ScopedFormatSettings fs({",", "."});
    // 6 x 1200 + 3 x 800 + 5 x 1200 over 4 x 6000: 65 %.
    EXPECT_EQ(GetResultSummaryText(*job.s.rp, &job.s.sheet, options),
              "歩留まり=65,00\r\n図数=2\r\n実行時間=25.00.00,000\r\n");
}

TEST(GetResultSummaryText, CostLineFollowsTheActiveSheet) {
    TRectPackingOptions o = test::PanelJob::Options(0);
    std::vector<TBoard> stock = o.Source.Copy();
    stock[0].Cost = 6172.75; // two used: 12345.5
    o.Source = stock;
    o.MinimizeCost = true;
    test::ResultSheet s(o);
    s.AddLayout(0, 2);
    const std::string text = GetResultSummaryText(*s.rp, &s.sheet, {});
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "資材価格合計=12,345.5");
    // A candidate of another sheet is judged by the active sheet, which does not minimise cost.
    test::PanelJob other;
    const std::string candidate = GetResultSummaryText(*s.rp, &other.s.sheet, {});
    EXPECT_EQ(candidate.substr(0, candidate.find('=')), "歩留まり");
    // With no active sheet the cost line is left out too. The length used here is that of the
    // caption found in the candidate text.
    EXPECT_EQ(GetResultSummaryText(*s.rp, nullptr, {}).substr(0, candidate.find('=')), "歩留まり");

    std::vector<TBoard> round = o.Source.Copy();
    // Two at 500 make 1000, printed without decimals, whereas 12345.5 above keeps its one.
    round[0].Cost = 500.0;
    o.Source = round;
    test::ResultSheet thousand(o);
    thousand.AddLayout(0, 2);
    const std::string t = GetResultSummaryText(*thousand.rp, &thousand.sheet, {});
    EXPECT_EQ(t.substr(0, t.find("\r\n")), "資材価格合計=1,000");
}

TEST(ValueListSplitter, StopsHalfARowBelowTheLines) {
    EXPECT_EQ(ValueListHeightLimit(18, 7), 135); // 18 x 7.5
    EXPECT_EQ(ValueListHeightLimit(17, 3), 60);  // 59.5 to the even 60
    EXPECT_EQ(ValueListHeightLimit(19, 0), 10);  // 9.5 to the even 10
    EXPECT_EQ(ValueListSplitterSize(500, true, 18, 7), 135);
    EXPECT_EQ(ValueListSplitterSize(100, true, 18, 7), 100);
    // By the formula an empty list would be limited to 18 x 0.5 = 9 pixels, so it is exempt and
    // keeps the 500 asked for, as does any list when the flag is false.
    EXPECT_EQ(ValueListSplitterSize(500, true, 18, 0), 500); // empty list: not limited
    EXPECT_EQ(ValueListSplitterSize(500, false, 18, 7), 500);
}

} // namespace
} // namespace tvm
