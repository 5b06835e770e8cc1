// Jobs and tree texts for the 2D engine tests.
#pragma once

#include "engine/JobInput.h"
#include "engine/Records.h"
#include "engine/RectPacking.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvm::test {

// A 2D job as the sheet conversion makes it: rows sorted and numbered, parts
// order, smallest usable dimension and total quantity set. Stock sizes are net.
inline TRectPackingOptions SortedJob(std::vector<TBoard> parts, std::vector<TBoard> stock, std::int32_t kerf,
                                     const std::atomic<std::size_t>* memory) {
    TRectPackingOptions o;
    o.KerfSize = kerf;
    o.PUsedMemory = memory;
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i].ListIndex = static_cast<std::int32_t>(i);
    for (std::size_t i = 0; i < stock.size(); ++i)
        stock[i].ListIndex = static_cast<std::int32_t>(i);
    SetJobRows(o, std::move(parts), std::move(stock), CompareTextOrdinal);
    return o;
}

// One empty layout of stock row 0 of a sorted job, with its own branch stacks.
struct TPanelFixture {
    std::atomic<std::size_t> Memory{0};
    TRectPackingOptions Options;
    std::unique_ptr<TRectPacking> Solution;
    std::unique_ptr<TPanelSaw> Panel;
    TPanelSawStackList Stacks{32};

    // minimumNumber -1 keeps the smallest part side.
    TPanelFixture(std::vector<TBoard> parts, std::vector<TBoard> stock, std::int32_t kerf,
                  std::int32_t minimumNumber = -1, std::int32_t maxCutLength = NoCutLengthLimit,
                  bool merge = false) {
        Options = SortedJob(std::move(parts), std::move(stock), kerf, &Memory);
        if (minimumNumber >= 0) Options.MinimumNumber = minimumNumber;
        Options.MaxCutLength = maxCutLength;
        Options.SameSizePartsMerge = merge;
        Solution = std::make_unique<TRectPacking>(Options, TRectPackingThreadListDynArray{});
        Panel = std::make_unique<TPanelSaw>(Solution.get(), 0, 0);
    }
    PBoardNode Root() const { return Panel->RootNode.get(); }
    std::size_t Pushed() const {
        std::size_t n = 0;
        for (const auto& s : Stacks)
            n += s.size();
        return n;
    }
};

inline void AppendTreeText(const TBoardNode* node, std::string& out) {
    if (node == nullptr) {
        out += "-";
        return;
    }
    out += std::to_string(static_cast<int>(node->Category)) + "(" + std::to_string(node->Origin.x) + "," +
           std::to_string(node->Origin.y) + " " + std::to_string(node->Size.cx) + "x" +
           std::to_string(node->Size.cy);
    if (node->IsPartsBlock())
        out += " p" + std::to_string(node->PartsIndex) + " " + std::to_string(node->colCount) + "x" +
               std::to_string(node->RowCount);
    if (node->IsCut()) {
        out += " ";
        AppendTreeText(node->Child[0].get(), out);
        out += " ";
        AppendTreeText(node->Child[1].get(), out);
    }
    out += ")";
}

// The tree of one layout as text.
inline std::string TreeText(const TPanelSaw& layout) {
    std::string out;
    AppendTreeText(layout.RootNode.get(), out);
    return out;
}

// Every layout of a solution (stock row, count and tree) as text.
inline std::string SolutionText(const TRectPacking& rp) {
    std::string out;
    for (const auto& layout : rp.PanelSawList)
        out += std::to_string(layout->SourceIndex) + " x" + std::to_string(layout->Count) + " " +
               TreeText(*layout) + "\n";
    return out;
}

} // namespace tvm::test
