// The 1D text of a bar result: the used stock, one formula line per layout and a
// tab-separated table. Built from the result alone; it is also the text report of a 1D result.
#pragma once

#include "results/ResultLists.h"
#include "sheets/Sheet.h"

#include <string>
#include <vector>

namespace tvm {

class TPanelSaw;

// Appends the formula line of one layout: "(bar * bars) = ( " TAB, then per part type
// "(length * pieces)" joined by " + " TAB, then TAB and the first remnant when the layout has
// one, then TAB ") * [bars]". With YieldPerStocks the line starts with the layout's yield in
// percent and TAB, and shows the bar net of its trims. Lengths in the sheet's format
// (sheetOptions). Nothing for a layout without owner or parts table, or a result without
// part or stock rows.
void AddLineModeFormula(TPanelSaw* saw, const TRectPackingOptions& sheetOptions,
                        const TResultTextOptions& options, std::vector<std::string>& lines);

// Every line of the 1D text of the sheet's shown result; no lines without one.
std::vector<std::string> LineModeTextLines(const TSheet& sheet, const TResultTextOptions& options);

} // namespace tvm
