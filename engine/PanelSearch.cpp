#include "engine/PanelSearch.h"

#include "engine/Numeric.h"
#include "engine/RectPacking.h"
#include "engine/RectSolve.h"
#include "engine/SafeSort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>

namespace tvm {

namespace {

constexpr std::int32_t kBranchLevels = 4;

bool IsEmptyLayout(const TPanelSaw& panel) {
    return panel.SpaceList.size() == 1 && panel.SpaceList[0] == panel.RootNode.get();
}

bool IsStarted(const TPanelSaw& panel, std::size_t row) {
    return panel.RemainingParts[row] != panel.PartsList()[row].Count;
}

std::int32_t FirstPartsIndexFor(const TPanelSaw& panel, const TSize& size) {
    std::int32_t index = 0;
    BoardListFind(panel.PartsList(), size, index);
    return index;
}

// The layout that the branches of one step start from: a branch copy of the
// panel as it stands, made once for all of them, and the space that the
// step's candidates name (they all lie in one space) mapped to its copy.
struct TBranchBase {
    std::shared_ptr<std::unique_ptr<TPanelSaw>> Layout;
    PBoardNode Space = nullptr;
    PBoardNode Copied = nullptr;
};

// Pushes the branch of a candidate; the candidate names the panel's space.
void PushBranch(TPanelSaw& panel, TBranchBase& base, const TAC& ac, bool verticalFirst, std::size_t stack) {
    if (!base.Layout) {
        PBoardNode node = ac.SpaceNode;
        base.Layout = std::make_shared<std::unique_ptr<TPanelSaw>>(panel.CopyBranch(node));
        base.Space = ac.SpaceNode;
        base.Copied = node;
    }
    TAC strip = CopyCandidate(ac);
    if (ac.SpaceNode == base.Space) {
        strip.SpaceNode = base.Copied;
    } else {
        // Another space: found by its position among the spaces in tree order.
        strip.SpaceNode = nullptr;
        const std::vector<PBoardNode> own = CollectSpaces(panel.RootNode.get());
        const std::vector<PBoardNode> copied = CollectSpaces((*base.Layout)->RootNode.get());
        for (std::size_t k = 0; k < own.size(); ++k)
            if (own[k] == ac.SpaceNode) strip.SpaceNode = copied[k];
    }
    RectSearchCounters().BranchesPushed.fetch_add(1, std::memory_order_relaxed);
    auto& stacks = *panel.PanelStackList;
    stacks[std::min(stack, stacks.size() - 1)].emplace_back(base.Layout, std::move(strip), verticalFirst);
}

// Larger area first, equal areas in their order. Sorts the areas with the
// spaces so that each is computed once.
void SortSpacesByArea(std::vector<PBoardNode>& spaces) {
    thread_local std::vector<std::pair<std::int64_t, PBoardNode>> keyed;
    keyed.clear();
    for (const PBoardNode space : spaces)
        keyed.emplace_back(Area(space->Size), space);
    SafeStableSort(keyed, [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < spaces.size(); ++i)
        spaces[i] = keyed[i].second;
}

// Score larger first; equal scores by the strip's width, then height, larger
// first. Sorts positions, so that only a small buffer is needed.
void SortCandidates(TACList& list) {
    thread_local std::vector<std::uint32_t> order;
    thread_local TACList sorted;
    order.resize(list.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    SafeStableSort(order, [&list](std::uint32_t ia, std::uint32_t ib) {
        const TAC& a = list[ia];
        const TAC& b = list[ib];
        if (const int c = CompareValue(a.SqrValue, b.SqrValue)) return c > 0;
        if (a.Size.cx != b.Size.cx) return a.Size.cx > b.Size.cx;
        return a.Size.cy > b.Size.cy;
    });
    if (std::is_sorted(order.begin(), order.end())) return; // already in order
    sorted.clear();
    for (const std::uint32_t i : order)
        sorted.push_back(std::move(list[i]));
    list.swap(sorted);
}

} // namespace

TPendingBranch::TPendingBranch(std::shared_ptr<std::unique_ptr<TPanelSaw>> base, TAC strip,
                               bool verticalFirst)
    : FBase(std::move(base)), FStrip(std::move(strip)), FVerticalFirst(verticalFirst) {}

TPendingBranch::~TPendingBranch() {
    KeepSparePieces(std::move(FStrip.PartsDynArray));
}

TPanelSaw& TPendingBranch::Layout() const {
    if (FLayout) return *FLayout;
    if (FBase.use_count() == 1) {
        // The last branch of its step: the shared layout becomes its own.
        FLayout = std::move(*FBase);
    } else {
        PBoardNode node = FStrip.SpaceNode;
        FLayout = (*FBase)->CopyBranch(node, 0);
        FStrip.SpaceNode = node;
    }
    FBase.reset();
    ApplyArrangement(*FLayout, FStrip, FVerticalFirst);
    KeepSparePieces(std::move(FStrip.PartsDynArray));
    FStrip = TAC{};
    return *FLayout;
}

std::unique_ptr<TPanelSaw> TPendingBranch::Take() {
    Layout();
    return std::move(FLayout);
}

std::int32_t GetSearchWidth(std::int64_t areaRatio) {
    if (areaRatio < 28) return 5;
    if (areaRatio < 82) return 4;
    if (areaRatio < 244) return 3;
    if (areaRatio < 730) return 2;
    return 1;
}

namespace {

// AddArrangements with the space's companion rows collected once for every
// target tried in it (Collected tells whether they are).
// OpenRows, when given, are the rows that may be tried from the space's first row on.
bool AddSpaceArrangements(TPanelSaw& panel, TACList& list, std::int32_t partsIndex, PBoardNode spaceNode,
                          std::int32_t firstPartsIndex, bool startedPartsOnly, TSpaceCompanions& space,
                          bool& collected, const std::span<const std::int32_t>* openRows = nullptr) {
    const std::size_t before = list.size();
    const TBoard& part = panel.PartsList()[static_cast<std::size_t>(partsIndex)];
    // A part that fits the space in no allowed orientation gives no strip.
    if (!FitsSomeWay(part, spaceNode->Size)) return false;
    if (!collected) {
        if (openRows)
            CollectSpaceCompanions(panel, *openRows, spaceNode, space);
        else
            CollectSpaceCompanions(panel, firstPartsIndex, spaceNode, startedPartsOnly, space);
        collected = true;
    }
    MakeTargetArrangements(panel, list, partsIndex, spaceNode, space);
    return list.size() > before;
}

} // namespace

bool AddArrangements(TPanelSaw& panel, TACList& list, std::int32_t partsIndex, PBoardNode spaceNode,
                     std::int32_t firstPartsIndex, bool startedPartsOnly) {
    thread_local TSpaceCompanions space;
    bool collected = false;
    return AddSpaceArrangements(panel, list, partsIndex, spaceNode, firstPartsIndex, startedPartsOnly, space,
                                collected);
}

void ReduceArrangements(const TPanelSaw& panel, TACList& list) {
    // Marked first and dropped in one pass, so that the list is not shifted once per drop.
    thread_local std::vector<unsigned char> dropped;
    const std::size_t n = list.size();
    dropped.assign(n, 0);
    // A repeat of the candidate before it (that one kept or not).
    for (std::size_t i = 1; i < n; ++i)
        dropped[i] = SameValue(list[i].SqrValue, list[i - 1].SqrValue) && list[i].Size == list[i - 1].Size;
    // A single piece with too little beside it that another candidate still in the list holds.
    const std::int32_t minimum = panel.RectPacking->MinimumNumber;
    for (std::size_t i = 0; i < n; ++i) {
        if (dropped[i]) continue;
        const TAC& c = list[i];
        if (c.PartsDynArray.size() != 1 || c.LineCount != 1) continue;
        const TSize& space = c.SpaceNode->Size;
        const std::int64_t beside =
            c.LengthWays ? std::int64_t{space.cx} - c.Size.cx : std::int64_t{space.cy} - c.Size.cy;
        if (beside >= minimum) continue;
        const TParts piece = c.PartsDynArray[0];
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || dropped[j]) continue;
            const auto& other = list[j].PartsDynArray;
            if (std::find(other.begin(), other.end(), piece) != other.end()) {
                dropped[i] = 1;
                break;
            }
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (dropped[i]) {
            KeepSparePieces(std::move(list[i].PartsDynArray));
            continue;
        }
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
}

bool AutoArrangement(TPanelSaw& panel, bool startedPartsOnly, std::int32_t targetPartsIndex) {
    const auto& parts = panel.PartsList();
    // Reused per thread: one step never runs inside another on the same thread.
    thread_local TACList candidates;
    TACList& list = candidates;
    for (TAC& c : list)
        KeepSparePieces(std::move(c.PartsDynArray));
    list.clear();
    if (IsEmptyLayout(panel) && targetPartsIndex > -1) {
        const std::size_t t = static_cast<std::size_t>(targetPartsIndex);
        if (panel.RemainingParts[t] == 0) return false;
        if (startedPartsOnly && !IsStarted(panel, t)) return false;
        const std::int32_t first = FirstPartsIndexFor(panel, panel.RootNode->Size);
        if (!AddArrangements(panel, list, targetPartsIndex, panel.RootNode.get(), first, startedPartsOnly))
            return false;
    } else {
        auto& spaces = panel.SpaceList;
        spaces.erase(std::remove(spaces.begin(), spaces.end(), nullptr), spaces.end());
        SortSpacesByArea(spaces);
        const std::int32_t minimum = panel.RectPacking->MinimumNumber;
        const std::int64_t rootArea = Area(panel.RootNode->Size);
        // A space below the smallest area of every row that may be tried
        // holds none of them.
        const std::size_t rowCount = parts.size();
        const TBoard* partData = parts.data();
        const std::uint32_t* remaining = panel.RemainingParts.data();
        const std::size_t from = static_cast<std::size_t>(std::max(panel.MaxRemainingPartsIndex, 0));
        const TRectPacking& owner = *panel.RectPacking;
        const bool figures = owner.RowFiguresOf.SharesWith(parts) && owner.ShortSides.size() == rowCount &&
                             owner.PartCounts.size() == rowCount;
        const std::uint32_t* count = figures ? owner.PartCounts.data() : nullptr;
        // The rows that may be tried: pieces left, started when asked.
        auto isOpen = [&](std::size_t row) {
            const std::uint32_t left = remaining[row];
            return left != 0 && !(startedPartsOnly && left == (count ? count[row] : partData[row].Count));
        };
        // The rows are sorted by area, larger first: the last one that may be tried is the smallest.
        std::size_t lastOpen = rowCount;
        std::size_t end = rowCount;
        // Used-up rows skipped four at a time.
        if (!startedPartsOnly)
            while (end >= from + 4 &&
                   (remaining[end - 1] | remaining[end - 2] | remaining[end - 3] | remaining[end - 4]) == 0)
                end -= 4;
        for (std::size_t row = end; row-- > from;)
            if (isOpen(row)) {
                lastOpen = row;
                break;
            }
        const std::int64_t leastArea =
            lastOpen < rowCount ? Area(partData[lastOpen].Size) : std::numeric_limits<std::int64_t>::max();
        const std::int32_t* shortSide = figures ? owner.ShortSides.data() : nullptr;
        // Per space: the rows that may be tried in it, in order, of those no
        // side of which exceeds the space's shorter one (the others fit it in
        // no orientation). Gathered without branches, as such rows are scattered.
        thread_local std::vector<std::int32_t> openRows;
        thread_local TSpaceCompanions companions;
        for (std::size_t s = spaces.size(); s-- > 0 && list.empty();) {
            const PBoardNode space = spaces[s];
            if (space->Size.cx < minimum || space->Size.cy < minimum) continue;
            if (Area(space->Size) < leastArea) continue;
            const std::int32_t first = FirstPartsIndexFor(panel, space->Size);
            const std::size_t start = static_cast<std::size_t>(std::max(panel.MaxRemainingPartsIndex, first));
            if (start > lastOpen || lastOpen == rowCount) continue;
            const std::int32_t spaceSide = std::min(space->Size.cx, space->Size.cy);
            openRows.resize(lastOpen + 1 - start);
            std::size_t openCount = 0;
            if (shortSide) {
                std::size_t row = start;
                // Used-up rows skipped four at a time.
                if (!startedPartsOnly)
                    while (row + 4 <= lastOpen && (remaining[row] | remaining[row + 1] | remaining[row + 2] |
                                                   remaining[row + 3]) == 0)
                        row += 4;
                for (; row <= lastOpen; ++row) {
                    const std::uint32_t left = remaining[row];
                    openRows[openCount] = static_cast<std::int32_t>(row);
                    openCount +=
                        static_cast<std::size_t>(left != 0 && !(startedPartsOnly && left == count[row]) &&
                                                 shortSide[row] <= spaceSide);
                }
            } else {
                for (std::size_t row = start; row <= lastOpen; ++row)
                    if (isOpen(row) && std::min(partData[row].Size.cx, partData[row].Size.cy) <= spaceSide)
                        openRows[openCount++] = static_cast<std::int32_t>(row);
            }
            std::int32_t width = 0;
            std::int32_t added = 0;
            bool collected = false;
            const std::span<const std::int32_t> tried(openRows.data(), openCount);
            for (const std::int32_t row : tried) {
                if (!AddSpaceArrangements(panel, list, row, space, first, startedPartsOnly, companions,
                                          collected, &tried))
                    continue;
                if (added == 0)
                    width = GetSearchWidth(rootArea / Area(parts[static_cast<std::size_t>(row)].Size));
                if (++added >= width) break;
            }
        }
        if (list.empty()) return false;
    }

    SortCandidates(list);

    const std::int32_t maxCut = panel.MaxCutLength;
    const std::int32_t minimum = panel.RectPacking->MinimumNumber;
    const std::int32_t kerf = panel.KerfSize();
    const TSize space = list.front().SpaceNode->Size;
    const bool tooLong = space.cx > maxCut || space.cy > maxCut;
    auto verticalFirst = [&](const TAC& c) {
        if (tooLong) return space.cx > maxCut;
        return std::int64_t{space.cx} - c.Size.cx > std::int64_t{space.cy} - c.Size.cy;
    };
    // The rest that the other cut order leaves.
    auto otherRest = [&](const TAC& c, bool vf) {
        return vf ? std::int64_t{space.cy} - c.Size.cy : std::int64_t{space.cx} - c.Size.cx;
    };

    if (panel.Level < kBranchLevels && panel.PanelStackList != nullptr) {
        ReduceArrangements(panel, list);
        TBranchBase base;
        for (std::size_t i = 1; i < list.size(); ++i) {
            TAC& c = list[i];
            const bool vf = verticalFirst(c);
            PushBranch(panel, base, c, vf, i);
            if (!tooLong && otherRest(c, vf) > std::int64_t{minimum} + kerf)
                PushBranch(panel, base, c, !vf, i);
        }
        TAC& best = list.front();
        const bool vf = verticalFirst(best);
        if (!tooLong && otherRest(best, vf) >= minimum) PushBranch(panel, base, best, !vf, 0);
    }
    ApplyArrangement(panel, list.front(), verticalFirst(list.front()));
    return true;
}

void Solve(TPanelSaw& panel, std::int32_t targetPartsIndex) {
    while (AutoArrangement(panel, false, targetPartsIndex)) {
    }
}

void EliminationUcutPartsSolve(TPanelSaw& panel, std::int32_t targetPartsIndex) {
    while (AutoArrangement(panel, true, targetPartsIndex)) {
    }
}

void CalcCount(TPanelSaw& panel) {
    if (panel.Count > 0) return;
    std::uint32_t n = std::numeric_limits<std::uint32_t>::max();
    for (const auto& [row, perPanel] : panel.PartsQtyList) {
        if (perPanel == 0) continue;
        n = std::min(n, panel.RemainingParts[static_cast<std::size_t>(row)] / perPanel + 1);
        if (n == 1) break;
    }
    n = std::min(n, panel.RectPacking->RemainingSource[static_cast<std::size_t>(panel.SourceIndex)]);
    if (n > 1) {
        for (const auto& [row, perPanel] : panel.PartsQtyList) {
            const std::uint32_t extra = (n - 1) * perPanel;
            panel.RemainingParts[static_cast<std::size_t>(row)] -= extra;
            panel.RemainingSumParts -= extra;
        }
    }
    panel.Count = n;
}

void ReCalc(TPanelSaw& panel) {
    const double ratio = panel.Ratio();
    if (std::isnan(ratio) || IsZero(ratio)) return;
    TRectPacking& owner = *panel.RectPacking;
    if (owner.Options.NoReCalc || panel.IsReCalc || panel.RemainingSumParts == 0 ||
        panel.PartitionCount > 0) {
        CalcCount(panel);
        return;
    }

    // The sub-job: this layout's pieces on one piece of its stock row.
    TRectPackingOptions options = owner.Options;
    options.NoReCalc = true;
    std::vector<TBoard> source = owner.Options.Source.Copy();
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i].Count = static_cast<std::int32_t>(i) == panel.SourceIndex ? 1 : 0;
    std::vector<TBoard> parts = owner.Options.Parts.Copy();
    for (TBoard& p : parts)
        p.Count = 0;
    std::uint32_t pieces = 0;
    std::int32_t minimum = std::numeric_limits<std::int32_t>::max();
    for (const auto& [row, perPanel] : panel.PartsQtyList) {
        if (perPanel == 0) continue;
        TBoard& p = parts[static_cast<std::size_t>(row)];
        p.Count = perPanel;
        pieces += perPanel;
        minimum = std::min({minimum, p.Size.cx, p.Size.cy});
    }
    options.Source = std::move(source);
    options.Parts = std::move(parts);
    options.MinimumNumber = minimum;
    options.SRemainingSumParts = pieces;

    auto sub = std::make_unique<TRectPacking>(options, TRectPackingThreadListDynArray{});
    Solve(*sub);
    if (sub->RemainingSumParts == 0 && !sub->PanelSawList.empty() &&
        ComparePanelSaw(owner, *sub->PanelSawList.front(), panel) >= 0) {
        TPanelSaw& better = *sub->PanelSawList.front();
        panel.RootNode = std::move(better.RootNode);
        panel.SpaceList = std::move(better.SpaceList);
        better.SpaceList.clear();
        panel.Bitmap.reset();
        panel.ResetFigures();
        owner.ResetFigures();
    }
    panel.PanelStackList = nullptr;
    Solve(panel, -1);
    CalcCount(panel);
    sub.reset();
    panel.IsReCalc = true;
}

} // namespace tvm
