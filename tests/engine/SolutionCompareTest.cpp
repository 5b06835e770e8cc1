/*
 * Checks how solutions are ranked against each other: by one criterion, by an order of criteria,
 * by the fixed order for sorting candidates, by rank within a list and by the choice of the
 * largest remnant. MakeSolution builds the solutions from a few given figures, so a test sets the
 * figures it is about and leaves the rest equal. CompareRectPacking and CompareRectPackingBy give
 * 1 when the first solution is better, while CompareCandidates then gives a negative value, as a
 * sort expects.
 */
#include "engine/SolutionCompare.h"

#include "solver_fixtures.h"

#include <gtest/gtest.h>
#include <string>

namespace tvm {
namespace {

using test::MakeSolution;
using test::TFigures;

constexpr TComparisonOrder kDefaultOrder{
    rtYield,           rtDrawingsQty, rtContiPartsArrange, rtPartsStraddlingPoint, rtRotationalRrocesses,
    rtMaxRemainingSize};

// Figures where A is better than B under exactly the named criterion.
struct TCriterionCase {
    TRectCompType Criterion;
    TFigures A;
    TFigures B;
};

std::vector<TCriterionCase> CriterionCases() {
    std::vector<TCriterionCase> cases;
    TFigures base;
    base.Used = 3;
    base.Layouts = 3;
    base.Conti = 2.0;
    base.Strad = 2;
    base.Rotations = 4;
    // Each case starts from a copy of the base and changes one figure, which keeps the other five
    // criteria tied. Less is better for Used, Layouts, Strad and Rotations, more for Conti and
    // RemW.
    auto with = [&](TRectCompType c, auto change) {
        TFigures better = base;
        change(better);
        cases.push_back({c, better, base});
    };
    with(rtYield, [](TFigures& f) { f.Used = 2; });
    with(rtDrawingsQty, [](TFigures& f) { f.Layouts = 2; });
    with(rtContiPartsArrange, [](TFigures& f) { f.Conti = 2.5; });
    with(rtPartsStraddlingPoint, [](TFigures& f) { f.Strad = 1; });
    with(rtRotationalRrocesses, [](TFigures& f) { f.Rotations = 3; });
    with(rtMaxRemainingSize, [](TFigures& f) { f.RemW = 20; });
    return cases;
}

TEST(CompareRectPacking, EachCriterionDecidesInBothSensesAndOnlyItself) {
    for (const TCriterionCase& c : CriterionCases()) {
        SCOPED_TRACE(std::string(EnumToIdent(c.Criterion)));
        auto a = MakeSolution(c.A);
        auto b = MakeSolution(c.B);
        EXPECT_EQ(CompareRectPackingBy(c.Criterion, *a, *b), 1);
        EXPECT_EQ(CompareRectPackingBy(c.Criterion, *b, *a), -1);
        // Runs over the criteria by number, which needs rtYield to rtMaxRemainingSize to be
        // consecutive. The order below is filled the same way: five others in places 0 to 4, the
        // criterion in place 5.
        for (std::int32_t other = rtYield; other <= rtMaxRemainingSize; ++other) {
            if (other == c.Criterion) continue;
            EXPECT_EQ(CompareRectPackingBy(static_cast<TRectCompType>(other), *a, *b), 0) << other;
        }
        // With the criterion last in the order, the others tie and it still decides.
        TComparisonOrder order{};
        std::size_t k = 0;
        for (std::int32_t other = rtYield; other <= rtMaxRemainingSize; ++other)
            if (other != c.Criterion) order[k++] = static_cast<TRectCompType>(other);
        order[5] = c.Criterion;
        EXPECT_EQ(CompareRectPacking(*a, *b, order), 1);
        EXPECT_EQ(CompareRectPacking(*b, *a, order), -1);
    }
}

TEST(CompareRectPacking, TheOrderDecidesBetweenConflictingCriteria) {
    TFigures fewerLayouts;
    fewerLayouts.Layouts = 1;
    fewerLayouts.Used = 3;
    TFigures lessStock;
    lessStock.Layouts = 2;
    lessStock.Used = 2;
    auto a = MakeSolution(fewerLayouts);
    auto b = MakeSolution(lessStock);
    // The two differ in opposite senses, so the criterion that stands first settles it: stock used
    // favours b, and with layouts first the same pair goes to a.
    EXPECT_EQ(CompareRectPacking(*a, *b, kDefaultOrder), -1);
    const TComparisonOrder layoutsFirst{rtDrawingsQty,         rtYield,
                                        rtContiPartsArrange,   rtPartsStraddlingPoint,
                                        rtRotationalRrocesses, rtMaxRemainingSize};
    EXPECT_EQ(CompareRectPacking(*a, *b, layoutsFirst), 1);
}

TEST(CompareRectPacking, FewerPartsLeftComesBeforeEveryCriterion) {
    TFigures worse;
    worse.Used = 1;
    // One part left over outweighs the smaller stock use, 1 against 5.
    worse.Left = 1;
    TFigures complete;
    complete.Used = 5;
    complete.Layouts = 5;
    auto a = MakeSolution(complete);
    auto b = MakeSolution(worse);
    EXPECT_EQ(CompareRectPacking(*a, *b, kDefaultOrder), 1);
    EXPECT_EQ(CompareRectPacking(*b, *a, kDefaultOrder), -1);
}

TEST(CompareRectPacking, EqualSolutionsGiveZero) {
    auto a = MakeSolution({});
    auto b = MakeSolution({});
    EXPECT_EQ(CompareRectPacking(*a, *b, kDefaultOrder), 0);
    EXPECT_EQ(CompareCandidates(*a, *b), 0);
}

TEST(CompareRectPacking, CostObjectiveRanksYieldByCostWithTolerance) {
    TFigures cheap;
    cheap.MinimizeCost = true;
    cheap.Cost = 100.0;
    cheap.Used = 5; // more stock, yet cheaper
    TFigures dear = cheap;
    dear.Cost = 120.0;
    dear.Used = 2;
    auto a = MakeSolution(cheap);
    auto b = MakeSolution(dear);
    EXPECT_EQ(CompareRectPackingBy(rtYield, *a, *b), 1);
    TFigures almost = cheap;
    // A relative difference of 1e-13 counts as a tie in cost, so rounding in a sum can't decide.
    // The layout count, next in the order, then does.
    almost.Cost = 100.0 * (1 + 1e-13);
    almost.Layouts = 2;
    auto c = MakeSolution(almost);
    EXPECT_EQ(CompareRectPackingBy(rtYield, *a, *c), 0);
    EXPECT_EQ(CompareRectPacking(*a, *c, kDefaultOrder), 1); // layouts decide
}

TEST(CompareCandidates, FixedOrderPutsTheBetterFirstAndIgnoresPartsLeft) {
    TFigures best;
    best.Used = 2;
    // Parts left over don't count here, whereas CompareRectPacking would put this solution behind
    // the other two.
    best.Left = 3;
    TFigures second;
    second.Used = 3;
    second.Layouts = 1;
    TFigures third;
    third.Used = 3;
    third.Layouts = 2;
    TRectPackingList list;
    list.push_back(MakeSolution(third));
    list.push_back(MakeSolution(best));
    list.push_back(MakeSolution(second));
    // Plain pointers are noted before the sort, as sorting moves the owning pointers within the
    // list and an index then names another solution.
    TRectPacking* const expected[] = {list[1].get(), list[2].get(), list[0].get()};
    EXPECT_LT(CompareCandidates(*list[1], *list[2]), 0);
    EXPECT_GT(CompareCandidates(*list[0], *list[2]), 0);
    SortCandidates(list);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(list[i].get(), expected[i]) << i;
}

TEST(CalcRanks, CountsStrictlyBetterMembersPerCriterion) {
    TFigures a; // best stock, most layouts
    a.Used = 2;
    a.Layouts = 3;
    a.Strad = 1;
    TFigures b; // middle
    b.Used = 3;
    b.Layouts = 2;
    b.Strad = 1;
    TFigures c; // worst stock, fewest layouts, equal straddling
    c.Used = 4;
    c.Layouts = 1;
    c.Strad = 1;
    c.RemW = 90; // the remaining-size rank stays 1 whatever
    TRectPackingList list;
    list.push_back(MakeSolution(a));
    list.push_back(MakeSolution(b));
    list.push_back(MakeSolution(c));
    // A rank is 1 plus the number of members that are strictly better. The first member uses the
    // least stock, rank 1, but two others have fewer layouts, rank 3. Equal straddling gives rank
    // 1 to each.
    EXPECT_EQ(CalcRanks(*list[0], list), (TRanks{1, 3, 1, 1, 1, 1}));
    EXPECT_EQ(CalcRanks(*list[1], list), (TRanks{2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(CalcRanks(*list[2], list), (TRanks{3, 1, 1, 1, 1, 1}));
}

TEST(FindBestRemainRect, LargestRemnantAmongTheBestValueThenSpaceValue) {
    struct TCase {
        const char* Name;
        std::vector<TFigures> Members;
        double BestValue;
        int Expected; // index, -1 for none
    };
    TFigures best;
    best.Ratio = 0.9;
    TFigures bigger = best;
    bigger.RemW = 30;
    TFigures biggerMoreSpace = bigger;
    biggerMoreSpace.Space = 5.0;
    TFigures worseButHuge = best;
    worseButHuge.Ratio = 0.8;
    worseButHuge.RemW = 90;
    // A member takes part if its ratio equals the value asked for, so the huge remnant at 0.8 is
    // passed over. Then the larger remnant wins, then the larger space value, and among full
    // equals the first stays.
    const std::vector<TCase> cases = {
        {"first of equals", {best, best}, 0.9, 0},
        {"larger remnant wins", {best, bigger, worseButHuge}, 0.9, 1},
        {"space value breaks a remnant tie", {bigger, biggerMoreSpace}, 0.9, 1},
        {"no member has the value", {worseButHuge}, 0.9, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRectPackingList list;
        for (const TFigures& f : c.Members)
            list.push_back(MakeSolution(f));
        // The pointer refers to a member that the list still owns, and is null when no member has
        // the value.
        TRectPacking* const found = FindBestRemainRect(list, c.BestValue);
        EXPECT_EQ(found, c.Expected < 0 ? nullptr : list[static_cast<std::size_t>(c.Expected)].get());
    }
}

} // namespace
} // namespace tvm
