// Guillotine cut tree of one stock panel (2D) or one stock bar (1D), and the
// layout object TPanelSaw that owns it with its quantities and figures.
#pragma once

#include "engine/PartsQtyList.h"
#include "engine/Records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvm {

class TPanelSaw;
class TRectPacking;

// One node of a cut tree. A node owns its two pieces; Parent is a plain link.
struct TBoardNode {
    // Child[0]: left (vertical cut) or upper (horizontal cut) piece; Child[1]:
    // right or lower piece. Either may be empty.
    std::unique_ptr<TBoardNode> Child[2];
    PBoardNode Parent = nullptr;
    TSize Size;    // width and height (1D: length and 1)
    TPoint Origin; // upper-left corner in panel coordinates (trims lie outside)
    TNodeCategory Category = cgSpace;
    std::int32_t colCount = 0; // part blocks: pieces along the width
    std::int32_t RowCount = 0; // part blocks: pieces along the height
    std::int32_t IsCategory = 0;
    // One field under three names: the part row of a block, the rotation step
    // of a cut, the space index of a free space (-1: cut-away processed end).
    union {
        std::int32_t PartsIndex = 0;
        std::int32_t SpaceIndex;
        std::int32_t RotationsNumber;
    };

    TBoardNode() = default;
    // A node with the fields of Source (see AssignFields), no pieces, under Parent.
    struct TFieldsOf {};
    TBoardNode(TFieldsOf, const TBoardNode& source, PBoardNode inParent)
        : Parent(inParent), Size(source.Size), Origin(source.Origin), Category(source.Category),
          colCount(source.colCount), RowCount(source.RowCount), IsCategory(source.IsCategory),
          PartsIndex(source.PartsIndex) {}
    TBoardNode(const TBoardNode&) = delete;
    TBoardNode& operator=(const TBoardNode&) = delete;
    // Frees the subtree without recursion.
    ~TBoardNode() {
        if (Child[0] || Child[1]) FreeChildren();
    }

    // Nodes come from a per-thread list of freed nodes, kept up to a bound:
    // the branch searches make and free them by the million. A node may be
    // freed on any thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    bool IsCut() const { return Category == cgVCut || Category == cgHCut; }
    bool IsPartsBlock() const { return Category == cgPartsSide || Category == cgPartsLength; }
    // Copies every field except the children and the parent.
    void AssignFields(const TBoardNode& source);

private:
    void FreeChildren();
};

using TBoardNodePtr = std::unique_ptr<TBoardNode>;

// Visits a subtree in tree order (a node before its pieces, Child[0]'s subtree
// before Child[1]'s); NodeT is TBoardNode or const TBoardNode.
template <class NodeT, class F> void WalkPreOrder(NodeT* root, F&& visit) {
    if (!root) return;
    std::vector<NodeT*> stack{root};
    while (!stack.empty()) {
        NodeT* node = stack.back();
        stack.pop_back();
        visit(node);
        if (node->Child[1]) stack.push_back(node->Child[1].get());
        if (node->Child[0]) stack.push_back(node->Child[0].get());
    }
}

// Frees a node and everything below it, children first. The caller removes
// any SpaceList entries that pointed into it.
void DeleteNode(TBoardNodePtr& node);

// Pieces below a node: colCount x RowCount of a part block, the sum over both
// pieces of anything else, 0 for nil.
std::int32_t NodePartsCount(const TBoardNode* node);

// A copy of the subtree below node (parents linked; the copy's root has no parent).
TBoardNodePtr CopySubtree(const TBoardNode* node);

// Moves every origin of a subtree by dx, dy.
void MoveSubtree(TBoardNode* node, std::int32_t dx, std::int32_t dy);

// Free spaces of a subtree in tree order (a node before its pieces, Child[0]'s
// subtree before Child[1]'s).
std::vector<PBoardNode> CollectSpaces(TBoardNode* node);

// Opaque cached picture of a layout; the drawing code derives from it.
class TLayoutBitmap {
public:
    virtual ~TLayoutBitmap() = default;
};

// A part row in one orientation (Rotate: width and height swapped).
struct TParts {
    std::int32_t Index = 0;
    bool Rotate = false;
    friend bool operator==(const TParts&, const TParts&) = default;
};
using TPartsDynArray = std::vector<TParts>;

// One strip candidate.
struct TAC {
    TPartsDynArray PartsDynArray; // one entry per piece, by part row ascending
    bool LengthWays = false;      // true: along the space's height (thickness in x)
    PBoardNode SpaceNode = nullptr;
    TSize Size; // the rectangle of the strip with all its lines
    std::int32_t LineCount = 1;
    std::int32_t PartsLength = 0; // the thickness the candidate was built for
    std::int32_t TargetPartsIndex = 0;
    double SqrValue = 0.0;
};

// A branch of a single-panel search waiting on its stack: the layout it
// starts from, shared by the branches of one step, and the strip that makes
// it. Its own layout is made when it is first looked at or taken up; the
// last branch of a step takes over the shared layout without a copy.
class TPendingBranch {
public:
    // base: a branch copy of the layout (see TPanelSaw::CopyBranch); strip
    // names a free space of base's tree.
    TPendingBranch(std::shared_ptr<std::unique_ptr<TPanelSaw>> base, TAC strip, bool verticalFirst);
    TPendingBranch(TPendingBranch&&) noexcept = default;
    TPendingBranch& operator=(TPendingBranch&&) noexcept = default;
    ~TPendingBranch();

    // The branch's layout, made on first use.
    TPanelSaw& operator*() const { return Layout(); }
    TPanelSaw* operator->() const { return &Layout(); }
    // Hands the layout over; the entry is empty afterwards.
    std::unique_ptr<TPanelSaw> Take();

private:
    TPanelSaw& Layout() const;
    mutable std::shared_ptr<std::unique_ptr<TPanelSaw>> FBase;
    mutable std::unique_ptr<TPanelSaw> FLayout;
    mutable TAC FStrip;
    bool FVerticalFirst = false;
};

// Branch stacks of one single-panel search (last in, first out).
using TPanelSawStack = std::vector<TPendingBranch>;
using TPanelSawStackList = std::vector<TPanelSawStack>;

// Cutting layout of one stock panel or bar, cut Count times.
class TPanelSaw {
public:
    // A layout of stock row inSourceIndex whose tree is one free space.
    TPanelSaw(TRectPacking* inRectPacking, std::int32_t inSourceIndex, std::int32_t inLevel);
    virtual ~TPanelSaw();
    TPanelSaw(const TPanelSaw&) = delete;
    TPanelSaw& operator=(const TPanelSaw&) = delete;
    // Layouts come from a per-thread list of freed ones, kept up to a bound,
    // and reuse the buffers of their quantities and free spaces: the branch
    // searches copy a layout for every branch they take up. A layout may be
    // freed on any thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // ---- Fields ----
    double FRatio = 0.0;
    double FCostPerAreaPerRatio = 0.0;
    double FVRatioT = 0.0;
    double FVRatioF = 0.0;
    double FSumPartsValue = 0.0;
    double FSpaceValue = 0.0;
    std::uint64_t FSpaceArea = 0;
    std::int32_t FKerfSize = 0;
    double FAvgNumArrayParts = 0.0;
    std::int32_t Level = 0;
    std::uint32_t RemainingSumParts = 0;
    std::int32_t MaxCutLength = 0;
    double FScale = 0.0;
    std::int32_t FPointNodeIndex = 0;
    std::int32_t FSelNodeIndex = 0;
    bool FDrawDisplay = false;
    TPanelSawStackList* PanelStackList = nullptr; // not owned
    TPartsQtyList PartsQtyList;                   // part row -> pieces on ONE panel
    double CompValue = 0.0;
    TRectPacking* RectPacking = nullptr; // the owning solution
    std::unique_ptr<TLayoutBitmap> Bitmap;
    bool IsReCalc = false;
    std::int32_t LayoutNumber = 0;
    std::int32_t PartitionID = 0;
    std::int32_t PartitionIndex = 0;
    std::int32_t PartitionCount = 0;
    std::vector<PBoardNode> SpaceList; // free spaces of the tree (nil entries allowed)
    std::int32_t SourceIndex = 0;
    TRect DrawnRect;
    std::vector<std::uint32_t> RemainingParts;
    std::int32_t MaxRemainingPartsIndex = 0;
    std::uint32_t Count = 0;
    TBoardNodePtr RootNode;
    std::vector<std::int32_t> AbbreviatedPartsList;
    std::int32_t DrawPartsCount = 0;
    std::int32_t FRotationsNumber = 0;
    std::vector<TDrawn> DrawnList;

    // ---- Read-only properties ----
    std::int32_t KerfSize() const { return FKerfSize; }
    // The owning solution's stock and parts lists (engine/RectPacking.h).
    inline const TSharedDynArray<TBoard>& SourceList() const;
    inline const TSharedDynArray<TBoard>& PartsList() const;
    double SumPartsValue() const { return FSumPartsValue; }
    bool LineMode() const;
    std::int32_t LeftTrim() const;
    std::int32_t RightTrim() const;
    std::int32_t XTrim() const { return LeftTrim() + RightTrim(); }
    // Root width with both trims.
    std::int32_t Width() const;
    // Outer size with the trims; 1D: (Width, 0).
    TSize FrameSize() const;

    // ---- Primitive cuts of a free space listed in SpaceList ----
    // value must lie in 1..width (height); a remainder not wider than the kerf is lost.
    void VCut(PBoardNode node, std::int32_t value);
    void HCut(PBoardNode node, std::int32_t value);

    // ---- Tree walks ----
    void UpdatePartsQtyList();
    // First block of the part row (Child[0] subtree, Child[1] subtree, node); nil if none.
    PBoardNode FindNode(std::int32_t partsIndex) const;
    // Copy for a search branch, levelStep levels deeper; node is mapped to its copy.
    std::unique_ptr<TPanelSaw> CopyBranch(PBoardNode& node, std::int32_t levelStep = 1) const;
    // Copy of the layout for another solution.
    std::unique_ptr<TPanelSaw> CopyPanelSaw(TRectPacking* into) const;
    // Copy of the whole tree, owned by the caller.
    TBoardNodePtr CopyTree() const;
    // The tree invariants for node and everything below it.
    bool CheckNode(const TBoardNode* node) const;
    void TurnX();
    void TurnY();
    // Replaces the tree and lists its free spaces in tree order.
    void SetTree(TBoardNodePtr tree);
    // Resets every cached figure to 0 (after the tree changed).
    void ResetFigures();

    // ---- Figures ----
    std::uint64_t PlacedPartsArea() const;
    double Ratio();
    double GetVRatio(bool yieldIncSawTrimming);
    std::uint64_t GetSpaceArea();
    std::uint64_t GetSumSpaceArea();
    double SpaceValue();
    double GetSpaceValueEx(TMethodOfLeavingRemnants mr) const;
    double CostPerAreaPerRatio() const { return 0.0; }
    std::int32_t RotationsNumber();
    double AvgNumArrayParts();
    void PartsBlockStats(std::int32_t& blocks, std::int32_t& pieces) const;
    void PartsGroupStats(std::int32_t& groups, std::int32_t& blocks) const;
    // Appends one tab-separated line per part on the layout.
    void GetPartsTabTextList(std::vector<std::string>& lines) const;

    // ---- 1D ----
    // Builds the bar's chain of cuts from PartsQtyList and takes the pieces
    // times Count off the owner's remaining quantities.
    void LineQtyToCutLayout();

private:
    struct TCopyTag {};
    // A layout of the same stock row as source without a tree: the copies
    // take over its quantities and build their tree themselves.
    TPanelSaw(TCopyTag, TRectPacking* inRectPacking, const TPanelSaw& source, std::int32_t levelStep);
    void Cut(PBoardNode node, std::int32_t value, bool vertical);
    std::unique_ptr<TPanelSaw> CopyCommon(TRectPacking* into, const TBoardNode* map, PBoardNode* mapped,
                                          std::int32_t levelStep) const;
};

// a^(4/3) by the shared cube-root iteration, identical in every engine.
double Pow43(double a);

} // namespace tvm
