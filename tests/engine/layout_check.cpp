#include "layout_check.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <vector>

namespace tvm::test {

namespace {

struct Piece {
    std::int64_t x0, y0, x1, y1; // x1, y1 exclusive
    std::int32_t part;
};

std::string Describe(const Piece& p) {
    std::ostringstream s;
    s << "part " << p.part << " at (" << p.x0 << "," << p.y0 << ")-(" << p.x1 << "," << p.y1 << ")";
    return s.str();
}

std::string Where(const TPanelSaw& layout) {
    std::ostringstream s;
    s << "layout on stock row " << layout.SourceIndex << ": ";
    return s.str();
}

const char* CategoryName(TNodeCategory c) {
    switch (c) {
    case cgVCut:
        return "vertical cut";
    case cgHCut:
        return "horizontal cut";
    case cgPartsSide:
        return "part block";
    case cgPartsLength:
        return "turned part block";
    case cgSpace:
        return "free space";
    }
    return "unknown node";
}

// Every node of the tree, reachable through the children.
std::vector<const TBoardNode*> Nodes(const TBoardNode* root) {
    std::vector<const TBoardNode*> out;
    std::vector<const TBoardNode*> stack;
    if (root) stack.push_back(root);
    while (!stack.empty()) {
        const TBoardNode* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (const TBoardNodePtr& c : n->Child)
            if (c) stack.push_back(c.get());
    }
    return out;
}

// Expands the part blocks of a layout into pieces; returns an error or "".
std::string ExpandPieces(const TPanelSaw& layout, const TRectPackingOptions& job,
                         std::vector<Piece>& pieces) {
    const std::int64_t k = job.KerfSize;
    const TBoard& stock = job.Source[static_cast<std::size_t>(layout.SourceIndex)];
    int ownEndPieces = 0;
    for (const TBoardNode* n : Nodes(layout.RootNode.get())) {
        if (n->Category < cgVCut || n->Category > cgSpace) return Where(layout) + "node of unknown category";
        if (!n->IsPartsBlock()) continue;
        if (n->Child[0] || n->Child[1]) return Where(layout) + "a part block has pieces below it";
        if (n->PartsIndex < 0 || static_cast<std::size_t>(n->PartsIndex) >= job.Parts.size())
            return Where(layout) + "block of part row " + std::to_string(n->PartsIndex) +
                   ", which the job lacks";
        if (n->colCount < 1 || n->RowCount < 1)
            return Where(layout) + "block of part " + std::to_string(n->PartsIndex) + " holds no piece";
        const TBoard& part = job.Parts[static_cast<std::size_t>(n->PartsIndex)];
        const bool turned = n->Category == cgPartsLength;
        if (turned && (job.LineMode || job.AllNoRotate || !part.CanRotate))
            return Where(layout) + "part " + std::to_string(n->PartsIndex) +
                   " may not rotate but is placed turned";
        if (job.LineMode) {
            if (n->RowCount != 1 || n->Origin.y != 0)
                return Where(layout) + "bar block of part " + std::to_string(n->PartsIndex) +
                       " is not one row at y 0";
            // The one piece that uses a processed-end bar's own end has the part's own length.
            const bool ownEnd = job.EdgeProcessing && stock.ProcessedEnd && part.ProcessedEnd &&
                                n->colCount == 1 && n->Size.cx == part.Size.cx &&
                                part.Length - k != part.Size.cx;
            const std::int64_t length = ownEnd ? part.Size.cx : part.Length - k;
            if (ownEnd && ++ownEndPieces > 1)
                return Where(layout) + "more than one piece uses the bar's processed end";
            if (length <= 0)
                return Where(layout) + "piece of part " + std::to_string(n->PartsIndex) + " has no length";
            for (std::int32_t c = 0; c < n->colCount; ++c) {
                const std::int64_t x = n->Origin.x + c * (length + k);
                pieces.push_back({x, 0, x + length, part.Size.cy, n->PartsIndex});
            }
            continue;
        }
        const std::int64_t w = turned ? part.Size.cy : part.Size.cx;
        const std::int64_t h = turned ? part.Size.cx : part.Size.cy;
        for (std::int32_t r = 0; r < n->RowCount; ++r)
            for (std::int32_t c = 0; c < n->colCount; ++c) {
                const std::int64_t x = n->Origin.x + c * (w + k);
                const std::int64_t y = n->Origin.y + r * (h + k);
                pieces.push_back({x, y, x + w, y + h, n->PartsIndex});
            }
    }
    return {};
}

// Splits a set of pieces by a full-length cut of width k, if one exists.
bool SplitOnce(std::vector<Piece>& set, std::int64_t k, bool vertical, std::vector<Piece>& rest) {
    auto lo = [vertical](const Piece& p) { return vertical ? p.x0 : p.y0; };
    auto hi = [vertical](const Piece& p) { return vertical ? p.x1 : p.y1; };
    std::stable_sort(set.begin(), set.end(), [&](const Piece& a, const Piece& b) { return lo(a) < lo(b); });
    std::int64_t reach = hi(set[0]);
    for (std::size_t i = 1; i < set.size(); ++i) {
        if (reach + k <= lo(set[i])) {
            rest.assign(set.begin() + static_cast<std::ptrdiff_t>(i), set.end());
            set.resize(i);
            return true;
        }
        reach = std::max(reach, hi(set[i]));
    }
    return false;
}

std::string CheckGuillotine(const TPanelSaw& layout, std::vector<Piece> pieces, std::int64_t k) {
    std::vector<std::vector<Piece>> stack;
    if (!pieces.empty()) stack.push_back(std::move(pieces));
    while (!stack.empty()) {
        std::vector<Piece> set = std::move(stack.back());
        stack.pop_back();
        if (set.size() < 2) continue;
        std::vector<Piece> rest;
        if (SplitOnce(set, k, true, rest) || SplitOnce(set, k, false, rest)) {
            stack.push_back(std::move(set));
            stack.push_back(std::move(rest));
            continue;
        }
        std::int64_t x0 = set[0].x0, y0 = set[0].y0, x1 = set[0].x1, y1 = set[0].y1;
        for (const Piece& p : set) {
            x0 = std::min(x0, p.x0);
            y0 = std::min(y0, p.y0);
            x1 = std::max(x1, p.x1);
            y1 = std::max(y1, p.y1);
        }
        std::ostringstream s;
        s << Where(layout) << "not guillotine-separable: no straight cut of kerf width divides the "
          << set.size() << " pieces in (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
        return s.str();
    }
    return {};
}

} // namespace

std::string FindLayoutViolation(const TPanelSaw& layout, const TRectPackingOptions& job) {
    const std::int64_t k = job.KerfSize;
    if (layout.SourceIndex < 0 || static_cast<std::size_t>(layout.SourceIndex) >= job.Source.size())
        return "layout on stock row " + std::to_string(layout.SourceIndex) + ", which the job lacks";
    const TBoardNode* root = layout.RootNode.get();
    if (!root) return Where(layout) + "no cut tree";
    const TBoard& stock = job.Source[static_cast<std::size_t>(layout.SourceIndex)];
    std::ostringstream s;
    if (root->Origin != TPoint{0, 0}) return Where(layout) + "root does not start at (0,0)";
    const bool sizeOk = layout.PartitionCount > 0
                            ? root->Size.cx <= stock.Size.cx && root->Size.cy == stock.Size.cy
                            : root->Size == stock.Size;
    if (!sizeOk) {
        s << Where(layout) << "root " << root->Size.cx << " x " << root->Size.cy
          << " does not match the stock row " << stock.Size.cx << " x " << stock.Size.cy;
        return s.str();
    }
    for (const TBoardNode* n : Nodes(root))
        for (const TBoardNodePtr& c : n->Child)
            if (c && c->Parent != n)
                return Where(layout) + "a " + CategoryName(c->Category) + " is not linked to its parent";

    std::vector<Piece> pieces;
    if (std::string e = ExpandPieces(layout, job, pieces); !e.empty()) return e;

    if (job.LineMode) {
        std::int64_t total = 0;
        for (const Piece& p : pieces)
            total += p.x1 - p.x0;
        if (!pieces.empty()) total += (static_cast<std::int64_t>(pieces.size()) - 1) * k;
        if (total > root->Size.cx) {
            s << Where(layout) << "pieces plus kerfs take " << total << ", more than the bar's "
              << root->Size.cx;
            return s.str();
        }
    }
    for (const Piece& p : pieces)
        if (p.x0 < 0 || p.y0 < 0 || p.x1 > root->Size.cx || p.y1 > root->Size.cy)
            return Where(layout) + "piece of " + Describe(p) + " lies outside the panel";

    std::vector<Piece> byX = pieces;
    std::stable_sort(byX.begin(), byX.end(), [](const Piece& a, const Piece& b) { return a.x0 < b.x0; });
    for (std::size_t i = 0; i < byX.size(); ++i)
        for (std::size_t j = i + 1; j < byX.size() && byX[j].x0 < byX[i].x1 + k; ++j) {
            const Piece& a = byX[i];
            const Piece& b = byX[j];
            if (a.y1 + k <= b.y0 || b.y1 + k <= a.y0) continue;
            const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
            return Where(layout) + "pieces of " + Describe(a) + " and " + Describe(b) +
                   (overlap ? " overlap" : " are less than the kerf apart");
        }
    return CheckGuillotine(layout, std::move(pieces), k);
}

std::string FindSolutionViolation(const TRectPacking& solution, const TRectPackingOptions& job) {
    const std::size_t nParts = job.Parts.size();
    const std::size_t nStock = job.Source.size();
    std::ostringstream s;
    if (solution.RemainingParts.size() != nParts || solution.RemainingSource.size() != nStock)
        return "remaining quantities do not match the job's rows";
    std::vector<std::uint64_t> placed(nParts, 0);
    std::vector<std::uint64_t> used(nStock, 0);
    for (std::size_t i = 0; i < solution.PanelSawList.size(); ++i) {
        const TPanelSaw& layout = *solution.PanelSawList[i];
        if (std::string e = FindLayoutViolation(layout, job); !e.empty())
            return "layout " + std::to_string(i) + ", " + e;
        if (layout.Count == 0) return "layout " + std::to_string(i) + " is cut 0 times";
        std::map<std::int32_t, std::uint64_t> inTree;
        for (const TBoardNode* n : Nodes(layout.RootNode.get()))
            if (n->IsPartsBlock())
                inTree[n->PartsIndex] += static_cast<std::uint64_t>(n->colCount) * n->RowCount;
        std::map<std::int32_t, std::uint64_t> inMap(layout.PartsQtyList.begin(), layout.PartsQtyList.end());
        std::erase_if(inMap, [](const auto& e) { return e.second == 0; });
        if (inTree != inMap)
            return "layout " + std::to_string(i) + ": its part quantities differ from its tree";
        for (const auto& [part, n] : inTree)
            placed[static_cast<std::size_t>(part)] += n * layout.Count;
        // The pieces of a split layout share their panels.
        if (layout.PartitionCount == 0 || layout.PartitionIndex == 0)
            used[static_cast<std::size_t>(layout.SourceIndex)] += layout.Count;
    }
    std::uint64_t remainingSum = 0;
    for (std::size_t j = 0; j < nParts; ++j) {
        remainingSum += solution.RemainingParts[j];
        if (placed[j] + solution.RemainingParts[j] != job.Parts[j].Count) {
            s << "part " << j << ": " << placed[j] << " placed + " << solution.RemainingParts[j]
              << " remaining != " << job.Parts[j].Count << " wanted";
            return s.str();
        }
    }
    if (remainingSum != solution.RemainingSumParts.load()) {
        s << "remaining sum " << solution.RemainingSumParts.load() << " differs from the remaining parts' "
          << remainingSum;
        return s.str();
    }
    for (std::size_t i = 0; i < nStock; ++i) {
        const std::uint64_t available = job.Source[i].Count;
        if (used[i] > available || used[i] + solution.RemainingSource[i] != available) {
            s << "stock row " << i << ": " << used[i] << " used + " << solution.RemainingSource[i]
              << " remaining, " << available << " available";
            return s.str();
        }
    }
    return {};
}

::testing::AssertionResult IsValidLayout(const TPanelSaw& layout, const TRectPackingOptions& job) {
    const std::string e = FindLayoutViolation(layout, job);
    if (e.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << e;
}

::testing::AssertionResult IsValidSolution(const TRectPacking& solution, const TRectPackingOptions& job) {
    const std::string e = FindSolutionViolation(solution, job);
    if (e.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << e;
}

} // namespace tvm::test
