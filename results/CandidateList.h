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
TComparisonOrder StrToRectCompType(std::string_view Text);
std::string ComparisonOrderText(const TComparisonOrder& Order);

// Column captions; under the cost objective the yield column is the total cost.
QString RectCompTypeToColumnCaption(TRectCompType Criterion, bool MinimizeCost);
std::optional<TRectCompType> ColumnCaptionToRectCompType(const QString& Caption);
// The criteria of captions in display order; positions without a criterion
// caption stay rtYield.
TComparisonOrder ColumnsToComparisonOrder(const std::vector<QString>& Captions);

// The value text of a candidate under a criterion.
QString CandidateValueText(TRectPacking& Candidate, TRectCompType Criterion, const QLocale& Locale);

// Sets every candidate's ranks: 1 + the candidates strictly better under each
// criterion (ties share a rank); all 1 for a single candidate or a NaN yield.
void SetCandidateRanks(const std::vector<TRectPacking*>& Candidates);

// A against B for the list's sort: the key criterion first (its natural
// order, reversed when Reversed), then the other criteria of Order in turn.
// Negative puts A first.
int CompareCandidateLines(TRectPacking& A, TRectPacking& B, const TComparisonOrder& Order, int KeyColumn,
                          bool Reversed);

} // namespace tvm
