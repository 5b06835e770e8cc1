// The candidate list: the stored order's text form, captions, ranks, the
// lines' sort, and the list widget's stored column order.
#include "results/CandidateList.h"

#include "GuiApplication.h"
#include "platform/SettingsStore.h"
#include "result_fixtures.h"
#include "results/widgets/CandidateListView.h"

#include <QHeaderView>
#include <gtest/gtest.h>

namespace tvm {
namespace {

using test::PanelJob;

TEST(CandidateOrder, StoredTextReadsOnlySixDistinctCriteria) {
    const TComparisonOrder swapped{rtDrawingsQty,         rtYield,
                                   rtContiPartsArrange,   rtPartsStraddlingPoint,
                                   rtRotationalRrocesses, rtMaxRemainingSize};
    struct Case {
        const char* text;
        TComparisonOrder order;
    };
    const Case cases[] = {
        {"rtDrawingsQty,rtYield,rtContiPartsArrange,rtPartsStraddlingPoint,rtRotationalRrocesses,"
         "rtMaxRemainingSize",
         swapped},
        {" \"rtDrawingsQty\",rtYield,rtContiPartsArrange,rtPartsStraddlingPoint,rtRotationalRrocesses,"
         "rtMaxRemainingSize,extra ",
         swapped},
        // rtYield twice and rtRotationalRrocesses left out
        {"rtYield,rtYield,rtContiPartsArrange,rtPartsStraddlingPoint,rtDrawingsQty,rtMaxRemainingSize",
         DefaultCandidateOrder},
        {"rtMultipleCandidates", DefaultCandidateOrder},
        {"rtDrawingsQty,rtYield", DefaultCandidateOrder},
        {"", DefaultCandidateOrder},
        {"rtDrawingsQty,rtYield,rtContiPartsArrange,rtPartsStraddlingPoint,rtRotationalRrocesses,bogus",
         DefaultCandidateOrder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToRectCompType(c.text), c.order) << c.text;
    EXPECT_EQ(StrToRectCompType(ComparisonOrderText(swapped)), swapped);
}

TEST(CandidateOrder, CaptionsNameTheirCriteria) {
    EXPECT_EQ(RectCompTypeToColumnCaption(rtYield, false), QStringLiteral("歩留まり"));
    EXPECT_EQ(RectCompTypeToColumnCaption(rtYield, true), QStringLiteral("資材価格合計"));
    EXPECT_EQ(ColumnCaptionToRectCompType(QStringLiteral("資材価格合計")), rtYield);
    EXPECT_EQ(ColumnCaptionToRectCompType(QStringLiteral("図数")), rtDrawingsQty);
    EXPECT_FALSE(ColumnCaptionToRectCompType(QString()).has_value());
    // No columns yet: six times the yield.
    TComparisonOrder yields;
    yields.fill(rtYield);
    EXPECT_EQ(ColumnsToComparisonOrder({}), yields);
    EXPECT_EQ(ColumnsToComparisonOrder({QString(), QStringLiteral("図数")})[0], rtDrawingsQty);
}

// Three candidates: two alike, one with an extra layout (lower yield, more layouts).
struct Candidates {
    PanelJob a, b, c;
    Candidates() { c.s.AddLayout(1, 1); }
    std::vector<TRectPacking*> List() { return {a.s.rp.get(), b.s.rp.get(), c.s.rp.get()}; }
};

TEST(CandidateRanks, TiesShareARankAndWorseCountTheBetterOnes) {
    Candidates k;
    SetCandidateRanks(k.List());
    EXPECT_EQ(k.a.s.rp->Ranks[rtYield], 1);
    EXPECT_EQ(k.b.s.rp->Ranks[rtYield], 1);
    EXPECT_EQ(k.c.s.rp->Ranks[rtYield], 3);
    EXPECT_EQ(k.c.s.rp->Ranks[rtDrawingsQty], 3);
    EXPECT_EQ(k.a.s.rp->Ranks[rtDrawingsQty], 1);
    // A list of one: every rank 1.
    SetCandidateRanks({k.c.s.rp.get()});
    EXPECT_EQ(k.c.s.rp->Ranks, (TRanks{1, 1, 1, 1, 1, 1}));
    // The lines: better first, reversed on request.
    EXPECT_LT(CompareCandidateLines(*k.a.s.rp, *k.c.s.rp, DefaultCandidateOrder, 0, false), 0);
    EXPECT_GT(CompareCandidateLines(*k.a.s.rp, *k.c.s.rp, DefaultCandidateOrder, 0, true), 0);
    EXPECT_EQ(CompareCandidateLines(*k.a.s.rp, *k.b.s.rp, DefaultCandidateOrder, 0, false), 0);
    EXPECT_EQ(CandidateValueText(*k.c.s.rp, rtDrawingsQty, QLocale::c()), QStringLiteral("3"));
}

class CandidateListViewTest : public ::testing::Test {
protected:
    void SetUp() override { test::GuiApplication(); }
    test::TFreshConfig Config;
};

TEST_F(CandidateListViewTest, StoredOrderBeforeColumnsAndAfterADrag) {
    TSettingsIniFile store;
    const TComparisonOrder stored{rtDrawingsQty,         rtYield,
                                  rtContiPartsArrange,   rtPartsStraddlingPoint,
                                  rtRotationalRrocesses, rtMaxRemainingSize};
    store.WriteString(QStringLiteral("Option"), QStringLiteral("ListViewColumnsOrder"),
                      QString::fromStdString(ComparisonOrderText(stored)));
    TCandidateListView list;
    list.Store = &store;
    // No columns yet: the stored order, not six times the yield.
    EXPECT_EQ(list.ComparisonOrder(), stored);

    Candidates k;
    TSheet sheet;
    sheet.RectPackingList.push_back(std::move(k.a.s.rp));
    sheet.RectPackingList.push_back(std::move(k.c.s.rp));
    sheet.RectPacking = sheet.RectPackingList[1].get();
    list.show();
    list.Refresh(sheet);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("図数"));
    EXPECT_EQ(list.ComparisonOrder(), stored);
    // Sorted better first; the shown candidate selected.
    EXPECT_EQ(list.Candidate(0), sheet.RectPackingList[0].get());
    EXPECT_TRUE(list.topLevelItem(1)->text(1).endsWith(QStringLiteral("[2]")));
    EXPECT_EQ(list.currentItem(), list.topLevelItem(1));
    // Column clicks: natural, reversed, and another column clears the mark.
    list.ColumnClick(1);
    EXPECT_EQ(list.SortMark(1), 0);
    list.ColumnClick(1);
    EXPECT_EQ(list.SortMark(1), 1);
    EXPECT_EQ(list.Candidate(0), sheet.RectPackingList[1].get());
    list.ColumnClick(2);
    EXPECT_EQ(list.SortMark(1), -1);
    // Dragging the yield column to the front stores that order.
    list.header()->moveSection(2, 1);
    EXPECT_EQ(list.ComparisonOrder(), DefaultCandidateOrder);
    EXPECT_EQ(StrToRectCompType(list.StoredOrder().toStdString()), DefaultCandidateOrder);
    // Choosing a line asks for its candidate.
    TRectPacking* chosen = nullptr;
    QObject::connect(&list, &TCandidateListView::CandidateChosen, [&](TRectPacking* c) { chosen = c; });
    for (int i = 0; i < 2; ++i)
        if (list.Candidate(i) != sheet.RectPacking) list.setCurrentItem(list.topLevelItem(i));
    EXPECT_EQ(chosen, sheet.RectPackingList[0].get());
    sheet.RectPacking = nullptr;
}

} // namespace
} // namespace tvm
