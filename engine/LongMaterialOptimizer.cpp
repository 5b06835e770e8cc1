/*
 * Holds the state of a search that cuts parts from stock bars. A TLengthPacking knows the patterns
 * chosen so far and the parts and bars still left; MakeCrosscuts enumerates and scores patterns
 * for one bar and offers candidates. CreateBranch joins the packing and one candidate into a light
 * TLengthBranch, whose patterns form a backward-linked chain shared with its siblings. Taking up a
 * branch replays that chain against the shared start amounts to get a full packing again.
 * ToCreateRectPacking turns a plan into panel layouts.
 */
#include "engine/LongMaterialOptimizer.h"

#include "engine/BarLayout.h"
#include "engine/LengthValue.h"

#include <algorithm>
#include <limits>

namespace tvm {

// Depth and placed pieces accumulate along the chain, so the newest node gives the totals without
// a walk.
TPatternNode::TPatternNode(std::shared_ptr<TPatternNode> previous, const TCrosscut& crosscut)
    : SourceIndex(crosscut.SourceIndex), Count(crosscut.Count), SumPartsLength(crosscut.SumPartsLength),
      SqrValue(crosscut.SqrValue), FPrevious(std::move(previous)) {
    if (FPrevious) {
        FDepth = FPrevious->FDepth + 1;
        FPlacedPieces = FPrevious->FPlacedPieces;
    }
    Pieces.reserve(crosscut.PartsItems.size());
    std::uint32_t pieces = 0;
    for (const TPartsItem& item : crosscut.PartsItems) {
        Pieces.push_back(TPatternPiece{item.Index, item.Count});
        pieces += static_cast<std::uint32_t>(item.Count);
    }
    // `pieces` counts one bar; the pattern is cut from Count bars.
    FPlacedPieces += pieces * Count;
}

TPatternNode::~TPatternNode() {
    // Unlink the nodes only this one holds, one by one, instead of letting
    // each destructor free the next.
    std::shared_ptr<TPatternNode> next = std::move(FPrevious);
    // Each step empties a node's link before the node is freed, so destruction does not recurse
    // and a long chain cannot exhaust the stack. The loop stops at the first node another branch
    // or packing still holds.
    while (next && next.use_count() == 1)
        next = std::move(next->FPrevious);
}

// A branch either owns a ready packing or holds the shared start data and a chain from which to
// build one. The accessors tell the two apart by whether FSolution is set.
TLengthBranch::TLengthBranch(std::unique_ptr<TLengthPacking> solution) : FSolution(std::move(solution)) {}

// The caller supplies both totals, so branches can be compared without rebuilding their packings.
TLengthBranch::TLengthBranch(std::shared_ptr<const TLengthSearchShared> shared, TPatternChain patterns,
                             std::int64_t sumSourceLength, std::int64_t remainingSumLength)
    : FShared(std::move(shared)), FPatterns(std::move(patterns)), FSumSourceLength(sumSourceLength),
      FRemainingSumLength(remainingSumLength) {}

TLengthBranch::~TLengthBranch() = default;

// Empties the branch, so call it or TakeUpDeferred once at most, and read KerfSize before:
// afterwards neither a solution nor shared data is left to read.
std::unique_ptr<TLengthPacking> TLengthBranch::TakeUp() {
    if (FSolution) return std::move(FSolution);
    auto lp = std::make_unique<TLengthPacking>(FShared, FPatterns, FRemainingSumLength, true);
    // The new packing holds its own references by now; dropping these keeps a spent branch from
    // holding nodes alive.
    FPatterns.reset();
    FShared.reset();
    return lp;
}

// Like TakeUp, but the patterns stay in the chain and CrosscutList stays empty until MakeWhole,
// which saves creating crosscuts for a packing that may not need them.
std::unique_ptr<TLengthPacking> TLengthBranch::TakeUpDeferred() {
    if (FSolution) return std::move(FSolution);
    auto lp = std::make_unique<TLengthPacking>(FShared, FPatterns, FRemainingSumLength, false);
    FPatterns.reset();
    FShared.reset();
    return lp;
}

std::size_t TLengthBranch::PatternCount() const {
    if (FSolution) return FSolution->CrosscutList.size();
    // No chain means no pattern has been chosen yet.
    return FPatterns ? FPatterns->Depth() : 0;
}

std::int64_t TLengthBranch::SumSourceLength() const {
    return FSolution ? FSolution->SumSourceLength() : FSumSourceLength;
}

std::int64_t TLengthBranch::RemainingSumLength() const {
    return FSolution ? FSolution->RemainingSumLength : FRemainingSumLength;
}

std::int32_t TLengthBranch::KerfSize() const {
    return FSolution ? FSolution->Options().KerfSize : FShared->Options.KerfSize;
}

namespace {

// Gathers the amounts at the start of the search. The packings and branches derived from one root
// share this object as const, and replays subtract from it.
std::shared_ptr<const TLengthSearchShared> MakeSearchShared(const TRectPackingOptions& options,
                                                            const TLengthPackingThreadListDynArray& lists) {
    auto shared = std::make_shared<TLengthSearchShared>();
    shared->Options = options;
    shared->StackList = lists;
    shared->StartParts.resize(options.Parts.size());
    for (std::size_t i = 0; i < options.Parts.size(); ++i)
        shared->StartParts[i] = options.Parts[i].Count;
    // Throws if the piece total does not fit in 32 bits, which also ends the construction of the
    // packing.
    shared->StartSumParts = SumCardinals(shared->StartParts);
    shared->StartSource.resize(options.Source.size());
    for (std::size_t i = 0; i < options.Source.size(); ++i)
        shared->StartSource[i] = options.Source[i].Count;
    // Widened before multiplying, as length times count can exceed 32 bits.
    for (const TBoard& part : options.Parts)
        shared->StartSumLength += std::int64_t{part.Length} * part.Count;
    return shared;
}

} // namespace

// FOptions and StackList are initialised from FShared, so FShared has to stay declared ahead of
// them in the class.
TLengthPacking::TLengthPacking(const TRectPackingOptions& inOptions, const TLengthPacking* parent,
                               const TLengthPackingThreadListDynArray& lengthPackingStackLists)
    : FShared(MakeSearchShared(inOptions, lengthPackingStackLists)), FOptions(FShared->Options),
      StackList(FShared->StackList) {
    RemainingParts.assign(FOptions.Parts.size(), 0);
    RemainingSource.assign(FOptions.Source.size(), 0);
    // With a parent, the level and totals are copied, while the remaining parts and bars stay at
    // zero and the parent's patterns are not taken over.
    if (parent) {
        FLevel = parent->FLevel;
        SumPartsCount.store(parent->SumPartsCount.load());
        RemainingSumLength = parent->RemainingSumLength;
        FSumSourceLength = parent->FSumSourceLength;
        FSumCost = parent->FSumCost;
        return;
    }
    // Without a parent this is the root of the search: nothing is placed, so the remaining amounts
    // equal the start amounts.
    FLevel = 1;
    RemainingParts = FShared->StartParts;
    RemainingSumParts.store(FShared->StartSumParts);
    SumPartsCount.store(FShared->StartSumParts);
    RemainingSource = FShared->StartSource;
    RemainingSumLength = FShared->StartSumLength;
}

TLengthPacking::TLengthPacking(std::shared_ptr<const TLengthSearchShared> shared,
                               const TPatternChain& patterns, std::int64_t remainingSumLength, bool whole)
    : FShared(std::move(shared)), FOptions(FShared->Options), StackList(FShared->StackList) {
    FLevel = 1;
    RemainingParts = FShared->StartParts;
    const std::uint32_t total = FShared->StartSumParts;
    SumPartsCount.store(total);
    RemainingSource = FShared->StartSource;

    const std::size_t depth = patterns ? patterns->Depth() : 0;
    // Runs from the newest pattern to the oldest, which is harmless because the subtractions
    // commute. The counters are unsigned, so the chain must not use more than the start amounts.
    for (const TPatternNode* node = patterns.get(); node; node = node->Previous()) {
        for (const TPatternPiece& piece : node->Pieces)
            RemainingParts[static_cast<std::size_t>(piece.Index)] -=
                static_cast<std::uint32_t>(piece.Count) * node->Count;
        RemainingSource[static_cast<std::size_t>(node->SourceIndex)] -= node->Count;
        FSumSourceLength += std::int64_t{Stock(node->SourceIndex).Size.cx} * node->Count;
    }
    // The newest node already carries the number of pieces placed by the whole chain.
    RemainingSumParts.store(patterns ? total - patterns->PlacedPieces() : total);
    RemainingSumLength = remainingSumLength;
    // FChain is what CreateBranch extends; FDeferred marks the same nodes as not yet present in
    // CrosscutList.
    FChain = patterns;
    FDeferred = patterns;
    FDeferredCount = depth;
    if (whole) MakeWhole();
}

// Rebuilds a crosscut from a node. The remaining amounts are not restored, so SetCrosscutCount,
// which indexes them, is not meant for the result.
TCrosscutOwner TLengthPacking::NodeCrosscut(const TPatternNode& node) const {
    auto c = std::make_unique<TCrosscut>();
    c->SourceIndex = node.SourceIndex;
    c->Count = node.Count;
    c->SumPartsLength = node.SumPartsLength;
    c->SqrValue = node.SqrValue;
    const std::int32_t barLength = Stock(node.SourceIndex).Length;
    // A bar of length 0 has no ratio; NaN avoids the division.
    c->Ratio = barLength == 0 ? std::numeric_limits<double>::quiet_NaN()
                              : static_cast<double>(node.SumPartsLength) / static_cast<double>(barLength);
    c->PartsItems.reserve(node.Pieces.size());
    for (const TPatternPiece& piece : node.Pieces)
        c->PartsItems.push_back(TPartsItem{Part(piece.Index).Length, piece.Index, piece.Count, 0.0});
    return c;
}

std::vector<const TPatternNode*> TLengthPacking::DeferredNodes() const {
    std::vector<const TPatternNode*> nodes(FDeferredCount);
    // The chain links backwards, so slots are filled from the end: with three nodes the newest
    // goes to slot 2 and the oldest to slot 0.
    std::size_t k = FDeferredCount;
    for (const TPatternNode* node = FDeferred.get(); node && k > 0; node = node->Previous())
        nodes[--k] = node;
    return nodes;
}

// Turns deferred nodes into crosscuts and puts them ahead of those added since, which keeps the
// order of choice. With nothing deferred it does nothing, so it may be called again.
void TLengthPacking::MakeWhole() {
    if (!FDeferred) return;
    TCrosscutList list;
    list.reserve(FDeferredCount + CrosscutList.size());
    for (const TPatternNode* node : DeferredNodes())
        list.push_back(NodeCrosscut(*node));
    for (TCrosscutOwner& c : CrosscutList)
        list.push_back(std::move(c));
    CrosscutList = std::move(list);
    // These crosscuts are already in FChain. Without counting them, CreateBranch would link them a
    // second time.
    FChainLength += FDeferredCount;
    FDeferred.reset();
    FDeferredCount = 0;
}

TLengthPacking::~TLengthPacking() = default;

// Length of the pieces on one bar, not multiplied by Count and without the end correction that
// PatternLength applies.
std::int64_t TLengthPacking::PiecesLength(const TCrosscut& crosscut) const {
    std::int64_t sum = 0;
    for (const TPartsItem& item : crosscut.PartsItems)
        sum += std::int64_t{item.Length} * item.Count;
    return sum;
}

std::int32_t TLengthPacking::PatternLength(std::int32_t stockIndex, const TPartsItemDynArray& items) const {
    std::int64_t sum = 0;
    for (const TPartsItem& item : items)
        sum += std::int64_t{item.Length} * item.Count;
    if (FOptions.EdgeProcessing && Stock(stockIndex).ProcessedEnd) {
        // The processed piece of lowest row sits at the bar's processed end at its
        // own length; the bar's drawn chain puts it there too.
        std::int32_t first = -1;
        for (const TPartsItem& item : items)
            if (Part(item.Index).ProcessedEnd && (first < 0 || item.Index < first)) first = item.Index;
        // Replaces that piece's Length by its Size.cx plus one kerf, once, whatever its count.
        // With Size.cx 1000, kerf 4 and Length 1020 the sum drops by 16.
        if (first >= 0) sum += std::int64_t{Part(first).Size.cx} + FOptions.KerfSize - Part(first).Length;
    }
    // Saturates instead of wrapping, so an oversized sum still fails the bar length test in
    // DPItemsToCrosscut.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void TLengthPacking::EnumeratePatterns(std::int32_t target, std::int32_t capacity, std::int32_t limit,
                                       std::vector<TPartsItemDynArray>& patterns, std::int32_t start,
                                       TFilterCode fillFilter) {
    TPatternSearch search;
    search.Parts = FOptions.Parts;
    search.RemainingParts = RemainingParts;
    search.RemainingSumParts = RemainingSumParts.load();
    search.RemainingSumLength = RemainingSumLength;
    search.EdgeProcessing = FOptions.EdgeProcessing;
    // The tvm:: prefix is needed because the member of the same name hides the free function.
    tvm::EnumeratePatterns(search, target, capacity, limit, patterns, start, fillFilter, FTable, &FScratch);
}

// Fills `candidates` with crosscuts for one bar. The result does not report success: it is true
// when a candidate leaves room for a piece still needed, and false also when nothing fits.
bool TLengthPacking::MakeCrosscuts(TCrosscutList& candidates, std::int32_t target, std::int32_t stockIndex,
                                   std::int32_t start, std::int32_t wanted, TFilterCode fillFilter) {
    // Asks for more patterns than wanted so that scoring has a choice: 1 gives 1, 2 gives 6, and 5
    // or more gives 15.
    const std::int32_t limit = wanted == 1 ? 1 : std::min(3 * wanted, 15);
    const TBoard& bar = Stock(stockIndex);
    const std::int32_t kerf = FOptions.KerfSize;
    const bool processedBar = FOptions.EdgeProcessing && bar.ProcessedEnd;
    std::int64_t capacity = bar.Length;
    // The target piece is reserved first, so the enumeration fills what is left. Without a target,
    // or with none of it remaining, the whole bar is open.
    if (target >= 0 && RemainingParts[static_cast<std::size_t>(target)] > 0) {
        const TBoard& part = Part(target);
        // The target itself takes the processed end, at its own size plus a kerf.
        if (processedBar && part.ProcessedEnd) {
            capacity -= std::int64_t{part.Size.cx} + kerf;
        } else if (processedBar) {
            // The processed end is cut away, unless a processed piece of the fill
            // takes it; leave room for whichever needs more.
            std::int64_t endRoom = std::int64_t{FOptions.ProcessedPartLength} + kerf;
            if (fillFilter != FilterUnprocessed) {
                for (std::int32_t p = 0; p < PartCount(); ++p) {
                    const TBoard& fill = Part(p);
                    // This is the correction PatternLength adds for a processed piece. Reserving
                    // the largest one keeps a filled pattern within the bar.
                    if (fill.ProcessedEnd && RemainingParts[static_cast<std::size_t>(p)] > 0)
                        endRoom = std::max(endRoom, std::int64_t{fill.Size.cx} + kerf - fill.Length);
                }
            }
            capacity -= endRoom + part.Length;
        } else {
            capacity -= part.Length;
        }
    }
    candidates.clear();
    // The target does not fit on this bar; the list has already been cleared, so no old candidates
    // remain.
    if (capacity < 0) return false;
    std::vector<TPartsItemDynArray> patterns;
    EnumeratePatterns(target, static_cast<std::int32_t>(capacity), limit, patterns, start, fillFilter);
    if (patterns.empty()) return false;

    // Scores: shorter bars score higher.
    const double factor =
        stockIndex > 0 ? static_cast<double>(Stock(0).Length) / static_cast<double>(bar.Length) : 1.0;
    std::vector<double> scores(patterns.size());
    double bestValue = 0.0, secondValue = 0.0;
    std::int32_t best = -1, second = -1;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        double sum = 0.0;
        for (const TPartsItem& piece : patterns[i])
            sum += Pow43(piece.Length) * piece.Count;
        scores[i] = factor * sum;
        // Tracks the best two scores in one pass; ties keep the earlier pattern. Scores 5, 9, 7
        // end with best 1 and second 2.
        if (scores[i] > bestValue) {
            secondValue = bestValue;
            second = best;
            bestValue = scores[i];
            best = static_cast<std::int32_t>(i);
        } else if (scores[i] > secondValue) {
            secondValue = scores[i];
            second = static_cast<std::int32_t>(i);
        }
    }
    const auto offer = [&](std::int32_t i) {
        TCrosscutOwner c = DPItemsToCrosscut(stockIndex, patterns[static_cast<std::size_t>(i)],
                                             scores[static_cast<std::size_t>(i)]);
        // A pattern too long for the bar comes back null and is dropped, so there may be fewer
        // candidates than offers.
        if (c) candidates.push_back(std::move(c));
    };
    const std::int32_t count = static_cast<std::int32_t>(patterns.size());
    // The first enumerated pattern is offered whatever its score. The index tests that follow keep
    // a pattern from being offered twice.
    offer(0);
    if (wanted > 1 && best > 0) offer(best);
    if (wanted > 2 && count >= 2 && best > 1) offer(1);
    if (wanted > 3) {
        if (second > 1) offer(second);
        // Tops up from patterns 2 to 6 in enumeration order until the wanted number is reached.
        for (std::int32_t i = 2; i <= std::min(count - 1, 6); ++i) {
            if (static_cast<std::int32_t>(candidates.size()) >= wanted) break;
            if (i != best && i != second) offer(i);
        }
    }

    // Patterns that leave room for a needed piece of the kind the fill left out.
    bool leavesRoom = false;
    if (FOptions.EdgeProcessing && fillFilter != FilterAll) {
        const std::int64_t targetLength = target >= 0 ? Part(target).Length : 0;
        // Goes backwards so that erasing an entry does not shift those still to be visited.
        for (std::size_t c = candidates.size(); c-- > 0;) {
            // Capacity already excludes the target, so its length is taken out of the pieces
            // before comparing.
            const std::int64_t free = capacity - (PiecesLength(*candidates[c]) - targetLength);
            bool room = false;
            for (std::int32_t p = PartCount() - 1; p >= 0; --p) {
                // Stopping here relies on the part rows being ordered by falling length: once a
                // row is too long, the rows before it are too.
                if (Part(p).Length > free) break;
                if (RemainingParts[static_cast<std::size_t>(p)] > 0) {
                    room = true;
                    break;
                }
            }
            if (!room) continue;
            leavesRoom = true;
            // A candidate that places the last pieces is kept even though it leaves room, as
            // nothing remains to fill it with.
            if (candidates[c]->RemainingSumParts != 0)
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(c));
        }
    }
    return leavesRoom;
}

namespace {

// One item per part type: by part row ascending with end processing, else as
// enumerated with the target's item moved in front of its part's place.
TPartsItemDynArray MergePartsItemsCount(const TPartsItemDynArray& items, bool edgeProcessing) {
    TPartsItemDynArray result = items;
    // A single item needs no merging, and the check below reads the last two. The list must not be
    // empty, which DPItemsToCrosscut ensures.
    if (result.size() == 1) return result;
    if (edgeProcessing)
        std::stable_sort(result.begin(), result.end(),
                         [](const TPartsItem& a, const TPartsItem& b) { return a.Index < b.Index; });
    const std::size_t n = result.size();
    // Moves a last item that is out of order to its part's place: rows 2, 5, 3 become 2, 3, 5, and
    // rows 2, 3, 5, 3 become 2, 3, 3, 5.
    if (result[n - 2].Index > result[n - 1].Index) {
        const TPartsItem last = result[n - 1];
        result.pop_back();
        auto at = std::find_if(result.begin(), result.end(),
                               [&](const TPartsItem& item) { return item.Index >= last.Index; });
        result.insert(at, last);
    }
    // Runs of one part become one item, in place.
    std::size_t kept = 0;
    // Merges neighbours only, so equal parts have to be side by side by now: 2, 3, 3, 5 ends as
    // three items with the counts of 3 added.
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (kept > 0 && result[kept - 1].Index == result[i].Index)
            result[kept - 1].Count += result[i].Count;
        else
            result[kept++] = result[i];
    }
    result.resize(kept);
    return result;
}

} // namespace

// Makes a crosscut used on as many bars as stock and parts allow. The packing itself is unchanged;
// the crosscut gets its own copy of the amounts left after it.
TCrosscutOwner TLengthPacking::DPItemsToCrosscut(std::int32_t stockIndex, const TPartsItemDynArray& items,
                                                 double score) const {
    if (items.empty()) return nullptr;
    const TBoard& bar = Stock(stockIndex);
    auto c = std::make_unique<TCrosscut>();
    c->SourceIndex = stockIndex;
    c->RemainingParts = RemainingParts;
    c->RemainingSumParts = RemainingSumParts.load();
    c->SqrValue = score;
    c->PartsItems = MergePartsItemsCount(items, FOptions.EdgeProcessing);
    c->SumPartsLength = PatternLength(stockIndex, c->PartsItems);
    // A pattern never claims more than its bar.
    if (c->SumPartsLength > bar.Length) return nullptr;
    c->Ratio = bar.Length == 0 ? std::numeric_limits<double>::quiet_NaN()
                               : static_cast<double>(c->SumPartsLength) / static_cast<double>(bar.Length);
    // Starts from the bars left and lowers to what each part permits: with 10 bars and 7 pieces
    // left of a part used twice per bar, the count is 3.
    std::uint32_t count = RemainingSource[static_cast<std::size_t>(stockIndex)];
    for (const TPartsItem& item : c->PartsItems) {
        // Stopping at 1 takes for granted that the pattern asks for no more pieces than remain.
        if (count == 1) break;
        count = std::min(count, RemainingParts[static_cast<std::size_t>(item.Index)] /
                                    static_cast<std::uint32_t>(item.Count));
    }
    c->Count = count;
    std::uint32_t pieces = 0;
    for (const TPartsItem& item : c->PartsItems) {
        c->RemainingParts[static_cast<std::size_t>(item.Index)] -=
            static_cast<std::uint32_t>(item.Count) * count;
        pieces += static_cast<std::uint32_t>(item.Count);
    }
    c->RemainingSumParts -= pieces * count;
    return c;
}

// Changes how many bars use the pattern and corrects the crosscut's own remaining amounts. Whether
// the stock and parts allow the new count is for the caller to ensure.
void TLengthPacking::SetCrosscutCount(TCrosscut& crosscut, std::uint32_t newCount) const {
    if (newCount == crosscut.Count) return;
    // Signed and 64 bits wide, since the count may go either way: from 5 to 3 gives 2 and returns
    // pieces, from 3 to 5 gives -2 and takes more.
    const std::int64_t d = std::int64_t{crosscut.Count} - newCount;
    std::int64_t pieces = 0;
    for (const TPartsItem& item : crosscut.PartsItems) {
        auto& rem = crosscut.RemainingParts[static_cast<std::size_t>(item.Index)];
        rem = static_cast<std::uint32_t>(rem + d * item.Count);
        pieces += item.Count;
    }
    crosscut.RemainingSumParts = static_cast<std::uint32_t>(crosscut.RemainingSumParts + d * pieces);
    crosscut.Count = newCount;
}

// Describes this packing plus one crosscut without adding it here, so it can be called for several
// candidates in turn. The crosscut must not be null.
std::unique_ptr<TLengthBranch> TLengthPacking::CreateBranch(TCrosscutOwner crosscut) {
    // Links the crosscuts added since the last call, so branches made from one packing share the
    // same earlier nodes.
    for (; FChainLength < CrosscutList.size(); ++FChainLength)
        FChain = std::make_shared<TPatternNode>(std::move(FChain), *CrosscutList[FChainLength]);
    // Bars used are summed by Size.cx, while the remaining parts go by Length.
    const std::int64_t sumSource =
        FSumSourceLength + std::int64_t{Stock(crosscut->SourceIndex).Size.cx} * crosscut->Count;
    const std::int64_t remainingLength = RemainingSumLength - PiecesLength(*crosscut) * crosscut->Count;
    return std::make_unique<TLengthBranch>(FShared, std::make_shared<TPatternNode>(FChain, *crosscut),
                                           sumSource, remainingLength);
}

// Builds one layout per pattern, deferred nodes first and then CrosscutList, so the layouts follow
// the order of choice whether or not MakeWhole has run.
std::unique_ptr<TRectPacking> TLengthPacking::ToCreateRectPacking() const {
    auto rp = std::make_unique<TRectPacking>(FOptions, TRectPackingThreadListDynArray{});
    for (const TPatternNode* node : DeferredNodes()) {
        auto layout = std::make_unique<TPanelSaw>(rp.get(), node->SourceIndex, 0);
        layout->Count = node->Count;
        // Starts from empty lists, so the layout holds just the pattern's quantities.
        layout->SpaceList.clear();
        layout->PartsQtyList.clear();
        for (const TPatternPiece& piece : node->Pieces)
            layout->PartsQtyList[piece.Index] += static_cast<std::uint32_t>(piece.Count);
        rp->PanelSawList.push_back(std::move(layout));
    }
    for (const TCrosscutOwner& c : CrosscutList) {
        auto layout = std::make_unique<TPanelSaw>(rp.get(), c->SourceIndex, 0);
        layout->Count = c->Count;
        layout->SpaceList.clear();
        layout->PartsQtyList.clear();
        for (const TPartsItem& item : c->PartsItems)
            layout->PartsQtyList[item.Index] += static_cast<std::uint32_t>(item.Count);
        rp->PanelSawList.push_back(std::move(layout));
    }
    rp->RemainingSource = RemainingSource;
    // Runs once the layouts and remaining bars are in place: turns quantities into cut layouts and
    // numbers them from 0 by position.
    for (std::size_t i = 0; i < rp->PanelSawList.size(); ++i) {
        TPanelSaw& layout = *rp->PanelSawList[i];
        layout.LineQtyToCutLayout();
        layout.LayoutNumber = static_cast<std::int32_t>(i);
    }
    return rp;
}

} // namespace tvm
