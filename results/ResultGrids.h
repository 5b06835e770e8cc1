// Rows of the result grids (used stock, remnants, unplaced parts) by data item, and their
// placement into a grid through the frame's column map. The rows are read from the result
// only; building them changes nothing of it.
#pragma once

#include "sheets/ColumnMap.h"
#include "sheets/GridModel.h"
#include "sheets/Sheet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tvm {

class TRectPacking;

// One grid row by data item; an empty text is an empty cell.
struct TResultGridRow {
    std::vector<std::string> Description; // comment cells, in comment-column order
    std::string SizeX;
    std::string SizeY;
    std::string Count;
    std::string Rotation;
    std::string SubtotalCost;
    std::string LEnd;
    friend bool operator==(const TResultGridRow&, const TResultGridRow&) = default;
};

// Empties the grid and writes the rows from grid row 0, each item into the column the map
// gives it; items without a column (below 0 or beyond the grid's last column) are left out.
// The grid keeps at least one row.
void PutResultGridRows(TGridModel& grid, const TDataItemColNum& map, const std::vector<TResultGridRow>& rows);

// The smallest remnant the remnant grid and the printed remnant lines list, in internal units.
struct TMinRemnantSize {
    std::int32_t MinWidth = 0;
    std::int64_t MinArea = 0; // squared internal units
    friend bool operator==(const TMinRemnantSize&, const TMinRemnantSize&) = default;
};

// The options dialog's minimum remnant texts, per length format family.
struct TMinRemnantTexts {
    std::string DecimalsWidth, DecimalsArea;
    std::string DecimalInchesWidth, DecimalInchesArea;
    std::string FractionalInchesWidth, FractionalInchesArea;
};

// The minimum width and area for the sheet's length format: each text read as a length in the
// sheet's format and precision (0 when it does not read or is negative). The area is typed in
// square units of the format, so it is scaled twice: a length value v of it gives v times the
// units per length unit (10^precision, or the fraction's denominator).
TMinRemnantSize GetMinRemnantSize(const TRectPackingOptions& sheetOptions, const TMinRemnantTexts& texts);

// Remnant grid rows of the result: free spaces at least the minimum size (1D: length; 2D:
// area and both sides), larger area first, then larger width, then remnants that keep the
// bar's processed end after those that do not, then fewer stock pieces first; equal size and
// end mark make one row counting the stock pieces. The first comment cell holds the row
// number with four digits ("0001"), the end-processing cell "-1" for a kept end, else "0".
// Lengths in the sheet's format (sheetOptions).
std::vector<TResultGridRow> RemnantGridRows(const TRectPacking& result,
                                            const TRectPackingOptions& sheetOptions,
                                            const TMinRemnantSize& minSize);

// Unplaced-parts grid rows: each part row with a remaining quantity, in the result's order.
// The caller records exit code 31 when the result has unplaced parts.
std::vector<TResultGridRow> UnplacedPartsGridRows(const TRectPacking& result,
                                                  const TRectPackingOptions& sheetOptions);

// Used-stock grid rows: one per stock row of the result, comment cells as many as the map
// shows; the subtotal is price x used pieces as a whole number, empty for zero.
std::vector<TResultGridRow> UsedSourceGridRows(const TRectPacking& result,
                                               const TRectPackingOptions& sheetOptions,
                                               const TDataItemColNum& map);

} // namespace tvm
