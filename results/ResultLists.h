// The result lists of a sheet's shown result, line by line: placed parts with their stock,
// used stock, remnants, layouts with their parts, the tab-separated text report; and the
// unit cost of every part. Lines carry no line break; writing them is ResultFiles.h's job.
#pragma once

#include "sheets/Sheet.h"

#include <string>
#include <vector>

namespace tvm {

class TPanelSaw;

// Option values of the options dialog that the result texts read.
struct TResultTextOptions {
    // Captions of the width and height columns as typed; blank gives "横" and "縦".
    std::string HorizontalCaption;
    std::string VerticalCaption;
    // "カットレイアウト図ごとに歩留まりを表示する": the 1D formula lines start with the yield.
    bool YieldPerStocks = false;
    // The user's time separator, for run times.
    std::string TimeSeparator = ":";
};

// The width and height column captions of the result files: trimmed, "横" / "縦" when blank.
std::string WidthCaption(const TResultTextOptions& options);
std::string HeightCaption(const TResultTextOptions& options);
// The same captions where they are printed: blank gives them in the user's language.
std::string ShownWidthCaption(const TResultTextOptions& options);
std::string ShownHeightCaption(const TResultTextOptions& options);

// Each part row with the stock rows its pieces were cut from (one line per stock row used;
// an unplaced row ends in empty stock fields). No line without a result.
std::vector<std::string> SaveToPartsCSVData(const TSheet& sheet);
// One line per stock row of the result, stock numbered from 0.
std::vector<std::string> SaveToSourcesCSVData(const TSheet& sheet);
// Every free space once per stock piece cut, grouped by size and layout.
std::vector<std::string> SaveToSpaceCSVData(const TSheet& sheet);
// One line per part type of each layout.
std::vector<std::string> SaveToLayoutCSVData(const TSheet& sheet);
// The tab-separated report of a 2D result: a header, then per layout its part lines and an
// empty line.
std::vector<std::string> MakeTextReport(const TSheet& sheet, const TResultTextOptions& options);

// Appends the layout's part lines (TPanelSaw::GetPartsTabTextList), each after the prefix,
// then one empty line: a layout block of the text report and of the 1D text.
void AddLayoutPartLines(TPanelSaw& layout, const std::string& prefix, std::vector<std::string>& lines);

// Writes each part's share of the used stock's cost into the part rows of the sheet and of
// every result holding them: part area / used stock area (trims included) x total cost,
// divided by the yield when unitDivYield is set ("Print" / "UnitDivYieldCheck"). NaN when the
// result has no yield. Nothing without a result or with empty part or stock rows.
void CalcPartsUnitCost(TSheet& sheet, bool unitDivYield);

} // namespace tvm
