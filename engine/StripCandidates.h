// Strip candidates of the 2D engine: a row of part blocks laid along one side
// of a free space, chosen by a 0/1 knapsack over the remaining parts, scored,
// and cut into the panel's tree.
#pragma once

#include "engine/CutTree.h"
#include "engine/JobInput.h"
#include "engine/Numeric.h"
#include "engine/Records.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace tvm {

class TPanelSaw;

// Whether a side of the part exceeds the longest cut the saw makes.
inline bool LongerThanCut(const TBoard& part, std::int32_t maxCutLength) {
    return part.Size.cx > maxCutLength || part.Size.cy > maxCutLength;
}

// The thickness window of a strip: sides strictly between 0.75 and 1.25
// times the thickness, each rounded half to even.
struct TThicknessWindow {
    std::int64_t First = 0;  // the smallest side within
    std::uint64_t Count = 0; // sides within, from First on
    explicit TThicknessWindow(std::int32_t thickness) {
        const std::int64_t lo = RoundHalfEvenQuarters(std::int64_t{3} * thickness);
        const std::int64_t hi = RoundHalfEvenQuarters(std::int64_t{5} * thickness);
        First = lo + 1;
        Count = static_cast<std::uint64_t>(std::max<std::int64_t>(hi - lo - 1, 0));
    }
    // lo < side < hi, without branches.
    bool Holds(std::int32_t side) const { return static_cast<std::uint64_t>(side - First) < Count; }
};

// One piece offered to the strip knapsack.
struct TKnapsackItem {
    std::uint32_t Value = 0;  // the part's area
    std::uint32_t Weight = 0; // its length along the strip plus the kerf
    TParts Parts;
    std::uint32_t Count = 1;
};
using TKnapsackItemDynArray = std::vector<TKnapsackItem>;

// The strip knapsack on its own: per item, 1 when it is taken in the choice of
// the largest total value within the capacity (of equal totals, the earlier
// items' choice).
std::vector<std::uint32_t> ChooseStripItems(const TKnapsackItemDynArray& items, std::uint32_t capacity);

using TACList = std::vector<TAC>;

// Piece lists of candidates no longer needed, kept per thread (up to a bound)
// for the next candidates: the searches make and drop them by the million.
TPartsDynArray TakeSparePieces();
void KeepSparePieces(TPartsDynArray&& pieces);
// A copy of a candidate whose piece list comes from the spare ones.
TAC CopyCandidate(const TAC& ac);

// Appends zero, one (single strip) or two (and its multi-line copy) candidates.
void MakeLineArrangement(TPanelSaw& panel, TACList& list, std::int32_t thickness,
                         std::int32_t targetPartsIndex, std::int32_t firstPartsIndex, bool lengthWays,
                         PBoardNode spaceNode, bool startedPartsOnly);

// A part row that may join a strip of one target in one space, whatever the
// thickness and direction, with its pieces available.
struct TCompanionRow {
    std::int32_t Row = 0;
    std::uint32_t Available = 0;
    TSize Size;              // the part's sides
    bool CanRotate = false;  // the part's
    bool FitsPlain = false;  // in the space as it lies
    bool FitsTurned = false; // in the space turned (only when it may turn)
};
using TCompanionRows = std::vector<TCompanionRow>;

// The rows, in order, that MakeLineArrangement considers as companions before
// it applies the thickness window: pieces available, started when asked, no side
// longer than the cut, not represented by an equal row before it, fitting the space.
void CollectCompanionRows(const TPanelSaw& panel, std::int32_t targetPartsIndex, std::int32_t firstPartsIndex,
                          PBoardNode spaceNode, bool startedPartsOnly, TCompanionRows& rows);

// The part of CollectCompanionRows that does not depend on the target: one
// entry per row with pieces left that passes every other test.
struct TSpaceCompanion {
    TCompanionRow Row;          // Available: the pieces left of the row
    std::uint32_t PrevLeft = 0; // of the row before, when it is of the same size and may stand for it
    bool AfterEqual = false;    // the row before is of the same size and may stand for it
};
using TSpaceCompanions = std::vector<TSpaceCompanion>;
void CollectSpaceCompanions(const TPanelSaw& panel, std::int32_t firstPartsIndex, PBoardNode spaceNode,
                            bool startedPartsOnly, TSpaceCompanions& space);
// The same from the rows given (ascending, with pieces left, started when
// asked), those of them from the first row of the space on.
void CollectSpaceCompanions(const TPanelSaw& panel, std::span<const std::int32_t> openRows,
                            PBoardNode spaceNode, TSpaceCompanions& space);
// CollectCompanionRows of one target from the rows of its space.
void CompanionRowsFor(const TSpaceCompanions& space, std::int32_t targetPartsIndex, TCompanionRows& rows);

// MakeLineArrangement with the companion rows collected beforehand for the
// same target, space, first row and started-only choice.
void MakeLineArrangement(TPanelSaw& panel, TACList& list, std::int32_t thickness,
                         std::int32_t targetPartsIndex, bool lengthWays, PBoardNode spaceNode,
                         const TCompanionRows& rows);

// The four builds of one target in one space from the companion rows of the
// space: thickness the part's width, then its height; across the space, then
// along it (as MakeLineArrangement with CompanionRowsFor of the target).
void MakeTargetArrangements(TPanelSaw& panel, TACList& list, std::int32_t targetPartsIndex,
                            PBoardNode spaceNode, const TSpaceCompanions& space);

// Score of a candidate: LineCount x the sum of its pieces' area^(4/3), parts a
// smaller stock could take counting 0.8 while smaller stock is plentiful.
double GetArrangementValue(const TPanelSaw& panel, const TAC& ac);

// Whether smaller stock than the panel's row is plentiful for the parts left.
bool IsSmallSourceAbundant(const TPanelSaw& panel);

// The last (smallest) stock row that the part fits, or 0.
std::int32_t GetFitSourceIndex(const TPanelSaw& panel, std::int32_t partRow);

// Cuts the candidate's rectangle from its space, makes its part blocks and
// books the pieces on the panel.
void ApplyArrangement(TPanelSaw& panel, const TAC& ac, bool verticalFirst);

} // namespace tvm
