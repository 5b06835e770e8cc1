/*
 * Turns the part and stock rows of a job into the options the engines read. SetJobRows drives the
 * work: it sorts and numbers both lists, then derives the target order, the smallest side and the
 * totals, and hands the lists over last. MakePartsOrder ranks parts first by the stock row found
 * by GetSmallestFitStockIndex, so both depend on the stock already being in list order.
 */
#include "engine/JobInput.h"

#include "engine/SafeSort.h"

#include <algorithm>
#include <limits>

namespace tvm {

std::int32_t GetSmallestFitStockIndex(std::span<const TBoard> stock, const TBoard& part) {
    // Scans from the end, so the first hit is the last fitting row; an empty stock list skips the
    // loop and gives 0.
    for (std::size_t i = stock.size(); i-- > 0;)
        if (FitsSomeWay(part, stock[i].Size)) return static_cast<std::int32_t>(i);
    return 0;
}

std::vector<std::int32_t> MakePartsOrder(std::span<const TBoard> parts, std::span<const TBoard> stock,
                                         const TTextCompare& compareText) {
    std::vector<std::int32_t> fit(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        fit[i] = GetSmallestFitStockIndex(stock, parts[i]);
    // -1 when a comes first.
    auto compare = [&](std::int32_t ia, std::int32_t ib) {
        const TBoard& a = parts[static_cast<std::size_t>(ia)];
        const TBoard& b = parts[static_cast<std::size_t>(ib)];
        auto desc = [](auto x, auto y) { return x > y ? -1 : (x < y ? 1 : 0); };
        // A lower stock index wins: a part that fits only row 0 comes before one that also fits
        // row 1.
        if (fit[ia] != fit[ib]) return fit[ia] < fit[ib] ? -1 : 1;
        if (const int c = desc(Area(a.Size), Area(b.Size))) return c;
        if (const int c = desc(a.Size.cx, b.Size.cx)) return c;
        if (const int c = desc(a.CanRotate, b.CanRotate)) return c;
        if (const int c = desc(a.ProcessedEnd, b.ProcessedEnd)) return c;
        // Only comment columns that both rows have are compared; if those tie, the count decides.
        const std::size_t n = std::min(a.Comment.size(), b.Comment.size());
        for (std::size_t k = 0; k < n; ++k) {
            const int c = compareText(a.Comment[k], b.Comment[k]);
            if (c != 0) return c > 0 ? -1 : 1;
        }
        return desc(a.Count, b.Count);
    };
    std::vector<std::int32_t> order(parts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::int32_t>(i);
    SafeStableSort(order, [&](std::int32_t a, std::int32_t b) { return compare(a, b) < 0; });
    return order;
}

std::int32_t GetMinPartSide(std::span<const TBoard> parts, bool lineMode) {
    std::int32_t m = std::numeric_limits<std::int32_t>::max();
    for (const TBoard& p : parts)
        m = std::min(m, lineMode ? p.Size.cx : std::min(p.Size.cx, p.Size.cy));
    return m;
}

void SetJobRows(TRectPackingOptions& options, TBoardDynArray parts, TBoardDynArray stock,
                const TTextCompare& compareText) {
    // Sorting must come first, because Index and the entries of PartsOrder are positions in the
    // sorted lists.
    BoardDynArraySort(parts, compareText);
    BoardDynArraySort(stock, compareText);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].Index = static_cast<std::int32_t>(i);
        parts[i].IsParts = true;
        total += parts[i].Count;
    }
    for (std::size_t i = 0; i < stock.size(); ++i) {
        stock[i].Index = static_cast<std::int32_t>(i);
        stock[i].IsParts = false;
    }
    options.PartsOrder = MakePartsOrder(parts, stock, compareText);
    options.MinimumNumber = GetMinPartSide(parts, options.LineMode);
    // The sum is kept in 64 bits and capped here instead of wrapping: 5,000,000,000 pieces become
    // 4,294,967,295.
    options.SRemainingSumParts = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu));
    options.SumPartsQty = SumPartsQtyEstimate(static_cast<double>(total));
    options.Parts = std::move(parts);
    options.Source = std::move(stock);
}

} // namespace tvm
