/*
 * Checks the operations that treat a finished packing as a whole: ordering its layouts, mirroring
 * them to another corner, splitting wide ones, validating, searching and scaling for drawing. No
 * solver runs here; small builders cut the board trees by hand and push them into PanelSawList,
 * keeping the counters of remaining stock in step with the layouts they add. A test then runs an
 * operation on that list and reads the result back as layout numbers, widths, node origins or
 * pointers.
 */
#include "engine/BarLayout.h"
#include "engine/RectPacking.h"
#include "engine_fixtures.h"
#include "layout_check.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace tvm {
namespace {

using test::Bar;
using test::Job;
using test::MakeBlock;
using test::Row;

// Reads the layout numbers in list order, so the outcome of a sort shows as a permutation of the
// numbers given when the layouts were built.
std::vector<std::int32_t> Numbers(const TRectPacking& rp) {
    std::vector<std::int32_t> out;
    for (const auto& l : rp.PanelSawList)
        out.push_back(l->LayoutNumber);
    return out;
}

// Collects the origins of cuts, blocks and spaces alike in pre-order. Two snapshots compare
// position by position, so they are equal only if the trees also kept their child order.
std::vector<TPoint> Origins(const TRectPacking& rp) {
    std::vector<TPoint> out;
    for (const auto& l : rp.PanelSawList)
        WalkPreOrder(l->RootNode.get(), [&out](const TBoardNode* n) { out.push_back(n->Origin); });
    return out;
}

// A 1D solution: bars of 1000 and 600 (row 1 a processed-end bar); each layout is a pattern.
struct BarSolution {
    TRectPackingOptions job;
    std::unique_ptr<TRectPacking> rp;
    BarSolution() {
        job = Job({Bar(300, 100, 2), Bar(100, 100, 2)}, {Bar(1000, 50, 2), Bar(600, 50, 2, true)}, 2, true);
        rp = std::make_unique<TRectPacking>(job, TRectPackingThreadListDynArray{});
    }
    // Adds one pattern (part row to pieces per bar) cut from count bars of the given stock row.
    // The layout number is the list size before the push, so layouts are numbered 0, 1, 2 in the
    // order of the calls.
    TPanelSaw& Add(std::int32_t source, std::map<std::int32_t, std::uint32_t> pattern, std::uint32_t count,
                   double partsValue) {
        auto l = std::make_unique<TPanelSaw>(rp.get(), source, 0);
        l->PartsQtyList = std::move(pattern);
        l->Count = count;
        l->FSumPartsValue = partsValue;
        l->LayoutNumber = static_cast<std::int32_t>(rp->PanelSawList.size());
        rp->RemainingSource[static_cast<std::size_t>(source)] -= count;
        // The call takes no arguments, so the pattern has to be stored in the layout before it.
        l->LineQtyToCutLayout();
        rp->PanelSawList.push_back(std::move(l));
        // The local pointer was moved from, so the reference comes from the list. It survives
        // later calls because the list holds pointers, not the layouts themselves.
        return *rp->PanelSawList.back();
    }
};

TEST(SolutionSort, TheThreeBarOrdersDiffer) {
    BarSolution s;
    // Three patterns on the 1000 bar whose remnants, parts values and counts disagree, and one on
    // the smaller bar, which always comes last.
    s.Add(0, {{0, 1}}, 1, 3.0);         // remnant 698, count 1, value 3
    s.Add(0, {{0, 3}}, 3, 1.0);         // remnant 94,  count 3, value 1
    s.Add(0, {{0, 2}, {1, 1}}, 5, 2.0); // remnant 294, count 5, value 2
    // Has the highest count and parts value of all four, yet is expected last in each order: the
    // stock is compared before the key under test.
    s.Add(1, {{1, 1}}, 9, 9.0);
    ASSERT_TRUE(test::IsValidSolution(*s.rp, s.job));
    struct Case {
        TSortType type;
        std::vector<std::int32_t> order;
    };
    // Remnants follow from the kerf of 2: 1000 - 302 = 698, 1000 - 3 x 302 = 94 and 1000 - 2 x 302
    // - 102 = 294, hence the order 1, 2, 0 for the free space.
    const Case cases[] = {
        {sotRemnantsSize, {1, 2, 0, 3}}, // free-space value ascending
        {sotPartsValue, {0, 2, 1, 3}},   // parts value descending
        {sotDrawingsQty, {2, 1, 0, 3}},  // count descending
        {sotSourceSize, {0, 1, 2, 3}},   // stock only, then the layout number
        {sotPartsStraddlingPoint, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Puts the list back to 0, 1, 2, 3 first, so that a case can't pass merely because the
        // previous one left a suitable order.
        s.rp->Sort(sotPartsStraddlingPoint);
        s.rp->Sort(c.type);
        EXPECT_EQ(Numbers(*s.rp), c.order) << EnumToIdent(c.type);
    }
    // Equal remnants: count decides for sotRemnantsSize, the parts value is only the last key.
    s.rp->PanelSawList[0]->FSpaceValue = 1.0;
    // The last case left the list in number order, so positions 0 to 2 are the three layouts on
    // the 1000 bar. With equal free space their counts 1, 3, 5 give 2, 1, 0.
    s.rp->PanelSawList[1]->FSpaceValue = 1.0;
    s.rp->PanelSawList[2]->FSpaceValue = 1.0;
    s.rp->Sort(sotRemnantsSize);
    EXPECT_EQ(Numbers(*s.rp), (std::vector<std::int32_t>{2, 1, 0, 3}));
    s.rp->Sort(sotPartsValue);
    EXPECT_EQ(Numbers(*s.rp), (std::vector<std::int32_t>{0, 2, 1, 3}));
}

TEST(SolutionSort, ProcessedEndBarsComeFirstAmongEqualStockWithEndProcessing) {
    TRectPackingOptions job = Job({Bar(100, 100, 2)}, {Bar(1000, 50, 2), Bar(1000, 50, 2, true)}, 2, true);
    job.EdgeProcessing = true;
    for (bool edge : {true, false}) {
        job.EdgeProcessing = edge;
        // The packing is built anew for both settings, after the option was changed, so neither
        // run starts from the order the other one produced.
        TRectPacking rp(job, {});
        for (std::int32_t source : {0, 1}) {
            auto l = std::make_unique<TPanelSaw>(&rp, source, 0);
            l->LayoutNumber = source;
            rp.PanelSawList.push_back(std::move(l));
        }
        rp.Sort(sotSourceSize);
        // Both bars are 1000 long, so length can't separate them. With end processing the flagged
        // row 1 goes first; without it the layout number decides.
        EXPECT_EQ(Numbers(rp), edge ? (std::vector<std::int32_t>{1, 0}) : (std::vector<std::int32_t>{0, 1}));
    }
}

TEST(SolutionSort, TwoDLayoutsKeepSplitPiecesTogetherAndTiesByNumber) {
    TRectPacking rp(Job({Row(100, 100, 10)}, {Row(1000, 500, 10), Row(2000, 500, 10)}, 0), {});
    struct L {
        std::int32_t source, id, index, number;
    };
    // Piece 1 of the split layout is entered before piece 0, and both share number 0, so only the
    // piece index can put them right. Their stock is the larger row, yet they must still follow
    // the unsplit layouts, whose PartitionID is 0.
    for (const L& x : {L{0, 0, 0, 3}, L{1, 1, 1, 0}, L{0, 0, 0, 1}, L{1, 1, 0, 0}, L{1, 0, 0, 2}}) {
        auto l = std::make_unique<TPanelSaw>(&rp, x.source, 0);
        l->PartitionID = x.id;
        l->PartitionIndex = x.index;
        l->LayoutNumber = x.number;
        rp.PanelSawList.push_back(std::move(l));
    }
    rp.Sort(sotSourceSize);
    // Unsplit first (larger stock first, then number), then the pieces of split 1 in piece order.
    std::vector<std::pair<std::int32_t, std::int32_t>> got;
    // Packs split and piece into one number, 11 being piece 1 of split 1. This is unambiguous only
    // while piece indexes stay below 10.
    for (const auto& l : rp.PanelSawList)
        got.emplace_back(l->PartitionID * 10 + l->PartitionIndex, l->LayoutNumber);
    EXPECT_EQ(got,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 2}, {0, 1}, {0, 3}, {10, 0}, {11, 0}}));

    // Lists of one and of no layouts must pass through the sort unharmed; comparing the pointer
    // shows that the single layout is still the same object.
    TRectPacking single(Job({Row(100, 100, 1)}, {Row(1000, 500, 1)}, 0), {});
    single.PanelSawList.push_back(std::make_unique<TPanelSaw>(&single, 0, 0));
    TPanelSaw* only = single.PanelSawList[0].get();
    single.Sort(sotRatio);
    EXPECT_EQ(single.PanelSawList[0].get(), only);
    TRectPacking none(single.Options, {});
    none.Sort(sotRatio);
    EXPECT_TRUE(none.PanelSawList.empty());
}

// A 2D solution of two layouts on a 1000 x 500 panel with blocks at different corners.
std::unique_ptr<TRectPacking> TwoLayouts(const TRectPackingOptions& job) {
    // Needs a job with at least two part rows of 300 x 200 and 310 x 200 and a 1000 x 500 first
    // stock row, because the cuts are placed at exactly those part sizes.
    auto rp = std::make_unique<TRectPacking>(job, TRectPackingThreadListDynArray{});
    for (std::int32_t i = 0; i < 2; ++i) {
        auto l = std::make_unique<TPanelSaw>(rp.get(), 0, 0);
        l->VCut(l->RootNode.get(), 300 + 10 * i);
        // The child exists only once VCut has divided the root; the second cut then goes through
        // the left piece alone and leaves a block space of exactly the part's size.
        PBoardNode left = l->RootNode->Child[0].get();
        l->HCut(left, 200);
        MakeBlock(*l, left->Child[0].get(), i, 1, 1);
        l->Count = 1;
        l->LayoutNumber = i;
        rp->RemainingParts[static_cast<std::size_t>(i)] -= 1;
        rp->RemainingSumParts -= 1;
        rp->RemainingSource[0] -= 1;
        rp->PanelSawList.push_back(std::move(l));
    }
    return rp;
}

// Demand and stock are just what TwoLayouts uses up: one piece of each part row and two panels.
TRectPackingOptions TwoLayoutJob() {
    return Job({Row(300, 200, 1), Row(310, 200, 1)}, {Row(1000, 500, 2)}, 3);
}

TEST(SolutionSort, RatioOrderPutsTheFullerLayoutFirst) {
    // Layout 1 holds the wider part (310 x 200 against 300 x 200) on the same stock.
    auto rp = TwoLayouts(TwoLayoutJob());
    rp->Sort(sotRatio);
    // The used areas are 62000 against 60000 on equal panels, so layout 1 leads. The stock sort
    // afterwards restores number order, which shows that the ratio played no part in it.
    EXPECT_EQ(Numbers(*rp), (std::vector<std::int32_t>{1, 0}));
    rp->Sort(sotSourceSize);
    EXPECT_EQ(Numbers(*rp), (std::vector<std::int32_t>{0, 1}));
}

TEST(SolutionAlignment, MirrorsTowardTheNewCornerAndBack) {
    const TRectPackingOptions job = TwoLayoutJob();
    auto rp = TwoLayouts(job);
    const auto start = Origins(*rp);
    // The blocks are built at the upper left, so asking for that corner must move nothing.
    rp->SetPartsAlignment(paUpperLeft);
    EXPECT_EQ(Origins(*rp), start);
    rp->SetPartsAlignment(paLowerRight);
    EXPECT_EQ(rp->PartsAlignment(), paLowerRight);
    // Mirrored both ways on 1000 x 500: x = 1000 - 300 = 700 and y = 500 - 200 = 300. The 310 wide
    // part lands at 690.
    EXPECT_EQ(rp->PanelSawList[0]->FindNode(0)->Origin, (TPoint{700, 300}));
    EXPECT_EQ(rp->PanelSawList[1]->FindNode(1)->Origin, (TPoint{690, 300}));
    EXPECT_TRUE(test::IsValidSolution(*rp, job));
    rp->SetPartsAlignment(paLowerLeft);
    EXPECT_EQ(rp->PanelSawList[0]->FindNode(0)->Origin, (TPoint{0, 300}));
    rp->SetPartsAlignment(paUpperLeft);
    // Mirroring back must restore the origins exactly, those of cuts and spaces included, not only
    // those of the blocks.
    EXPECT_EQ(Origins(*rp), start);
    EXPECT_TRUE(rp->Check());
}

// One layout of width w: V cuts into blocks of the given widths (kerf 3), height 100.
std::unique_ptr<TRectPacking> Strips(std::vector<std::int32_t> widths, std::int32_t maxCut,
                                     TRectPackingOptions* jobOut = nullptr) {
    std::vector<TBoard> parts;
    // Starts one kerf below zero because n strips have n - 1 cuts between them: 500, 499 and 600
    // make 1599 + 2 x 3 = 1605.
    std::int32_t total = -3;
    for (std::int32_t w : widths) {
        parts.push_back(Row(w, 100, 2));
        total += w + 3;
    }
    TRectPackingOptions job = Job(parts, {Row(total, 100, 5)}, 3);
    job.MaxCutLength = maxCut;
    if (jobOut) *jobOut = job;
    auto rp = std::make_unique<TRectPacking>(job, TRectPackingThreadListDynArray{});
    auto l = std::make_unique<TPanelSaw>(rp.get(), 0, 0);
    // The space still to be divided. VCut leaves the strip in Child[0] and the rest in Child[1],
    // so the cuts nest to the right, and the last strip takes the remaining space without a cut.
    PBoardNode space = l->RootNode.get();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i + 1 < widths.size()) {
            l->VCut(space, widths[i]);
            MakeBlock(*l, space->Child[0].get(), static_cast<std::int32_t>(i), 1, 1);
            space = space->Child[1].get();
        } else {
            MakeBlock(*l, space, static_cast<std::int32_t>(i), 1, 1);
        }
    }
    // Two copies with one piece of every row use up the demand of 2, and 5 - 2 = 3 panels remain;
    // the counters below are set to match.
    l->Count = 2;
    // An arbitrary number other than the list position, so the tests can see that split pieces
    // inherit it.
    l->LayoutNumber = 7;
    for (std::size_t i = 0; i < widths.size(); ++i)
        rp->RemainingParts[i] = 0;
    rp->RemainingSumParts = 0;
    rp->RemainingSource[0] = 3;
    rp->PanelSawList.push_back(std::move(l));
    return rp;
}

std::vector<std::int32_t> Widths(const TRectPacking& rp) {
    std::vector<std::int32_t> out;
    for (const auto& l : rp.PanelSawList)
        out.push_back(l->RootNode->Size.cx);
    return out;
}

TEST(SolutionPartitive, SplitsAtTopLevelCutsAndJoinsBelowTheLimit) {
    struct Case {
        std::vector<std::int32_t> blocks;
        std::vector<std::int32_t> pieces;
    };
    // In the third case four strips make 4 x 200 + 3 x 3 = 809; the fifth would bring it to 1012,
    // so it becomes a piece of its own.
    const Case cases[] = {
        {{500, 499, 600}, {500, 499, 600}},      // 500 + 3 + 499 = 1002 is not below 1000
        {{500, 490, 600}, {993, 600}},           // 500 + 3 + 490 = 993 is
        {{200, 200, 200, 200, 200}, {809, 200}}, // joins while it fits
        {{1200, 100}, {1200, 100}},              // a piece wider than the limit stays whole
    };
    for (const Case& c : cases) {
        TRectPackingOptions job;
        auto rp = Strips(c.blocks, 1000, &job);
        rp->Partitive();
        EXPECT_EQ(Widths(*rp), c.pieces);
        std::map<std::int32_t, std::uint32_t> parts;
        for (std::size_t i = 0; i < rp->PanelSawList.size(); ++i) {
            const TPanelSaw& l = *rp->PanelSawList[i];
            EXPECT_EQ(l.PartitionID, 1);
            EXPECT_EQ(l.PartitionIndex, static_cast<std::int32_t>(i));
            EXPECT_EQ(l.PartitionCount, static_cast<std::int32_t>(c.pieces.size()));
            EXPECT_EQ(l.LayoutNumber, 7);
            EXPECT_EQ(l.Count, 2u);
            EXPECT_EQ(l.Level, 0);
            // A piece is a layout of its own, so its tree has to be shifted back to the corner,
            // wherever it lay in the wide panel.
            EXPECT_EQ(l.RootNode->Origin, (TPoint{0, 0}));
            EXPECT_EQ(l.SpaceList, CollectSpaces(l.RootNode.get()));
            EXPECT_TRUE(l.CheckNode(l.RootNode.get()));
            for (const auto& [p, n] : l.PartsQtyList)
                parts[p] += n;
        }
        // Every piece carries its own parts: together they hold the split layout's.
        EXPECT_EQ(parts.size(), c.blocks.size());
        for (const auto& [p, n] : parts)
            EXPECT_EQ(n, 1u) << p;
        EXPECT_TRUE(rp->Check());
        EXPECT_TRUE(test::IsValidSolution(*rp, job));
    }
}

TEST(SolutionPartitive, SplitsMirroredLayoutsIntoSoundPieces) {
    TRectPackingOptions job;
    auto rp = Strips({500, 499, 600}, 1000, &job);
    // The strips now read 600, 499, 500 from the left and the cuts nest to the left, so the top
    // cut separates 600 + 3 + 499 = 1102 from 500.
    rp->SetPartsAlignment(paLowerRight);
    rp->Partitive();
    // Mirrored, the long part lies left of the top cut: a left part is finished whatever its width.
    EXPECT_EQ(Widths(*rp), (std::vector<std::int32_t>{1102, 500}));
    EXPECT_TRUE(rp->Check());
    EXPECT_TRUE(test::IsValidSolution(*rp, job));
}

TEST(SolutionPartitive, LeavesWhatFitsAndWhatWasSplitBefore) {
    auto exact = Strips({500, 497}, 1000); // exactly 1000 wide
    exact->Partitive();
    ASSERT_EQ(exact->PanelSawList.size(), 1u);
    EXPECT_EQ(exact->PanelSawList[0]->PartitionCount, 0);

    auto twice = Strips({500, 499, 600}, 1000);
    twice->Partitive();
    const auto first = Widths(*twice);
    // The pieces are all wider than 400, so only the fact that they were split before can keep
    // them as they are.
    twice->Options.MaxCutLength = 400;
    twice->Partitive();
    EXPECT_EQ(Widths(*twice), first);

    auto empty = Strips({500, 499, 600}, 1000);
    TPanelSaw& bare = *empty->PanelSawList[0];
    // Leaves a root of 1605, over the limit, but without children: there is no cut to split at, so
    // the same object must remain.
    bare.RootNode->Child[0].reset();
    bare.RootNode->Child[1].reset();
    bare.SpaceList.clear();
    empty->Partitive();
    ASSERT_EQ(empty->PanelSawList.size(), 1u);
    EXPECT_EQ(empty->PanelSawList[0].get(), &bare);

    TRectPackingOptions job;
    auto bars = Strips({500, 499, 600}, 1000, &job);
    // In line mode the same wide layout must be left alone.
    bars->FLineMode = true;
    bars->Partitive();
    EXPECT_EQ(bars->PanelSawList.size(), 1u);
}

TEST(SolutionPartitive, NumbersEachSplitLayoutInTurn) {
    TRectPackingOptions job;
    auto rp = Strips({500, 499, 600}, 1000, &job);
    // A narrow layout between two split ones stays as it is, in its place.
    auto narrow = std::make_unique<TPanelSaw>(rp.get(), 0, 0);
    narrow->RootNode->Size.cx = 900;
    rp->PanelSawList.push_back(std::move(narrow));
    rp->PanelSawList.push_back(rp->PanelSawList[0]->CopyPanelSaw(rp.get()));
    // Only layouts that are really split advance the number: the first gets 1, the narrow one
    // keeps 0 and the copy gets 2.
    rp->Partitive();
    std::vector<std::pair<std::int32_t, std::int32_t>> ids;
    for (const auto& l : rp->PanelSawList)
        ids.emplace_back(l->PartitionID, l->PartitionIndex);
    EXPECT_EQ(ids, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                       {1, 0}, {1, 1}, {1, 2}, {0, 0}, {2, 0}, {2, 1}, {2, 2}}));
}

TEST(SolutionCheck, Rules) {
    struct Case {
        const char* name;
        std::function<void(TRectPacking&)> change;
        bool valid;
    };
    const Case cases[] = {
        {"as built", [](TRectPacking&) {}, true},
        {"root one unit smaller than its stock row",
         [](TRectPacking& rp) { rp.PanelSawList[0]->RootNode->Size.cx -= 1; }, false},
        {"split piece of any width",
         [](TRectPacking& rp) {
             // A nonzero PartitionCount marks the layout as a piece, which no longer has to match
             // its stock row. Root and right child shrink together so that the tree still adds up:
             // 300 + 3 + 696 = 999.
             rp.PanelSawList[0]->PartitionCount = 1;
             rp.PanelSawList[0]->RootNode->Size.cx -= 1;
             rp.PanelSawList[0]->RootNode->Child[1]->Size.cx -= 1;
         },
         true},
        {"invalid tree in the second layout",
         [](TRectPacking& rp) { rp.PanelSawList[1]->FindNode(1)->colCount = 2; }, false},
        {"no layouts", [](TRectPacking& rp) { rp.PanelSawList.clear(); }, false},
    };
    for (const Case& c : cases) {
        // Every case damages its solution, so it gets a fresh one.
        auto rp = TwoLayouts(TwoLayoutJob());
        c.change(*rp);
        EXPECT_EQ(rp->Check(), c.valid) << c.name;
    }
}

TEST(SolutionSearch, FindsTheNextLayoutHoldingAPart) {
    const TRectPackingOptions job = Job({Row(300, 200, 3), Row(310, 200, 3)}, {Row(1000, 500, 3)}, 3);
    auto rp = TwoLayouts(job);
    auto third = rp->PanelSawList[0]->CopyPanelSaw(rp.get());
    rp->PanelSawList.push_back(std::move(third));
    rp->PaintedScale = 0.5;
    for (std::size_t i = 0; i < 3; ++i)
        rp->PanelSawList[i]->DrawnRect = {0, 100 + 300 * static_cast<std::int32_t>(i), 500,
                                          350 + 300 * static_cast<std::int32_t>(i)};
    rp->SetPartsAlignment(paLowerLeft); // blocks now at y = 300, drawn 150 below each layout's top
    struct Case {
        std::int32_t part, from;
        bool down;
        std::size_t layout; // 3: none
        std::int32_t to;
    };
    // The layouts are drawn at 100 to 350, 400 to 650 and 700 to 950. Downward, a layout counts
    // only if its top lies beyond the start, so from 100 layout 0 is skipped although its block is
    // at 250. Upward, its bottom must lie before the start, so 950 skips layout 2 and 650 finds
    // nothing for part 1.
    const Case cases[] = {
        {0, 0, true, 0, 100 + 150},    {0, 100, true, 2, 700 + 150},
        {1, 0, true, 1, 400 + 150},    {0, 2000, false, 2, 700 + 150},
        {0, 950, false, 0, 100 + 150}, {1, 650, false, 3, 650},
        {0, 900, true, 3, 900},        {2, 0, true, 3, 0},
    };
    for (const Case& c : cases) {
        // Position goes in as the start and comes out as the block's place; without a hit it must
        // stay unchanged.
        std::int32_t pos = c.from;
        TPanelSaw* found = rp->SearchSelNode(c.part, pos, c.down);
        EXPECT_EQ(found, c.layout < 3 ? rp->PanelSawList[c.layout].get() : nullptr)
            << c.part << " from " << c.from;
        EXPECT_EQ(pos, c.to) << c.part << " from " << c.from;
    }
}

TEST(SolutionSearch, BoardNodeToPanelSawClimbsToTheRoot) {
    const TRectPackingOptions job = TwoLayoutJob();
    auto rp = TwoLayouts(job);
    auto other = TwoLayouts(job);
    EXPECT_EQ(rp->BoardNodeToPanelSaw(rp->PanelSawList[1]->FindNode(1)), rp->PanelSawList[1].get());
    EXPECT_EQ(rp->BoardNodeToPanelSaw(rp->PanelSawList[0]->RootNode.get()), rp->PanelSawList[0].get());
    // An identical layout from another packing isn't found: the lookup goes by the root's
    // identity, not by its contents.
    EXPECT_EQ(rp->BoardNodeToPanelSaw(other->PanelSawList[1]->FindNode(1)), nullptr);
    EXPECT_EQ(rp->BoardNodeToPanelSaw(nullptr), nullptr);
}

TEST(SolutionRevise, ScalesAndBarRowHeight) {
    TRectPacking panels(TwoLayoutJob(), {});
    panels.PaintedScale = 0.25;
    // Halves round to the even neighbour, so 2.5 falls while 3.5 and 1.5 rise.
    EXPECT_EQ(panels.ReviseX(10), 2); // 2.5 -> 2
    EXPECT_EQ(panels.ReviseX(14), 4); // 3.5 -> 4
    EXPECT_EQ(panels.ReviseY(6), 2);  // 1.5 -> 2
    TRectPacking bars(Job({Bar(100, 1, 0)}, {Bar(1000, 1, 0)}, 0, true), {});
    bars.PaintedScale = 0.25;
    bars.PartsFont.Height = -10;
    bars.Options.LineHeightCount = 2;
    // In line mode the row height comes from the size of the font height and the line count.
    // Neither the argument nor the scale enters, whereas ReviseX still scales.
    EXPECT_EQ(bars.ReviseY(1000), 29); // 10 x 2 x 1.45
    EXPECT_EQ(bars.ReviseX(10), 2);
}

} // namespace
} // namespace tvm
