/*
 * Checks the tree of cuts behind a TPanelSaw layout: VCut and HCut turn a free space into a cut
 * node with one or two pieces, SpaceList follows along, and blocks of parts fill some of the
 * pieces. The layout tests start from a fresh panel or from BuildSample, change something, and
 * compare CheckNode, the flat list made by Shapes or the space list with the expected state. Later
 * tests link bare TBoardNode chains by hand to show that very deep trees can be freed and copied,
 * and that reused memory comes back with default values.
 */
#include "engine/CutTree.h"

#include "engine/RectPacking.h"
#include "engine_fixtures.h"
#include "layout_check.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace tvm {
namespace {

using test::Job;
using test::MakeBlock;
using test::Row;

// Every node of a tree in pre-order with its origin, size and category.
struct NodeShape {
    TPoint origin;
    TSize size;
    TNodeCategory category;
    // Without these flags a node with just Child[0] and one with just Child[1] would give the same
    // pre-order list.
    bool child0, child1;
    bool operator==(const NodeShape&) const = default;
};

// Recurses once per tree level, so it suits the 3000 levels of the copy test rather than the
// 200000 of the freeing tests. PartsIndex, colCount, RowCount and the parent links are left out,
// so equal lists say nothing about those.
std::vector<NodeShape> Shapes(const TBoardNode* n) {
    std::vector<NodeShape> out;
    std::function<void(const TBoardNode*)> walk = [&](const TBoardNode* x) {
        if (!x) return;
        out.push_back({x->Origin, x->Size, x->Category, x->Child[0] != nullptr, x->Child[1] != nullptr});
        walk(x->Child[0].get());
        walk(x->Child[1].get());
    };
    walk(n);
    return out;
}

// Checks the links below n but not n's own Parent; for a copied root the tests compare that with
// nullptr themselves.
bool ParentsLinked(const TBoardNode* n) {
    for (const TBoardNodePtr& c : n->Child)
        if (c && (c->Parent != n || !ParentsLinked(c.get()))) return false;
    return true;
}

// GoogleTest builds a new fixture for each test, so changes to the packing do not leak between
// tests. Layouts point back to it, and being locals of the test body they are destroyed first.
class CutTreeTest : public ::testing::Test {
protected:
    // Parts: 0 = 300 x 200, 1 = 100 x 50 (not rotatable). Stock 1000 x 500, kerf 5.
    TRectPacking rp{Job({Row(300, 200, 4), Row(100, 50, 10, false)}, {Row(1000, 500, 3)}, 5), {}};
};

TEST_F(CutTreeTest, FreshLayoutIsOneFreeSpaceOfTheStockSize) {
    TPanelSaw layout(&rp, 0, 0);
    ASSERT_EQ(layout.SpaceList.size(), 1u);
    // SpaceList holds plain pointers to nodes that the tree owns.
    EXPECT_EQ(layout.SpaceList[0], layout.RootNode.get());
    EXPECT_EQ(layout.RootNode->Size, (TSize{1000, 500}));
    EXPECT_EQ(layout.RootNode->Category, cgSpace);
    EXPECT_EQ(layout.RootNode->Parent, nullptr);
    EXPECT_EQ(NodePartsCount(layout.RootNode.get()), 0);
    EXPECT_EQ(layout.RemainingParts, rp.RemainingParts);
    EXPECT_EQ(layout.Count, 0u);
    // The job has one stock row, so index 0 is the last valid one.
    EXPECT_THROW(TPanelSaw(&rp, 1, 0), std::out_of_range);
}

TEST_F(CutTreeTest, CutsSplitAFreeSpaceAndKeepTheSpaceListInPlace) {
    struct Case {
        bool vertical;
        std::int32_t value;
        std::size_t spaces; // SpaceList size after the cut
        bool second;        // Child[1] exists
        TPoint secondOrigin;
        TSize secondSize;
    };
    // The second piece starts at value + kerf and takes what is left: 300 + 5 = 305 and 1000 - 305
    // = 695; for the horizontal cut, 200 + 5 = 205 and 500 - 205 = 295. A cut at 994 leaves 1000 -
    // 999 = 1, the smallest remainder that still becomes a piece, while 995 leaves 0. Cutting at
    // the full width of 1000 is allowed too: the first piece takes everything and no kerf has to
    // fit.
    const Case cases[] = {
        {true, 300, 2, true, {305, 0}, {695, 500}},
        {true, 995, 1, false, {}, {}}, // value + kerf = width: remainder lost in the kerf
        {true, 994, 2, true, {999, 0}, {1, 500}},
        {false, 200, 2, true, {0, 205}, {1000, 295}},
        {false, 495, 1, false, {}, {}},
        {true, 1000, 1, false, {}, {}},
    };
    for (const Case& c : cases) {
        TPanelSaw layout(&rp, 0, 0);
        PBoardNode root = layout.RootNode.get();
        (layout.*(c.vertical ? &TPanelSaw::VCut : &TPanelSaw::HCut))(root, c.value);
        // The node that was cut stays in the tree and changes its category; the pieces hang below
        // it.
        EXPECT_EQ(root->Category, c.vertical ? cgVCut : cgHCut);
        ASSERT_TRUE(root->Child[0]);
        // The first piece takes over the slot its parent had in SpaceList, and the second one is
        // found behind it.
        EXPECT_EQ(layout.SpaceList[0], root->Child[0].get()) << c.value;
        EXPECT_EQ(root->Child[0]->Origin, (TPoint{0, 0}));
        EXPECT_EQ(c.vertical ? root->Child[0]->Size.cx : root->Child[0]->Size.cy, c.value);
        // Fatal on mismatch, because the lines below index SpaceList[1] and dereference Child[1].
        ASSERT_EQ(layout.SpaceList.size(), c.spaces) << c.value;
        ASSERT_EQ(root->Child[1] != nullptr, c.second) << c.value;
        if (c.second) {
            EXPECT_EQ(layout.SpaceList[1], root->Child[1].get());
            EXPECT_EQ(root->Child[1]->Origin, c.secondOrigin);
            EXPECT_EQ(root->Child[1]->Size, c.secondSize);
            EXPECT_EQ(root->Child[1]->Parent, root);
        }
        EXPECT_TRUE(layout.CheckNode(root)) << c.value;
    }
}

TEST_F(CutTreeTest, CutsRefuseWhatIsNotAListedFreeSpaceOrOutOfRange) {
    TPanelSaw layout(&rp, 0, 0);
    PBoardNode root = layout.RootNode.get();
    // The valid range runs from 1 to the full side: 0 and 1001 fail against the width of 1000, 501
    // against the height of 500, while the table above shows 1000 itself passing.
    EXPECT_THROW(layout.VCut(root, 0), std::logic_error);
    EXPECT_THROW(layout.VCut(root, 1001), std::logic_error);
    EXPECT_THROW(layout.HCut(root, 501), std::logic_error);
    layout.VCut(root, 300);
    EXPECT_THROW(layout.VCut(root, 100), std::logic_error); // now a cut
    PBoardNode left = root->Child[0].get();
    // The piece is still a free space in the tree. Emptying the list alone makes the cut fail, so
    // a cut needs the node to be listed, whatever its category says.
    layout.SpaceList.clear();
    EXPECT_THROW(layout.HCut(left, 100), std::logic_error); // not listed
}

// Stock 1000 x 500: V 300 | rest; left: H 200 -> block of part 0 (300 x 200) over a space;
// rest (695 x 500): H 50 -> block of two part-1 pieces (205 x 50) | space.
std::unique_ptr<TPanelSaw> BuildSample(TRectPacking& rp) {
    // The cuts give these spaces: (0, 205) sized 300 x 295 below part 0, (515, 0) sized 485 x 50
    // right of the part-1 block, and (305, 55) sized 695 x 445 below the strip. Tests rely on
    // these positions and on the two blocks, so a change here shifts their expected numbers.
    auto layout = std::make_unique<TPanelSaw>(&rp, 0, 0);
    PBoardNode root = layout->RootNode.get();
    layout->VCut(root, 300);
    // The pointers stay usable through later cuts, because a cut changes a node in place and adds
    // children below it.
    PBoardNode left = root->Child[0].get();
    PBoardNode rest = root->Child[1].get();
    layout->HCut(left, 200);
    MakeBlock(*layout, left->Child[0].get(), 0, 1, 1);
    layout->HCut(rest, 50);
    PBoardNode strip = rest->Child[0].get();
    // Two pieces of 100 with one kerf between them: 100 + 5 + 100 = 205.
    layout->VCut(strip, 205);
    MakeBlock(*layout, strip->Child[0].get(), 1, 2, 1);
    return layout;
}

TEST_F(CutTreeTest, WalksCountFindAndRebuildQuantities) {
    auto layout = BuildSample(rp);
    EXPECT_TRUE(layout->CheckNode(layout->RootNode.get()));
    EXPECT_TRUE(test::IsValidLayout(*layout, rp.Options));
    // Counts pieces, not blocks: 1 x 1 of part 0 and 2 x 1 of part 1 give 3.
    EXPECT_EQ(NodePartsCount(layout->RootNode.get()), 3);
    EXPECT_EQ(NodePartsCount(nullptr), 0);
    const PBoardNode found = layout->FindNode(1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Origin, (TPoint{305, 0}));
    EXPECT_EQ(layout->FindNode(7), nullptr);
    const auto expected = layout->PartsQtyList;
    layout->PartsQtyList.clear();
    // The stale entry for a part that is not in the tree shows that the update replaces the map
    // instead of adding to it.
    layout->PartsQtyList[5] = 9;
    layout->UpdatePartsQtyList();
    EXPECT_EQ(layout->PartsQtyList, expected);
    EXPECT_EQ(layout->PartsQtyList.at(1), 2u);
    // Free spaces: below part 0, right of the strip, below the strip.
    EXPECT_EQ(layout->SpaceList.size(), 3u);
}

TEST_F(CutTreeTest, CopiesAreDeepAndListSpacesInTreeOrder) {
    auto layout = BuildSample(rp);
    // Values unlike the defaults, so that the checks below can tell a copied field from a reset
    // one.
    layout->Count = 3;
    layout->FSumPartsValue = 2.5;
    layout->Level = 1;
    // Shuffle the source list: copies list spaces in tree order regardless.
    std::reverse(layout->SpaceList.begin(), layout->SpaceList.end());
    // CopyBranch takes the pointer by reference and redirects it: on return, node is the matching
    // node inside the copy, no longer the one in the source.
    PBoardNode node = layout->FindNode(1);
    auto branch = layout->CopyBranch(node);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node, layout->FindNode(1));
    EXPECT_EQ(node, branch->FindNode(1));
    // A branch lies one level deeper than its source, keeps the value sum and starts with a count
    // of 0.
    EXPECT_EQ(branch->Level, 2);
    EXPECT_EQ(branch->Count, 0u);
    EXPECT_EQ(branch->FSumPartsValue, 2.5);
    EXPECT_EQ(branch->PartsQtyList, layout->PartsQtyList);
    EXPECT_EQ(Shapes(branch->RootNode.get()), Shapes(layout->RootNode.get()));
    EXPECT_TRUE(ParentsLinked(branch->RootNode.get()));
    EXPECT_EQ(branch->SpaceList, CollectSpaces(branch->RootNode.get()));

    TRectPacking other(rp.Options, {});
    // CopyPanelSaw treats the fields the other way round: the count is kept, the value sum returns
    // to 0, and the copy belongs to the packing passed in. The level still rises from 1 to 2.
    auto copy = layout->CopyPanelSaw(&other);
    EXPECT_EQ(copy->RectPacking, &other);
    EXPECT_EQ(copy->Count, 3u);
    EXPECT_EQ(copy->FSumPartsValue, 0.0);
    EXPECT_EQ(copy->Level, 2);
    EXPECT_EQ(Shapes(copy->RootNode.get()), Shapes(layout->RootNode.get()));
    EXPECT_EQ(copy->SpaceList, CollectSpaces(copy->RootNode.get()));

    // Yields the bare nodes without a layout, so the caller owns the tree.
    TBoardNodePtr tree = layout->CopyTree();
    EXPECT_EQ(tree->Parent, nullptr);
    EXPECT_TRUE(ParentsLinked(tree.get()));
    EXPECT_EQ(Shapes(tree.get()), Shapes(layout->RootNode.get()));
    // Changing the copy leaves the source alone.
    branch->RootNode->Child[0]->Origin.x = 77;
    EXPECT_EQ(layout->RootNode->Child[0]->Origin.x, 0);
}

// Layouts reuse the memory and the buffers of freed ones, also of ones freed
// on another thread; the buffers come back dirty and longer than needed.
TEST_F(CutTreeTest, LayoutsMadeFromFreedOnesStartClean) {
    auto layout = BuildSample(rp);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<TPanelSaw>> freed;
        for (int i = 0; i < 100; ++i) {
            // Fetched anew on each pass, since CopyBranch redirects it into the copy just made.
            PBoardNode node = layout->RootNode.get();
            freed.push_back(layout->CopyBranch(node));
            // The job has two parts, so 200 entries of 7 leave a buffer both longer and different
            // from what the next layout needs. The 40 space pointers become stale when the layout
            // is freed, and any that survived would show up in the comparisons below.
            freed.back()->RemainingParts.assign(200, 7);
            freed.back()->SpaceList.assign(40, node);
        }
        // Round 1 frees on a second thread; the join guarantees that this is finished before new
        // layouts are made.
        if (round == 1)
            std::thread([&freed] { freed.clear(); }).join();
        else
            freed.clear();
        for (int i = 0; i < 100; ++i) {
            // There is no node to follow here, but the reference parameter still needs a variable
            // to bind to.
            PBoardNode none = nullptr;
            const auto copy = layout->CopyBranch(none);
            ASSERT_EQ(copy->RemainingParts, layout->RemainingParts);
            ASSERT_EQ(copy->SpaceList, CollectSpaces(copy->RootNode.get()));
            ASSERT_EQ(Shapes(copy->RootNode.get()), Shapes(layout->RootNode.get()));
            // Construction from the packing is tested next to copying, as both have to refill the
            // same buffers.
            const auto blank = std::make_unique<TPanelSaw>(&rp, 0, 0);
            ASSERT_EQ(blank->RemainingParts, rp.RemainingParts);
            ASSERT_EQ(blank->SpaceList, std::vector<PBoardNode>{blank->RootNode.get()});
        }
    }
}

// A mirrored piece starts at the full side minus its old far edge. TurnX moves part 0 from x = 0
// to 1000 - (0 + 300) = 700, and a second turn gives 1000 - (700 + 300) = 0 again. The sample is
// not symmetric in either direction, so one turn has to change the list of shapes.
TEST_F(CutTreeTest, MirroringTwiceRestoresTheTree) {
    auto layout = BuildSample(rp);
    const auto before = Shapes(layout->RootNode.get());
    for (auto turn : {&TPanelSaw::TurnX, &TPanelSaw::TurnY}) {
        (layout.get()->*turn)();
        EXPECT_NE(Shapes(layout->RootNode.get()), before);
        EXPECT_TRUE(layout->CheckNode(layout->RootNode.get()));
        EXPECT_TRUE(test::IsValidLayout(*layout, rp.Options));
        (layout.get()->*turn)();
        EXPECT_EQ(Shapes(layout->RootNode.get()), before);
    }
    layout->TurnX();
    // The block of part 0 now lies at the right edge.
    EXPECT_EQ(layout->FindNode(0)->Origin, (TPoint{700, 0}));
}

TEST_F(CutTreeTest, MirroringACutWithOnlyItsFirstPieceKeepsItValid) {
    TPanelSaw layout(&rp, 0, 0);
    // 995 + 5 = 1000, so the cut has no second piece.
    layout.VCut(layout.RootNode.get(), 995);
    ASSERT_FALSE(layout.RootNode->Child[1]);
    layout.TurnX();
    // Mirroring swaps the two child slots, so the lone piece moves to Child[1] and now covers 5 to
    // 1000 with the kerf in front of it. Code that walks the tree therefore cannot assume that a
    // cut has a Child[0].
    EXPECT_FALSE(layout.RootNode->Child[0]);
    ASSERT_TRUE(layout.RootNode->Child[1]);
    EXPECT_EQ(layout.RootNode->Child[1]->Origin.x, 5);
    EXPECT_TRUE(layout.CheckNode(layout.RootNode.get()));
}

TEST_F(CutTreeTest, CheckNodeRules) {
    struct Case {
        const char* name;
        std::function<void(TPanelSaw&)> corrupt;
        bool valid;
    };
    // Each entry breaks one relation of the sample. The widths must satisfy 300 + 5 + 695 = 1000,
    // and the second piece must start at 305. Three columns of part 1 need 3 x 100 + 2 x 5 = 310
    // but the block is 205 wide; index 9 is beyond the two parts; part 0 turned would be 200 x 300
    // while its block is 300 x 200. The last entry lowers the space right of the strip from 50 to
    // 10 and still passes.
    const Case cases[] = {
        {"sample", [](TPanelSaw&) {}, true},
        {"vertical widths do not add up", [](TPanelSaw& l) { l.RootNode->Child[1]->Size.cx -= 1; }, false},
        {"second piece misplaced", [](TPanelSaw& l) { l.RootNode->Child[1]->Origin.x += 1; }, false},
        {"first piece not at the cut's origin", [](TPanelSaw& l) { l.RootNode->Child[0]->Origin.y = 3; },
         false},
        {"block one column too wide", [](TPanelSaw& l) { l.FindNode(1)->colCount = 3; }, false},
        {"block of an unknown part", [](TPanelSaw& l) { l.FindNode(1)->PartsIndex = 9; }, false},
        {"turned block sized as unturned", [](TPanelSaw& l) { l.FindNode(0)->Category = cgPartsLength; },
         false},
        {"heights of vertical pieces are not compared",
         [](TPanelSaw& l) { l.RootNode->Child[1]->Child[0]->Child[1]->Size.cy = 10; }, true},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the change damages the layout for good.
        auto layout = BuildSample(rp);
        c.corrupt(*layout);
        EXPECT_EQ(layout->CheckNode(layout->RootNode.get()), c.valid) << c.name;
    }
}

TEST_F(CutTreeTest, CheckNodeAcceptsTurnedBlocksSizedFromTheTurnedPart) {
    TPanelSaw layout(&rp, 0, 0);
    layout.VCut(layout.RootNode.get(), 200 * 2 + 5); // two turned 300 x 200 pieces side by side
    PBoardNode block = layout.RootNode->Child[0].get();
    // Turned, part 0 is 200 wide and 300 high, hence a height of 300. The variable now names a cut
    // node, and the parts go into its first piece of 405 x 300.
    layout.HCut(block, 300);
    MakeBlock(layout, block->Child[0].get(), 0, 2, 1, true);
    EXPECT_TRUE(layout.CheckNode(layout.RootNode.get()));
    EXPECT_TRUE(test::IsValidLayout(layout, rp.Options));
}

TEST(CutTree1DTest, CheckNodeAcceptsAProcessedBlockOfAnySize) {
    TRectPackingOptions o = Job({test::Bar(100, 5, 3, true, 10)}, {test::Bar(1000, 1, 3)}, 3, true);
    o.EdgeProcessing = true;
    TRectPacking rp(o, {});
    TPanelSaw layout(&rp, 0, 0);
    // The part is 100 long and the piece 123. This passes in a line job with EdgeProcessing on and
    // a processed part, so the exact size rule of the other blocks does not apply here.
    layout.VCut(layout.RootNode.get(), 123);
    MakeBlock(layout, layout.RootNode->Child[0].get(), 0, 1, 1);
    EXPECT_TRUE(layout.CheckNode(layout.RootNode.get()));
}

TEST(CutTreeFrameTest, TrimsAndFrameSize) {
    struct Case {
        bool lineMode, edge, processedBar;
        TPartsAlignment alignment;
        std::int32_t left, right;
        TSize frame;
    };
    // Normally both trims add to the frame: 1000 + 10 + 10 = 1020 wide and 500 + 5 + 5 = 510 high,
    // while line mode reports a height of 0. One side trim falls away when line mode, edge
    // processing and a processed bar come together; the third and fourth rows show that two of
    // them are not enough. The left alignments drop the left trim and the right ones the right
    // trim, giving 1010.
    const Case cases[] = {
        {false, false, false, paUpperLeft, 10, 10, {1020, 510}},
        {false, false, false, paLowerRight, 10, 10, {1020, 510}},
        {true, false, true, paUpperLeft, 10, 10, {1020, 0}},
        {true, true, false, paUpperLeft, 10, 10, {1020, 0}},
        {true, true, true, paUpperLeft, 0, 10, {1010, 0}},
        {true, true, true, paLowerLeft, 0, 10, {1010, 0}},
        {true, true, true, paUpperRight, 10, 0, {1010, 0}},
        {true, true, true, paLowerRight, 10, 0, {1010, 0}},
    };
    for (const Case& c : cases) {
        TBoard stock = Row(1000, c.lineMode ? 1 : 500, 1);
        stock.ProcessedEnd = c.processedBar;
        TRectPackingOptions o = Job({Row(10, c.lineMode ? 1 : 10, 1)}, {stock}, 3, c.lineMode);
        o.EdgeProcessing = c.edge;
        o.LeftTrimSize = 10;
        o.RightTrimSize = 10;
        o.TopTrimSize = 5;
        o.BottomTrimSize = 5;
        TRectPacking rp(o, {});
        // Set before the layout is made, because the alignment decides which end loses its trim.
        rp.FPartsAlignment = c.alignment;
        TPanelSaw layout(&rp, 0, 0);
        EXPECT_EQ(layout.LeftTrim(), c.left);
        EXPECT_EQ(layout.RightTrim(), c.right);
        EXPECT_EQ(layout.XTrim(), c.left + c.right);
        EXPECT_EQ(layout.Width(), 1000 + c.left + c.right);
        EXPECT_EQ(layout.FrameSize(), c.frame);
        // The packing works out the width with trims on its own, and both results have to agree.
        EXPECT_EQ(rp.SourceWidth(0), layout.Width());
    }
}

TEST(CutTreeNodeTest, DeepTreesAreFreedWithoutRecursion) {
    auto root = std::make_unique<TBoardNode>();
    TBoardNode* tip = root.get();
    // Destroying nested unique_ptr members the plain way takes nested calls for each level, and
    // 200000 levels can exhaust the stack.
    for (int i = 0; i < 200000; ++i) {
        tip->Child[1] = std::make_unique<TBoardNode>();
        tip->Child[1]->Parent = tip;
        tip = tip->Child[1].get();
    }
    // Takes the owning pointer by reference and leaves it null.
    DeleteNode(root);
    EXPECT_EQ(root, nullptr);
}

// Nodes freed on another thread are handed out again, each once, as fresh nodes.
TEST(CutTreeNodeTest, NodesFreedOnAnyThreadAreReusedOnceEach) {
    constexpr int kNodes = 10000;
    std::vector<TBoardNodePtr> made(kNodes);
    std::thread([&] {
        for (auto& node : made) {
            node = std::make_unique<TBoardNode>();
            // Marks the nodes with values other than the defaults, so that leftovers in reused
            // memory would be seen below.
            node->Category = cgVCut;
            node->PartsIndex = 7;
        }
    }).join();
    made.clear();
    std::vector<TBoardNodePtr> again(kNodes);
    std::set<const TBoardNode*> distinct;
    for (auto& node : again) {
        node = std::make_unique<TBoardNode>();
        // All the nodes are alive at once, so an address handed out twice would leave the set
        // smaller than 10000.
        distinct.insert(node.get());
        EXPECT_EQ(node->Category, cgSpace);
        EXPECT_EQ(node->PartsIndex, 0);
        EXPECT_EQ(node->Child[0], nullptr);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kNodes));
    std::thread([&] { again.clear(); }).join();
    EXPECT_TRUE(again.empty());
}

// Deep chains down the first piece, and down alternating pieces with a leaf
// beside every node, are freed without recursion as well.
TEST(CutTreeNodeTest, DeepTreesOfEveryShapeAreFreedWithoutRecursion) {
    for (const int shape : {0, 1}) {
        auto root = std::make_unique<TBoardNode>();
        TBoardNode* tip = root.get();
        for (int i = 0; i < 200000; ++i) {
            // Shape 0 goes down through Child[0] at each level; shape 1 goes 0, 1, 0, 1 and so on,
            // with the leaf in the other slot.
            const int down = shape == 0 ? 0 : i % 2;
            tip->Child[down] = std::make_unique<TBoardNode>();
            tip->Child[down]->Parent = tip;
            if (shape == 1) tip->Child[1 - down] = std::make_unique<TBoardNode>();
            tip = tip->Child[down].get();
        }
        // The count walks the same 200000 levels, so it has to cope with the depth as well.
        EXPECT_EQ(NodePartsCount(root.get()), 0);
        DeleteNode(root);
        EXPECT_EQ(root, nullptr) << "shape " << shape;
    }
}

// Deep trees copy node for node, fields and parent links included, and the
// copies free like the originals: a chain down the first piece with a leaf
// beside every node keeps one piece per level waiting in the copy and in the free.
TEST(CutTreeNodeTest, DeepTreesOfEveryShapeCopyNodeForNode) {
    for (const int shape : {0, 1, 2}) {
        SCOPED_TRACE(shape);
        auto root = std::make_unique<TBoardNode>();
        TBoardNode* tip = root.get();
        for (int i = 0; i < 3000; ++i) {
            // Shape 0 goes down the first piece, shape 1 down the second, shape 2 alternates
            // between them.
            const int down = shape == 2 ? i % 2 : shape;
            // The fields follow from the level number, so a node copied to the wrong place shows
            // up. They do not form a valid layout, and copying does not need one.
            tip->Category = i % 3 == 0 ? cgVCut : cgHCut;
            tip->Origin = {i, -i};
            tip->Size = {2 * i, 3 * i};
            tip->PartsIndex = i;
            tip->Child[down] = std::make_unique<TBoardNode>();
            tip->Child[down]->Parent = tip;
            tip->Child[1 - down] = std::make_unique<TBoardNode>();
            tip->Child[1 - down]->Parent = tip;
            // Gives the side leaves distinct values too; their other fields keep the defaults.
            tip->Child[1 - down]->colCount = i;
            tip = tip->Child[down].get();
        }
        TBoardNodePtr copy = CopySubtree(root.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Parent, nullptr);
        EXPECT_EQ(Shapes(copy.get()), Shapes(root.get()));
        EXPECT_TRUE(ParentsLinked(copy.get()));
        // Collects the three fields that Shapes leaves out, in the same pre-order for both trees.
        std::vector<std::int32_t> fields, copied;
        WalkPreOrder(root.get(), [&](const TBoardNode* n) {
            fields.insert(fields.end(), {n->PartsIndex, n->colCount, n->RowCount});
        });
        WalkPreOrder(copy.get(), [&](const TBoardNode* n) {
            copied.insert(copied.end(), {n->PartsIndex, n->colCount, n->RowCount});
        });
        EXPECT_EQ(copied, fields);
        // The original goes first, so that the reads below depend on the copy alone.
        DeleteNode(root);
        // The copy does not share a node with the freed original.
        EXPECT_EQ(NodePartsCount(copy.get()), 0);
        // Copies the copy once more and looks at level 1, whose origin was set to (1, -1). That
        // node is in slot 1 for shape 1 and in slot 0 otherwise, as shape 2 also starts with slot
        // 0. The temporary tree lives to the end of the statement.
        EXPECT_EQ(CopySubtree(copy.get())->Child[shape == 1 ? 1 : 0]->Origin, (TPoint{1, -1}));
        DeleteNode(copy);
    }
}

} // namespace
} // namespace tvm
