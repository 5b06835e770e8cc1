// The candidate list of a sheet solved for several candidates: the criteria's
// text form and captions, each candidate's value texts and ranks, and the
// order of the list's lines. No widgets.
#pragma once

#include "engine/Records.h"
#include "engine/RectPacking.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

inline constexpr TComparisonOrder DefaultCandidateOrder{
    rtYield,           rtDrawingsQty, rtContiPartsArrange, rtPartsStraddlingPoint, rtRotationalRrocesses,
    rtMaxRemainingSize};

// The order of a stored text: six distinct criterion identifiers separated by
// commas (fields may be quoted; more fields are ignored); anything else, and
// "rtMultipleCandidates", gives the default order.
TComparisonOrder StrToRectCompType(std::string_view text);
std::string ComparisonOrderText(const TComparisonOrder& order);

// Column captions (translated); under the cost objective the yield column is the total cost.
QString RectCompTypeToColumnCaption(TRectCompType criterion, bool minimizeCost);
// The criterion of a caption, translated or not; none for any other text.
std::optional<TRectCompType> ColumnCaptionToRectCompType(const QString& caption);
// The criteria of columns in display order (none: a column of no criterion);
// positions left over stay rtYield.
TComparisonOrder ColumnIdsToComparisonOrder(const std::vector<std::optional<TRectCompType>>& columns);
// The same, the columns named by their captions.
TComparisonOrder ColumnsToComparisonOrder(const std::vector<QString>& captions);

// A yield ratio as a percentage: rounded to three significant digits, written with two decimals.
QString YieldValueText(double vRatio, const QLocale& locale);

// The value text of a candidate under a criterion.
QString CandidateValueText(TRectPacking& candidate, TRectCompType criterion, const QLocale& locale);

// Sets every candidate's ranks: 1 + the candidates strictly better under each
// criterion (ties share a rank); all 1 for a single candidate or a NaN yield.
void SetCandidateRanks(const std::vector<TRectPacking*>& candidates);

// a against b for the list's sort: the key criterion first (its natural
// order, reversed when reversed), then the other criteria of order in turn.
// Negative puts a first.
int CompareCandidateLines(TRectPacking& a, TRectPacking& b, const TComparisonOrder& order, int keyColumn,
                          bool reversed);

// ---- The cells: the value and, right of it, "[rank]" in a reserved width ----

// The decimal digits of a rank (at least 1).
int RankDigits(int rank);
// The text whose width a column reserves for its ranks: "[ ]" and one "8" per digit.
QString RankReserveText(int digits);

// A criterion column's width limits: at least the width of "WW"; at most that
// width plus the caption's, or the widest value with the rank reserve and the
// cell margins when that is wider.
struct TColumnLimits {
    int Min = 0;
    int Max = 0;
};
TColumnLimits CandidateColumnLimits(int wwWidth, int captionWidth, int widestValue, int rankReserve,
                                    int cellMargins);
// Shares the available width among the columns, each held within its limits:
// columns that reach a limit keep it and the rest share what is left.
std::vector<int> FitCandidateColumns(int available, const std::vector<TColumnLimits>& limits);

// The list's height. lines: the height of the lines and a quarter line;
// chrome: the header and the frame; maxLines: the height of six and a quarter
// lines. Without a stored height of at least minSize, the lines within
// minSize..maxLines and half the pane; with one, the stored height, not more
// than the lines and a quarter letter height. The height is also the new
// stored height.
int CandidateListHeight(int stored, int minSize, int chrome, int lines, int maxLines, int halfPane,
                        int quarterLetter);

} // namespace tvm
