// Moving the fields of grid-row texts from one column map to another.
#pragma once

#include "sheets/ColumnMap.h"

#include <string>
#include <vector>

namespace tvm {

// Rewrites every grid-row line of rows so that each field moves from its column under oldMap to
// the column of the same data item under newMap; the new lines have exactly as many fields as
// newMap lays out, fields without an old column are empty.
void RemapRowColumns(const TDataItemColNum& oldMap, const TDataItemColNum& newMap,
                     std::vector<std::string>* rows);

} // namespace tvm
