// Small hand-built jobs for the engine tests.
#pragma once

#include "engine/Records.h"
#include "engine/RectPacking.h"

#include <cstdint>
#include <vector>

namespace tvm::test {

inline TBoard Row(std::int32_t cx, std::int32_t cy, std::uint32_t count, bool canRotate = true) {
    TBoard b;
    b.Size = {cx, cy};
    b.Count = count;
    b.CanRotate = canRotate;
    return b;
}

// A 1D row: length cx, working length cx + kerf (less the change for processed parts).
inline TBoard Bar(std::int32_t cx, std::uint32_t count, std::int32_t kerf, bool processed = false,
                  std::int32_t change = 0) {
    TBoard b;
    b.Size = {cx, 1};
    b.Length = cx + kerf - (processed ? change : 0);
    b.Count = count;
    b.ProcessedEnd = processed;
    return b;
}

inline TRectPackingOptions Job(std::vector<TBoard> parts, std::vector<TBoard> stock, std::int32_t kerf,
                               bool lineMode = false) {
    TRectPackingOptions o;
    std::uint32_t total = 0;
    for (const TBoard& p : parts)
        total += p.Count;
    o.Parts = std::move(parts);
    o.Source = std::move(stock);
    o.KerfSize = kerf;
    o.LineMode = lineMode;
    o.SRemainingSumParts = total;
    return o;
}

// Turns a free space into a block of part `row` (colCount x rowCount pieces).
inline void MakeBlock(TPanelSaw& layout, PBoardNode space, std::int32_t row, std::int32_t cols,
                      std::int32_t rows, bool turned = false) {
    space->Category = turned ? cgPartsLength : cgPartsSide;
    space->PartsIndex = row;
    space->colCount = cols;
    space->RowCount = rows;
    std::erase(layout.SpaceList, space);
    layout.PartsQtyList[row] += static_cast<std::uint32_t>(cols * rows);
}

} // namespace tvm::test
