// Solutions with chosen figures and small jobs for the solver tests.
#pragma once

#include "engine/CutTree.h"
#include "engine/JobInput.h"
#include "engine/Records.h"
#include "engine/RectPacking.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tvm::test {

// The figures by which solutions are ranked, set directly.
struct TFigures {
    std::uint32_t Used = 1; // 100 x 100 panels used (stock area)
    std::size_t Layouts = 1;
    double Ratio = 0.9;
    double Cost = 0.0;          // 0: computed (no prices)
    double Conti = 1.0;         // AvgNumArrayParts
    std::int32_t Strad = 0;     // PanelStraddlingPoint
    std::int32_t Rotations = 0; // SumRotationsNumber
    std::int32_t RemW = 10;     // largest free space
    std::int32_t RemH = 10;
    double Space = 1.0;     // SpaceValue
    std::uint32_t Left = 0; // RemainingSumParts
    bool MinimizeCost = false;
    double PPYield = 0.0;
};

inline std::unique_ptr<TRectPacking> MakeSolution(const TFigures& f) {
    TRectPackingOptions o;
    TBoard stock;
    stock.Size = {100, 100};
    stock.Count = 100000;
    TBoard part;
    part.Size = {10, 10};
    part.Count = 1;
    part.IsParts = true;
    o.Source = std::vector<TBoard>{stock};
    o.Parts = std::vector<TBoard>{part};
    o.MinimizeCost = f.MinimizeCost;
    o.PPYield = f.PPYield;
    auto rp = std::make_unique<TRectPacking>(o, TRectPackingThreadListDynArray{});
    rp->RemainingSource[0] = stock.Count - f.Used;
    for (std::size_t i = 0; i < f.Layouts; ++i) {
        auto layout = std::make_unique<TPanelSaw>(rp.get(), 0, 0);
        layout->RootNode->Size = i == 0 ? TSize{f.RemW, f.RemH} : TSize{1, 1};
        layout->Count = 1;
        rp->PanelSawList.push_back(std::move(layout));
    }
    rp->FRatio = f.Ratio;
    rp->FSumCost = f.Cost;
    rp->FAvgNumArrayParts = f.Conti;
    rp->FDiscontinuousPartsLocations = f.Strad;
    rp->FSumRotationsNumber = f.Rotations;
    rp->FSpaceValue = f.Space;
    rp->RemainingSumParts = f.Left;
    return rp;
}

// A deterministic sequence for generated jobs.
class TLcg {
public:
    explicit TLcg(std::uint32_t seed) : FState(seed) {}
    std::int32_t Next(std::int32_t lo, std::int32_t hi) {
        FState = FState * 1664525u + 1013904223u;
        return lo + static_cast<std::int32_t>((FState >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    }

private:
    std::uint32_t FState;
};

// A 2D job of `types` part rows on 1000 x 800 stock, sorted as the conversion sorts it.
inline TRectPackingOptions MakeRectJob(std::uint32_t seed, std::int32_t types, std::int32_t cjt) {
    TLcg rnd(seed);
    std::vector<TBoard> parts;
    for (std::int32_t i = 0; i < types; ++i) {
        TBoard b;
        b.Size = {rnd.Next(60, 420), rnd.Next(60, 380)};
        b.Count = static_cast<std::uint32_t>(rnd.Next(1, 4));
        b.CanRotate = true;
        b.IsParts = true;
        b.ListIndex = i;
        parts.push_back(b);
    }
    TBoard stock;
    stock.Size = {1000, 800};
    stock.Count = UnlimitedCount;
    stock.Cost = 10.0;
    TRectPackingOptions o;
    o.KerfSize = 3;
    o.ConvergenceJudgmentTime = cjt;
    SetJobRows(o, std::move(parts), std::vector<TBoard>{stock}, CompareTextOrdinal);
    return o;
}

} // namespace tvm::test
