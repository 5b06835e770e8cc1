/*
 * Holds one packing solution: counters of parts and sources still unused, plus a list of owned
 * layouts, each a tree of cut nodes. Figures such as yield, cost and rotations are derived from
 * these counters and layouts. Several are cached on first request, so ResetFigures must run once
 * the layouts or counters change. Sorting, turning and splitting act on the layout list in place,
 * while CopyCreate builds an independent solution with its own layouts. In line mode only lengths
 * matter, and several methods then skip heights, rotations or splitting.
 */
#include "engine/RectPacking.h"

#include "engine/LengthValue.h"
#include "engine/Numeric.h"
#include "engine/SafeSort.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tvm {

namespace {

// Returned when a figure has no meaningful value, such as a ratio with a zero denominator; callers
// must test with isnan because NaN compares unequal to everything.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsLeftAligned(TPartsAlignment a) {
    return a == paUpperLeft || a == paLowerLeft;
}
bool IsUpperAligned(TPartsAlignment a) {
    return a == paUpperLeft || a == paUpperRight;
}

} // namespace

// Starts a solution with nothing placed: the remaining counters equal the full counts of parts and
// sources. ShortSides, PartCounts and AreaValues run parallel to FParts, so one part index
// addresses them all.
TRectPacking::TRectPacking(const TRectPackingOptions& inOptions,
                           TRectPackingThreadListDynArray rectPackingStackLists)
    : RectStackList(std::move(rectPackingStackLists)), Options(inOptions) {
    FPrecision = Options.Precision;
    FKerfSize = Options.KerfSize;
    FSource = Options.Source;
    FParts = Options.Parts;
    FLineMode = Options.LineMode;
    MinimumNumber = Options.MinimumNumber;
    SmallSourcePriorityPoint = Options.SmallSourcePriorityPoint;
    MaxCutLength = Options.MaxCutLength;
    RemainingParts.reserve(FParts.size());
    for (const TBoard& p : FParts)
        RemainingParts.push_back(p.Count);
    RowFiguresOf = FParts;
    ShortSides.reserve(FParts.size());
    PartCounts.reserve(FParts.size());
    AreaValues.reserve(FParts.size());
    for (const TBoard& p : FParts) {
        ShortSides.push_back(std::min(p.Size.cx, p.Size.cy));
        PartCounts.push_back(p.Count);
        AreaValues.push_back(Pow43(static_cast<double>(Area(p.Size))));
    }
    RemainingSource.reserve(FSource.size());
    for (const TBoard& s : FSource)
        RemainingSource.push_back(s.Count);
    // Total and remainder start from the same option, so Progress begins at 0 and rises as
    // RemainingSumParts falls.
    SumPartsCount = Options.SRemainingSumParts;
    RemainingSumParts = Options.SRemainingSumParts;
}

TRectPacking::~TRectPacking() = default;

// Builds a fresh solution from the same options, then clones each layout with the copy as its
// owner, so that no cloned layout refers back to this object.
std::unique_ptr<TRectPacking> TRectPacking::CopyCreate() const {
    auto copy = std::make_unique<TRectPacking>(Options, RectStackList);
    copy->PartsFont = PartsFont;
    copy->TitleFont = TitleFont;
    copy->PanelSawList.reserve(PanelSawList.size());
    for (const auto& layout : PanelSawList)
        copy->PanelSawList.push_back(layout->CopyPanelSaw(copy.get()));
    // Without layouts the constructor's full counters already fit. With layouts the counters must
    // match what those layouts have consumed, so they are carried over together.
    if (!PanelSawList.empty()) {
        copy->RemainingSumParts = RemainingSumParts.load();
        copy->RemainingParts = RemainingParts;
        copy->RemainingSource = RemainingSource;
        copy->MaxRemainingPartsIndex = MaxRemainingPartsIndex;
    }
    return copy;
}

// Share of parts already placed: with 200 parts in total and 50 remaining the result is 150 / 200
// = 0.75. A total of zero yields NaN instead of a division by zero.
double TRectPacking::Progress() const {
    if (SumPartsCount == 0) return kNaN;
    return static_cast<double>(SumPartsCount - RemainingSumParts.load()) / SumPartsCount;
}

// Finds the first part with pieces left, resuming at the stored index rather than at 0. With
// remaining counts {0, 0, 3, 1} and a stored index of 0 it stores and returns 2. This relies on
// earlier entries staying at zero. When nothing remains it returns the list size, which is not a
// valid index, and leaves the stored index unchanged.
std::int32_t TRectPacking::UpdateMaxRemainingPartsIndex() {
    for (std::size_t i = static_cast<std::size_t>(std::max(MaxRemainingPartsIndex, 0));
         i < RemainingParts.size(); ++i) {
        if (RemainingParts[i] != 0) {
            MaxRemainingPartsIndex = static_cast<std::int32_t>(i);
            return MaxRemainingPartsIndex;
        }
    }
    return static_cast<std::int32_t>(RemainingParts.size());
}

std::string TRectPacking::ValueToStr(std::int32_t value) const {
    return LengthValueToStr(value, Options.LengthFormat, FPrecision, GlobalFormatSettings(), "0.###");
}

// A non-negative sourceIndex asks for the size including trims, a negative one for the size as
// passed. In line mode only a width is written, and with a source index it comes from SourceWidth,
// not from the size argument. Otherwise 2800 by 2070 with trims of 10 on each side gives 2820 and
// 2090, written in reverse order under SwapXY.
std::string TRectPacking::TvmpSizeToStr(TSize size, std::int32_t precision, std::int32_t sourceIndex) const {
    const TFormatSettings settings = GlobalFormatSettings();
    auto text = [&](std::int64_t v) {
        return LengthValueToStr(v, Options.LengthFormat, precision, settings, "0,.###");
    };
    if (sourceIndex >= 0 && FLineMode) return text(SourceWidth(sourceIndex));
    if (FLineMode) return text(size.cx);
    std::int64_t w = size.cx;
    std::int64_t h = size.cy;
    // The sums are made in 64 bits so that adding trims to a large size cannot overflow.
    if (sourceIndex >= 0) {
        w += std::int64_t{Options.LeftTrimSize} + Options.RightTrimSize;
        h += std::int64_t{Options.TopTrimSize} + Options.BottomTrimSize;
    }
    return Options.SwapXY ? text(h) + " * " + text(w) : text(w) + " * " + text(h);
}

// A source whose end is already processed needs no trim on the side the parts are aligned to.
// RightTrim applies the opposite test, so just one side is dropped: with trims of 10 left and 15
// right, left alignment gives 0 and 15, right alignment 10 and 0.
std::int32_t TRectPacking::LeftTrim(std::int32_t aSourceIndex) const {
    if (FLineMode && Options.EdgeProcessing && FSource[static_cast<std::size_t>(aSourceIndex)].ProcessedEnd &&
        IsLeftAligned(FPartsAlignment))
        return 0;
    return Options.LeftTrimSize;
}

std::int32_t TRectPacking::RightTrim(std::int32_t aSourceIndex) const {
    if (FLineMode && Options.EdgeProcessing && FSource[static_cast<std::size_t>(aSourceIndex)].ProcessedEnd &&
        !IsLeftAligned(FPartsAlignment))
        return 0;
    return Options.RightTrimSize;
}

// FSource sizes exclude the trims, so they are added back here. The result can change with the
// parts alignment, because LeftTrim and RightTrim depend on it.
std::int32_t TRectPacking::SourceWidth(std::int32_t aSourceIndex) const {
    return LeftTrim(aSourceIndex) + RightTrim(aSourceIndex) +
           FSource[static_cast<std::size_t>(aSourceIndex)].Size.cx;
}

// The remaining count must not exceed the original count, or the unsigned result wraps to a huge
// number.
std::uint32_t TRectPacking::UsedSourceCount(std::int32_t i) const {
    return FSource[static_cast<std::size_t>(i)].Count - RemainingSource[static_cast<std::size_t>(i)];
}

std::uint32_t TRectPacking::PlacedPartsCount(std::int32_t j) const {
    return FParts[static_cast<std::size_t>(j)].Count - RemainingParts[static_cast<std::size_t>(j)];
}

// ---- Figures ----

std::uint64_t TRectPacking::GetSumBoardArea() const {
    // Uses the source sizes without trims, unlike the framed area in GetVRatioSub.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < FSource.size() && i < RemainingSource.size(); ++i)
        total +=
            static_cast<std::uint64_t>(Area(FSource[i].Size)) * UsedSourceCount(static_cast<std::int32_t>(i));
    return total;
}

// Offers two yields. With the flag set, everything the layouts do not report as space counts as
// used, relative to the board area without trims. Without it, only the area of placed parts
// counts, relative to the source area with trims. One 1000 by 1000 source with trims of 10 on all
// sides and 750000 of placed area gives 750000 / 1040400, about 0.72.
double TRectPacking::GetVRatioSub(bool yieldIncSawTrimming) const {
    if (yieldIncSawTrimming) {
        const std::uint64_t board = GetSumBoardArea();
        if (PanelSawList.empty() || IsZero(static_cast<double>(board))) return kNaN;
        std::uint64_t space = 0;
        for (const auto& layout : PanelSawList)
            space += layout->GetSumSpaceArea();
        return (static_cast<double>(board) - static_cast<double>(space)) / static_cast<double>(board);
    }
    std::uint64_t placed = 0;
    for (std::size_t j = 0; j < FParts.size() && j < RemainingParts.size(); ++j)
        placed +=
            static_cast<std::uint64_t>(Area(FParts[j].Size)) * PlacedPartsCount(static_cast<std::int32_t>(j));
    std::uint64_t framed = 0;
    for (std::size_t i = 0; i < FSource.size() && i < RemainingSource.size(); ++i) {
        // A height of 1 turns the area into a plain length in line mode, so top and bottom trims
        // have no influence there.
        const std::uint64_t height =
            FLineMode ? 1
                      : static_cast<std::uint64_t>(std::int64_t{FSource[i].Size.cy} + Options.TopTrimSize +
                                                   Options.BottomTrimSize);
        framed += static_cast<std::uint64_t>(SourceWidth(static_cast<std::int32_t>(i))) * height *
                  UsedSourceCount(static_cast<std::int32_t>(i));
    }
    if (IsZero(static_cast<double>(framed))) return kNaN;
    return static_cast<double>(placed) / static_cast<double>(framed);
}

// Zero and NaN both mark the cached ratio as not yet known, so it is computed again on the next
// call. After termination NaN is returned without touching the cache.
double TRectPacking::Ratio() {
    if (Terminated.load()) return kNaN;
    if (IsZero(FRatio) || std::isnan(FRatio)) FRatio = GetVRatioSub(false);
    return FRatio;
}

double TRectPacking::SumCost() {
    // Written as a negated comparison so that a NaN in the cache also triggers a new calculation.
    if (!(FSumCost > 0.0)) {
        double total = 0.0;
        for (std::size_t i = 0; i < FSource.size() && i < RemainingSource.size(); ++i)
            total += FSource[i].Cost * UsedSourceCount(static_cast<std::int32_t>(i));
        FSumCost = total;
    }
    return FSumCost;
}

// Each layout's value is multiplied by the number of layouts, so spreading the work over more
// layouts raises the total: two layouts with values 3 and 5 give (3 + 5) * 2 = 16.
double TRectPacking::SpaceValue() {
    if (FSpaceValue == 0.0) {
        const double n = static_cast<double>(PanelSawList.size());
        double total = 0.0;
        for (const auto& layout : PanelSawList)
            total += layout->SpaceValue() * n;
        FSpaceValue = total;
    }
    return FSpaceValue;
}

// Returns the largest single free space, not the sum, since one big remnant differs from many
// small ones of equal total area. Without layouts or spaces the result is 0.
double TRectPacking::GetRemainingArea() const {
    double largest = 0.0;
    for (const auto& layout : PanelSawList)
        for (const TBoardNode* space : layout->SpaceList)
            if (space) largest = std::max(largest, static_cast<double>(Area(space->Size)));
    return largest;
}

std::int32_t TRectPacking::GetSumRotationsNumber() {
    if (FLineMode) return 0;
    if (FSumRotationsNumber <= 0) {
        std::int64_t total = 0;
        // A layout is cut Count times, so its rotations are weighted by that count; the sum is
        // kept in 64 bits until it is stored.
        for (const auto& layout : PanelSawList)
            total += std::int64_t{layout->RotationsNumber()} * layout->Count;
        FSumRotationsNumber = static_cast<std::int32_t>(total);
    }
    return FSumRotationsNumber;
}

// Counts how often a part disappears from the sequence of layouts and comes back later. A part
// found at positions 0, 1 and 4 adds one gap; one found at 0, 2 and 5 adds two. The cache uses -1
// for unknown because 0 is a valid result.
std::int32_t TRectPacking::PanelStraddlingPoint() {
    if (FDiscontinuousPartsLocations < 0) {
        std::int32_t total = 0;
        for (std::size_t part = 0; part < FParts.size(); ++part) {
            std::int64_t last = -1;
            for (std::size_t pos = 0; pos < PanelSawList.size(); ++pos) {
                if (!PanelSawList[pos]->FindNode(static_cast<std::int32_t>(part))) continue;
                if (last >= 0 && static_cast<std::int64_t>(pos) > last + 1) ++total;
                last = static_cast<std::int64_t>(pos);
            }
        }
        FDiscontinuousPartsLocations = total;
    }
    return FDiscontinuousPartsLocations;
}

// Divides the totals over all layouts instead of averaging per-layout ratios, and does not weight
// by layout count. In the first branch, 7 pieces in 3 blocks give 2.333, rounded to 2.3. A zero
// divisor yields 0.
double TRectPacking::AvgNumArrayParts() {
    if (IsZero(FAvgNumArrayParts)) {
        std::int64_t divisor = 0;
        std::int64_t dividend = 0;
        // The solution's version selects which pair of statistics is divided, and a version of 0.0
        // is treated like a recent one.
        const bool current = Options.SolvedVersion > 14.605 || Options.SolvedVersion == 0.0;
        for (const auto& layout : PanelSawList) {
            std::int32_t a = 0;
            std::int32_t b = 0;
            if (current) {
                layout->PartsBlockStats(a, b); // blocks, pieces
                divisor += a;
                dividend += b;
            } else {
                layout->PartsGroupStats(a, b); // groups, blocks
                divisor += a;
                dividend += b;
            }
        }
        const double x = divisor == 0 ? 0.0 : static_cast<double>(dividend) / static_cast<double>(divisor);
        FAvgNumArrayParts = RoundHalfEven(x * 10.0) / 10.0;
    }
    return FAvgNumArrayParts;
}

// Enlarges each unplaced piece by one kerf in both directions to account for the cuts around it.
// Two pieces of 100 by 50 with a kerf of 4 give 2 * 104 * 54 = 11232. The 64-bit kerf also widens
// the sums before they are multiplied.
std::uint64_t TRectPacking::GetTotalAreaUnplacedParts() const {
    if (RemainingSumParts.load() == 0) return 0;
    std::uint64_t total = 0;
    const std::int64_t k = FKerfSize;
    for (std::size_t j = 0; j < FParts.size() && j < RemainingParts.size(); ++j) {
        if (RemainingParts[j] == 0) continue;
        total += static_cast<std::uint64_t>(RemainingParts[j]) *
                 static_cast<std::uint64_t>(FParts[j].Size.cx + k) *
                 static_cast<std::uint64_t>(FParts[j].Size.cy + k);
    }
    return total;
}

std::uint32_t TRectPacking::GetProcessingCount() const {
    if (!FLineMode || !Options.EdgeProcessing) return 0;
    std::uint32_t total = 0;
    for (const auto& layout : PanelSawList) {
        std::uint32_t pieces = 0;
        for (const auto& [row, n] : layout->PartsQtyList)
            if (row >= 0 && static_cast<std::size_t>(row) < FParts.size() &&
                FParts[static_cast<std::size_t>(row)].ProcessedEnd)
                pieces += n;
        // A source with a processed end already supplies one finished end, which saves one
        // operation per cut source. Three such pieces in a layout with Count 5 give (3 - 1) * 5 =
        // 10. The zero test keeps the unsigned count from wrapping.
        if (pieces != 0 && FSource[static_cast<std::size_t>(layout->SourceIndex)].ProcessedEnd) --pieces;
        total += pieces * layout->Count;
    }
    return total;
}

// Counts placed pieces that need a processed end, without the deduction for source ends that
// GetProcessingCount makes.
std::uint32_t TRectPacking::GetProcessingAllCount() const {
    if (!FLineMode || !Options.EdgeProcessing) return 0;
    std::uint32_t total = 0;
    for (std::size_t j = 0; j < FParts.size() && j < RemainingParts.size(); ++j)
        if (FParts[j].ProcessedEnd) total += PlacedPartsCount(static_cast<std::int32_t>(j));
    return total;
}

// Restores the markers that the cached getters read as not yet computed. The gap count needs -1,
// since 0 would be taken as a finished result.
void TRectPacking::ResetFigures() {
    FRatio = 0.0;
    FSpaceValue = 0.0;
    FAvgNumArrayParts = 0.0;
    FSumRotationsNumber = 0;
    FSumCost = 0.0;
    FDiscontinuousPartsLocations = -1;
}

// ---- Operations ----

namespace {

template <class T> int CompareAscending(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

void TRectPacking::Sort(TSortType sortType) {
    if (PanelSawList.empty()) return;
    const bool endProcessing = FLineMode && Options.EdgeProcessing;
    // Shared leading criterion: passing b before a puts larger root areas first, and at equal area
    // a source with a processed end goes ahead in line mode. The products are formed in double to
    // avoid integer overflow.
    auto stockOrder = [&](TPanelSaw& a, TPanelSaw& b) {
        const double areaA =
            static_cast<double>(a.RootNode->Size.cx) * static_cast<double>(a.RootNode->Size.cy);
        const double areaB =
            static_cast<double>(b.RootNode->Size.cx) * static_cast<double>(b.RootNode->Size.cy);
        if (const int c = CompareValue(areaB, areaA)) return c;
        if (endProcessing) {
            const bool pa = FSource[static_cast<std::size_t>(a.SourceIndex)].ProcessedEnd;
            const bool pb = FSource[static_cast<std::size_t>(b.SourceIndex)].ProcessedEnd;
            if (pa != pb) return pa ? -1 : 1;
        }
        return 0;
    };
    auto compare = [&](TPanelSaw& a, TPanelSaw& b) {
        // Partition fields come before the chosen criterion, so the pieces of one split layout
        // stay together and in cutting order whatever the sort type.
        if (!FLineMode) {
            if (const int c = CompareAscending(a.PartitionID, b.PartitionID)) return c;
            if (const int c = CompareAscending(a.PartitionIndex, b.PartitionIndex)) return c;
        }
        int c = 0;
        switch (sortType) {
        case sotRemnantsSize:
            if ((c = stockOrder(a, b))) return c;
            if ((c = CompareValue(a.SpaceValue(), b.SpaceValue()))) return c;
            if ((c = CompareAscending(b.Count, a.Count))) return c;
            if ((c = CompareValue(b.SumPartsValue(), a.SumPartsValue()))) return c;
            break;
        case sotPartsValue:
            if ((c = stockOrder(a, b))) return c;
            if ((c = CompareValue(b.SumPartsValue(), a.SumPartsValue()))) return c;
            break;
        case sotDrawingsQty:
            if ((c = stockOrder(a, b))) return c;
            if ((c = CompareAscending(b.Count, a.Count))) return c;
            if ((c = CompareValue(a.SpaceValue(), b.SpaceValue()))) return c;
            if ((c = CompareValue(b.SumPartsValue(), a.SumPartsValue()))) return c;
            break;
        case sotSourceSize:
            if ((c = stockOrder(a, b))) return c;
            break;
        case sotPartsStraddlingPoint:
            if ((c = CompareAscending(a.LayoutNumber, b.LayoutNumber))) return c;
            break;
        case sotRatio:
            if ((c = stockOrder(a, b))) return c;
            if ((c = CompareValue(b.Ratio(), a.Ratio()))) return c;
            break;
        }
        // Final tie-break, which makes the order reproducible where layout numbers differ.
        return CompareAscending(a.LayoutNumber, b.LayoutNumber);
    };
    SafeStableSort(PanelSawList, [&](const std::unique_ptr<TPanelSaw>& a,
                                     const std::unique_ptr<TPanelSaw>& b) { return compare(*a, *b) < 0; });
}

// Mirrors the layouts only along an axis whose side changes: paUpperLeft to paUpperRight calls
// TurnX alone, while paLowerLeft to paUpperRight calls both. The new value is stored last because
// both tests compare against the old one.
void TRectPacking::SetPartsAlignment(TPartsAlignment value) {
    if (IsUpperAligned(FPartsAlignment) != IsUpperAligned(value))
        for (const auto& layout : PanelSawList)
            layout->TurnY();
    if (IsLeftAligned(FPartsAlignment) != IsLeftAligned(value))
        for (const auto& layout : PanelSawList)
            layout->TurnX();
    FPartsAlignment = value;
}

std::int32_t TRectPacking::ReviseX(std::int32_t value) const {
    return RoundHalfEvenToInt32(value * PaintedScale);
}

// In line mode the row height depends on the font and the line count, and the argument is ignored.
// The absolute value allows for fonts with a negative height.
std::int32_t TRectPacking::ReviseY(std::int32_t value) const {
    if (!FLineMode) return RoundHalfEvenToInt32(value * PaintedScale);
    return RoundHalfEvenToInt32(std::fabs(static_cast<double>(PartsFont.Height)) * Options.LineHeightCount *
                                1.45);
}

// Splits layouts wider than MaxCutLength into narrower ones at their top-level vertical cuts. A
// piece that is itself too wide stays whole, since only those cuts are used. If any layout is
// already partitioned the method does nothing, so repeated calls do not split twice.
void TRectPacking::Partitive() {
    if (FLineMode) return;
    for (const auto& layout : PanelSawList)
        if (layout->PartitionCount > 0) return;
    const std::int32_t k = FKerfSize;
    const std::int32_t m = Options.MaxCutLength;
    std::int32_t splitNumber = 0;
    std::vector<std::unique_ptr<TPanelSaw>> result;
    result.reserve(PanelSawList.size());
    for (auto& layout : PanelSawList) {
        if (layout->RootNode->Size.cx <= m) {
            result.push_back(std::move(layout));
            continue;
        }
        const std::int32_t n = ++splitNumber;
        // a. Cut at the top-level vertical cuts into trees starting at x = 0.
        std::vector<TBoardNodePtr> pieces;
        // Works on a copy, so the layout is still intact if it turns out to have no pieces and
        // must be kept.
        TBoardNodePtr rest = layout->CopyTree();
        // The top-level cuts form a chain: Child[0] is the piece left of the cut and Child[1]
        // holds the rest. Shifting the rest to x = 0 at each step makes the next piece start there
        // too. The loop ends at the first node that is not a vertical cut, which becomes the last
        // piece.
        while (rest && rest->Category == cgVCut) {
            if (rest->Child[0]) pieces.push_back(std::move(rest->Child[0]));
            TBoardNodePtr right = std::move(rest->Child[1]);
            if (right) MoveSubtree(right.get(), -right->Origin.x, 0);
            rest = std::move(right);
        }
        if (rest) pieces.push_back(std::move(rest));
        if (pieces.empty()) { // a cut without pieces: nothing to split
            // Gives the number back so that partition IDs stay consecutive.
            --splitNumber;
            result.push_back(std::move(layout));
            continue;
        }
        // The old cut nodes are gone by now, so the parent pointers into them must be cleared;
        // BoardNodeToPanelSaw climbs these links.
        for (TBoardNodePtr& piece : pieces)
            piece->Parent = nullptr;
        // b. Join neighbours while the joint width stays below the limit.
        std::vector<TBoardNodePtr> joined;
        // Greedy join from left to right. With a kerf of 4, a limit of 3000 and widths 1000, 1500
        // and 800, the first two make 2504 and are joined; adding 800 would make 3308, so it
        // starts a new layout. A joint width equal to the limit is not accepted.
        for (TBoardNodePtr& piece : pieces) {
            if (!joined.empty()) {
                TBoardNodePtr& current = joined.back();
                const std::int64_t width = std::int64_t{current->Size.cx} + k + piece->Size.cx;
                if (width < m) {
                    auto root = std::make_unique<TBoardNode>();
                    root->Category = cgVCut;
                    root->Size = {static_cast<std::int32_t>(width), current->Size.cy};
                    // The piece starts at x = 0 and has to move behind its neighbour and the kerf
                    // before both go under the new cut node.
                    MoveSubtree(piece.get(), current->Size.cx + k, 0);
                    current->Parent = root.get();
                    piece->Parent = root.get();
                    root->Child[0] = std::move(current);
                    root->Child[1] = std::move(piece);
                    // The reference still denotes the last slot of joined, emptied by the move
                    // into Child[0], so the new root takes that place and can be joined again with
                    // the next piece.
                    current = std::move(root);
                    continue;
                }
            }
            joined.push_back(std::move(piece));
        }
        // c. The resulting layouts replace the split one.
        const std::int32_t count = static_cast<std::int32_t>(joined.size());
        for (std::int32_t i = 0; i < count; ++i) {
            auto part = std::make_unique<TPanelSaw>(this, layout->SourceIndex, 0);
            part->SetTree(std::move(joined[static_cast<std::size_t>(i)]));
            // Each part inherits the count and source of the split layout, because all of its
            // parts are cut from the same boards.
            part->Count = layout->Count;
            part->LayoutNumber = layout->LayoutNumber;
            part->PartitionID = n;
            part->PartitionIndex = i;
            // Set even when only one part results; a positive value marks the layout as
            // partitioned for Check and for a later call of this method.
            part->PartitionCount = count;
            part->UpdatePartsQtyList();
            result.push_back(std::move(part));
        }
        layout.reset();
    }
    PanelSawList = std::move(result);
    if (splitNumber > 0) ResetFigures();
}

// An empty solution counts as invalid. The source index is range-checked before it is used to look
// up the size.
bool TRectPacking::Check() const {
    if (PanelSawList.empty()) return false;
    for (const auto& layout : PanelSawList) {
        if (!layout->RootNode) return false;
        if (layout->SourceIndex < 0 || static_cast<std::size_t>(layout->SourceIndex) >= FSource.size())
            return false;
        // A partition covers only part of its source, so the size comparison applies to unsplit
        // layouts only.
        if (layout->PartitionCount <= 0 &&
            layout->RootNode->Size != FSource[static_cast<std::size_t>(layout->SourceIndex)].Size)
            return false;
        if (!layout->CheckNode(layout->RootNode.get())) return false;
    }
    return true;
}

// Looks for the next layout containing the part, strictly below or above scrollPosition, so a
// repeated downward search moves past the layout just found. It relies on DrawnRect being filled
// by drawing in list order. On success scrollPosition becomes the top of the block; without a
// match it stays unchanged and null is returned.
TPanelSaw* TRectPacking::SearchSelNode(std::int32_t partsIndex, std::int32_t& scrollPosition, bool down) {
    const std::size_t n = PanelSawList.size();
    for (std::size_t step = 0; step < n; ++step) {
        TPanelSaw* layout = PanelSawList[down ? step : n - 1 - step].get();
        const bool beyond =
            down ? layout->DrawnRect.Top > scrollPosition : layout->DrawnRect.Bottom < scrollPosition;
        if (!beyond) continue;
        const TBoardNode* block = layout->FindNode(partsIndex);
        if (!block) continue;
        // ReviseY ignores its argument in line mode and would add a whole row height, so the
        // offset is 0 there.
        scrollPosition = layout->DrawnRect.Top + (FLineMode ? 0 : ReviseY(block->Origin.y));
        return layout;
    }
    return nullptr;
}

// Climbs to the root and compares addresses, so a node from another solution, including a copy of
// this one, gives null. The returned pointer remains owned by PanelSawList.
TPanelSaw* TRectPacking::BoardNodeToPanelSaw(const TBoardNode* node) const {
    if (!node) return nullptr;
    while (node->Parent)
        node = node->Parent;
    for (const auto& layout : PanelSawList)
        if (layout->RootNode.get() == node) return layout.get();
    return nullptr;
}

} // namespace tvm
