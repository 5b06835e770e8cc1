#include "results/ResultGrids.h"

#include "result_fixtures.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

using Rows = std::vector<TResultGridRow>;

TResultGridRow Remnant(const char* number, const char* x, const char* y, const char* count, const char* end) {
    TResultGridRow r;
    r.Description = {number};
    r.SizeX = x;
    r.SizeY = y;
    r.Count = count;
    r.LEnd = end;
    return r;
}

TEST(RemnantGridRows, GroupBySizeAcrossLayouts) {
    test::PanelJob job;
    EXPECT_EQ(RemnantGridRows(*job.s.rp, job.s.sheet.Options, {}),
              (Rows{Remnant("0001", "600", "400", "2", "0"), Remnant("0002", "400", "200", "2", "0"),
                    Remnant("0003", "600", "100", "1", "0"), Remnant("0004", "200", "300", "1", "0"),
                    Remnant("0005", "399.5", "100", "2", "0")}));
}

TEST(RemnantGridRows, EqualSpacesOfTwoLayoutsAddTheirPieces) {
    // Layouts cut 3 and 2 times each leave one 500 x 300 space: one row of 5; a 300 x 500
    // space is a row of its own.
    TRectPackingOptions o =
        test::Job({test::Row(500, 300, 100)},
                  {test::Stock(1000, 300, 10, 0, false, "A"), test::Stock(300, 800, 10, 0, false, "B")}, 0);
    o.Precision = 0;
    test::ResultSheet s(o);
    for (std::uint32_t count : {3u, 2u}) {
        TPanelSaw& l = s.AddLayout(0, count);
        l.VCut(l.RootNode.get(), 500);
        s.Block(l, l.RootNode->Child[0].get(), 0, 1, 1);
    }
    TPanelSaw& upright = s.AddLayout(1, 1);
    upright.HCut(upright.RootNode.get(), 300);
    s.Block(upright, upright.RootNode->Child[0].get(), 0, 1, 1);
    EXPECT_EQ(RemnantGridRows(*s.rp, o, {}),
              (Rows{Remnant("0001", "500", "300", "5", "0"), Remnant("0002", "300", "500", "1", "0")}));
}

TEST(RemnantGridRows, MinimumSizeIsInclusive) {
    test::PanelJob job;
    const TRectPackingOptions& o = job.s.sheet.Options;
    // 400 x 200 is 8e6 squared units of 0.1.
    EXPECT_EQ(RemnantGridRows(*job.s.rp, o, {0, 8000000}).size(), 2u);
    EXPECT_EQ(RemnantGridRows(*job.s.rp, o, {0, 8000001}).size(), 1u);
    // Both sides at least the minimum width: at 200 the 100 high spaces drop out, one unit
    // above also 400 x 200 and 200 x 300.
    const Rows wide = RemnantGridRows(*job.s.rp, o, {2000, 0});
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[2].SizeX, "200");
    EXPECT_EQ(RemnantGridRows(*job.s.rp, o, {2001, 0}).size(), 1u);
}

TEST(RemnantGridRows, BarRemnantsKeepTheirEndMarkApart) {
    TRectPackingOptions o = test::BarJob::Options(0);
    o.Parts = {test::Bar(1200, 100, 0), test::Bar(800, 100, 0)};
    test::ResultSheet s(o);
    // Two layouts leaving 2800 each (cut 2 and 3 times), the first marked as keeping the bar's
    // processed end: the mark separates them even though they sort next to each other.
    TPanelSaw& marked = s.AddBar(0, {{0, 2}, {1, 1}}, 2);
    s.AddBar(0, {{0, 2}, {1, 1}}, 3);
    ASSERT_EQ(marked.SpaceList.size(), 1u);
    marked.SpaceList.back()->SpaceIndex = -1;
    EXPECT_EQ(RemnantGridRows(*s.rp, o, {}),
              (Rows{Remnant("0001", "2800", "", "3", "0"), Remnant("0002", "2800", "", "2", "-1")}));
    // A bar remnant is filtered by its length alone.
    EXPECT_TRUE(RemnantGridRows(*s.rp, o, {2801, 0}).empty());
    EXPECT_EQ(RemnantGridRows(*s.rp, o, {2800, 999999999}).size(), 2u);
}

TEST(RemnantGridRows, BuildingThemChangesNothingOfTheResult) {
    test::BarJob job;
    TPanelSaw& layout = *job.s.rp->PanelSawList[0];
    const PBoardNode space = layout.SpaceList.back();
    space->SpaceIndex = 7;
    RemnantGridRows(*job.s.rp, job.s.sheet.Options, {});
    EXPECT_EQ(space->SpaceIndex, 7);
    EXPECT_EQ(space->RowCount, 0);
    // A layout with no free-space list counts as having no remnant.
    layout.SpaceList.clear();
    EXPECT_EQ(RemnantGridRows(*job.s.rp, job.s.sheet.Options, {}).size(), 0u);
    EXPECT_NE(job.s.sheet.RectPacking, nullptr);
}

TEST(GetMinRemnantSize, ReadsTheTextsOfTheSheetsFormatAndScalesTheAreaAsAnArea) {
    TMinRemnantTexts t;
    t.DecimalsWidth = "30";
    t.DecimalsArea = "1.5";
    t.DecimalInchesWidth = "2.5";
    t.DecimalInchesArea = "4";
    t.FractionalInchesWidth = "1 1/2";
    t.FractionalInchesArea = "2";
    struct Case {
        TLengthFormat format;
        std::int32_t precision;
        TMinRemnantSize size;
    };
    const Case cases[] = {
        {ftDecimals, 0, {30, 0}},    // "1.5" is no length at precision 0
        {ftDecimals, 1, {300, 150}}, // 1.5 square units of 10 x 10 internal units
        {ftDecimals, 2, {3000, 15000}},
        {ftFeetDecimalInches, 1, {25, 400}},
        {ftFractionalInches, 16, {24, 512}}, // 2 square inches of 16 x 16
        {ftFeetFractionalInches, 8, {12, 128}},
    };
    for (const Case& c : cases) {
        TRectPackingOptions o;
        o.LengthFormat = c.format;
        o.Precision = c.precision;
        EXPECT_EQ(GetMinRemnantSize(o, t), c.size) << c.format << " " << c.precision;
    }
}

TEST(GetMinRemnantSize, TextsThatDoNotReadGiveZero) {
    TRectPackingOptions o;
    o.Precision = 1;
    for (const char* text : {"", "abc", "-5", " "}) {
        TMinRemnantTexts t;
        t.DecimalsWidth = text;
        t.DecimalsArea = text;
        EXPECT_EQ(GetMinRemnantSize(o, t), (TMinRemnantSize{0, 0})) << text;
    }
    TMinRemnantTexts t;
    t.DecimalsWidth = "x";
    t.DecimalsArea = "2";
    EXPECT_EQ(GetMinRemnantSize(o, t), (TMinRemnantSize{0, 200}));
}

TEST(UnplacedPartsGridRows, ListsTheRemainingQuantities) {
    test::PanelJob job;
    const Rows rows = UnplacedPartsGridRows(*job.s.rp, job.s.sheet.Options);
    TResultGridRow expected;
    expected.Description = {"合板"};
    expected.SizeX = "900";
    expected.SizeY = "900";
    expected.Rotation = "0";
    expected.LEnd = "0";
    expected.Count = "1";
    EXPECT_EQ(rows, Rows{expected});

    test::BarJob bars; // part 0: 20 wanted, 11 placed
    const Rows barRows = UnplacedPartsGridRows(*bars.s.rp, bars.s.sheet.Options);
    ASSERT_EQ(barRows.size(), 1u);
    EXPECT_EQ(barRows[0].Count, "9");
    EXPECT_EQ(barRows[0].SizeY, "");

    bars.s.rp->RemainingSumParts = 0; // every part placed
    EXPECT_TRUE(UnplacedPartsGridRows(*bars.s.rp, bars.s.sheet.Options).empty());
}

TEST(UsedSourceGridRows, UsedCountsSubtotalsAndTheShownComments) {
    TRectPackingOptions o = test::PanelJob::Options(0);
    std::vector<TBoard> stock = o.Source.Copy();
    stock[0].Comment = {"棚板", "18mm"}; // two comment cells, of which the map shows one
    stock[1].Comment = {"端 材", ""};
    o.Source = stock;
    test::ResultSheet s(o);
    s.AddLayout(0, 2);
    s.AddLayout(1, 1);
    TDataItemColNum map;
    map.colDescription = {0};
    const Rows rows = UsedSourceGridRows(*s.rp, o, map);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Description, std::vector<std::string>{"棚板"});
    EXPECT_EQ(rows[0].SizeX, "1000");
    EXPECT_EQ(rows[0].SizeY, "500");
    EXPECT_EQ(rows[0].Count, "2");
    EXPECT_EQ(rows[0].SubtotalCost, "5000");
    EXPECT_EQ(rows[1].SubtotalCost, ""); // no price: empty
    EXPECT_EQ(rows[1].LEnd, "0");
    map.colDescription.clear();
    EXPECT_TRUE(UsedSourceGridRows(*s.rp, o, map)[0].Description.empty());
    // A stock row left unused still has its row, with count 0 and no subtotal.
    test::PanelJob job;
    job.s.rp->RemainingSource[0] = 5;
    EXPECT_EQ(UsedSourceGridRows(*job.s.rp, job.s.sheet.Options, map)[0].Count, "0");
    EXPECT_EQ(UsedSourceGridRows(*job.s.rp, job.s.sheet.Options, map)[0].SubtotalCost, "");
}

TEST(PutResultGridRows, WritesOnlyTheColumnsTheMapShows) {
    TGridModel grid(5, 3);
    grid.SetCell(4, 2, "old");
    TDataItemColNum map;
    map.colDescription = {2, 7}; // the second comment column lies beyond the grid
    map.colSizeX = 0;
    map.colCount = 1;
    map.colLEnd = 9;
    TResultGridRow row;
    row.Description = {"c1", "c2"};
    row.SizeX = "10";
    row.SizeY = "20"; // no column
    row.Count = "3";
    row.LEnd = "1";
    PutResultGridRows(grid, map, {row, row});
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.RowCells(1), (std::vector<std::string>{"10", "3", "c1", "", ""}));
    PutResultGridRows(grid, map, {});
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cell(0, 0), "");
}

} // namespace
} // namespace tvm
