// The 2D job solve: use-first stock, then panel after panel the best
// single-panel layouts of a few target parts on a few stock rows; runners-up
// become alternative partial solutions on the run's stack lists.
#pragma once

#include "engine/PanelSearch.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tvm {

class TPanelSaw;
class TRectPacking;

// 1 when A is the better layout of one stock panel, -1 when worse, 0 when no key decides.
int ComparePanelSaw(const TRectPacking& rp, TPanelSaw& a, TPanelSaw& b);

// The best layout found for one piece of stock row `sourceIndex`, starting
// with the target part row (-1: none); nullptr when it holds no part.
// The caller owns the result.
std::unique_ptr<TPanelSaw> RootBoardSolve(TRectPacking& rp, std::int32_t sourceIndex,
                                          std::int32_t targetPartsIndex, bool priorityContinuousPartsLayout);

// Fills the stock rows to be used first, smallest first.
void PrioritySolve(TRectPacking& rp);

// Builds (or continues) the solution; a cancelled solve leaves no layout.
void Solve(TRectPacking& rp);

// Counts of the 2D search over the whole process, for the benchmark's
// summary; relaxed, read when the work is done.
struct TRectSearchCounters {
    std::atomic<std::uint64_t> PanelSteps{0};        // full search: steps of its solutions
    std::atomic<std::uint64_t> SingleAnswerSteps{0}; // of them, steps that had one answer only
    std::atomic<std::uint64_t> BranchesPushed{0};    // single-panel search: branches put on a stack
    std::atomic<std::uint64_t> BranchesTakenUp{0};   // of them, branches taken up and solved
    std::atomic<std::uint64_t> CandidatesPopped{0};  // full search: partial solutions taken up
    std::atomic<std::uint64_t> CandidatesPruned{0};  // of them, dropped by the area bound
    void Reset();
};
TRectSearchCounters& RectSearchCounters();

// Answers kept per step for the process memory in use (bytes).
std::int32_t GetAnswerLimit(std::size_t usedMemory);
// q^k with q = 1 - SmallSourcePriorityPoint, as exp(k ln q) (1 for k = 0): the
// k-th stock row tried takes 1 - q^k off its answers' scores and ends the
// search over stock rows when its answers' yield exceeds q^(k+1).
double SourcePriorityPower(double smallSourcePriorityPoint, std::int32_t k);
// Target parts per stock row for stock area div part area.
std::int32_t GetTargetWidth(std::int64_t areaRatio);

} // namespace tvm
