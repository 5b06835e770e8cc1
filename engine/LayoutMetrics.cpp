// Figures of one layout computed from its cut tree.
#include "engine/CutTree.h"
#include "engine/Numeric.h"
#include "engine/RectPacking.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace tvm {

namespace {

// Answer of the ratio figures for a layout without a tree; it is returned without being cached.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t NodeArea(const TBoardNode* n) {
    return static_cast<std::uint64_t>(Area(n->Size));
}

// y^(3/4) as sqrt(y) * sqrt(sqrt(y)).
double Pow34(double y) {
    // For y = 16 this gives 4 * 2 = 8.
    const double s = std::sqrt(y);
    return s * std::sqrt(s);
}

} // namespace

double Pow43(double a) {
    if (a == 0.0) return 0.0;
    const std::int64_t bits = std::bit_cast<std::int64_t>(a);
    // Dividing the bit pattern by three roughly divides the exponent by three, and the constant
    // restores the exponent bias lost that way. The result is a first guess at the cube root,
    // which three Newton steps then refine. For a = 8 the root approaches 2 and the function
    // returns about 16.
    double c = std::bit_cast<double>(bits / 3 + 0x2A9F7893F5A00000LL);
    for (int i = 0; i < 3; ++i)
        c = (2.0 * c + a / (c * c)) * 0.3333333333333333;
    return a * c;
}

std::uint64_t TPanelSaw::PlacedPartsArea() const {
    std::uint64_t total = 0;
    for (const auto& [row, pieces] : PartsQtyList) {
        // Rows outside the parts list add nothing. The total is for one panel; Count is not
        // applied.
        if (row < 0 || static_cast<std::size_t>(row) >= PartsList().size()) continue;
        total += static_cast<std::uint64_t>(Area(PartsList()[static_cast<std::size_t>(row)].Size)) * pieces;
    }
    return total;
}

double TPanelSaw::Ratio() {
    // Zero marks a figure not yet computed, and a stored NaN is computed again too. Once set, the
    // value stays until the figures are reset, so a changed tree needs ResetFigures first.
    if (IsZero(FRatio) || std::isnan(FRatio)) {
        if (!RootNode) return kNaN;
        FRatio = static_cast<double>(PlacedPartsArea()) / static_cast<double>(NodeArea(RootNode.get()));
    }
    return FRatio;
}

std::uint64_t TPanelSaw::GetSpaceArea() {
    // A layout without free area sums again on each call, with the same result of 0. Nil entries
    // of SpaceList are passed over.
    if (FSpaceArea == 0) {
        for (const TBoardNode* space : SpaceList)
            if (space) FSpaceArea += NodeArea(space);
    }
    return FSpaceArea;
}

double TPanelSaw::GetVRatio(bool yieldIncSawTrimming) {
    if (!RootNode) return kNaN;
    // The two readings of the yield have separate caches, so asking for one does not disturb the
    // other.
    double& cache = yieldIncSawTrimming ? FVRatioT : FVRatioF;
    if (IsZero(cache)) {
        const double rootArea = static_cast<double>(NodeArea(RootNode.get()));
        if (yieldIncSawTrimming) {
            // Whatever is not listed as free space counts as used, including kerfs and lost
            // remainders. With a root area of 1000 and 200 free the yield is 0.8.
            cache = static_cast<double>(NodeArea(RootNode.get()) - GetSpaceArea()) / rootArea;
        } else {
            // Here only the parts count as used, measured against the panel with its trims.
            // Width() already includes them, while the stock row is net of them, so the height
            // adds them back: 1000 with trims of 10 and 10 becomes 1020. A bar has no height to
            // multiply by.
            std::uint64_t framed = static_cast<std::uint64_t>(Width());
            if (!LineMode()) {
                const TRectPackingOptions& o = RectPacking->Options;
                const std::int64_t height =
                    std::int64_t{SourceList()[static_cast<std::size_t>(SourceIndex)].Size.cy} +
                    o.TopTrimSize + o.BottomTrimSize;
                framed *= static_cast<std::uint64_t>(height);
            }
            cache = static_cast<double>(PlacedPartsArea()) / static_cast<double>(framed);
        }
    }
    return cache;
}

std::uint64_t TPanelSaw::GetSumSpaceArea() {
    return GetSpaceArea() * Count;
}

double TPanelSaw::SpaceValue() {
    // The power 4/3 makes one large space worth more than several small ones of the same total
    // area: one of 16 gives about 40.3, two of 8 give 32.
    if (FSpaceValue == 0.0) {
        for (const TBoardNode* space : SpaceList)
            if (space) FSpaceValue += Pow43(static_cast<double>(NodeArea(space)));
    }
    return FSpaceValue;
}

double TPanelSaw::GetSpaceValueEx(TMethodOfLeavingRemnants mr) const {
    double total = 0.0;
    for (const TBoardNode* space : SpaceList) {
        if (!space) continue;
        const double cx = space->Size.cx;
        const double cy = space->Size.cy;
        double v = 0.0;
        // The 3/4 power cancels against Pow43 below, so one side counts linearly and the other
        // with power 4/3. Under lrHorizontal a space 81 wide and 16 high gives v = 81 * 8 = 648,
        // but 16 wide and 81 high only 16 * 27 = 432. The default case yields the same sum as
        // SpaceValue.
        switch (mr) {
        case lrHorizontal:
            v = cx * Pow34(cy);
            break;
        case lrVertical:
            v = cy * Pow34(cx);
            break;
        default:
            v = static_cast<double>(NodeArea(space));
        }
        total += Pow43(v);
    }
    return total;
}

std::int32_t TPanelSaw::RotationsNumber() {
    if (FRotationsNumber > 0) return FRotationsNumber;
    if (LineMode() || !RootNode || !RootNode->IsCut()) return 0;
    std::int32_t counter = 1;
    // The step is stored in the field that part blocks use as PartsIndex and spaces as SpaceIndex.
    // Only cuts may be written, which is why pushCuts filters on IsCut.
    RootNode->RotationsNumber = 1;
    std::vector<TBoardNode*> stack;
    auto pushCuts = [&stack](TBoardNode* n) {
        // Child[1] is pushed first so that Child[0] is popped and numbered first.
        for (int i = 1; i >= 0; --i)
            if (n->Child[i] && n->Child[i]->IsCut()) stack.push_back(n->Child[i].get());
    };
    pushCuts(RootNode.get());
    while (!stack.empty()) {
        TBoardNode* n = stack.back();
        stack.pop_back();
        // A cut in the same direction as its parent opens a new number; a cut across it takes over
        // the parent's. A vertical root (1) with a vertical cut below it (2) and a horizontal cut
        // below that (2) gives 2 in all. The parent is numbered before its pieces are pushed, so
        // its value is ready here.
        if (n->Parent->Category == n->Category)
            n->RotationsNumber = ++counter;
        else
            n->RotationsNumber = n->Parent->RotationsNumber;
        pushCuts(n);
    }
    FRotationsNumber = counter;
    return FRotationsNumber;
}

void TPanelSaw::PartsBlockStats(std::int32_t& blocks, std::int32_t& pieces) const {
    blocks = 0;
    pieces = 0;
    WalkPreOrder(RootNode.get(), [&](const TBoardNode* n) {
        // The category is tested before PartsIndex because cuts and spaces keep other values in
        // that field. Parts wanted only once are left out of both totals.
        if (n->IsPartsBlock() && n->PartsIndex >= 0 &&
            static_cast<std::size_t>(n->PartsIndex) < PartsList().size() &&
            PartsList()[static_cast<std::size_t>(n->PartsIndex)].Count > 1) {
            ++blocks;
            pieces += n->colCount * n->RowCount;
        }
    });
}

namespace {

// What a subtree holds: the part of all its blocks (-1 none yet, -2 several),
// whether it holds a free space, and its number of blocks.
struct TGroupInfo {
    std::int32_t part = -1;
    bool space = false;
    std::int32_t blocks = 0;
};

TGroupInfo GroupInfo(const TBoardNode* n) {
    TGroupInfo info;
    WalkPreOrder(n, [&info](const TBoardNode* x) {
        if (x->Category == cgSpace) info.space = true;
        if (x->IsPartsBlock()) {
            ++info.blocks;
            // Once set to -2 the mark stays, since no valid part row equals it.
            if (info.part == -1)
                info.part = x->PartsIndex;
            else if (info.part != x->PartsIndex)
                info.part = -2;
        }
    });
    return info;
}

} // namespace

// Counts the largest subtrees that hold blocks of a single part and no free space, searching from
// the root down. A cut over two blocks of one part is 1 group with 2 blocks. If a free space sits
// beside the second block under a further cut, each block becomes a group of its own.
void TPanelSaw::PartsGroupStats(std::int32_t& groups, std::int32_t& blocks) const {
    groups = 0;
    blocks = 0;
    std::vector<const TBoardNode*> stack;
    if (RootNode) stack.push_back(RootNode.get());
    while (!stack.empty()) {
        const TBoardNode* n = stack.back();
        stack.pop_back();
        const TGroupInfo info = GroupInfo(n);
        if (info.part >= 0 && !info.space && info.blocks > 0) {
            if (static_cast<std::size_t>(info.part) < PartsList().size() &&
                PartsList()[static_cast<std::size_t>(info.part)].Count >= 2) {
                ++groups;
                blocks += info.blocks;
            }
            // A uniform subtree is not entered, or its inner pieces would be counted as groups
            // again. This also holds for a part with a count of 1, as nothing below could qualify.
            continue;
        }
        if (n->Child[1]) stack.push_back(n->Child[1].get());
        if (n->Child[0]) stack.push_back(n->Child[0].get());
    }
}

double TPanelSaw::AvgNumArrayParts() {
    if (IsZero(FAvgNumArrayParts)) {
        std::int32_t blocks = 0;
        std::int32_t pieces = 0;
        PartsBlockStats(blocks, pieces);
        // Mean pieces per block, such as 12 pieces in 4 blocks giving 3; without qualifying blocks
        // it is 0 rather than a division by zero.
        FAvgNumArrayParts = blocks == 0 ? 0.0 : static_cast<double>(pieces) / blocks;
    }
    return FAvgNumArrayParts;
}

namespace {

// An item of tab-delimited text: quoted when it holds a blank, a control
// character or a double quote, inner quotes doubled.
std::string DelimitedItem(const std::string& item) {
    const bool quote = std::any_of(item.begin(), item.end(), [](char ch) {
        // The cast keeps bytes above 0x7F from turning negative where char is signed, which would
        // quote any non-ASCII text. An empty item stays unquoted.
        return static_cast<unsigned char>(ch) <= 0x20 || ch == '"';
    });
    if (!quote) return item;
    std::string out = "\"";
    for (char ch : item) {
        out += ch;
        // The item 3" pipe comes out as "3"" pipe".
        if (ch == '"') out += '"';
    }
    out += '"';
    return out;
}

} // namespace

void TPanelSaw::GetPartsTabTextList(std::vector<std::string>& lines) const {
    for (const auto& [row, pieces] : PartsQtyList) {
        if (row < 0 || static_cast<std::size_t>(row) >= PartsList().size()) continue;
        const TBoard& part = PartsList()[static_cast<std::size_t>(row)];
        std::vector<std::string> items(part.Comment.begin(), part.Comment.end());
        items.push_back(RectPacking->ValueToStr(part.Size.cx));
        if (!LineMode()) items.push_back(RectPacking->ValueToStr(part.Size.cy));
        // Pieces over all panels of this layout: 3 on one panel cut 4 times gives 12. Widening
        // before the product avoids a 32-bit overflow.
        items.push_back(std::to_string(std::uint64_t{pieces} * Count));
        items.push_back(std::to_string(LayoutNumber));
        std::string line;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) line += '\t';
            line += DelimitedItem(items[i]);
        }
        lines.push_back(std::move(line));
    }
}

} // namespace tvm
