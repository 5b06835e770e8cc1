// Access to the 1D engine's private steps for the tests.
#pragma once

#include "engine/LongMaterialOptimizer.h"

#include <algorithm>

namespace tvm {

struct TLengthPackingInspector {
    static std::vector<std::uint32_t>& RemainingParts(TLengthPacking& lp) { return lp.RemainingParts; }
    static std::vector<std::uint32_t>& RemainingSource(TLengthPacking& lp) { return lp.RemainingSource; }
    static bool MakeCrosscuts(TLengthPacking& lp, TCrosscutList& candidates, std::int32_t target,
                              std::int32_t stockIndex, std::int32_t wanted, TFilterCode fill = FilterAll) {
        return lp.MakeCrosscuts(candidates, target, stockIndex, 0, wanted, fill);
    }
    static TCrosscutOwner DPItemsToCrosscut(const TLengthPacking& lp, std::int32_t stockIndex,
                                            const TPartsItemDynArray& items) {
        return lp.DPItemsToCrosscut(stockIndex, items, 1.0);
    }
    static void SetCrosscutCount(const TLengthPacking& lp, TCrosscut& c, std::uint32_t n) {
        lp.SetCrosscutCount(c, n);
    }
    static std::int32_t BalanceCount(const TLengthPacking& lp, const TCrosscut& a, const TCrosscut& b) {
        return lp.BalanceCount(a, b);
    }
    // One pass of the pattern search over every row and part, as a step runs it.
    static std::vector<TCrosscutList> CollectCrosscuts(TLengthPacking& lp, std::int32_t breadth) {
        lp.FBreadth = breadth;
        lp.FSlots.clear();
        lp.FSlots.resize(static_cast<std::size_t>(std::min(lp.StockCount(), 5)));
        bool found = false, dropped = false;
        lp.CollectCrosscuts(FilterAll, FilterAll, FilterAll, found, dropped);
        return std::move(lp.FSlots);
    }
    static std::size_t TableBytes(const TLengthPacking& lp) { return lp.FTable.AllocatedBytes(); }
    static void SetSums(TLengthPacking& lp, std::int64_t sumSourceLength, double sumCost) {
        lp.FSumSourceLength = sumSourceLength;
        lp.FSumCost = sumCost;
    }
    // A branch of lp with one more pattern, taken up at once.
    static std::unique_ptr<TLengthPacking> CreateBranch(TLengthPacking& lp, TCrosscutOwner c) {
        return lp.CreateBranch(std::move(c))->TakeUp();
    }
    static std::unique_ptr<TLengthBranch> KeepBranch(TLengthPacking& lp, TCrosscutOwner c) {
        return lp.CreateBranch(std::move(c));
    }
    static void ApplyCrosscut(TLengthPacking& lp, TCrosscutOwner c) { lp.ApplyCrosscut(std::move(c)); }
};

} // namespace tvm
