// The cut tree of a 1D bar built from its pattern.
#include "engine/BarLayout.h"

#include "engine/SafeSort.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace tvm {

void TPanelSaw::LineQtyToCutLayout() {
    TRectPacking& owner = *RectPacking;
    const bool edge = owner.Options.EdgeProcessing;
    const std::int64_t k = FKerfSize;
    const TBoard& bar = SourceList()[static_cast<std::size_t>(SourceIndex)];
    auto part = [this](std::int32_t row) -> const TBoard& {
        return PartsList()[static_cast<std::size_t>(row)];
    };

    // 1. Order of the pieces along the bar: processed parts first (end
    // processing only), then by part row.
    std::vector<std::pair<std::int32_t, std::uint32_t>> pairs(PartsQtyList.begin(), PartsQtyList.end());
    if (edge)
        SafeStableSort(pairs, [&](const auto& a, const auto& b) {
            return part(a.first).ProcessedEnd && !part(b.first).ProcessedEnd;
        });

    // 2. A fresh tree of one free space.
    SetTree(std::make_unique<TBoardNode>());
    RootNode->Size = bar.Size;
    PBoardNode c = RootNode.get();
    PBoardNode processedEnd = nullptr;

    // A cut of a zero (or negative) length is never made: C stays as it is.
    auto cut = [&](std::int64_t value) -> PBoardNode {
        if (value <= 0) return nullptr;
        if (value > c->Size.cx) throw std::runtime_error("cutting pattern longer than its bar");
        PBoardNode node = c;
        VCut(node, static_cast<std::int32_t>(value));
        return node;
    };
    auto makeBlock = [&](PBoardNode cutNode, std::int32_t row, std::int32_t n) {
        TBoardNode* block = cutNode->Child[0].get();
        block->Category = cgPartsSide;
        block->PartsIndex = row;
        block->colCount = n;
        block->RowCount = 1;
        c = cutNode->Child[1].get();
    };

    // 3. One block per pair along the bar.
    bool first = true;
    const bool processedBar = edge && bar.ProcessedEnd;
    for (const auto& [row, n] : pairs) {
        if (!c) break;
        owner.RemainingParts[static_cast<std::size_t>(row)] -= n * Count;
        owner.RemainingSumParts -= n * Count;
        const TBoard& p = part(row);
        const std::int64_t len = p.Length;
        const bool firstOnProcessedBar = first && processedBar;
        first = false;
        if (firstOnProcessedBar && p.ProcessedEnd) {
            // b. The first piece uses the bar's own processed end.
            PBoardNode node = cut(p.Size.cx);
            if (!node) continue;
            makeBlock(node, row, 1);
            if (n > 1 && c) {
                if (PBoardNode rest = cut(std::int64_t{n - 1} * len - k))
                    makeBlock(rest, row, static_cast<std::int32_t>(n - 1));
            }
            continue;
        }
        if (firstOnProcessedBar) {
            // c. The processed end is cut away first.
            std::int64_t used = 0;
            for (const auto& [r, m] : pairs)
                used += std::int64_t{m} * part(r).Length;
            if (PBoardNode node = cut(bar.Size.cx - used)) {
                processedEnd = node->Child[0].get();
                processedEnd->SpaceIndex = -1;
                c = node->Child[1].get();
                if (!c) continue;
            }
        }
        // d., e. A block of n pieces.
        if (PBoardNode node = cut(std::int64_t{n} * len - k))
            makeBlock(node, row, static_cast<std::int32_t>(n));
    }

    // 4. The end remnant first, then the cut-away processed end.
    SpaceList.clear();
    if (c) SpaceList.push_back(c);
    if (processedEnd) SpaceList.push_back(processedEnd);
}

} // namespace tvm
