#include "sheets/ColumnMap.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

TEST(ColumnOrderText, DefaultOrdersOfTheModes) {
    struct Case {
        TMode mode;
        int comments;
        const char* text;
    };
    const Case cases[] = {
        {modeCheck, 2, "colDescription0,colDescription1,colSizeX,colSizeY,colCount,colRotation"},
        {modeSource, 2, "colDescription0,colDescription1,colSizeX,colSizeY,colCount,colCost"},
        {modeLine, 1, "colDescription0,colSizeX,colCount"},
        {modeUsedOneSidedProcessingSource, 1, "colDescription0,colSizeX,colLEnd,colCount,colSubtotalCost"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultColumnOrder(c.mode, c.comments), c.text);
        TDataItemColNum map;
        ASSERT_TRUE(SetStrDataItemColNum(c.text, c.mode, c.comments, map)) << c.text;
        EXPECT_EQ(map, DefaultColumnMap(c.mode, c.comments));
        EXPECT_EQ(GetStrDataItemColNum(map), c.text);
    }
}

TEST(ColumnOrderText, ReaderAcceptsCaseAndBlanksInNames) {
    TDataItemColNum map;
    ASSERT_TRUE(SetStrDataItemColNum("colsizex, colDescription0 ,colCount", modeLine, 1, map));
    EXPECT_EQ(map.colSizeX, 0);
    EXPECT_EQ(map.colDescription, std::vector<int>{1});
    EXPECT_EQ(map.colCount, 2);
    EXPECT_EQ(GetStrDataItemColNum(map), "colSizeX,colDescription0,colCount");
}

TEST(ColumnOrderText, ReaderRefusesAnythingButAPermutationOfTheModesColumns) {
    const char* refused[] = {
        "",
        "   ",
        "colDescription1,colSizeX,colCount",                 // comment 0 missing
        "colDescription0,colSizeX,colSizeX",                 // repeated field
        "colDescription0,colDescription0,colSizeX,colCount", // repeated comment
        "colDescription0,,colSizeX,colCount",                // gap
        "colDescription0,colSizeX",                          // count missing
        "colDescription0,colSizeX,colCount,colCost",         // column of another mode
        "colDescription0,colSizeX,colCount,colREnd",         // no mode lays it out
        "colDescription0,colDescription1,colSizeX,colCount", // other comment count
        "colDescriptionX,colSizeX,colCount",
        "colDescription-1,colSizeX,colCount",
        "colSizeX,colCount", // no comment column
        "colDescription0,colSizeX,colCount,colWhatever",
    };
    for (const char* text : refused) {
        TDataItemColNum map = DefaultColumnMap(modeLine, 1);
        map.colCount = 7; // marks the map: a refused text leaves it alone
        EXPECT_FALSE(SetStrDataItemColNum(text, modeLine, 1, map)) << text;
        EXPECT_EQ(map.colCount, 7) << text;
    }
}

TEST(ColumnOrderText, WriterRefusesInconsistentMaps) {
    TDataItemColNum gap = DefaultColumnMap(modeLine, 1);
    gap.colCount = 3;
    EXPECT_EQ(GetStrDataItemColNum(gap), "");
    TDataItemColNum twice = DefaultColumnMap(modeLine, 1);
    twice.colCount = 0;
    EXPECT_EQ(GetStrDataItemColNum(twice), "");
    TDataItemColNum below = DefaultColumnMap(modeLine, 1);
    below.colCount = -2;
    EXPECT_EQ(GetStrDataItemColNum(below), "");
}

TEST(ColumnOrderText, StoreLocation) {
    EXPECT_EQ(ColumnOrderSection(3), "ColumOrder\\DescriptionCount_3");
    EXPECT_EQ(ColumnOrderValueName(modeCheck, "PartsBoardSizeSetFrame"), "modeCheck_PartsBoardSizeSetFrame");
}

TEST(ColumnMove, RenumbersLikeAListMove) {
    TDataItemColNum map = DefaultColumnMap(modeNoCheck, 1); // c0 X Y N
    DataItemColMove(0, 2, map);
    EXPECT_EQ(GetStrDataItemColNum(map), "colSizeX,colSizeY,colDescription0,colCount");
    DataItemColMove(2, 0, map);
    EXPECT_EQ(GetStrDataItemColNum(map), "colDescription0,colSizeX,colSizeY,colCount");
    DataItemColMove(3, 3, map);
    EXPECT_EQ(GetStrDataItemColNum(map), "colDescription0,colSizeX,colSizeY,colCount");
}

TEST(CommentColumns, AddGoesAfterTheLastCommentAndRemoveTakesTheLastFirst) {
    TDataItemColNum map = DefaultColumnMap(modeLine, 1); // c0 X N
    EXPECT_EQ(AddDescriptionColumns(map, 2, 3), (std::vector<int>{1, 2}));
    EXPECT_EQ(GetStrDataItemColNum(map), "colDescription0,colDescription1,colDescription2,colSizeX,colCount");
    EXPECT_EQ(RemoveDescriptionColumns(map, 2), (std::vector<int>{2, 1}));
    EXPECT_EQ(GetStrDataItemColNum(map), "colDescription0,colSizeX,colCount");

    TDataItemColNum none;
    none.colSizeX = 0;
    none.colCount = 1;
    none.colDescription = {-1};
    EXPECT_EQ(AddDescriptionColumns(none, 1, 2), (std::vector<int>{2}));
    EXPECT_EQ(GetStrDataItemColNum(none), "colSizeX,colCount,colDescription0");
}

TEST(ColumnModes, Identifiers) {
    for (int i = 0; i < kModeCount; ++i)
        EXPECT_EQ(ModeFromIdentifier(ModeIdentifier(static_cast<TMode>(i))), static_cast<TMode>(i));
    EXPECT_TRUE(IsLineMode(modeLine));
    EXPECT_TRUE(IsLineMode(modeUsedOneSidedProcessingSource));
    EXPECT_FALSE(IsLineMode(modeUsedSource));
    EXPECT_TRUE(IsEdgeProcessingMode(modeOneSidedProcessingSource));
    EXPECT_FALSE(IsEdgeProcessingMode(modeLineSource));
}

int MeasureByLength(const std::string& s) {
    return static_cast<int>(s.size()) * 10;
}

TEST(ColumnWidths, FixedColumnsAndCommentShares) {
    // c0 c1 X Y N R, client 1000.
    TDataItemColNum map = DefaultColumnMap(modeCheck, 2);
    TColumnWidthInput in;
    in.sectionWidths = {300, 100, 100, 100, 100, 100};
    in.clientWidth = 1000;
    in.descriptionCount = 2;
    in.lengthFormat = 0;
    in.sizeXText = "12999.7"; // 7 characters: 9 eights
    in.sizeYText = "6499.7";
    in.rotationCaption = std::string(1, 'R');
    in.measure = MeasureByLength;
    const std::vector<int> w = ApplyColumnWidthRule(map, in);
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[2], 90); // 9 eights
    EXPECT_EQ(w[3], 80);
    EXPECT_EQ(w[4], 60); // "888888"
    EXPECT_EQ(w[5], 40); // "R" + 3 blanks
    // 1000 - 270 = 730 shared 3:1.
    EXPECT_EQ(w[0], 548); // 547.5 rounds to even
    EXPECT_EQ(w[0] + w[1], 730);

    in.sectionWidths = {0, 0, 100, 100, 100, 100};
    const std::vector<int> even = ApplyColumnWidthRule(map, in);
    EXPECT_EQ(even[0], 365);
    EXPECT_EQ(even[1], 365);

    in.sectionWidths = {300, 100, 100}; // header in transition
    EXPECT_EQ(ApplyColumnWidthRule(map, in), in.sectionWidths);
}

TEST(ColumnWidths, NoColumnNarrowerThanItsCaption) {
    // c0 c1 X Y N R, client 600; the captions need these widths.
    const TDataItemColNum map = DefaultColumnMap(modeCheck, 2);
    TColumnWidthInput in;
    in.sectionWidths = {300, 100, 100, 100, 100, 100};
    in.clientWidth = 600;
    in.descriptionCount = 2;
    in.sizeXText = "12999.7";                 // 90 wide
    in.sizeYText = "6499.7";                  // 80 wide
    in.rotationCaption = std::string(1, 'R'); // 40 wide
    in.measure = MeasureByLength;
    const std::vector<int> wanted = {0, 200, 50, 120, 75, 10};
    in.captionWidth = [&wanted](int col) { return wanted[static_cast<std::size_t>(col)]; };
    const std::vector<int> w = ApplyColumnWidthRule(map, in);
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[2], 90);  // the sample is wider
    EXPECT_EQ(w[3], 120); // the caption is wider
    EXPECT_EQ(w[4], 75);
    EXPECT_EQ(w[5], 40);
    // 600 - 325 = 275 shared 3:1 would give the second comment 69: it keeps its caption's 200.
    EXPECT_EQ(w[0], 206);
    EXPECT_EQ(w[1], 200);
}

TEST(ColumnWidths, SizeSamples) {
    EXPECT_EQ(SizeSampleText(0, 3), "88888");
    EXPECT_EQ(SizeSampleText(1, 3), "88\"'");
    EXPECT_EQ(SizeSampleText(2, 4), "88-/\"");
    EXPECT_EQ(SizeSampleText(3, 5), "88-/\"'");
    EXPECT_EQ(SizeSampleText(7, 5), "");
}

TEST(ColumnWidths, HeaderToGrid) {
    TDataItemColNum map = DefaultColumnMap(modeLine, 1); // c0 X N
    std::vector<int> sections = {10, 100, 50};
    const TGridColumnWidths g = HeaderToGridWidths(map, sections, 400, 0, 1, 3);
    EXPECT_EQ(sections[0], 250);
    EXPECT_EQ(g.columnWidths, (std::vector<int>{247, 99, 50}));
    EXPECT_EQ(g.saveSectionWidth, (std::vector<int>{250, 100, 50}));
}

} // namespace
} // namespace tvm
