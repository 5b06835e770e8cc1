/*
 * Builds strips of parts for a free space and cuts the chosen one into the panel. Companion rows
 * that fit the space are collected first, then narrowed for one target part; BuildStrip orients
 * the pieces, fills the length beside the target by a knapsack and appends scored candidates,
 * single and multi-line. ApplyArrangement later turns one candidate into cuts and lowers the
 * remaining quantities, so rows and candidates gathered before it describe an outdated state. Work
 * tables and piece lists are kept per thread to save allocations.
 */
#include "engine/StripCandidates.h"

#include "engine/Numeric.h"
#include "engine/RectPacking.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tvm {

namespace {

// Together with the capacity this bounds the take table, which needs one bit per item and length.
constexpr std::size_t kMaxKnapsackItems = 640;

// A piece in the orientation chosen for one strip.
struct TOriented {
    // Stays false when the piece fits neither way; the other members then hold no usable sides.
    bool Ok = false;
    bool Rotate = false;
    std::int32_t Thickness = 0; // side across the strip
    std::int32_t Length = 0;    // side along the strip
};

// The orientation rule: unrotated when rotation is forbidden; the way it fits
// when it fits one way; turned only when that brings the thickness strictly nearer.
TOriented Orient(std::int32_t w, std::int32_t h, bool fitsPlain, bool fitsTurned, std::int32_t thickness,
                 bool lengthWays) {
    // With lengthWays the strip runs along y and its thickness lies along x. A 300 by 500 piece
    // for thickness 300 in a strip along x is 500 thick unturned and 300 turned, so it is turned
    // and its length becomes 500.
    TOriented o;
    if (!fitsPlain && !fitsTurned) return o;
    const std::int32_t thickPlain = lengthWays ? w : h;
    const std::int32_t thickTurned = lengthWays ? h : w;
    // Covers the piece that fits one way only; the comparison below applies when both ways fit.
    // Equal distances leave it unturned.
    bool rotate = !fitsPlain;
    if (fitsPlain && fitsTurned)
        rotate = std::llabs(std::int64_t{thickTurned} - thickness) <
                 std::llabs(std::int64_t{thickPlain} - thickness);
    o.Ok = true;
    o.Rotate = rotate;
    o.Thickness = rotate ? thickTurned : thickPlain;
    o.Length = rotate ? thickPlain : thickTurned;
    return o;
}

TOriented Orient(const TBoard& part, const TSize& space, std::int32_t thickness, bool lengthWays) {
    const std::int32_t w = part.Size.cx;
    const std::int32_t h = part.Size.cy;
    const bool fitsPlain = w <= space.cx && h <= space.cy;
    const bool fitsTurned = part.CanRotate && h <= space.cx && w <= space.cy;
    return Orient(w, h, fitsPlain, fitsTurned, thickness, lengthWays);
}

// Reused per thread: the items of a build, their multiplicities, the
// best-value table, the bit-packed take flags and the chosen pieces.
struct TKnapsackScratch {
    TKnapsackItemDynArray Items;
    // Copies of each companion item that both the capacity and the pieces left allow.
    std::vector<std::uint32_t> Multiplicity;
    std::vector<std::uint32_t> Original; // per item: the companion item it copies
    std::vector<std::uint32_t> Chosen;   // per companion item: copies chosen
    // Best[c] is the highest value found for length c.
    std::vector<std::uint64_t> Best;
    // The flags of item i start at word i times the words per item; bit c says the item was taken
    // at length c.
    std::vector<std::uint64_t> Take;
    std::vector<std::size_t> Reach; // per item: the longest length worked out for it
    std::vector<std::size_t> After; // per item: the weights of the items after it that fit
};

TKnapsackScratch& Scratch() {
    // The vectors keep their capacity between builds. The next build on the same thread overwrites
    // the contents, so nothing may hold on to them.
    thread_local TKnapsackScratch scratch;
    return scratch;
}

// 0/1 knapsack of capacity `capacity` maximising total value; counts the
// chosen items in s.Chosen by the companion item they copy. Of equal totals
// the earlier items' solution stays.
//
// Each item is worked out only up to the sum of the weights up to it (its reach), never beyond the
// capacity: every larger length holds the same best value and the same take flag as that sum, since all
// the items so far fit it. The choice is the same as over every length.
void KnapsackSelect(TKnapsackScratch& s, std::uint32_t capacity) {
    // The caller must have filled Original for each item and zeroed Chosen for each companion
    // item, as counts are added to what is there.
    const TKnapsackItemDynArray& items = s.Items;
    // When every item fits at once and adds value, the table takes them all.
    std::uint64_t total = 0;
    // The strict comparison in the table would not take an item of value 0, so such an item rules
    // out the shortcut.
    bool valued = true;
    for (const TKnapsackItem& item : items) {
        total += item.Weight;
        valued &= item.Value > 0;
    }
    if (valued && total <= capacity) {
        for (std::size_t i = 0; i < items.size(); ++i)
            ++s.Chosen[s.Original[i]];
        return;
    }
    // Lengths run from 0 to the capacity inclusive: capacity 200 gives 201 cells and 4 words per
    // item.
    const std::size_t cells = std::size_t{capacity} + 1;
    const std::size_t words = (cells + 63) / 64;
    // The tables grow but are not cleared as a whole. Old contents are harmless because each item
    // initializes the stretch it works on and the walk back stays within Reach.
    if (s.Best.size() < cells) s.Best.resize(cells);
    if (s.Take.size() < items.size() * words) s.Take.resize(items.size() * words);
    s.Reach.resize(items.size());
    s.After.resize(items.size());
    std::size_t later = 0;
    for (std::size_t i = items.size(); i-- > 0;) {
        s.After[i] = later;
        if (items[i].Weight <= capacity) later += items[i].Weight;
    }
    std::uint64_t* best = s.Best.data();
    best[0] = 0;
    std::size_t reach = 0; // best[0..reach] are worked out; longer lengths hold best[reach]
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::uint32_t weight = items[i].Weight;
        if (weight > capacity) continue;
        // Weights 30 and 20 with capacity 100 move the reach to 30 and then 50. The new cells
        // start from the best value at the old reach, meaning the solution without this item.
        const std::size_t top = std::min<std::size_t>(capacity, reach + weight);
        std::fill(best + reach + 1, best + top + 1, best[reach]);
        const std::uint64_t value = items[i].Value;
        std::uint64_t* take = s.Take.data() + i * words;
        std::fill(take, take + (top >> 6) + 1, 0);
        // The choice below starts at the capacity and gives each later item its
        // weight at most: it never looks at this item below the capacity less the
        // weights after it, nor do the later items through their shorter lengths.
        const std::size_t low = s.After[i] < capacity ? capacity - s.After[i] : 0;
        const std::size_t from = std::max<std::size_t>(weight, std::min(low, top));
        // Going down keeps best[c - weight] at its value before this item; going up could take the
        // same item twice. The exit test stands at the end because from is at most top, so the
        // first round is valid.
        for (std::size_t c = top;; --c) {
            const std::uint64_t candidate = value + best[c - weight];
            if (candidate > best[c]) {
                best[c] = candidate;
                take[c >> 6] |= std::uint64_t{1} << (c & 63);
            }
            if (c == from) break;
        }
        reach = top;
        s.Reach[i] = top;
    }
    // Walks back from the last item. For weights 3, 4, 5 with values 3, 4, 6 and capacity 8, the
    // last item is taken at 8, leaving 3; the middle one has no flag at 3, and the first one does,
    // for a total of 9.
    std::size_t c = capacity;
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i].Weight > capacity) continue;
        const std::uint64_t* take = s.Take.data() + i * words;
        // Lengths beyond the item's reach were not stored, and they share the flag found at the
        // reach.
        const std::size_t at = std::min(c, s.Reach[i]);
        if ((take[at >> 6] >> (at & 63)) & 1u) {
            ++s.Chosen[s.Original[i]];
            c -= items[i].Weight;
        }
    }
}

// Thickness and length of a piece as it lies in a strip.
void PieceSides(const TBoard& part, bool rotate, bool lengthWays, std::int32_t& thickness,
                std::int32_t& length) {
    const std::int32_t w = rotate ? part.Size.cy : part.Size.cx;
    const std::int32_t h = rotate ? part.Size.cx : part.Size.cy;
    thickness = lengthWays ? w : h;
    length = lengthWays ? h : w;
}

// The spare piece lists of this thread, reached through a plain pointer
// (no guard on each use); the owner frees them when the thread ends.
struct TSparePieces {
    // Upper limit of lists kept per thread; a list beyond it stays with the caller.
    static constexpr std::size_t Limit = 512;
    std::vector<TPartsDynArray> Lists;
};
thread_local TSparePieces* SparePieces = nullptr;
// Set once the pool has been destroyed, so that a late KeepSparePieces during thread exit does not
// create a new pool that nobody would free.
thread_local bool SparePiecesGone = false;

struct TSparePiecesOwner {
    ~TSparePiecesOwner() {
        delete SparePieces;
        SparePieces = nullptr;
        SparePiecesGone = true;
    }
};
thread_local TSparePiecesOwner SparePiecesOwner;

TSparePieces* ThreadSparePieces() {
    if (SparePieces || SparePiecesGone) return SparePieces;
    // This use of the thread-local owner makes sure it is constructed and its destructor runs at
    // thread exit. Without it the pool could be left behind.
    static_cast<void>(&SparePiecesOwner);
    SparePieces = new TSparePieces;
    return SparePieces;
}

} // namespace

std::vector<std::uint32_t> ChooseStripItems(const TKnapsackItemDynArray& items, std::uint32_t capacity) {
    // Works on its own tables, leaving the thread's scratch alone. Each item counts as its own
    // companion, so the result holds 0 or 1 per item.
    TKnapsackScratch s;
    s.Items = items;
    s.Original.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        s.Original[i] = static_cast<std::uint32_t>(i);
    s.Chosen.assign(items.size(), 0);
    KnapsackSelect(s, capacity);
    return s.Chosen;
}

TPartsDynArray TakeSparePieces() {
    // Reads the pointer directly, since a thread that has kept nothing needs no pool just to get
    // an empty list.
    TSparePieces* spare = SparePieces;
    if (!spare || spare->Lists.empty()) return {};
    TPartsDynArray pieces = std::move(spare->Lists.back());
    spare->Lists.pop_back();
    return pieces;
}

void KeepSparePieces(TPartsDynArray&& pieces) {
    // A list without a buffer offers nothing to reuse, so it must not take up a place in the pool.
    if (pieces.capacity() == 0) return;
    TSparePieces* spare = ThreadSparePieces();
    if (!spare || spare->Lists.size() >= TSparePieces::Limit) return;
    // Clearing keeps the buffer but drops the pieces, so TakeSparePieces can hand out an empty
    // list with capacity.
    pieces.clear();
    spare->Lists.push_back(std::move(pieces));
}

TAC CopyCandidate(const TAC& ac) {
    // Copied member by member so that the piece list can reuse a spare buffer. A new TAC member
    // has to be added here too, or multi-line copies would lose it.
    TAC copy;
    copy.PartsDynArray = TakeSparePieces();
    copy.PartsDynArray.assign(ac.PartsDynArray.begin(), ac.PartsDynArray.end());
    copy.LengthWays = ac.LengthWays;
    copy.SpaceNode = ac.SpaceNode;
    copy.Size = ac.Size;
    copy.LineCount = ac.LineCount;
    copy.PartsLength = ac.PartsLength;
    copy.TargetPartsIndex = ac.TargetPartsIndex;
    copy.SqrValue = ac.SqrValue;
    return copy;
}

std::int32_t GetFitSourceIndex(const TPanelSaw& panel, std::int32_t partRow) {
    return GetSmallestFitStockIndex(panel.SourceList(), panel.PartsList()[static_cast<std::size_t>(partRow)]);
}

bool IsSmallSourceAbundant(const TPanelSaw& panel) {
    const auto& parts = panel.PartsList();
    const auto& source = panel.SourceList();
    const auto& remainingSource = panel.RectPacking->RemainingSource;
    const std::int32_t s = panel.SourceIndex;
    // Area of the remaining parts whose smallest fitting stock row is not beyond the panel's own
    // row.
    double a = 0.0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::uint32_t left = panel.RemainingParts[i];
        if (left == 0 || GetFitSourceIndex(panel, static_cast<std::int32_t>(i)) > s) continue;
        a += static_cast<double>(Area(parts[i].Size)) * static_cast<double>(left);
    }
    // b and n are the area and piece count of the stock up to this row, c the area of the rows
    // after it. Doubles avoid integer overflow in the sums.
    double b = 0.0;
    double n = 0.0;
    double c = 0.0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const double rs = static_cast<double>(remainingSource[i]);
        const double area = static_cast<double>(Area(source[i].Size));
        if (static_cast<std::int32_t>(i) <= s) {
            b += rs * area;
            n += rs;
        } else {
            c += rs * area;
        }
    }
    // With a = 30, b = 100, n = 5 and c = 150 the first sum is 0.3 + 0.2 = 0.5 and the ratio 1.5,
    // so the answer is true. Both conditions must hold.
    return a / b + 1.0 / n > 0.4 && c / b > 1.0;
}

double GetArrangementValue(const TPanelSaw& panel, const TAC& ac) {
    const auto& parts = panel.PartsList();
    const bool notLastStock = static_cast<std::size_t>(panel.SourceIndex) + 1 < panel.SourceList().size();
    const TRectPacking& owner = *panel.RectPacking;
    // The stored values are indexed by row, so they apply only when they were made for this very
    // parts list; otherwise Pow43 is worked out per row.
    const double* areaValues = owner.RowFiguresOf.SharesWith(parts) && owner.AreaValues.size() == parts.size()
                                   ? owner.AreaValues.data()
                                   : nullptr;
    int abundant = -1; // not yet computed
    double sum = 0.0;
    std::int32_t lastRow = -1;
    double value = 0.0; // of lastRow: the pieces of one row are identical
    // Summed from the last piece, as in BuildStrip. Floating-point sums depend on the order, so
    // both places must agree to give the same score.
    for (std::size_t k = ac.PartsDynArray.size(); k-- > 0;) {
        const std::int32_t row = ac.PartsDynArray[k].Index;
        if (row != lastRow) {
            lastRow = row;
            value = areaValues ? areaValues[row]
                               : Pow43(static_cast<double>(Area(parts[static_cast<std::size_t>(row)].Size)));
            if (notLastStock) {
                // Asked at most once per call, and only if there is a stock row after this one,
                // because it scans all parts and stock rows.
                if (abundant < 0) abundant = IsSmallSourceAbundant(panel) ? 1 : 0;
                // A part that would also fit a later stock row counts 0.8 of its value while that
                // stock is plentiful, which favours parts that need this row.
                if (abundant == 1 && GetFitSourceIndex(panel, row) > panel.SourceIndex) value *= 0.8;
            }
        }
        sum += value;
    }
    return static_cast<double>(ac.LineCount) * sum;
}

void CollectSpaceCompanions(const TPanelSaw& panel, std::int32_t firstPartsIndex, PBoardNode spaceNode,
                            bool startedPartsOnly, TSpaceCompanions& space) {
    const TBoard* parts = panel.PartsList().data();
    const std::size_t rowCount = panel.PartsList().size();
    const std::uint32_t* remaining = panel.RemainingParts.data();
    const std::size_t start =
        static_cast<std::size_t>(std::max(panel.MaxRemainingPartsIndex, std::max(firstPartsIndex, 0)));
    thread_local std::vector<std::int32_t> open;
    open.clear();
    for (std::size_t row = start; row < rowCount; ++row) {
        const std::uint32_t left = remaining[row];
        // A row whose remaining quantity still equals its full count has not been started, so
        // startedPartsOnly leaves it out.
        if (left != 0 && !(startedPartsOnly && left == parts[row].Count))
            open.push_back(static_cast<std::int32_t>(row));
    }
    CollectSpaceCompanions(panel, open, spaceNode, space);
}

void CollectSpaceCompanions(const TPanelSaw& panel, std::span<const std::int32_t> openRows,
                            PBoardNode spaceNode, TSpaceCompanions& space) {
    // The result does not depend on a target, so one collection can serve several targets in the
    // same space. It records quantities as they are now and must be collected again once parts are
    // placed.
    space.clear();
    const TBoard* parts = panel.PartsList().data();
    const std::int32_t maxCut = panel.MaxCutLength;
    const TSize size = spaceNode->Size;
    const bool merge = panel.RectPacking->Options.SameSizePartsMerge;
    const std::uint32_t* remaining = panel.RemainingParts.data();
    for (const std::int32_t open : openRows) {
        const std::size_t row = static_cast<std::size_t>(open);
        const TBoard& part = parts[row];
        if (LongerThanCut(part, maxCut)) continue;
        const std::int32_t w = part.Size.cx;
        const std::int32_t h = part.Size.cy;
        const bool fitsPlain = w <= size.cx && h <= size.cy;
        const bool fitsTurned = part.CanRotate && h <= size.cx && w <= size.cy;
        if (!fitsPlain && !fitsTurned) continue;
        TSpaceCompanion c;
        c.Row = TCompanionRow{open, remaining[row], part.Size, part.CanRotate, fitsPlain, fitsTurned};
        // Marks a row that follows one of equal size while merging is off. PrevLeft lets
        // AvailableToStrip hold it back until the earlier row is used up.
        c.AfterEqual = !merge && row > 0 && parts[row - 1].Size == part.Size;
        c.PrevLeft = c.AfterEqual ? remaining[row - 1] : 0;
        space.push_back(c);
    }
}

namespace {
// The pieces of a companion row that a target's strip may take: the target's own piece is not
// available to its strip twice, and a row after an equal-sized one waits until that one is used up.
inline std::uint32_t AvailableToStrip(const TSpaceCompanion& c, std::int32_t targetPartsIndex) {
    // The target's own piece is already in the strip: with 3 left, its row offers 2 more. If the
    // previous equal-sized row is the target and has 1 left, the strip uses that one, so this row
    // opens. Available must be at least 1, or the subtraction would wrap.
    const std::int32_t row = c.Row.Row;
    const std::uint32_t avail = row == targetPartsIndex ? c.Row.Available - 1 : c.Row.Available;
    if (avail == 0) return 0;
    if (c.AfterEqual) {
        const std::uint32_t prev =
            row - 1 == targetPartsIndex && c.PrevLeft > 0 ? c.PrevLeft - 1 : c.PrevLeft;
        if (prev > 0) return 0;
    }
    return avail;
}
} // namespace

void CompanionRowsFor(const TSpaceCompanions& space, std::int32_t targetPartsIndex, TCompanionRows& rows) {
    // Keeps the row order of the space list, which BuildStrip needs to form its runs, and replaces
    // Available by the amount this target leaves.
    rows.clear();
    for (const TSpaceCompanion& c : space) {
        const std::uint32_t avail = AvailableToStrip(c, targetPartsIndex);
        if (avail == 0) continue;
        TCompanionRow& added = rows.emplace_back(c.Row);
        added.Available = avail;
    }
}

void CollectCompanionRows(const TPanelSaw& panel, std::int32_t targetPartsIndex, std::int32_t firstPartsIndex,
                          PBoardNode spaceNode, bool startedPartsOnly, TCompanionRows& rows) {
    thread_local TSpaceCompanions space;
    CollectSpaceCompanions(panel, firstPartsIndex, spaceNode, startedPartsOnly, space);
    CompanionRowsFor(space, targetPartsIndex, rows);
}

void MakeLineArrangement(TPanelSaw& panel, TACList& list, std::int32_t thickness,
                         std::int32_t targetPartsIndex, std::int32_t firstPartsIndex, bool lengthWays,
                         PBoardNode spaceNode, bool startedPartsOnly) {
    thread_local TCompanionRows rows;
    CollectCompanionRows(panel, targetPartsIndex, firstPartsIndex, spaceNode, startedPartsOnly, rows);
    MakeLineArrangement(panel, list, thickness, targetPartsIndex, lengthWays, spaceNode, rows);
}

namespace {

// What the builds of one target in one space share.
struct TBuildContext {
    // Holds pointers into the panel's arrays and a cached answer, so it must not outlive the panel
    // or be reused after quantities change.
    TPanelSaw& Panel;
    const TBoard* Parts;
    const std::uint32_t* Remaining;
    std::int32_t Kerf;
    std::int32_t MaxCut;
    std::int32_t Minimum;
    // There is no use for more items than parts left, and the fixed maximum limits the knapsack
    // tables.
    std::size_t MaxItems;
    PBoardNode SpaceNode;
    TSize Space;
    const double* AreaValues; // per row, when kept with the solution for these parts
    bool NotLastStock;
    int Abundant = -1; // IsSmallSourceAbundant, when asked: -1 not yet

    TBuildContext(TPanelSaw& panel, PBoardNode spaceNode)
        : Panel(panel), Parts(panel.PartsList().data()), Remaining(panel.RemainingParts.data()),
          Kerf(panel.KerfSize()), MaxCut(panel.MaxCutLength), Minimum(panel.RectPacking->MinimumNumber),
          MaxItems(std::min<std::size_t>(panel.RemainingSumParts, kMaxKnapsackItems)), SpaceNode(spaceNode),
          Space(spaceNode->Size), AreaValues(nullptr),
          NotLastStock(static_cast<std::size_t>(panel.SourceIndex) + 1 < panel.SourceList().size()) {
        const TRectPacking& owner = *panel.RectPacking;
        const auto& parts = panel.PartsList();
        if (owner.RowFiguresOf.SharesWith(parts) && owner.AreaValues.size() == parts.size())
            AreaValues = owner.AreaValues.data();
    }

    // A piece's share of the score (see GetArrangementValue).
    double RowValue(std::int32_t row) {
        double value = AreaValues
                           ? AreaValues[row]
                           : Pow43(static_cast<double>(Area(Parts[static_cast<std::size_t>(row)].Size)));
        if (NotLastStock) {
            // The answer depends on the panel and not on the row, so one computation serves all
            // builds of this context.
            if (Abundant < 0) Abundant = IsSmallSourceAbundant(Panel) ? 1 : 0;
            if (Abundant == 1 && GetFitSourceIndex(Panel, row) > Panel.SourceIndex) value *= 0.8;
        }
        return value;
    }
};

// Appends the multi-line copy of the list's last candidate, a strip `across`
// thick, when `lines` of it fit and the rows have the pieces for them.
void AddLinesCopy(TBuildContext& b, TACList& list, std::int64_t lines, std::int32_t across, bool lengthWays) {
    if (lines <= 1) return;
    // The copy is complete before the list grows, so a reallocation cannot disturb its source. It
    // can, however, invalidate references that callers hold to earlier candidates.
    TAC& multi = list.emplace_back(CopyCandidate(list.back()));
    multi.LineCount = static_cast<std::int32_t>(lines);
    // There is one kerf fewer than lines: three strips 100 thick with kerf 4 take 104 * 3 - 4 =
    // 308. The size along the strip stays the same.
    const std::int32_t acrossAll =
        static_cast<std::int32_t>((std::int64_t{across} + b.Kerf) * lines - b.Kerf);
    if (lengthWays)
        multi.Size.cx = acrossAll;
    else
        multi.Size.cy = acrossAll;
    multi.SqrValue *= static_cast<double>(lines);
}

// The candidate of the target alone, as it lies in the space: its sides and
// score, and the multi-line copy up to its pieces left.
void AddTargetAlone(TBuildContext& b, TACList& list, std::int32_t thickness, std::int32_t targetPartsIndex,
                    bool lengthWays, const TOriented& targetPiece) {
    TAC& ac = list.emplace_back();
    ac.PartsDynArray = TakeSparePieces();
    ac.PartsDynArray.push_back(TParts{targetPartsIndex, targetPiece.Rotate});
    ac.LengthWays = lengthWays;
    ac.SpaceNode = b.SpaceNode;
    // Records the thickness that was asked for, which can differ from the piece's real extent in
    // Size.
    ac.PartsLength = thickness;
    ac.TargetPartsIndex = targetPartsIndex;
    ac.LineCount = 1;
    const std::int32_t across = std::max(0, targetPiece.Thickness);
    ac.Size = lengthWays ? TSize{across, targetPiece.Length} : TSize{targetPiece.Length, across};
    ac.SqrValue = 0.0 + b.RowValue(targetPartsIndex);
    const std::int32_t acrossSide = lengthWays ? b.Space.cx : b.Space.cy;
    // One kerf is added to the side because the last strip needs no cut after it. A side of 1000,
    // strips of 100 and kerf 4 give 1004 / 104 = 9 lines.
    std::int64_t lines =
        (std::int64_t{std::min(b.MaxCut, acrossSide)} + b.Kerf) / (std::int64_t{across} + b.Kerf);
    if (lines > 1)
        lines = std::min<std::int64_t>(lines, b.Remaining[static_cast<std::size_t>(targetPartsIndex)]);
    AddLinesCopy(b, list, lines, across, lengthWays);
}

void BuildStrip(TBuildContext& b, TACList& list, std::int32_t thickness, const TThicknessWindow& window,
                std::int32_t targetPartsIndex, bool lengthWays, const TCompanionRows& rows) {
    const std::int32_t kerf = b.Kerf;
    const std::int32_t maxCut = b.MaxCut;
    const TSize space = b.Space;
    const std::int32_t alongSide = lengthWays ? space.cy : space.cx;
    const std::int32_t acrossSide = lengthWays ? space.cx : space.cy;

    // Capacity along the strip.
    const std::int64_t l0 =
        std::min<std::int64_t>(std::int64_t{alongSide} + kerf, std::int64_t{maxCut} + kerf);

    // The target piece.
    const TBoard& target = b.Parts[static_cast<std::size_t>(targetPartsIndex)];
    const TOriented targetPiece = Orient(target, space, thickness, lengthWays);
    if (!targetPiece.Ok) return;
    const std::int64_t targetWeight = std::int64_t{targetPiece.Length} + kerf;
    // For a length of 1000, kerf 4 and a target 600 long, 1004 - 604 leaves 400. A companion 396
    // long weighs exactly 400 and fills the strip.
    const std::int64_t capacity = std::max<std::int64_t>(l0 - targetWeight, 0);

    // Companion items.
    TKnapsackScratch& scratch = Scratch();
    TKnapsackItemDynArray& items = scratch.Items;
    std::vector<std::uint32_t>& multiplicity = scratch.Multiplicity;
    std::vector<std::uint32_t>& original = scratch.Original;
    items.clear();
    multiplicity.clear();
    original.clear();
    // Below this minimum no companions are looked for, and the target is placed alone.
    if (capacity >= b.Minimum) {
        const std::size_t maxItems = b.MaxItems;
        for (const TCompanionRow& companion : rows) {
            if (items.size() >= maxItems) break;
            const std::uint32_t avail = companion.Available;
            const std::int32_t w = companion.Size.cx;
            const std::int32_t h = companion.Size.cy;
            // Neither side within the window: no orientation qualifies.
            const std::int32_t plain = lengthWays ? w : h;
            const std::int32_t turned = lengthWays ? h : w;
            // A cheap test before the orientation is worked out. The chosen side must still be
            // tested afterwards, since the side within the window may belong to the way that does
            // not fit the space.
            if (!window.Holds(plain) && !(companion.CanRotate && window.Holds(turned))) continue;
            const TOriented piece =
                Orient(w, h, companion.FitsPlain, companion.FitsTurned, thickness, lengthWays);
            if (!piece.Ok) continue;
            if (!window.Holds(piece.Thickness)) continue;
            const std::uint32_t weight = static_cast<std::uint32_t>(piece.Length + kerf);
            if (weight > capacity) continue;
            TKnapsackItem item;
            item.Value = static_cast<std::uint32_t>(Area(companion.Size));
            item.Weight = weight;
            item.Parts = TParts{companion.Row, piece.Rotate};
            item.Count = 1;
            original.push_back(static_cast<std::uint32_t>(items.size()));
            items.push_back(item);
            // With capacity 400, weight 130 and 5 pieces available the limit is 3, as a fourth
            // would not fit even alone.
            multiplicity.push_back(
                std::min<std::uint32_t>(static_cast<std::uint32_t>(capacity) / weight, avail));
        }
    }
    // Further copies, round by round.
    const std::size_t companions = items.size(); // items before the further copies
    if (companions > 0) {
        const std::uint32_t most = *std::max_element(multiplicity.begin(), multiplicity.end());
        const std::size_t maxItems = b.MaxItems;
        // Multiplicities 3, 1 and 2 append items 0 and 2 in the first round and item 0 in the
        // second. If the item limit is hit, the loss is spread over the rows instead of falling on
        // the last ones.
        for (std::uint32_t j = 1; j < most && items.size() < maxItems; ++j) {
            for (std::size_t i = 0; i < companions && items.size() < maxItems; ++i)
                if (multiplicity[i] > j) {
                    items.push_back(items[i]);
                    original.push_back(static_cast<std::uint32_t>(i));
                }
        }
    }

    // Reached when no row passed the tests as well as when none was offered, so a target that fits
    // still gives a candidate.
    if (companions == 0) {
        AddTargetAlone(b, list, thickness, targetPartsIndex, lengthWays, targetPiece);
        return;
    }
    TAC& ac = list.emplace_back();
    ac.PartsDynArray = TakeSparePieces();
    ac.LengthWays = lengthWays;
    ac.SpaceNode = b.SpaceNode;
    ac.PartsLength = thickness;
    ac.TargetPartsIndex = targetPartsIndex;
    ac.LineCount = 1;
    const TParts targetParts{targetPartsIndex, targetPiece.Rotate};
    // The pieces by part row: the companion items are in row order, and the
    // pieces of one row lie the same way as the target's when it is that row.
    std::vector<std::uint32_t>& chosen = scratch.Chosen;
    chosen.assign(companions, 0);
    std::size_t pieces = 1;
    // A single item already passed the weight test, so it is taken without building a table.
    if (items.size() == 1) {
        chosen[0] = 1;
        pieces = 2;
    } else if (items.size() >= 2) {
        KnapsackSelect(scratch, static_cast<std::uint32_t>(capacity));
        for (const std::uint32_t n : chosen)
            pieces += n;
    }
    TPartsDynArray& strip = ac.PartsDynArray;
    strip.reserve(pieces);
    bool targetPlaced = false;
    // The target goes in before the first chosen row with a higher index. Target row 5 with rows
    // 3, 3, 5 and 8 becomes 3, 3, 5, 5, 8, so each row forms one run. The line limit below and
    // ApplyArrangement both depend on that.
    for (std::size_t i = 0; i < companions; ++i) {
        if (chosen[i] == 0) continue;
        const TParts p = items[i].Parts;
        if (!targetPlaced && p.Index > targetPartsIndex) {
            strip.push_back(targetParts);
            targetPlaced = true;
        }
        strip.insert(strip.end(), chosen[i], p);
    }
    if (!targetPlaced) strip.push_back(targetParts);

    // Size and score of one strip; the score summed from the last piece, one
    // value per run of a row.
    std::int64_t along = 0;
    std::int32_t across = 0;
    double sum = 0.0;
    std::int32_t lastRow = -1;
    double value = 0.0;
    for (std::size_t k = strip.size(); k-- > 0;) {
        const TParts p = strip[k];
        std::int32_t t = 0;
        std::int32_t len = 0;
        PieceSides(b.Parts[static_cast<std::size_t>(p.Index)], p.Rotate, lengthWays, t, len);
        along += std::int64_t{len} + kerf;
        across = std::max(across, t);
        if (p.Index != lastRow) {
            lastRow = p.Index;
            value = b.RowValue(p.Index);
        }
        sum += value;
    }
    // The last piece needs no cut after it, so one kerf comes off.
    along -= kerf;
    ac.Size = lengthWays ? TSize{across, static_cast<std::int32_t>(along)}
                         : TSize{static_cast<std::int32_t>(along), across};
    ac.SqrValue = sum;

    // Multi-line copy.
    std::int64_t lines = (std::int64_t{std::min(maxCut, acrossSide)} + kerf) / (std::int64_t{across} + kerf);
    if (lines > 1) {
        // Each row must supply its pieces for all lines: 7 left and 3 per strip allow 2 lines.
        // Leaving this out would let ApplyArrangement take more pieces than remain and wrap the
        // unsigned counts.
        for (std::size_t k = 0; k < strip.size();) {
            const std::int32_t row = strip[k].Index;
            std::size_t e = k;
            while (e < strip.size() && strip[e].Index == row)
                ++e;
            const std::int64_t perStrip = static_cast<std::int64_t>(e - k);
            lines = std::min<std::int64_t>(lines, b.Remaining[static_cast<std::size_t>(row)] / perStrip);
            k = e;
        }
    }
    // Comes last because the list may reallocate here, after which ac and strip no longer refer to
    // valid memory.
    AddLinesCopy(b, list, lines, across, lengthWays);
}

} // namespace

void MakeLineArrangement(TPanelSaw& panel, TACList& list, std::int32_t thickness,
                         std::int32_t targetPartsIndex, bool lengthWays, PBoardNode spaceNode,
                         const TCompanionRows& rows) {
    const TBoard& target = panel.PartsList()[static_cast<std::size_t>(targetPartsIndex)];
    // No candidate is added in this case, so callers must allow for an unchanged list.
    if (panel.RemainingParts[static_cast<std::size_t>(targetPartsIndex)] == 0 ||
        LongerThanCut(target, panel.MaxCutLength))
        return;
    // The rows must have been narrowed for this same target, or its own piece could be counted
    // twice.
    TBuildContext b(panel, spaceNode);
    BuildStrip(b, list, thickness, TThicknessWindow(thickness), targetPartsIndex, lengthWays, rows);
}

void MakeTargetArrangements(TPanelSaw& panel, TACList& list, std::int32_t targetPartsIndex,
                            PBoardNode spaceNode, const TSpaceCompanions& space) {
    const TBoard& target = panel.PartsList()[static_cast<std::size_t>(targetPartsIndex)];
    if (panel.RemainingParts[static_cast<std::size_t>(targetPartsIndex)] == 0 ||
        LongerThanCut(target, panel.MaxCutLength))
        return;
    // Each side of the target serves once as the thickness, and each thickness is tried in both
    // directions, giving up to four builds.
    const std::int32_t thickness[2] = {target.Size.cx, target.Size.cy};
    const TThicknessWindow window[2] = {TThicknessWindow(thickness[0]), TThicknessWindow(thickness[1])};
    // The target's companion rows with a side within each thickness window:
    // the others give no item in either direction.
    thread_local TCompanionRows within[2];
    within[0].clear();
    within[1].clear();
    for (const TSpaceCompanion& c : space) {
        const std::uint32_t avail = AvailableToStrip(c, targetPartsIndex);
        if (avail == 0) continue;
        const std::int32_t w = c.Row.Size.cx;
        const std::int32_t h = c.Row.Size.cy;
        // A row may enter both lists. This test ignores whether the part can rotate, as BuildStrip
        // checks that for each item.
        const bool first = window[0].Holds(w) | window[0].Holds(h);
        const bool second = window[1].Holds(w) | window[1].Holds(h);
        if (first) within[0].emplace_back(c.Row).Available = avail;
        if (second) within[1].emplace_back(c.Row).Available = avail;
    }
    // Shared by all four builds, so the stock check behind the 0.8 factor runs at most once for
    // them.
    TBuildContext b(panel, spaceNode);
    // Without companion rows a build gives the target alone.
    const TSize size = spaceNode->Size;
    const bool fitsPlain = target.Size.cx <= size.cx && target.Size.cy <= size.cy;
    const bool fitsTurned = target.CanRotate && target.Size.cy <= size.cx && target.Size.cx <= size.cy;
    auto build = [&](int k, bool lengthWays) {
        if (!within[k].empty()) {
            BuildStrip(b, list, thickness[k], window[k], targetPartsIndex, lengthWays, within[k]);
            return;
        }
        // This shortcut skips the knapsack setup and adds nothing when the target does not fit.
        const TOriented piece =
            Orient(target.Size.cx, target.Size.cy, fitsPlain, fitsTurned, thickness[k], lengthWays);
        if (piece.Ok) AddTargetAlone(b, list, thickness[k], targetPartsIndex, lengthWays, piece);
    };
    // The order fixes the positions of the candidates in the list: strips along x before strips
    // along y.
    build(0, false);
    build(1, false);
    build(0, true);
    build(1, true);
}

void ApplyArrangement(TPanelSaw& panel, const TAC& ac, bool verticalFirst) {
    const auto& parts = panel.PartsList();
    const std::int32_t kerf = panel.KerfSize();
    const std::int32_t w = ac.Size.cx;
    const std::int32_t h = ac.Size.cy;

    // The strip's rectangle at the space's origin.
    PBoardNode area = ac.SpaceNode;
    // A node that is already narrow enough is returned uncut, since there is no remainder to split
    // off. Otherwise the first child is the part with the wanted width.
    auto cutWidth = [&](PBoardNode node, std::int32_t width) -> PBoardNode {
        if (node->Size.cx <= width) return node;
        panel.VCut(node, width);
        return node->Child[0].get();
    };
    auto cutHeight = [&](PBoardNode node, std::int32_t height) -> PBoardNode {
        if (node->Size.cy <= height) return node;
        panel.HCut(node, height);
        return node->Child[0].get();
    };
    // The first cut runs across the whole space, so its remainder keeps the full extent. With a
    // 600 by 300 strip in a 1000 by 800 space, cutting vertically first leaves a right-hand
    // remainder of full height 800.
    if (verticalFirst)
        area = cutHeight(cutWidth(area, w), h);
    else
        area = cutWidth(cutHeight(area, h), w);

    // The blocks, one per run of pieces of one part row.
    for (std::size_t k = 0; k < ac.PartsDynArray.size() && area != nullptr;) {
        const TParts piece = ac.PartsDynArray[k];
        std::size_t e = k;
        // Pieces of one row must be adjacent and lie the same way, because the first piece's
        // rotation is used for the whole run.
        while (e < ac.PartsDynArray.size() && ac.PartsDynArray[e].Index == piece.Index)
            ++e;
        const std::int32_t run = static_cast<std::int32_t>(e - k);
        k = e;

        const TBoard& part = parts[static_cast<std::size_t>(piece.Index)];
        const std::int32_t pw = piece.Rotate ? part.Size.cy : part.Size.cx;
        const std::int32_t ph = piece.Rotate ? part.Size.cx : part.Size.cy;
        // A run of 3 pieces on 2 lines along x gives 3 columns and 2 rows; with lengthWays it
        // gives 2 columns and 3 rows.
        const std::int32_t cols = ac.LengthWays ? ac.LineCount : run;
        const std::int32_t rows = ac.LengthWays ? run : ac.LineCount;
        const std::int32_t blockW = static_cast<std::int32_t>((std::int64_t{pw} + kerf) * cols - kerf);
        const std::int32_t blockH = static_cast<std::int32_t>((std::int64_t{ph} + kerf) * rows - kerf);

        // Stays null when the block uses up the rest of the strip, which ends the loop.
        PBoardNode next = nullptr;
        PBoardNode block = area;
        if (ac.LengthWays) {
            if (area->Size.cy > blockH) {
                panel.HCut(area, blockH);
                block = area->Child[0].get();
                next = area->Child[1].get();
            }
            // A row thinner than the strip leaves a remainder beside its block, which this cut
            // splits off.
            block = cutWidth(block, blockW);
        } else {
            if (area->Size.cx > blockW) {
                panel.VCut(area, blockW);
                block = area->Child[0].get();
                next = area->Child[1].get();
            }
            block = cutHeight(block, blockH);
        }

        auto& spaces = panel.SpaceList;
        // The block now holds parts, so it must leave the list of free spaces, or a later strip
        // could be placed on top of it.
        const auto listed = std::find(spaces.begin(), spaces.end(), block);
        if (listed != spaces.end()) spaces.erase(listed);
        block->Category = piece.Rotate ? cgPartsLength : cgPartsSide;
        block->PartsIndex = piece.Index;
        block->colCount = cols;
        block->RowCount = rows;

        // The row count and the total must fall by the same amount to stay in step. Both are
        // unsigned, so the candidate must not ask for more than is left.
        const std::uint32_t n = static_cast<std::uint32_t>(cols) * static_cast<std::uint32_t>(rows);
        panel.RemainingParts[static_cast<std::size_t>(piece.Index)] -= n;
        panel.RemainingSumParts -= n;
        panel.PartsQtyList[piece.Index] += n;
        area = next;
    }
    // SqrValue already includes the line count, so it is added once for the whole strip. The
    // cached figures are reset last, when layout and quantities are both up to date.
    panel.FSumPartsValue += ac.SqrValue;
    panel.ResetFigures();
}

} // namespace tvm
