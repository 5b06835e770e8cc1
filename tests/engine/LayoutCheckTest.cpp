/*
 * Tests the checker that the other engine tests rely on: FindSolutionViolation compares a finished
 * solution with its job and returns an empty string or a message. Solution2D and Solution1D build
 * valid solutions by hand, and the mutation table damages a new one for each case and looks for
 * the matching words in the message. The remaining tests cover rotation, split panels and the
 * stock count, including unlimited stock.
 */
#include "engine/BarLayout.h"
#include "engine/RectPacking.h"
#include "engine_fixtures.h"
#include "layout_check.h"

#include <functional>
#include <gtest/gtest.h>

namespace tvm {
namespace {

using test::FindSolutionViolation;
using test::Job;
using test::MakeBlock;
using test::Row;

// Job: parts 0 = 200 x 100 (rotatable, 4), 1 = 100 x 50 (fixed, 10); stock 1000 x 500 (3); kerf 5.
TRectPackingOptions Job2D() {
    return Job({Row(200, 100, 4), Row(100, 50, 10, false)}, {Row(1000, 500, 3)}, 5);
}

// One layout cut twice: V 305 | rest. Left (305 wide): H 100 -> block of part 0 (200 x 100,
// beside a space), below: H 200 -> turned block of two part-0 pieces (100 x 200 each, 205 wide).
// Rest: H 50 -> block of three part-1 pieces (310 x 50).
std::unique_ptr<TRectPacking> Solution2D(const TRectPackingOptions& job) {
    // Resulting positions: the part-0 block at (0, 0), the turned block at (0, 105) and the part-1
    // block at (310, 0). The widths of the last two include the kerfs: 2 x 100 + 5 = 205 and 3 x
    // 100 + 2 x 5 = 310.
    auto rp = std::make_unique<TRectPacking>(job, TRectPackingThreadListDynArray{});
    auto layout = std::make_unique<TPanelSaw>(rp.get(), 0, 0);
    TPanelSaw& l = *layout;
    l.VCut(l.RootNode.get(), 305);
    PBoardNode left = l.RootNode->Child[0].get();
    PBoardNode rest = l.RootNode->Child[1].get();
    l.HCut(left, 100);
    PBoardNode top = left->Child[0].get();
    l.VCut(top, 200);
    MakeBlock(l, top->Child[0].get(), 0, 1, 1);
    PBoardNode lower = left->Child[1].get();
    l.HCut(lower, 200);
    PBoardNode turnedStrip = lower->Child[0].get();
    l.VCut(turnedStrip, 205);
    MakeBlock(l, turnedStrip->Child[0].get(), 0, 2, 1, true);
    l.HCut(rest, 50);
    PBoardNode strip = rest->Child[0].get();
    l.VCut(strip, 310);
    MakeBlock(l, strip->Child[0].get(), 1, 3, 1);
    l.Count = 1;
    rp->PanelSawList.push_back(std::move(layout));
    // Written by hand to match the tree: 4 - 3 = 1 of part 0, 10 - 3 = 7 of part 1, 8 in total,
    // and 3 - 1 = 2 panels.
    rp->RemainingParts = {1, 7};
    rp->RemainingSumParts = 8;
    rp->RemainingSource = {2};
    return rp;
}

// Walks with its own stack and returns the first match, so it identifies a block only while a part
// has one block per orientation. The category test is needed because nodes that are not blocks
// carry a PartsIndex too, 0 by default. The mutations use the result without testing for nullptr.
PBoardNode BlockAt(TPanelSaw& l, std::int32_t part, bool turned) {
    std::vector<TBoardNode*> stack{l.RootNode.get()};
    while (!stack.empty()) {
        TBoardNode* n = stack.back();
        stack.pop_back();
        if (n->PartsIndex == part && n->Category == (turned ? cgPartsLength : cgPartsSide)) return n;
        for (auto& c : n->Child)
            if (c) stack.push_back(c.get());
    }
    return nullptr;
}

// The 1D job: parts 0 = 300 (processed, 3 wanted), 1 = 200 (4 wanted); bars of 1000 (processed end), kerf 3.
TRectPackingOptions Job1D() {
    TRectPackingOptions o =
        Job({test::Bar(300, 3, 3, true, 10), test::Bar(200, 4, 3)}, {test::Bar(1000, 5, 3, true)}, 3, true);
    o.EdgeProcessing = true;
    return o;
}

std::unique_ptr<TRectPacking> Solution1D(const TRectPackingOptions& job) {
    auto rp = std::make_unique<TRectPacking>(job, TRectPackingThreadListDynArray{});
    auto layout = std::make_unique<TPanelSaw>(rp.get(), 0, 0);
    layout->Count = 1;
    // Has to be filled before LineQtyToCutLayout, which turns these quantities into the tree of
    // cuts.
    layout->PartsQtyList = {{0, 2}, {1, 2}};
    rp->RemainingSource = {4};
    layout->LineQtyToCutLayout();
    rp->PanelSawList.push_back(std::move(layout));
    return rp;
}

struct Mutation {
    const char* name;
    bool lineMode;
    // Gets the whole solution, so that it can alter the remaining quantities as well as a layout.
    std::function<void(TRectPacking&)> corrupt;
    const char* reason; // expected in the message; nullptr: the original, which passes
};

TEST(LayoutCheck, MutationTable) {
    const TRectPackingOptions job2 = Job2D();
    const TRectPackingOptions job1 = Job1D();
    auto first = [](TRectPacking& rp) -> TPanelSaw& { return *rp.PanelSawList[0]; };
    // Each value just breaks its rule. At x = 150 part 1 lies over part 0, which ends at 200, and
    // x = 204 leaves a gap of 4 with a kerf of 5. 700 + 310 = 1010 passes the right edge and 301 +
    // 200 = 501 the bottom. Raising the remaining part-1 count gives 3 + 8 = 11 against 10 wanted,
    // and one panel used with one remaining does not make 3.
    const Mutation cases[] = {
        {"valid 2D original", false, [](TRectPacking&) {}, nullptr},
        {"valid 1D original", true, [](TRectPacking&) {}, nullptr},
        {"overlap", false, [&](TRectPacking& rp) { BlockAt(first(rp), 1, false)->Origin.x = 150; },
         "overlap"},
        {"kerf gap of K-1", false, [&](TRectPacking& rp) { BlockAt(first(rp), 1, false)->Origin.x = 204; },
         "less than the kerf apart"},
        {"piece outside", false, [&](TRectPacking& rp) { BlockAt(first(rp), 1, false)->Origin.x = 700; },
         "outside the panel"},
        {"piece outside at the bottom", false,
         [&](TRectPacking& rp) { BlockAt(first(rp), 0, true)->Origin.y = 301; }, "outside the panel"},
        {"non-guillotine pinwheel", false,
         [&](TRectPacking& rp) {
             // Four 200 x 100 pieces around a hole: no straight cut divides them.
             TPanelSaw& l = first(rp);
             // With the kerf, the pieces cover x 0-200, y 0-100; x 205-305, y 0-200; x 105-305, y
             // 205-305; and x 0-100, y 105-305. Each gap between two of them runs into a third
             // piece: the one at x 200-205, for example, meets the lower piece.
             PBoardNode flat = BlockAt(l, 0, false);
             PBoardNode turned = BlockAt(l, 0, true);
             turned->colCount = 1; // one turned piece at (205, 0)
             turned->Origin = {205, 0};
             flat->Origin = {0, 0};
             PBoardNode strip = BlockAt(l, 1, false);
             strip->Category = cgSpace; // keep the pinwheel alone on the panel
             // The former free spaces below the strip and below the turned strip serve as the two
             // further pieces.
             PBoardNode lower = l.RootNode->Child[1]->Child[1].get();
             lower->Category = cgPartsSide;
             lower->PartsIndex = 0;
             lower->colCount = lower->RowCount = 1;
             lower->Origin = {105, 205};
             PBoardNode side = l.RootNode->Child[0]->Child[1]->Child[1].get();
             side->Category = cgPartsLength;
             side->PartsIndex = 0;
             side->colCount = side->RowCount = 1;
             side->Origin = {0, 105};
             // Four pieces of part 0 and none of part 1 are now placed. The map and the remaining
             // counts must follow, or a quantity message could come instead of the one expected.
             l.UpdatePartsQtyList();
             rp.RemainingParts = {0, 10};
             rp.RemainingSumParts = 10;
         },
         "not guillotine-separable"},
        {"wrong remaining quantity", false, [](TRectPacking& rp) { rp.RemainingParts[1] += 1; }, "wanted"},
        {"wrong layout count", false, [&](TRectPacking& rp) { first(rp).Count = 2; }, "wanted"},
        {"stock count not conserved", false, [](TRectPacking& rp) { rp.RemainingSource[0] = 1; },
         "available"},
        {"turned unrotatable part", false,
         [&](TRectPacking& rp) { BlockAt(first(rp), 1, false)->Category = cgPartsLength; }, "may not rotate"},
        {"quantity map differs from the tree", false,
         [&](TRectPacking& rp) { first(rp).PartsQtyList[1] = 2; }, "differ from its tree"},
        {"bar overfull", true, [&](TRectPacking& rp) { BlockAt(first(rp), 1, false)->colCount = 4; },
         "more than the bar"},
        {"bar pieces too close", true, [&](TRectPacking& rp) { BlockAt(first(rp), 1, false)->Origin.x -= 1; },
         "less than the kerf apart"},
        {"bar piece turned", true,
         [&](TRectPacking& rp) { BlockAt(first(rp), 1, false)->Category = cgPartsLength; }, "may not rotate"},
    };
    for (const Mutation& m : cases) {
        const TRectPackingOptions& job = m.lineMode ? job1 : job2;
        auto rp = m.lineMode ? Solution1D(job) : Solution2D(job);
        // Confirms the starting point, so that a later message can be put down to the mutation.
        ASSERT_EQ(FindSolutionViolation(*rp, job), "") << m.name << ": the original must pass";
        m.corrupt(*rp);
        const std::string message = FindSolutionViolation(*rp, job);
        if (!m.reason) {
            EXPECT_EQ(message, "") << m.name;
            continue;
        }
        EXPECT_NE(message.find(m.reason), std::string::npos) << m.name << ": got \"" << message << "\"";
    }
}

TEST(LayoutCheck, TheJobDecidesRotationNotTheSolution) {
    TRectPackingOptions job = Job2D();
    auto rp = Solution2D(job);
    // The packing keeps its own Options, so this changes only the job handed to the checker.
    job.AllNoRotate = true; // the solution holds a turned block of part 0
    EXPECT_NE(FindSolutionViolation(*rp, job).find("may not rotate"), std::string::npos);
}

TEST(LayoutCheck, SplitPiecesShareTheirPanels) {
    TRectPackingOptions job = Job2D();
    job.MaxCutLength = 600;
    auto rp = Solution2D(job);
    // Partitive works from the packing's own options, so the limit has to be set there as well as
    // in the job.
    rp->Options.MaxCutLength = 600;
    rp->Partitive();
    // Both entries come from the same panel of 1000, so the checker must count that panel once.
    ASSERT_EQ(rp->PanelSawList.size(), 2u);
    EXPECT_TRUE(test::IsValidSolution(*rp, job));
}

// One layout holding one piece of a 200 x 100 part, cut `count` times from the given stock.
void OnePieceSolution(TRectPacking& rp, std::uint32_t count) {
    // Leaves no parts remaining, so the job has to want exactly count pieces. The caller sets
    // RemainingSource.
    auto layout = std::make_unique<TPanelSaw>(&rp, 0, 0);
    layout->VCut(layout->RootNode.get(), 200);
    layout->HCut(layout->RootNode->Child[0].get(), 100);
    MakeBlock(*layout, layout->RootNode->Child[0]->Child[0].get(), 0, 1, 1);
    layout->Count = count;
    rp.PanelSawList.push_back(std::move(layout));
    rp.RemainingParts = {0};
    rp.RemainingSumParts = 0;
}

TEST(LayoutCheck, StockUseIsBoundedByWhatIsAvailable) {
    const TRectPackingOptions job = Job({Row(200, 100, 2)}, {Row(1000, 500, 1)}, 5);
    TRectPacking rp(job, {});
    OnePieceSolution(rp, 2);
    rp.RemainingSource = {UnlimitedCount}; // 1 - 2 wrapped around
    // With wraparound, 2 used plus the remaining value gives 1 again, which equals the stock. A
    // comparison of sums alone would accept this, so the use itself must be held against what is
    // available.
    EXPECT_NE(FindSolutionViolation(rp, job).find("2 used"), std::string::npos);
}

TEST(LayoutCheck, UnlimitedStockCountsDown) {
    const TRectPackingOptions job = Job({Row(200, 100, 1)}, {Row(1000, 500, UnlimitedCount)}, 5);
    TRectPacking rp(job, {});
    OnePieceSolution(rp, 1);
    // Unlimited stock is counted down like any other: one panel used must lower the value by one,
    // and leaving it unchanged is an error.
    rp.RemainingSource = {UnlimitedCount - 1};
    EXPECT_TRUE(test::IsValidSolution(rp, job));
    rp.RemainingSource = {UnlimitedCount};
    EXPECT_FALSE(test::IsValidSolution(rp, job));
}

} // namespace
} // namespace tvm
