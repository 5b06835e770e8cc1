// How finished solutions are ranked against each other: the 2D comparison by
// the user's order of criteria, the fixed order of a candidate list, and the
// ranks of the members of a candidate list.
#pragma once

#include "engine/Records.h"

#include <memory>
#include <vector>

namespace tvm {

class TRectPacking;

// Candidate list of a sheet solved in the multiple-candidate mode.
using TRectPackingList = std::vector<std::unique_ptr<TRectPacking>>;

// -1, 0 or 1 (1: a is the better one) under one criterion; doubles compare
// with the shared tolerance.
int CompareRectPackingBy(TRectCompType criterion, TRectPacking& a, TRectPacking& b);

// 1 when a is better: fewer parts left first, then the criteria in order.
int CompareRectPacking(TRectPacking& a, TRectPacking& b, const TComparisonOrder& order);

// The fixed order of a candidate list; negative puts left first. Parts left
// are not consulted.
int CompareCandidates(TRectPacking& left, TRectPacking& right);

// Sorts a candidate list by CompareCandidates.
void SortCandidates(TRectPackingList& list);

// Rank of m under each criterion within list: 1 + the members strictly better
// than m. The rank of rtMaxRemainingSize stays 1.
TRanks CalcRanks(TRectPacking& m, const TRectPackingList& list);

// The value a candidate list ranks by: total cost under the cost objective,
// else the yield.
double CandidateValue(TRectPacking& r);

// Among the members whose value equals bestValue, the one with the largest
// remaining area (then the larger space value); the first in list order on
// ties; nullptr when none has the best value.
TRectPacking* FindBestRemainRect(const TRectPackingList& list, double bestValue);

} // namespace tvm
