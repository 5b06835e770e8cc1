/*
 * Checks how edited options reach sheets that already hold results. The fixture builds a book with
 * one 2D sheet and one 1D sheet and takes a snapshot, Shown, of the options before the edit. A
 * test then changes Options, passes both to ApplyOptionsToSheets and looks at the return value,
 * the results, their layout order and the edited flag. Build has to run first, because the sheet
 * pointers are null until then.
 */
#include "app/OptionsApply.h"

#include "AppTestSupport.h"
#include "results/result_fixtures.h"
#include "sheets/SheetFixture.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

// The application object exists before the book.
struct TApplicationFirst {
    TApplicationFirst() { test::TestApplication(); }
};

// Bases are constructed in the order listed, so TApplicationFirst has to stay ahead of
// SheetBookTest.
class OptionsApplyTest : private TApplicationFirst, public testing::SheetBookTest {
protected:
    // A sheet of the book holding the fixture's result as its shown one (and as
    // its first candidate for 2D); the book frees it.
    PSheet SheetWith(test::ResultSheet& job, bool candidates) {
        PSheet s = AddSheet();
        // Copied while job.rp still owns the result, since both branches below move it away.
        s->Options = job.rp->Options;
        job.sheet.RectPacking = nullptr;
        if (candidates) {
            s->RectPackingList.push_back(std::move(job.rp));
            // The list owns the candidate and RectPacking merely points into it, so the pointer is
            // taken after the move and lasts as long as the entry.
            s->RectPacking = s->RectPackingList.back().get();
        } else {
            s->SetSingleResult(std::move(job.rp));
        }
        return s;
    }
    // The source row of each layout, in order.
    static std::vector<std::int32_t> Order(const TRectPacking* result) {
        std::vector<std::int32_t> order;
        // Packs row and count into one number: row 1 with count 1 gives 11, row 0 with count 3
        // gives 3. The codes stay distinct while counts are below 10.
        for (const auto& l : result->PanelSawList)
            order.push_back(l->SourceIndex * 10 + static_cast<std::int32_t>(l->Count));
        return order;
    }
    static void Reverse(TRectPacking* result) {
        std::reverse(result->PanelSawList.begin(), result->PanelSawList.end());
    }
    // The edited flag is cleared after the sheets are added, so a later Edited() reports what the
    // test did. Shown is taken from the unchanged Options, so edits made before this call would
    // not count as a change.
    void Build() {
        Panel = SheetWith(PanelJob.s, true);
        Bars = SheetWith(BarJob.s, false);
        Activate(Panel);
        Book->SetEditedNoRectPackingFree(false);
        Shown = TReCalcOptions::Of(Options, QStringLiteral("JPN"));
    }

    test::PanelJob PanelJob;
    test::BarJob BarJob;
    PSheet Panel = nullptr;
    PSheet Bars = nullptr;
    TOptionsModel Options;
    TReCalcOptions Shown;
};

TEST_F(OptionsApplyTest, UnchangedOptionsKeepResultsAndOrdersButRefreshTheDisplaySettings) {
    Build();
    Reverse(Panel->RectPacking);
    const auto panelOrder = Order(Panel->RectPacking);
    const auto barOrder = Order(Bars->RectPacking);
    Options.ShowPanelNumberCheckBox = false;
    Options.ShowTrimmingCheckBox = true;
    Options.QuantityIndicationRadioGroup = qiFigure;
    Options.RotationsNumberUpDown = 7;
    Options.PartsAlignment2DComboBox = 3;

    EXPECT_FALSE(ApplyOptionsToSheets(*Book, Options, Shown, true));
    EXPECT_FALSE(Book->Edited());
    for (PSheet s : {Panel, Bars}) {
        ASSERT_NE(s->RectPacking, nullptr);
        for (const TRectPackingOptions* o : {&s->Options, &s->RectPacking->Options}) {
            EXPECT_FALSE(o->ShowPanelNumber);
            EXPECT_TRUE(o->ShowTrimming);
            EXPECT_EQ(o->QuantityIndication, qiFigure);
            EXPECT_EQ(o->DrawRotationsNumberLimit, 7);
            EXPECT_TRUE(o->SwapXY);
        }
    }
    EXPECT_EQ(Order(Panel->RectPacking), panelOrder);
    EXPECT_EQ(Order(Bars->RectPacking), barOrder);
    // Only the active sheet's result is aligned.
    EXPECT_EQ(Panel->RectPacking->PartsAlignment(), paLowerRight);
    EXPECT_EQ(Bars->RectPacking->PartsAlignment(), paUpperLeft);
}

TEST_F(OptionsApplyTest, AChangedLayoutOrderResortsEveryResult) {
    Build();
    // 1D: fewest remnants first, then by count; 2D: the larger panel first.
    Reverse(Panel->RectPacking);
    SortAllRectPacking(*Book, Options);
    EXPECT_EQ(Order(Bars->RectPacking), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(Order(Panel->RectPacking), (std::vector<std::int32_t>{2, 11}));
    // Leaves the 2D layouts as 11, 2, so the next call has something to put right.
    Reverse(Panel->RectPacking);
    const auto reversed = Order(Panel->RectPacking);

    // Only the 1D order changed: both kinds are sorted by their order.
    Options.FigureSortOrder1DComboBox = 2; // by the number of drawings
    ApplyOptionsToSheets(*Book, Options, Shown, false);
    EXPECT_EQ(Order(Bars->RectPacking), (std::vector<std::int32_t>{3, 1}));
    EXPECT_NE(Order(Panel->RectPacking), reversed);
    EXPECT_EQ(Order(Panel->RectPacking), (std::vector<std::int32_t>{2, 11})); // the larger panel first
    EXPECT_FALSE(Book->Edited());
}

TEST_F(OptionsApplyTest, SwitchingSplitDrawingDiscardsOnly2DResults) {
    Build();
    // With the 1D sheet active, the 2D result has to be dropped from a sheet that is not active.
    Activate(Bars);
    Options.SplitDrawingCheckBox = true;
    EXPECT_TRUE(ApplyOptionsToSheets(*Book, Options, Shown, false));
    // The pointer and the owning list must be cleared together, or the pointer would dangle.
    EXPECT_EQ(Panel->RectPacking, nullptr);
    EXPECT_TRUE(Panel->RectPackingList.empty());
    ASSERT_NE(Bars->RectPacking, nullptr);
    EXPECT_TRUE(Book->Edited());
    // Back to the shown state: nothing more to discard.
    Shown.ropSplitDrawing = true;
    Book->SetEditedNoRectPackingFree(false);
    EXPECT_FALSE(ApplyOptionsToSheets(*Book, Options, Shown, false));
    EXPECT_NE(Bars->RectPacking, nullptr);
    EXPECT_FALSE(Book->Edited());
}

TEST(SizeOrderCaptionTest, TypedCaptionsOrTheirHints) {
    test::TestApplication();
    TOptionsModel o;
    EXPECT_EQ(SizeOrderCaption(o, false), QStringLiteral("横-縦"));
    EXPECT_EQ(SizeOrderCaption(o, true), QStringLiteral("縦-横"));
    // Only the horizontal label is typed. It is trimmed to 幅, while the vertical half still uses
    // its hint 縦.
    o.HorizontalLabeledEdit = QStringLiteral("  幅 ");
    EXPECT_EQ(SizeOrderCaption(o, false), QStringLiteral("幅-縦"));
    EXPECT_EQ(SizeOrderCaption(o, true), QStringLiteral("縦-幅"));
}

} // namespace
} // namespace tvm
