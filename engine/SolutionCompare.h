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

// -1, 0 or 1 (1: A is the better one) under one criterion; doubles compare
// with the shared tolerance.
int CompareRectPackingBy(TRectCompType Criterion, TRectPacking& A, TRectPacking& B);

// 1 when A is better: fewer parts left first, then the criteria in Order.
int CompareRectPacking(TRectPacking& A, TRectPacking& B, const TComparisonOrder& Order);

// The fixed order of a candidate list; negative puts Left first. Parts left
// are not consulted.
int CompareCandidates(TRectPacking& Left, TRectPacking& Right);

// Sorts a candidate list by CompareCandidates.
void SortCandidates(TRectPackingList& List);

// Rank of M under each criterion within List: 1 + the members strictly better
// than M. The rank of rtMaxRemainingSize stays 1.
TRanks CalcRanks(TRectPacking& M, const TRectPackingList& List);

// The value a candidate list ranks by: total cost under the cost objective,
// else the yield.
double CandidateValue(TRectPacking& R);

// Among the members whose value equals BestValue, the one with the largest
// remaining area (then the larger space value); the first in list order on
// ties; nullptr when none has the best value.
TRectPacking* FindBestRemainRect(const TRectPackingList& List, double BestValue);

} // namespace tvm
