// The summary of a result shown in the value panel and copied from the candidate list.
#pragma once

#include "results/ResultLists.h"
#include "sheets/Sheet.h"

#include <string>

namespace tvm {

class TRectPacking;

// Lines "name=value", each ended by CR LF: the total stock cost when the active sheet holds a
// result and minimises cost, else the yield; the number of layouts; for a 2D result the
// continuity, rotations, panel straddling and largest remnant; the run time in total hours.
// Numbers in the program's number format.
std::string GetResultSummaryText(TRectPacking& packing, const TSheet* activeSheet,
                                 const TResultTextOptions& options);

// The height the value list needs for its lines: half a row more than the lines, rounded
// (halves to even). Limits the value panel's splitter and sizes the panel after a solve.
int ValueListHeightLimit(int rowHeight, int lineCount);

// The splitter's new size: the proposed one, limited to ValueListHeightLimit when the panel is
// shown and the list holds lines.
int ValueListSplitterSize(int proposed, bool panelVisible, int rowHeight, int lineCount);

} // namespace tvm
