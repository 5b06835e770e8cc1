/*
 * Builds a 2D solution one stock panel at a time. Solve first lets PrioritySolve fill the
 * use-first rows, then at each step asks GetAnsList for ranked single-panel layouts, which come
 * from RootBoardSolve runs over several target parts and stock rows. The front answer joins the
 * solution, and the others become copied partial solutions on the stack lists. The remaining part
 * and stock quantities in TRectPacking carry the state between steps, so they must be updated
 * before the next search.
 */
#include "engine/RectSolve.h"

#include "engine/Numeric.h"
#include "engine/RectPacking.h"
#include "engine/SafeSort.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>
#include <vector>

namespace tvm {

namespace {

constexpr std::size_t kBranchStacks = 32;
// Counts stock rows that gave at least one answer; rows without answers do not use up this
// allowance.
constexpr std::int32_t kRowsWithAnswers = 5;
constexpr double kYieldBand = 0.9;

// The smallest stock row with pieces left that the part fits, or 0.
std::int32_t GetMaxSourceIndex(const TRectPacking& rp, std::int32_t partRow) {
    // Scanning down from the last row makes the first hit the highest index. A result of 0 can
    // mean that row 0 fits or that no row does, so it does not prove a fit.
    const TBoard& part = rp.PartsList()[static_cast<std::size_t>(partRow)];
    const auto& source = rp.SourceList();
    for (std::size_t i = source.size(); i-- > 0;)
        if (rp.RemainingSource[i] > 0 && FitsSomeWay(part, source[i].Size))
            return static_cast<std::int32_t>(i);
    return 0;
}

// The solution takes over the quantities left after a layout.
void TakeRemaining(TRectPacking& rp, const TPanelSaw& layout) {
    // The stock quantity is not touched here: each caller subtracts the layout's Count from
    // RemainingSource itself, after running ReCalc on the layout.
    rp.RemainingParts = layout.RemainingParts;
    rp.RemainingSumParts = layout.RemainingSumParts;
}

using TLayoutPtr = std::unique_ptr<TPanelSaw>;
using TLayouts = std::vector<TLayoutPtr>;

// Keeps the layout in the temporary answers of one stock row, or frees it.
void AddAnswer(const TRectPacking& rp, TLayoutPtr layout, TLayouts& kept) {
    // With stack lists the runners-up are wanted, so one layout is kept per distinct
    // SumPartsValue: values 10, 12 and 10 leave two entries. A tie keeps the earlier layout.
    if (!rp.RectStackList.empty()) {
        for (TLayoutPtr& entry : kept) {
            if (!SameValue(entry->SumPartsValue(), layout->SumPartsValue())) continue;
            if (ComparePanelSaw(rp, *layout, *entry) == 1) entry = std::move(layout);
            return;
        }
        kept.push_back(std::move(layout));
        return;
    }
    // Without stack lists no runner-up is used later, so the list holds the single best layout.
    if (kept.empty())
        kept.push_back(std::move(layout));
    else if (ComparePanelSaw(rp, *layout, *kept.front()) == 1)
        kept.front() = std::move(layout);
}

// Solves the listed target parts on one stock row; results in listing order.
TLayouts SolveTargets(TRectPacking& rp, std::int32_t row, const std::vector<std::int32_t>& targets) {
    const bool p = rp.Options.StradPointReducSearch;
    rp.NumConcurrentExe = static_cast<std::int32_t>(targets.size());
    TLayouts collected;
    if (targets.size() == 1) {
        if (TLayoutPtr layout = RootBoardSolve(rp, row, targets[0], p))
            collected.push_back(std::move(layout));
        return collected;
    }
    // One slot per iteration, handed over with release and acquire.
    std::vector<std::atomic<TPanelSaw*>> slots(targets.size());
    for (auto& slot : slots)
        slot.store(nullptr, std::memory_order_relaxed);
    // Isolated, so that this thread never takes up an unrelated task while it waits.
    tbb::this_task_arena::isolate([&] {
        // A grain of 1 with the simple partitioner makes each target its own task, so a slow
        // target does not hold up others in the same chunk.
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, targets.size(), 1),
            [&](const tbb::blocked_range<std::size_t>& range) {
                for (std::size_t k = range.begin(); k != range.end(); ++k)
                    slots[k].store(RootBoardSolve(rp, row, targets[k], p).release(),
                                   std::memory_order_release);
            },
            tbb::simple_partitioner());
    });
    // Ownership returns to unique_ptr here, in target order whatever order the tasks finished in.
    // A target without a layout left a null slot and is skipped.
    for (auto& slot : slots)
        if (TPanelSaw* layout = slot.load(std::memory_order_acquire)) collected.emplace_back(layout);
    return collected;
}

// The answers for the target part at position i of the parts order.
void GetAnsListSub(TRectPacking& rp, std::size_t i, TLayouts& answers) {
    answers.clear();
    const auto& order = rp.Options.PartsOrder;
    const auto& parts = rp.PartsList();
    const auto& source = rp.SourceList();
    const std::int32_t kerf = rp.KerfSize();
    const std::int32_t t = order[i];
    if (rp.RemainingParts[static_cast<std::size_t>(t)] == 0 ||
        LongerThanCut(parts[static_cast<std::size_t>(t)], rp.MaxCutLength))
        return;
    bool allDone = false;
    const bool minimizeCost = rp.Options.MinimizeCost;
    const std::int32_t s = GetMaxSourceIndex(rp, t);
    std::int32_t k = 0;
    for (std::int32_t r = s; r >= 0; --r) {
        if (rp.RemainingSource[static_cast<std::size_t>(r)] == 0) continue;
        const TSize& stock = source[static_cast<std::size_t>(r)].Size;
        const std::int32_t width =
            GetTargetWidth(Area(stock) / Area(parts[static_cast<std::size_t>(t)].Size));
        // With a SmallSourcePriorityPoint of 0.1, the first row with answers has penalty 0 and
        // bound 0.9, the second has penalty 0.1 and bound 0.81.
        const double penalty = 1.0 - SourcePriorityPower(rp.SmallSourcePriorityPoint, k);
        const double nextBound = SourcePriorityPower(rp.SmallSourcePriorityPoint, k + 1);

        std::vector<std::int32_t> targets;
        // The target itself is the first entry, so SolveTargets gets at least one part. Later
        // parts join until one has a higher stock row index than the target's, or the width is
        // reached.
        for (std::size_t j = i; j < order.size(); ++j) {
            if (rp.Terminated) return;
            const std::int32_t p = order[j];
            if (GetMaxSourceIndex(rp, p) > s) break;
            if (rp.RemainingParts[static_cast<std::size_t>(p)] == 0) continue;
            targets.push_back(p);
            if (static_cast<std::int32_t>(targets.size()) >= width) break;
            const TSize& ps = parts[static_cast<std::size_t>(p)].Size;
            // Also stops after a part too big to lie twice in either direction: on a 1000 by 1000
            // stock with kerf 5, a 500 by 600 part needs 1005 and 1205. The 64-bit factor keeps
            // the doubling from overflowing.
            if (std::int64_t{2} * ps.cx + kerf > stock.cx && std::int64_t{2} * ps.cy + kerf > stock.cy) break;
        }

        TLayouts collected = SolveTargets(rp, r, targets);
        if (rp.Terminated) return;
        TLayouts kept;
        for (TLayoutPtr& l : collected)
            AddAnswer(rp, std::move(l), kept);
        // CompValue makes layouts of different stock rows comparable; GetAnsList sorts by it
        // across rows.
        for (TLayoutPtr& l : kept)
            l->CompValue = l->GetVRatio(true) - penalty;
        // k is not raised here, so a row without answers adds no penalty for the rows after it.
        if (kept.empty()) continue;

        // The yield tested against nextBound below. Under the cost objective with two or more
        // layouts it stays 0, so yield does not end the search there.
        double x = 0.0;
        if (kept.size() >= 2) {
            if (!minimizeCost) {
                double best = -std::numeric_limits<double>::infinity();
                double worst = std::numeric_limits<double>::infinity();
                for (TLayoutPtr& l : kept) {
                    const double v = l->GetVRatio(true);
                    if (l->RemainingSumParts == 0) allDone = true;
                    best = std::max(best, v);
                    worst = std::min(worst, v);
                }
                // Yields of 0.90, 0.85 and 0.70 give a limit of 0.81, which drops the last layout,
                // yet x still becomes 0.70, the worst before the drop. If some layout places all
                // remaining parts, incomplete ones go as well.
                if (kYieldBand * best > worst) {
                    TLayouts band;
                    for (TLayoutPtr& l : kept) {
                        const bool drop =
                            l->GetVRatio(true) < kYieldBand * best || (allDone && l->RemainingSumParts != 0);
                        if (!drop) band.push_back(std::move(l));
                    }
                    kept.swap(band);
                }
                x = worst;
            }
        } else {
            x = kept.front()->GetVRatio(true);
        }
        for (TLayoutPtr& l : kept)
            answers.push_back(std::move(l));

        if (allDone && !minimizeCost) break;
        if (x > nextBound) break;
        ++k;
        if (k >= kRowsWithAnswers && !answers.empty()) break;
    }
}

void GetAnsList(TRectPacking& rp, std::size_t i, TLayouts& answers) {
    GetAnsListSub(rp, i, answers);
    // Layouts of one stock row are ordered by ComparePanelSaw, those of different rows by
    // CompValue. Mixing two tolerant rules need not give a strict weak ordering, hence the special
    // sort.
    SafeStableSort(answers.begin(), answers.end(), [&rp](const TLayoutPtr& a, const TLayoutPtr& b) {
        if (a->SourceIndex == b->SourceIndex) return ComparePanelSaw(rp, *a, *b) > 0;
        return CompareValue(a->CompValue, b->CompValue) > 0;
    });
    // A missing memory counter reads as 0 and gives the largest limit. Shortening the list after
    // the sort frees the worst answers.
    const std::size_t limit = static_cast<std::size_t>(
        GetAnswerLimit(rp.Options.PUsedMemory != nullptr ? rp.Options.PUsedMemory->load() : 0));
    if (answers.size() > limit) answers.resize(limit);
}

} // namespace

void TRectSearchCounters::Reset() {
    for (auto* c : {&PanelSteps, &SingleAnswerSteps, &BranchesPushed, &BranchesTakenUp, &CandidatesPopped,
                    &CandidatesPruned})
        c->store(0, std::memory_order_relaxed);
}

TRectSearchCounters& RectSearchCounters() {
    // Constructed on the first call; the language guarantees a single initialization even when
    // several workers arrive together.
    static TRectSearchCounters counters;
    return counters;
}

std::int32_t GetAnswerLimit(std::size_t usedMemory) {
    const std::uint64_t m = usedMemory;
    // At 1.5 GiB the result is 2, the best answer and one alternative. From 2 GiB on it is 1, and
    // Solve then pushes no copies.
    if (m < (std::uint64_t{1} << 29)) return 4;
    if (m < (std::uint64_t{1} << 30)) return 3;
    if (m < (std::uint64_t{1} << 31)) return 2;
    return 1;
}

double SourcePriorityPower(double smallSourcePriorityPoint, std::int32_t k) {
    // Without this case a point of 1 would give 0 times minus infinity, which is NaN, instead of
    // 1.
    if (k == 0) return 1.0;
    return std::exp(static_cast<double>(k) * std::log(1.0 - smallSourcePriorityPoint));
}

std::int32_t GetTargetWidth(std::int64_t areaRatio) {
    // Bigger parts get more starting targets: a 2440 by 1220 stock over a 600 by 400 part gives 12
    // and so 4 targets, while a ratio of 65 gives 1.
    if (areaRatio <= 16) return 4;
    if (areaRatio <= 32) return 3;
    if (areaRatio <= 64) return 2;
    return 1;
}

int ComparePanelSaw(const TRectPacking& rp, TPanelSaw& a, TPanelSaw& b) {
    if (const int c = CompareValue(a.SumPartsValue(), b.SumPartsValue())) return c;
    const TMethodOfLeavingRemnants mr = rp.Options.MethodOfLeavingRemnants;
    auto avg = [&] { return CompareValue(a.AvgNumArrayParts(), b.AvgNumArrayParts()); };
    auto rotations = [&] {
        const std::int32_t ra = a.RotationsNumber();
        const std::int32_t rb = b.RotationsNumber();
        return ra < rb ? 1 : (ra > rb ? -1 : 0);
    };
    auto space = [&] { return CompareValue(a.GetSpaceValueEx(mr), b.GetSpaceValueEx(mr)); };
    // The yield of a alone picks the order of the tie-breakers, so swapping the arguments can
    // change which key decides. The lambdas work out a figure only once the keys before it have
    // tied.
    const double v = a.GetVRatio(true);
    if (v > 0.9) {
        if (const int c = avg()) return c;
        if (const int c = rotations()) return c;
        return space();
    }
    if (v < 0.55) {
        if (const int c = space()) return c;
        if (const int c = avg()) return c;
        return rotations();
    }
    if (const int c = avg()) return c;
    if (const int c = space()) return c;
    return rotations();
}

std::unique_ptr<TPanelSaw> RootBoardSolve(TRectPacking& rp, std::int32_t sourceIndex,
                                          std::int32_t targetPartsIndex, bool priorityContinuousPartsLayout) {
    // Alternative branches found during a panel solve wait here. The loop below takes the newest
    // branch of the lowest-numbered stack that is not empty.
    TPanelSawStackList stacks(kBranchStacks);
    for (auto& stack : stacks)
        stack.reserve(256);
    auto best = std::make_unique<TPanelSaw>(&rp, sourceIndex, 0);
    best->PanelStackList = &stacks;
    // The root gets this pass only when the solution has already placed some parts; branches get
    // it whenever the option is on.
    if (priorityContinuousPartsLayout && rp.RemainingSumParts < rp.SumPartsCount)
        EliminationUcutPartsSolve(*best, targetPartsIndex);
    Solve(*best, targetPartsIndex);

    std::int32_t lastImprovement = 0;
    for (std::int32_t i = 0; i < rp.Options.MaxTryCount && !rp.Terminated; ++i) {
        TLayoutPtr branch;
        for (auto& stack : stacks) {
            if (stack.empty()) continue;
            branch = stack.back().Take();
            stack.pop_back();
            break;
        }
        if (!branch) break;
        RectSearchCounters().BranchesTakenUp.fetch_add(1, std::memory_order_relaxed);
        if (priorityContinuousPartsLayout) EliminationUcutPartsSolve(*branch, targetPartsIndex);
        Solve(*branch, targetPartsIndex);
        if (ComparePanelSaw(rp, *branch, *best) == 1) {
            best = std::move(branch);
            lastImprovement = i;
        } else {
            // With MaxImprovementCount 20 and the last improvement at try 3, the loop ends at try
            // 24, the first with a distance above 20.
            branch.reset();
            if (i - lastImprovement > rp.Options.MaxImprovementCount) break;
        }
    }
    stacks.clear();

    const double ratio = best->Ratio();
    if (std::isnan(ratio) || IsZero(ratio)) return nullptr;
    // The stacks are local to this call, so the returned layout must not keep a pointer to them.
    best->PanelStackList = nullptr;
    return best;
}

void PrioritySolve(TRectPacking& rp) {
    rp.PanelSawList.clear();
    const auto& parts = rp.PartsList();
    const auto& source = rp.SourceList();
    for (std::size_t row = source.size(); row-- > 0;) {
        const TBoard& stock = source[row];
        if (!stock.Priority) continue;
        std::int32_t first = 0;
        BoardListFind(parts, stock.Size, first);
        bool anyFits = false;
        for (std::size_t p = static_cast<std::size_t>(first); p < parts.size() && !anyFits; ++p)
            anyFits = rp.RemainingParts[p] > 0 && !LongerThanCut(parts[p], rp.MaxCutLength) &&
                      FitsSomeWay(parts[p], stock.Size);
        if (!anyFits) continue;
        // The same row is filled panel by panel until parts, pieces of the row or progress run
        // out. Target -1 leaves the starting part open.
        while (!rp.Terminated && rp.RemainingSumParts > 0 && rp.RemainingSource[row] > 0) {
            const std::uint32_t before = rp.RemainingSumParts;
            TLayoutPtr layout =
                RootBoardSolve(rp, static_cast<std::int32_t>(row), -1, rp.Options.StradPointReducSearch);
            if (!layout) break;
            ReCalc(*layout);
            TakeRemaining(rp, *layout);
            rp.RemainingSource[row] -= layout->Count;
            rp.PanelSawList.push_back(std::move(layout));
            // A layout that leaves the part total unchanged would otherwise repeat until the stock
            // row was used up.
            if (rp.RemainingSumParts == before) break;
        }
    }
}

void Solve(TRectPacking& rp) {
    rp.FSolving = true;
    // A copy taken from a stack list already holds layouts, so it skips this pass and continues
    // where it was split off.
    if (rp.PanelSawList.empty()) PrioritySolve(rp);
    const auto& order = rp.Options.PartsOrder;
    while (!rp.Terminated && rp.RemainingSumParts > 0) {
        TLayouts answers;
        // Parts are tried in order until one gives answers. If none does, the solve ends with
        // quantities left over.
        for (std::size_t i = 0; i < order.size() && answers.empty(); ++i) {
            if (rp.RemainingParts[static_cast<std::size_t>(order[i])] == 0) continue;
            GetAnsList(rp, i, answers);
            if (rp.Terminated) break;
        }
        if (answers.empty()) break;
        if (!rp.RectStackList.empty()) {
            TRectSearchCounters& counters = RectSearchCounters();
            counters.PanelSteps.fetch_add(1, std::memory_order_relaxed);
            if (answers.size() == 1) counters.SingleAnswerSteps.fetch_add(1, std::memory_order_relaxed);
        }

        if (!rp.RectStackList.empty()) {
            // The alternatives must be copied before the best answer is applied, because each copy
            // starts from the layouts and stock of this step.
            for (std::size_t j = 1; j < answers.size(); ++j) {
                TLayoutPtr& alt = answers[j];
                ReCalc(*alt);
                std::unique_ptr<TRectPacking> copy = rp.CopyCreate();
                // The layout now belongs to the copy, so its back pointer must follow.
                alt->RectPacking = copy.get();
                TakeRemaining(*copy, *alt);
                copy->RemainingSource = rp.RemainingSource;
                copy->RemainingSource[static_cast<std::size_t>(alt->SourceIndex)] -= alt->Count;
                copy->PanelSawList.push_back(std::move(alt));
                // Better alternatives go to lower lists, and the last list takes the rest: with
                // four answers and two lists, they go to lists 0, 1 and 1.
                rp.RectStackList[std::min(j - 1, rp.RectStackList.size() - 1)]->Add(std::move(copy));
            }
        }
        TLayoutPtr best = std::move(answers.front());
        answers.clear();

        const std::uint32_t before = rp.RemainingSumParts;
        ReCalc(*best);
        TakeRemaining(rp, *best);
        rp.RemainingSource[static_cast<std::size_t>(best->SourceIndex)] -= best->Count;
        rp.PanelSawList.push_back(std::move(best));
        rp.UpdateMaxRemainingPartsIndex();
        if (rp.RemainingSumParts == before) break;
        rp.FRatio = 0.0;
    }
    for (std::size_t i = 0; i < rp.PanelSawList.size(); ++i)
        rp.PanelSawList[i]->LayoutNumber = static_cast<std::int32_t>(i);
    // A cancelled solve drops its layouts and sets the yield to NaN; the remaining quantities are
    // not restored.
    if (rp.Terminated) {
        rp.PanelSawList.clear();
        rp.FRatio = std::numeric_limits<double>::quiet_NaN();
        rp.FSpaceValue = 0.0;
    }
    rp.FSolving = false;
}

} // namespace tvm
