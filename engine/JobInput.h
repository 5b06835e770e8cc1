// What the engines take of a job besides its rows: the order in which parts
// are tried as targets and the smallest usable dimension.
#pragma once

#include "engine/Records.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tvm {

// Whether a part fits a size unturned or, when it may turn, turned.
inline bool FitsSomeWay(const TBoard& part, const TSize& size) {
    return (part.Size.cx <= size.cx && part.Size.cy <= size.cy) ||
           (part.CanRotate && part.Size.cy <= size.cx && part.Size.cx <= size.cy);
}

// The last (smallest, in list order) stock row that holds the part, turned
// when it may rotate; 0 when none does.
std::int32_t GetSmallestFitStockIndex(std::span<const TBoard> stock, const TBoard& part);

// Indices of the parts in the order they are tried as targets: smallest
// fitting stock first, then area, width, rotation, processed end (larger or
// true first), comments (descending) and count (larger first).
std::vector<std::int32_t> MakePartsOrder(std::span<const TBoard> parts, std::span<const TBoard> stock,
                                         const TTextCompare& compareText);

// Smallest usable dimension: 2D the smallest of the parts' smaller sides, 1D
// the shortest part; the largest 32-bit integer without parts.
std::int32_t GetMinPartSide(std::span<const TBoard> parts, bool lineMode);

// Sorts both row lists into the list order, numbers them (Index) and sets the
// options derived from them: the rows, PartsOrder, MinimumNumber,
// SRemainingSumParts and SumPartsQty. Stock rows are net of trims already.
void SetJobRows(TRectPackingOptions& options, TBoardDynArray parts, TBoardDynArray stock,
                const TTextCompare& compareText);

} // namespace tvm
