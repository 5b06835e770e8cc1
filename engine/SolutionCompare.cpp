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

int CompareRectPackingBy(TRectCompType Criterion, TRectPacking& A, TRectPacking& B) {
    switch (Criterion) {
    case rtYield:
        if (A.Options.MinimizeCost) return -CompareValue(A.SumCost(), B.SumCost());
        return Lower(A.GetSumBoardArea(), B.GetSumBoardArea());
    case rtDrawingsQty:
        return Lower(A.PanelSawList.size(), B.PanelSawList.size());
    case rtContiPartsArrange:
        return CompareValue(A.AvgNumArrayParts(), B.AvgNumArrayParts());
    case rtPartsStraddlingPoint:
        return Lower(A.PanelStraddlingPoint(), B.PanelStraddlingPoint());
    case rtRotationalRrocesses:
        return Lower(A.SumRotationsNumber(), B.SumRotationsNumber());
    case rtMaxRemainingSize:
        return CompareValue(A.RemainingArea(), B.RemainingArea());
    }
    return 0;
}

int CompareRectPacking(TRectPacking& A, TRectPacking& B, const TComparisonOrder& Order) {
    if (const int r = Lower(A.RemainingSumParts.load(), B.RemainingSumParts.load()); r != 0) return r;
    for (const TRectCompType c : Order)
        if (const int r = CompareRectPackingBy(c, A, B); r != 0) return r;
    return 0;
}

int CompareCandidates(TRectPacking& Left, TRectPacking& Right) {
    for (const TRectCompType c : kCandidateOrder)
        if (const int r = CompareRectPackingBy(c, Left, Right); r != 0) return -r;
    return 0;
}

void SortCandidates(TRectPackingList& List) {
    SafeStableSort(List, [](const std::unique_ptr<TRectPacking>& a, const std::unique_ptr<TRectPacking>& b) {
        return CompareCandidates(*a, *b) < 0;
    });
}

TRanks CalcRanks(TRectPacking& M, const TRectPackingList& List) {
    TRanks ranks{1, 1, 1, 1, 1, 1};
    for (std::int32_t c = rtYield; c <= rtRotationalRrocesses; ++c)
        for (const auto& other : List)
            if (other.get() != &M && CompareRectPackingBy(static_cast<TRectCompType>(c), *other, M) > 0)
                ++ranks[static_cast<std::size_t>(c)];
    return ranks;
}

double CandidateValue(TRectPacking& R) {
    return R.Options.MinimizeCost ? R.SumCost() : R.Ratio();
}

TRectPacking* FindBestRemainRect(const TRectPackingList& List, double BestValue) {
    TRectPacking* choice = nullptr;
    for (const auto& member : List) {
        if (!SameValue(CandidateValue(*member), BestValue)) continue;
        if (!choice) {
            choice = member.get();
            continue;
        }
        const int area = CompareValue(member->RemainingArea(), choice->RemainingArea());
        if (area > 0 || (area == 0 && CompareValue(member->SpaceValue(), choice->SpaceValue()) > 0))
            choice = member.get();
    }
    return choice;
}

} // namespace tvm
