/*
 * Turns the figures of two solutions into a verdict of 1, 0 or -1, and builds sorting, ranking and
 * selection on it. CompareRectPackingBy judges one criterion; the list comparisons call it
 * criterion by criterion until one decides, and CalcRanks calls it for each pair and criterion. In
 * these verdicts 1 means the first solution is better, except in CompareCandidates, which flips
 * the sign for sorting.
 */
#include "engine/SolutionCompare.h"

#include "engine/Numeric.h"
#include "engine/RectPacking.h"
#include "engine/SafeSort.h"

#include <cstdint>

namespace tvm {

namespace {

// 1 when a is the smaller (the better of a "lower is better" figure).
template <class T> int Lower(T a, T b) {
    return a < b ? 1 : (b < a ? -1 : 0);
}

constexpr TComparisonOrder kCandidateOrder{
    rtYield,           rtDrawingsQty, rtContiPartsArrange, rtPartsStraddlingPoint, rtRotationalRrocesses,
    rtMaxRemainingSize};

} // namespace

int CompareRectPackingBy(TRectCompType criterion, TRectPacking& a, TRectPacking& b) {
    switch (criterion) {
    case rtYield:
        // Lower cost is better, so the sign is turned. Without the cost objective the used board
        // area decides, not the yield figure.
        if (a.Options.MinimizeCost) return -CompareValue(a.SumCost(), b.SumCost());
        return Lower(a.GetSumBoardArea(), b.GetSumBoardArea());
    case rtDrawingsQty:
        return Lower(a.PanelSawList.size(), b.PanelSawList.size());
    case rtContiPartsArrange:
        return CompareValue(a.AvgNumArrayParts(), b.AvgNumArrayParts());
    case rtPartsStraddlingPoint:
        return Lower(a.PanelStraddlingPoint(), b.PanelStraddlingPoint());
    case rtRotationalRrocesses:
        return Lower(a.SumRotationsNumber(), b.SumRotationsNumber());
    case rtMaxRemainingSize:
        return CompareValue(a.RemainingArea(), b.RemainingArea());
    }
    // An unknown criterion counts as a tie, so the next one decides.
    return 0;
}

int CompareRectPacking(TRectPacking& a, TRectPacking& b, const TComparisonOrder& order) {
    if (const int r = Lower(a.RemainingSumParts.load(), b.RemainingSumParts.load()); r != 0) return r;
    for (const TRectCompType c : order)
        if (const int r = CompareRectPackingBy(c, a, b); r != 0) return r;
    return 0;
}

int CompareCandidates(TRectPacking& left, TRectPacking& right) {
    for (const TRectCompType c : kCandidateOrder)
        if (const int r = CompareRectPackingBy(c, left, right); r != 0) return -r;
    return 0;
}

void SortCandidates(TRectPackingList& list) {
    SafeStableSort(list, [](const std::unique_ptr<TRectPacking>& a, const std::unique_ptr<TRectPacking>& b) {
        return CompareCandidates(*a, *b) < 0;
    });
}

TRanks CalcRanks(TRectPacking& m, const TRectPackingList& list) {
    TRanks ranks{1, 1, 1, 1, 1, 1};
    // The criterion doubles as the index into ranks, so these enum values must stay consecutive.
    // Two strictly better members give rank 3, and tied members share a rank.
    for (std::int32_t c = rtYield; c <= rtRotationalRrocesses; ++c)
        for (const auto& other : list)
            if (other.get() != &m && CompareRectPackingBy(static_cast<TRectCompType>(c), *other, m) > 0)
                ++ranks[static_cast<std::size_t>(c)];
    return ranks;
}

double CandidateValue(TRectPacking& r) {
    return r.Options.MinimizeCost ? r.SumCost() : r.Ratio();
}

TRectPacking* FindBestRemainRect(const TRectPackingList& list, double bestValue) {
    TRectPacking* choice = nullptr;
    for (const auto& member : list) {
        if (!SameValue(CandidateValue(*member), bestValue)) continue;
        if (!choice) {
            choice = member.get();
            continue;
        }
        // SpaceValue matters only when the remaining areas tie within the tolerance.
        const int area = CompareValue(member->RemainingArea(), choice->RemainingArea());
        if (area > 0 || (area == 0 && CompareValue(member->SpaceValue(), choice->SpaceValue()) > 0))
            choice = member.get();
    }
    return choice;
}

} // namespace tvm
