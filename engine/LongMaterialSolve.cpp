/*
 * Solves a bar job step by step: a step builds candidate patterns around one open part row,
 * applies one to the solution and puts runners-up on the stack lists as branches. Solve works
 * through priority stock first, without branching, then the other stock, and last derives cost and
 * fill ratio from the patterns. These figures read the deferred chain as well as CrosscutList, so
 * a solution taken up deferred need not be made whole to be measured. A pattern carries the open
 * quantities left after it, so it has to be applied to the state it was built from.
 */
#include "engine/LengthValue.h"
#include "engine/LongMaterialOptimizer.h"
#include "engine/Numeric.h"
#include "engine/SafeSort.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvm {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Breadth of the search by the process memory in use.
std::int32_t BreadthForMemory(std::size_t bytes) {
    constexpr std::size_t MiB = 1024 * 1024;
    // The limits are exclusive: 255 MiB gives 6, exactly 256 MiB gives 5. The widest breadth
    // equals LengthPackingStackCount, so each branch of a step has a list index of its own.
    if (bytes < 256 * MiB) return 6;
    if (bytes < 512 * MiB) return 5;
    if (bytes < 1024 * MiB) return 4;
    if (bytes < 1536 * MiB) return 3;
    if (bytes < 2048 * MiB) return 2;
    return 1;
}

// Filters on the processed end for one pass: Stock picks the bars, Target the part row a pattern
// is built around, Fill is handed to MakeCrosscuts.
struct TPass {
    TFilterCode Stock, Target, Fill;
};
// With end processing: processed parts on processed bars filled with plain parts,
// plain parts on plain bars, processed parts on processed bars with any fill, then anything.
constexpr TPass EdgePasses[] = {{FilterProcessed, FilterProcessed, FilterUnprocessed},
                                {FilterUnprocessed, FilterUnprocessed, FilterUnprocessed},
                                {FilterProcessed, FilterProcessed, FilterAll},
                                {FilterAll, FilterAll, FilterAll}};
// The same filters as the last row of EdgePasses, which lets PriorityStockSolve stop its loop one
// row short and finish with this pass in both modes.
constexpr TPass AnyPass{FilterAll, FilterAll, FilterAll};

} // namespace

// A function-local static is constructed once even when several threads make the first call, so
// all workers count on the same object.
TLengthSearchCounters& LengthSearchCounters() {
    static TLengthSearchCounters counters;
    return counters;
}

// Leaves either a solved solution with its figures or, after an exception, one without patterns
// whose ratio is NaN; the exception goes on to the caller. Terminate ends the search between
// steps, and the figures are then taken from the patterns applied so far.
void TLengthPacking::Solve() {
    Solving = true;
    // Run on both ways out, so that a solution kept after its search does not hold on to the
    // tables and unused candidates.
    const auto releaseSearch = [this] {
        FSlots.clear();
        FCandidates.clear();
        FTable.Release();
        FScratch.Release();
    };
    try {
        bool priority = false;
        // A priority row with no bars left does not count. CollectCrosscuts passes over priority
        // rows, so this is their one chance to be used.
        for (std::int32_t s = 0; s < StockCount(); ++s)
            if (Stock(s).Priority && RemainingSource[static_cast<std::size_t>(s)] > 0) priority = true;
        if (priority) PriorityStockSolve();
        CrosscutSolve();
        releaseSearch();

        if (FOptions.MinimizeCost) {
            // Summed in pattern order, as the figures compared across solutions must be.
            const std::vector<const TPatternNode*> deferred = DeferredNodes();
            double cost = 0.0;
            // The deferred patterns are older than those in CrosscutList, so they are added first.
            // Floating-point sums depend on order, and this way the cost comes out the same
            // whether or not the solution was made whole.
            for (const TPatternNode* node : deferred)
                cost += Stock(node->SourceIndex).Cost * node->Count;
            for (const TCrosscutOwner& c : CrosscutList)
                cost += Stock(c->SourceIndex).Cost * c->Count;
            FSumCost = cost;
            if (FOptions.EdgeProcessing) {
                std::int64_t count = 0;
                for (const TPatternNode* node : deferred)
                    count += std::int64_t{PatternProcessingCount(*node)} * node->Count;
                for (const TCrosscutOwner& c : CrosscutList)
                    count += std::int64_t{PatternProcessingCount(*c)} * c->Count;
                FProcessingCount = static_cast<std::int32_t>(count);
                FSumCost += FOptions.ProcessingCost * static_cast<double>(FProcessingCount);
            } else {
                FProcessingCount = 0;
            }
        } else {
            FSumCost = 0.0;
        }
        std::int64_t placed = 0;
        // The chain runs from newest to oldest, which does no harm here because the sum is in
        // integers.
        for (const TPatternNode* node = FDeferred.get(); node; node = node->Previous())
            placed += std::int64_t{node->SumPartsLength} * node->Count;
        for (const TCrosscutOwner& c : CrosscutList) {
            placed += std::int64_t{c->SumPartsLength} * c->Count;
            // Each pattern holds one entry per part row, and ApplyCrosscut has already taken them
            // over. Clearing alone would keep the capacity, hence the request to shrink.
            c->RemainingParts.clear();
            c->RemainingParts.shrink_to_fit();
        }
        // Two bars of 6000 with 5400 taken on each give 10800 / 12000 = 0.9. Without a bar used
        // there is nothing to divide by.
        FRatio =
            FSumSourceLength == 0 ? NaN : static_cast<double>(placed) / static_cast<double>(FSumSourceLength);
    } catch (...) {
        releaseSearch();
        FRatio = NaN;
        // List, chain and their counts are reset together: FChainLength counts patterns at the
        // front of CrosscutList and would point past its end if it stayed.
        CrosscutList.clear();
        FChain.reset();
        FChainLength = 0;
        FDeferred.reset();
        FDeferredCount = 0;
        Solving = false;
        FSumSourceLength = 0;
        FSumCost = 0.0;
        throw;
    }
    Solving = false;
    FSolved = true;
}

// Ends to process on one bar; callers multiply by the number of bars. A processed bar saves one
// end, so three processed pieces cost 2 on it and 3 on a plain bar. The overload for chain nodes
// has to follow the same rule, or deferred solutions would be priced differently.
std::int32_t TLengthPacking::PatternProcessingCount(const TCrosscut& crosscut) const {
    std::int32_t a = 0;
    for (const TPartsItem& item : crosscut.PartsItems)
        if (Part(item.Index).ProcessedEnd) a += item.Count;
    if (a > 0 && Stock(crosscut.SourceIndex).ProcessedEnd) --a;
    return a;
}

std::int32_t TLengthPacking::PatternProcessingCount(const TPatternNode& node) const {
    std::int32_t a = 0;
    for (const TPatternPiece& piece : node.Pieces)
        if (Part(piece.Index).ProcessedEnd) a += piece.Count;
    if (a > 0 && Stock(node.SourceIndex).ProcessedEnd) --a;
    return a;
}

// Share of the pieces already placed: 40 in all with 10 open gives 0.75. Both counts are atomic,
// so another thread may ask while the search runs.
double TLengthPacking::Progress() const {
    const std::uint32_t total = SumPartsCount.load();
    if (total == 0) return NaN;
    return static_cast<double>(total - RemainingSumParts.load()) / static_cast<double>(total);
}

// Longest leftover on a single bar over all patterns, 0 if there are none. It is worked out afresh
// on each call.
std::int32_t TLengthPacking::MaxSpaceLength() {
    std::int32_t longest = 0;
    for (const TPatternNode* node = FDeferred.get(); node; node = node->Previous())
        longest = std::max(longest, Stock(node->SourceIndex).Length - node->SumPartsLength);
    for (const TCrosscutOwner& c : CrosscutList)
        longest = std::max(longest, Stock(c->SourceIndex).Length - c->SumPartsLength);
    FMaxSpaceLength = longest;
    return longest;
}

void TLengthPacking::Merge() {
    // The loops below look at CrosscutList alone, so patterns left in the chain would escape
    // merging.
    MakeWhole();
    for (std::size_t i = 0; i < CrosscutList.size(); ++i) {
        TCrosscut* a = CrosscutList[i].get();
        if (!a) continue;
        for (std::size_t j = i + 1; j < CrosscutList.size(); ++j) {
            const TCrosscut* b = CrosscutList[j].get();
            if (!b || b->SourceIndex != a->SourceIndex || b->PartsItems.size() != a->PartsItems.size())
                continue;
            bool same = true;
            // Items are compared position by position: the same pieces listed in another order
            // count as a different pattern.
            for (std::size_t k = 0; k < a->PartsItems.size() && same; ++k)
                same = a->PartsItems[k].Index == b->PartsItems[k].Index &&
                       a->PartsItems[k].Count == b->PartsItems[k].Count;
            if (!same) continue;
            a->Count += b->Count;
            // The later twin is emptied rather than erased, which keeps the indices of both loops
            // valid; the earlier one keeps its place in the order.
            CrosscutList[j].reset();
        }
    }
    std::erase_if(CrosscutList, [](const TCrosscutOwner& c) { return !c; });
    // Branches made from here on chain the merged patterns.
    FChain.reset();
    FChainLength = 0;
}

// Gives PartCount() when no row is open, so the callers' loops over part rows do not run at all.
std::int32_t TLengthPacking::FirstOpenPart() {
    while (FFirstOpen < PartCount() && RemainingParts[static_cast<std::size_t>(FFirstOpen)] == 0)
        ++FFirstOpen;
    return FFirstOpen;
}

bool TLengthPacking::StockRowSkipped(std::int32_t s, std::int32_t p, TFilterCode stockFilter) const {
    const TBoard& bar = Stock(s);
    const TBoard& part = Part(p);
    if (bar.Length < part.Length) return true;
    if (RemainingSource[static_cast<std::size_t>(s)] == 0) return true;
    // A plain part on a processed bar loses the processed end and a kerf first. With a bar of
    // 6000, an end of 50 and a kerf of 4, 5946 is left, so a plain part of 5950 is refused
    // although it is shorter than the bar.
    if (FOptions.EdgeProcessing && bar.ProcessedEnd && !part.ProcessedEnd &&
        std::int64_t{bar.Length} - FOptions.ProcessedPartLength - FOptions.KerfSize < part.Length)
        return true;
    return !FilterAccepts(stockFilter, bar.ProcessedEnd);
}

void TLengthPacking::ApplyCrosscut(TCrosscutOwner crosscut) {
    RemainingParts = crosscut->RemainingParts;
    // Unsigned subtraction: the pattern's count must not exceed the bars left in its row, or the
    // stock would wrap to a huge number.
    RemainingSource[static_cast<std::size_t>(crosscut->SourceIndex)] -= crosscut->Count;
    RemainingSumParts.store(crosscut->RemainingSumParts);
    RemainingSumLength -= PiecesLength(*crosscut) * crosscut->Count;
    FSumSourceLength += std::int64_t{Stock(crosscut->SourceIndex).Size.cx} * crosscut->Count;
    CrosscutList.push_back(std::move(crosscut));
}

void TLengthPacking::PriorityStockSolve() {
    const auto run = [this](const TPass& pass) {
        while (!Terminated() && PriorityStep(pass.Stock, pass.Target, pass.Fill)) {
        }
    };
    // Each pass is repeated until it yields no more patterns, and later passes do not go back to
    // an earlier one.
    if (FOptions.EdgeProcessing)
        for (std::size_t i = 0; i + 1 < std::size(EdgePasses); ++i)
            run(EdgePasses[i]);
    run(AnyPass);
}

bool TLengthPacking::PriorityStep(TFilterCode stockFilter, TFilterCode targetFilter, TFilterCode fillFilter) {
    const std::int32_t first = FirstOpenPart();
    // Without end processing this follows the last closed row met: open quantities 3, 0, 5 give
    // start 0 for row 0 and 2 for row 2. With it the start stays at 0, since the target filter may
    // have passed over rows that are still open.
    std::int32_t start = FOptions.EdgeProcessing ? 0 : first;
    TCrosscutList candidates;
    for (std::int32_t p = first; p < PartCount(); ++p) {
        if (RemainingParts[static_cast<std::size_t>(p)] == 0) {
            if (!FOptions.EdgeProcessing) start = p + 1;
            continue;
        }
        if (!FilterAccepts(targetFilter, Part(p).ProcessedEnd)) continue;
        for (std::int32_t s = StockCount() - 1; s >= 0; --s) {
            if (!Stock(s).Priority || StockRowSkipped(s, p, stockFilter)) continue;
            MakeCrosscuts(candidates, p, s, start, 1, fillFilter);
            if (!candidates.empty()) {
                // The first pattern found is applied at once, without comparing other rows or
                // parts. The caller then starts over from the new state.
                ApplyCrosscut(std::move(candidates.front()));
                return true;
            }
        }
    }
    return false;
}

void TLengthPacking::CrosscutSolve() {
    FBreadth = 1;
    // Read once, so the breadth holds for the whole search even if memory use changes. Without a
    // memory counter the use is taken as 0, which gives the widest search. Breadth 1 still allows
    // one branch per step.
    if (FOptions.SearchLevel != 1)
        FBreadth = BreadthForMemory(FOptions.PUsedMemory ? FOptions.PUsedMemory->load() : 0);
    FSlots.clear();
    FSlots.resize(static_cast<std::size_t>(std::min(StockCount(), 5)));
    FCandidates.clear();
    while (!Terminated() && CrosscutStep()) {
    }
}

bool TLengthPacking::CrosscutStep() {
    if (RemainingSumParts.load() == 0) return false;
    FCandidates.clear();
    bool found = false;
    // Runs one pass and moves its patterns from the slots to FCandidates, which keeps those of
    // earlier passes. With dropEqualScores, a pattern whose score is already there is left out, as
    // the wider passes can find the same patterns again.
    const auto runPass = [&](const TPass& pass, bool dropEqualScores) {
        for (TCrosscutList& slot : FSlots)
            slot.clear();
        bool dropped = false;
        found = false;
        CollectCrosscuts(pass.Stock, pass.Target, pass.Fill, found, dropped);
        for (TCrosscutList& slot : FSlots) {
            for (TCrosscutOwner& c : slot) {
                if (!c) continue;
                if (dropEqualScores &&
                    std::any_of(FCandidates.begin(), FCandidates.end(),
                                [&](const TCrosscutOwner& k) { return SameValue(k->SqrValue, c->SqrValue); }))
                    continue;
                FCandidates.push_back(std::move(c));
            }
            slot.clear();
        }
        return dropped;
    };
    if (!FOptions.EdgeProcessing) {
        runPass(AnyPass, false);
    } else {
        for (const TPass& pass : EdgePasses) {
            const bool dropped = runPass(pass, true);
            // A pass settles the step if it found patterns and dropped none; otherwise the next
            // one adds its candidates to those collected.
            if (found && !dropped) break;
        }
    }
    // No pattern can be made from what is left, so the search ends even though pieces are still
    // open.
    if (FCandidates.empty()) return false;

    TCrosscutList& list = FCandidates;
    if (list.size() >= 2) {
        SafeStableSort(list, [](const TCrosscutOwner& a, const TCrosscutOwner& b) {
            if (int c = CompareValue(a->Ratio, b->Ratio)) return c > 0;
            if (int c = CompareValue(a->SqrValue, b->SqrValue)) return c > 0;
            return a->Count > b->Count;
        });
    }
    if (list.size() > 2) {
        // The list is in order of ratio, so the two highest scores may lie too far back to become
        // branches. Scores not above 0 are not picked, and the index then stays -1.
        double bestValue = 0.0, secondValue = 0.0;
        std::ptrdiff_t best = -1, second = -1;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const double v = list[i]->SqrValue;
            if (CompareValue(v, bestValue) > 0) {
                secondValue = bestValue;
                second = best;
                bestValue = v;
                best = static_cast<std::ptrdiff_t>(i);
            } else if (CompareValue(v, secondValue) > 0) {
                secondValue = v;
                second = static_cast<std::ptrdiff_t>(i);
            }
        }
        if (best > 2) {
            // Moves the best score to index 2 and shifts the entries between back by one, which
            // the second index must follow. With best 6 and second 5, second becomes 6 and is then
            // moved to index 4.
            std::rotate(list.begin() + 2, list.begin() + best, list.begin() + best + 1);
            if (second >= 2 && second < best) ++second;
        }
        if (list.size() > 4 && second > 4)
            std::rotate(list.begin() + 4, list.begin() + second, list.begin() + second + 1);
    }

    // Branches: the runners-up, each applied to a copy of the solution as it stands.
    const std::size_t branches = std::min<std::size_t>(static_cast<std::size_t>(FBreadth), list.size() - 1);
    for (std::size_t i = 1; i <= branches; ++i) {
        // A runner-up without a stack list to go to is given up; the solution itself carries on
        // with the front candidate.
        if (i - 1 >= StackList.size() || !StackList[i - 1]) {
            list[i].reset();
            continue;
        }
        StackList[i - 1]->Add(CreateBranch(std::move(list[i])));
        LengthSearchCounters().Waiting.fetch_add(1, std::memory_order_relaxed);
    }
    TCrosscutOwner first = std::move(list.front());
    list.clear();
    ApplyCrosscut(std::move(first));
    return found;
}

// Fills one slot per usable stock row, last row first, for a single part row. It goes on to the
// next part only if no slot got a pattern, so patterns of different parts do not mix.
void TLengthPacking::CollectCrosscuts(TFilterCode stockFilter, TFilterCode targetFilter,
                                      TFilterCode fillFilter, bool& found, bool& dropped) {
    const std::int32_t first = FirstOpenPart();
    std::int32_t start = FOptions.EdgeProcessing ? 0 : first;
    const double smallSource = FOptions.SmallSourcePriorityPoint;
    for (std::int32_t p = first; p < PartCount(); ++p) {
        if (RemainingParts[static_cast<std::size_t>(p)] == 0) {
            if (!FOptions.EdgeProcessing) start = p + 1;
            continue;
        }
        if (!FilterAccepts(targetFilter, Part(p).ProcessedEnd)) continue;
        std::size_t j = 0;
        for (std::int32_t s = StockCount() - 1; s >= 0; --s) {
            if (Stock(s).Priority || StockRowSkipped(s, p, stockFilter)) continue;
            if (j == FSlots.size()) break;
            TCrosscutList& slot = FSlots[j];
            if (MakeCrosscuts(slot, p, s, start, FBreadth, fillFilter)) dropped = true;
            if (!slot.empty()) found = true;
            // Stops at a row that fills well enough, the demand easing with each usable row. With
            // a value of 0.1 the limits are 1, 0.9 and 0.81, so a ratio of 0.85 ends the search at
            // the third row but not at the second.
            if (!IsZero(smallSource) && !slot.empty() &&
                CompareValue(slot.front()->Ratio, std::pow(1.0 - smallSource, static_cast<double>(j))) > 0)
                return;
            if (FOptions.SameSizePartsMerge && j > 0 && !slot.empty() && !FSlots[j - 1].empty()) {
                TCrosscut& a = *slot.front();
                const TCrosscut& b = *FSlots[j - 1].front();
                if (CompareValue(a.Ratio, 0.98) < 0 && CompareValue(a.Ratio, b.Ratio) > 0) {
                    const std::int32_t k = BalanceCount(a, b);
                    if (k > 0) {
                        const std::uint32_t uk = static_cast<std::uint32_t>(k);
                        // At least one bar stays: 10 bars less 3 leave 7, while 3 bars less 3 fall
                        // back to half, which is 1. SetCrosscutCount is used because the open
                        // quantities stored in the pattern depend on its count.
                        const std::uint32_t count =
                            a.Count > uk ? a.Count - uk : std::max<std::uint32_t>(a.Count / 2, 1);
                        if (count != a.Count) SetCrosscutCount(a, count);
                    }
                }
            }
            if (found && j >= 4) return;
            ++j;
        }
        if (found) return;
    }
}

// How many bars to take off pattern a when both patterns hold pieces of nearly one length; -1 if
// that does not apply. With pieces of 1100, bars of 6000 and 4000 hold 5 and 3; the common
// multiple 15 divided by 5 gives 3 bars.
std::int32_t TLengthPacking::BalanceCount(const TCrosscut& a, const TCrosscut& b) const {
    if (a.Count < 2) return -1;
    std::int32_t n = 0;
    for (const TPartsItem& item : a.PartsItems)
        n += item.Count;
    if (n == 0) return -1;
    const std::int32_t avg = a.SumPartsLength / n;
    // At least three average pieces must fit on the bar, which also keeps na from being 0. The
    // product is taken in 64 bits so that a long average cannot overflow.
    if (avg <= 0 || std::int64_t{avg} * 3 > Stock(a.SourceIndex).Length) return -1;
    // Five percent of the average either way, a half rounded to the even number: 1100 allows 55,
    // 50 allows 2.
    const std::int64_t tol = RoundHalfEvenToInt64(avg * 0.05);
    const auto near = [&](const TCrosscut& c) {
        return std::all_of(c.PartsItems.begin(), c.PartsItems.end(), [&](const TPartsItem& item) {
            return std::abs(std::int64_t{item.Length} - avg) <= tol;
        });
    };
    if (!near(a) || !near(b)) return -1;
    const std::int32_t na = Stock(a.SourceIndex).Length / avg;
    const std::int32_t nb = Stock(b.SourceIndex).Length / avg;
    if (na == 0) return -1;
    return static_cast<std::int32_t>(LeastCommonMultiple(na, nb) / na);
}

} // namespace tvm
