/*
 * Checks the engine's data records and the ordering of rows that the size searches rest on.
 * CompareBoards orders two boards, BoardDynArraySort applies that order to an array, and both
 * forms of BoardListFind look up a size in an array that already stands in it. The text order is
 * passed in as a function, so tests can swap in a reversed or a random one. Further tests fix the
 * option defaults, the sharing of row arrays between option copies, the names of enum values and
 * the trimmed comparison of comment cells.
 */
#include "engine/Records.h"

#include "engine/SafeSort.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace tvm {
namespace {

TBoard Row(std::int32_t cx, std::int32_t cy, std::int32_t listIndex = 0, std::uint32_t count = 1,
           bool canRotate = false, bool processedEnd = false, std::vector<std::string> comment = {}) {
    TBoard b;
    b.Size = {cx, cy};
    b.ListIndex = listIndex;
    b.Count = count;
    b.CanRotate = canRotate;
    b.ProcessedEnd = processedEnd;
    b.Comment = std::move(comment);
    return b;
}

std::vector<std::int32_t> ListIndices(const TBoardDynArray& rows) {
    std::vector<std::int32_t> out;
    for (const TBoard& r : rows)
        out.push_back(r.ListIndex);
    return out;
}

TEST(Records, CanRotateAndPriorityAreOneField) {
    TBoard b;
    EXPECT_FALSE(b.Priority);
    b.Priority = true;
    EXPECT_TRUE(b.CanRotate);
    // The copy must tie both names to its own value: clearing CanRotate there clears its Priority
    // and leaves the original true.
    TBoard copy = b;
    copy.CanRotate = false;
    EXPECT_FALSE(copy.Priority);
    EXPECT_TRUE(b.Priority);
}

TEST(Records, OptionDefaults) {
    const TRectPackingOptions o;
    EXPECT_EQ(o.ConvergenceJudgmentTime, 5);
    EXPECT_EQ(o.MaxTryCount, 3000);
    EXPECT_EQ(o.MaxImprovementCount, 1000);
    EXPECT_EQ(o.MinimumNumber, 0);
    EXPECT_DOUBLE_EQ(o.SmallSourcePriorityPoint, 0.05);
    EXPECT_EQ(o.Precision, 1);
    EXPECT_EQ(o.LengthFormat, ftDecimals);
    EXPECT_EQ(o.MaxCutLength, 65000);
    EXPECT_EQ(o.LineHeightCount, 1);
    EXPECT_EQ(o.SearchLevel, 1);
    EXPECT_TRUE(o.ShowPanelNumber);
    EXPECT_EQ(o.DrawRotationsNumberLimit, 0);
    EXPECT_FALSE(o.TestAlgorithm);
    EXPECT_FALSE(o.AConverged);
    EXPECT_EQ(o.RotationalProcessesPriority, 0.0);
    EXPECT_EQ(o.CriticalSection, nullptr);
    EXPECT_TRUE(o.Parts.empty());
}

TEST(Records, OptionCopiesShareRowArrays) {
    TRectPackingOptions o;
    o.Parts = TBoardDynArray{Row(10, 20), Row(5, 5)};
    TRectPackingOptions copy = o;
    EXPECT_TRUE(copy.Parts.SharesWith(o.Parts));
    EXPECT_EQ(&copy.Parts[0], &o.Parts[0]);
    // Changing a copy means replacing its array; the original keeps its rows.
    TBoardDynArray rows = copy.Parts.Copy();
    rows[0].Count = 7;
    copy.Parts = std::move(rows);
    EXPECT_FALSE(copy.Parts.SharesWith(o.Parts));
    EXPECT_EQ(o.Parts[0].Count, 1u);
    EXPECT_EQ(copy.Parts[0].Count, 7u);
}

TEST(Records, SumPartsQtyEstimate) {
    EXPECT_EQ(SumPartsQtyEstimate(0), 0.0);
    EXPECT_NEAR(SumPartsQtyEstimate(100), 20.50163380282 + 3.110047887324, 1e-9);
}

template <class E> void ExpectIdentTableRoundTrips(std::vector<std::string_view> expected) {
    // Checked first because the loop indexes expected up to EnumCount; a mismatch ends this
    // function before that can run past the end.
    ASSERT_EQ(EnumCount<E>(), static_cast<std::int32_t>(expected.size()));
    for (std::int32_t i = 0; i < EnumCount<E>(); ++i) {
        const E value = static_cast<E>(i);
        EXPECT_EQ(EnumToIdent(value), expected[static_cast<std::size_t>(i)]);
        EXPECT_EQ(IdentToEnum<E>(expected[static_cast<std::size_t>(i)], false), value);
        EXPECT_EQ(IntToEnum<E>(i), value);
    }
    // One past the last value and at -1, the lookups must report nothing found instead of reading
    // outside the table.
    EXPECT_EQ(EnumToIdent(static_cast<E>(EnumCount<E>())), "");
    EXPECT_EQ(IntToEnum<E>(EnumCount<E>()), std::nullopt);
    EXPECT_EQ(IntToEnum<E>(-1), std::nullopt);
}

// The position in each list is the numeric value, so a reordered, renamed or inserted value fails
// here.
TEST(Records, IdentifierTablesInDeclaredOrder) {
    ExpectIdentTableRoundTrips<TLengthFormat>(
        {"ftDecimals", "ftFeetDecimalInches", "ftFractionalInches", "ftFeetFractionalInches"});
    ExpectIdentTableRoundTrips<TPartsAlignment>(
        {"paUpperLeft", "paLowerLeft", "paUpperRight", "paLowerRight"});
    ExpectIdentTableRoundTrips<TSortType>({"sotRemnantsSize", "sotPartsValue", "sotDrawingsQty",
                                           "sotSourceSize", "sotPartsStraddlingPoint", "sotRatio"});
    ExpectIdentTableRoundTrips<TRectCompType>({"rtYield", "rtDrawingsQty", "rtContiPartsArrange",
                                               "rtPartsStraddlingPoint", "rtRotationalRrocesses",
                                               "rtMaxRemainingSize"});
    ExpectIdentTableRoundTrips<TMethodOfLeavingRemnants>({"lrArea", "lrHorizontal", "lrVertical"});
    ExpectIdentTableRoundTrips<TPlacementRemnants1D>({"lrProcesses", "lrRemnants"});
    ExpectIdentTableRoundTrips<TQuantityIndication>({"qiNone", "qiOverall", "qiFigure"});
    ExpectIdentTableRoundTrips<TNodeCategory>(
        {"cgVCut", "cgHCut", "cgPartsSide", "cgPartsLength", "cgSpace"});
}

// The flag allows a match that ignores case. The whole name must still match: ftDecimal, one
// letter short of ftDecimals, finds nothing.
TEST(Records, IdentifierLookupCase) {
    EXPECT_EQ(IdentToEnum<TMethodOfLeavingRemnants>("LRVERTICAL", true), lrVertical);
    EXPECT_EQ(IdentToEnum<TMethodOfLeavingRemnants>("LRVERTICAL", false), std::nullopt);
    EXPECT_EQ(IdentToEnum<TLengthFormat>("ftdecimals", true), ftDecimals);
    EXPECT_EQ(IdentToEnum<TLengthFormat>("ftDecimal", true), std::nullopt);
    EXPECT_EQ(IdentToEnum<TLengthFormat>("", true), std::nullopt);
}

TEST(Records, CompareBoardsKeysInOrder) {
    struct Case {
        const char* what;
        TBoard first, second; // first must sort before second
    };
    // The rotatable, processed-end and count pairs give the first board the higher list index, so
    // they pass only if the earlier key wins. 50000 x 50000 is 2.5e9, above the signed 32-bit
    // limit of 2147483647. With equal cell counts the blanks before b are trimmed; if kept, they
    // would sort that board first. In the last pair the counts differ, so the blank before z is
    // kept and sorts before a.
    const Case cases[] = {
        {"larger area", Row(10, 10), Row(20, 4)},
        {"wider on equal area", Row(100, 50), Row(50, 100)},
        {"huge area without wrap", Row(50000, 50000), Row(100, 100)},
        {"rotatable first", Row(10, 10, 5, 1, true), Row(10, 10, 1, 1, false)},
        {"processed end first", Row(10, 10, 5, 1, false, true), Row(10, 10, 1, 1, false, false)},
        {"unlimited count first", Row(10, 10, 5, UnlimitedCount), Row(10, 10, 1, 4)},
        {"larger count first", Row(10, 10, 5, 9), Row(10, 10, 1, 4)},
        {"smaller list index", Row(10, 10, 1), Row(10, 10, 2)},
        {"comment order", Row(10, 10, 1, 1, false, false, {"a", "b"}),
         Row(10, 10, 1, 1, false, false, {"a", "c"})},
        {"trimmed cells on equal counts", Row(10, 10, 1, 1, false, false, {"a  "}),
         Row(10, 10, 1, 1, false, false, {"  b"})},
        {"fewer cells when prefix equal", Row(10, 10, 1, 1, false, false, {"a"}),
         Row(10, 10, 1, 1, false, false, {"a", ""})},
        {"untrimmed cells when counts differ", Row(10, 10, 1, 1, false, false, {" z", "x"}),
         Row(10, 10, 1, 1, false, false, {"a"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareBoards(c.first, c.second, CompareTextOrdinal), -1) << c.what;
        EXPECT_EQ(CompareBoards(c.second, c.first, CompareTextOrdinal), 1) << c.what;
    }
    EXPECT_EQ(CompareBoards(Row(3, 4, 0, 1, false, false, {" a "}), Row(3, 4, 0, 1, false, false, {"a"}),
                            CompareTextOrdinal),
              0);
}

TEST(Records, CommentComparisonIsTheGivenFunction) {
    // The factor 7 gives results beyond -1 and 1, which CompareBoards must reduce to a sign. For a
    // against b, compare is negative and the minus turns it positive, hence 1.
    const TTextCompare reversed = [](std::string_view a, std::string_view b) { return -a.compare(b) * 7; };
    const TBoard a = Row(10, 10, 1, 1, false, false, {"a"});
    const TBoard b = Row(10, 10, 1, 1, false, false, {"b"});
    EXPECT_EQ(CompareBoards(a, b, reversed), 1);
    EXPECT_EQ(CompareBoards(b, a, reversed), -1);
}

TEST(Records, BoardDynArraySortOrdersRows) {
    TBoardDynArray rows{
        Row(50, 100, 0),         Row(10, 10, 1),       Row(100, 50, 2), Row(10, 10, 3, UnlimitedCount),
        Row(10, 10, 4, 1, true), Row(50000, 50000, 5), Row(20, 5, 6)};
    BoardDynArraySort(rows, CompareTextOrdinal);
    // Row 5 has by far the largest area. Rows 2 and 0 both have 5000, and the wider goes first.
    // The others all have 100: the 20 wide row leads, then the rotatable one, the unlimited count
    // and the plain row.
    EXPECT_EQ(ListIndices(rows), (std::vector<std::int32_t>{5, 2, 0, 6, 4, 3, 1}));

    TBoardDynArray empty;
    BoardDynArraySort(empty, CompareTextOrdinal);
    EXPECT_TRUE(empty.empty());
}

TEST(Records, BoardDynArraySortSurvivesInconsistentComparison) {
    // A comparison that is no ordering at all must neither crash nor lose rows.
    std::mt19937 random(7);
    TBoardDynArray rows;
    // The rows differ only in their comment, so their order rests on the random answers alone.
    // std::sort requires a strict weak ordering and has undefined behaviour with a comparison like
    // this.
    for (int i = 0; i < 300; ++i)
        rows.push_back(Row(10, 10, 0, 1, false, false, {std::to_string(i)}));
    const TTextCompare noisy = [&random](std::string_view, std::string_view) {
        return static_cast<int>(random() % 3) - 1;
    };
    BoardDynArraySort(rows, noisy);
    // With the size still at 300, 300 different marks prove that no row was lost or doubled.
    std::vector<bool> seen(300, false);
    ASSERT_EQ(rows.size(), 300u);
    for (const TBoard& r : rows)
        seen[static_cast<std::size_t>(std::stoi(r.Comment[0]))] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 300);
}

TEST(Records, SafeStableSortIsStableAndSorted) {
    std::mt19937 random(11);
    std::vector<std::pair<int, int>> items;
    // The second number records the original position. 1000 items share 20 keys, so ties are
    // certain, and within a tie the positions must still rise.
    for (int i = 0; i < 1000; ++i)
        items.emplace_back(static_cast<int>(random() % 20), i);
    SafeStableSort(items, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < items.size(); ++i) {
        ASSERT_LE(items[i - 1].first, items[i].first);
        if (items[i - 1].first == items[i].first) {
            ASSERT_LT(items[i - 1].second, items[i].second);
        }
    }
}

TEST(Records, SizeSearchFindsScanStart) {
    // Sorted: 100x50, 50x100, 40x40, 30x30, 20x20, 20x10
    const TBoardDynArray parts{Row(100, 50), Row(50, 100), Row(40, 40),
                               Row(30, 30),  Row(20, 20),  Row(20, 10)};
    struct Case {
        TSize probe;
        bool found;
        std::int32_t index;
    };
    // The index is one before the place where the probe stands or would be inserted, but at least
    // 0. 30 x 30 stands at 3 and gives 2; 40 x 10 would go in at 4, ahead of 20 x 20, and gives 3;
    // 1 x 1 would go in at 6 and gives 5.
    const Case cases[] = {
        {{30, 30}, true, 2},    // exact: start one before
        {{100, 50}, true, 0},   // exact at the top: never below 0
        {{50, 100}, true, 0},   // equal area, narrower: second row
        {{35, 35}, false, 2},   // next larger is 40x40
        {{200, 200}, false, 0}, // larger than every row
        {{1, 1}, false, 5},     // every row larger: last row
        {{40, 10}, false, 3},   // area of 20x20 but wider: 20x20 sorts after it
    };
    for (const Case& c : cases) {
        std::int32_t index = -99;
        EXPECT_EQ(BoardListFind(parts, c.probe, index), c.found) << c.probe.cx << "x" << c.probe.cy;
        EXPECT_EQ(index, c.index) << c.probe.cx << "x" << c.probe.cy;
    }
    std::int32_t index = -99;
    // The index is set to 0 although no row stands there, so it must not be used on an empty
    // array.
    EXPECT_FALSE(BoardListFind(TBoardDynArray{}, TSize{10, 10}, index));
    EXPECT_EQ(index, 0);

    const TBoardDynArray huge{Row(50000, 50000), Row(100, 100)};
    EXPECT_TRUE(BoardListFind(huge, TSize{50000, 50000}, index));
    EXPECT_EQ(index, 0);
}

TEST(Records, ExactSizeSearch) {
    const TBoardDynArray rows{Row(100, 50), Row(50, 100), Row(30, 30), Row(20, 20)};
    struct Case {
        TSize size;
        std::int32_t index;
    };
    // 40 x 10 has the area of 20 x 20 but another width, so equal area alone is no match. The
    // other misses fall between two rows, below the smallest and above the largest.
    const Case cases[] = {{{100, 50}, 0}, {{50, 100}, 1}, {{20, 20}, 3},   {{40, 10}, -1},
                          {{25, 25}, -1}, {{1, 1}, -1},   {{500, 500}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(BoardListFind(rows, Row(c.size.cx, c.size.cy)), c.index);
    EXPECT_EQ(BoardListFind(TBoardDynArray{}, Row(1, 1)), -1);
    EXPECT_EQ(BoardListFind(TBoardDynArray{Row(20, 20)}, Row(40, 10)), -1);
}

TEST(Records, SameTrimmedStrings) {
    using V = std::vector<std::string>;
    struct Case {
        V a, b;
        bool same;
    };
    // Cells must agree in number, case and inner blanks; only their ends are trimmed, control
    // characters included. In the last pair the escape stops before the letter x, which is no hex
    // digit, so the cell is byte 1, x, byte 31.
    const Case cases[] = {
        {{}, {}, true},
        {{" a ", "b\t"}, {"a", " b"}, true},
        {{"a"}, {"a", ""}, false},
        {{"A"}, {"a"}, false},
        {{"a b"}, {"ab"}, false},
        {{"\x01x\x1f"}, {"x"}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameTrimmedStrings(c.a, c.b), c.same);
        EXPECT_EQ(SameTrimmedStrings(c.b, c.a), c.same);
    }
}

} // namespace
} // namespace tvm
