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

TEST(CandidateCells, RanksReserveTheirDigits) {
    struct Case {
        int rank, digits;
        const char* reserve;
    };
    const Case cases[] = {
        {1, 1, "[ ]8"}, {9, 1, "[ ]8"}, {10, 2, "[ ]88"}, {123, 3, "[ ]888"}, {0, 1, "[ ]8"}};
    for (const Case& c : cases) {
        EXPECT_EQ(RankDigits(c.rank), c.digits) << c.rank;
        EXPECT_EQ(RankReserveText(RankDigits(c.rank)), QString::fromLatin1(c.reserve)) << c.rank;
    }
    // Limits: "WW" at least; at most "WW" and the caption, or the value with its ranks when wider.
    const TColumnLimits byCaption = CandidateColumnLimits(20, 60, 30, 25, 8);
    EXPECT_EQ(byCaption.Min, 20);
    EXPECT_EQ(byCaption.Max, 80);
    EXPECT_EQ(CandidateColumnLimits(20, 10, 50, 25, 8).Max, 83);
}

TEST(CandidateCells, ColumnsShareTheWidthWithinTheirLimits) {
    struct Case {
        const char* what;
        int available;
        std::vector<TColumnLimits> limits;
        std::vector<int> widths;
    };
    const std::vector<TColumnLimits> three{{10, 50}, {10, 100}, {10, 100}};
    const Case cases[] = {
        {"equal shares", 90, three, {30, 30, 30}},
        {"a column at its maximum gives the rest to the others", 210, three, {50, 80, 80}},
        {"all at their maximum leave the rest unused", 1000, three, {50, 100, 100}},
        {"too narrow: every column at its minimum", 12, three, {10, 10, 10}},
        {"a wide minimum takes its share first", 100, {{60, 200}, {10, 100}}, {60, 40}},
        {"the remainder goes to the first columns", 10, {{0, 100}, {0, 100}, {0, 100}}, {4, 3, 3}},
        {"no width at all", -5, {{0, 10}, {0, 10}}, {0, 0}},
        {"no columns", 100, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitCandidateColumns(c.available, c.limits), c.widths) << c.what;
}

TEST(CandidateCells, ListHeightFollowsTheLinesOrTheStoredHeight) {
    struct Case {
        const char* what;
        int stored, lines, halfPane, height;
    };
    // Minimum 30, header and frame 24, six and a quarter lines 125, a quarter letter 3.
    const Case cases[] = {
        {"no stored height: the lines", 0, 45, 500, 69},
        {"no stored height: at most six and a quarter lines", 0, 400, 500, 149},
        {"no stored height: at most half the pane", 0, 400, 100, 100},
        {"a stored height below the lines stays", 50, 100, 500, 50},
        {"a stored height above the lines shrinks to them", 300, 45, 500, 72},
        {"a stored height below the minimum counts as none", 29, 45, 500, 69},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CandidateListHeight(c.stored, 30, 24, c.lines, 125, c.halfPane, 3), c.height) << c.what;
    // Refreshing again and again keeps a height, it does not creep.
    int h = CandidateListHeight(0, 30, 24, 45, 125, 500, 3);
    for (int i = 0; i < 5; ++i)
        h = CandidateListHeight(h, 30, 24, 45, 125, 500, 3);
    EXPECT_EQ(h, 69);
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
    // Candidates a and c of `k` on `sheet`, the first shown, in `list` at 600 x 200.
    static void ShowTwo(TCandidateListView& list, Candidates& k, TSheet& sheet) {
        sheet.RectPackingList.push_back(std::move(k.a.s.rp));
        sheet.RectPackingList.push_back(std::move(k.c.s.rp));
        sheet.RectPacking = sheet.RectPackingList[0].get();
        list.resize(600, 200);
        list.show();
        list.Refresh(sheet);
    }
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
    // The value alone is the text; the rank is drawn beside it.
    EXPECT_EQ(list.topLevelItem(1)->text(1), QStringLiteral("3"));
    EXPECT_EQ(list.Rank(1, 1), 2);
    EXPECT_EQ(list.Rank(0, 1), 1);
    EXPECT_EQ(list.RankDigitsOf(1), 1);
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

// The yield and the largest remnant are percentages and say so; the counts are plain numbers.
TEST_F(CandidateListViewTest, PercentagesCarryTheirSign) {
    TCandidateListView list;
    Candidates k;
    TSheet sheet;
    ShowTwo(list, k, sheet);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    int columns = 0;
    for (int col = 0; col < list.columnCount(); ++col) {
        const std::optional<TRectCompType> criterion =
            ColumnCaptionToRectCompType(list.headerItem()->text(col));
        if (!criterion) continue;
        ++columns;
        const bool percent = *criterion == rtYield || *criterion == rtMaxRemainingSize;
        for (int row = 0; row < 2; ++row) {
            const QString text = list.topLevelItem(row)->text(col);
            EXPECT_EQ(text.endsWith(u'%'), percent) << text.toStdString();
            if (*criterion == rtYield) {
                EXPECT_EQ(text, YieldValueText(list.Candidate(row)->VRatio(), list.locale()) + u'%');
            }
        }
    }
    EXPECT_EQ(columns, 6);
    sheet.RectPacking = nullptr;
}

TEST_F(CandidateListViewTest, ColumnsKnowTheirCriterionWhateverTheirCaption) {
    TSettingsIniFile store;
    TCandidateListView list;
    list.Store = &store;
    Candidates k;
    TSheet sheet;
    ShowTwo(list, k, sheet);
    ASSERT_EQ(list.columnCount(), 7);
    EXPECT_FALSE(list.ColumnCriterion(0).has_value());
    // A translated caption changes nothing of the order.
    list.headerItem()->setText(2, QStringLiteral("Layouts"));
    EXPECT_EQ(list.ColumnCriterion(2), rtDrawingsQty);
    list.header()->moveSection(2, 1);
    EXPECT_EQ(list.ComparisonOrder()[0], rtDrawingsQty);
    EXPECT_EQ(StrToRectCompType(list.StoredOrder().toStdString())[0], rtDrawingsQty);
    // The blank column takes no width; the others share the list's width.
    EXPECT_EQ(list.columnWidth(0), 0);
    int sum = 0;
    for (int c = 1; c < 7; ++c) {
        EXPECT_GE(list.columnWidth(c), list.fontMetrics().horizontalAdvance(QStringLiteral("WW"))) << c;
        sum += list.columnWidth(c);
    }
    EXPECT_LE(sum, list.viewport()->width());
    // A larger font: in a wide list every column makes room for its values and ranks in it.
    list.resize(2000, 200);
    QFont big = list.font();
    big.setPointSize(big.pointSize() * 2);
    list.setFont(big);
    const QFontMetrics bm(big);
    for (int c = 1; c < 7; ++c)
        for (int line = 0; line < 2; ++line)
            EXPECT_GE(list.columnWidth(c), bm.horizontalAdvance(list.topLevelItem(line)->text(c)) +
                                               bm.horizontalAdvance(RankReserveText(list.RankDigitsOf(c))))
                << c;
    sheet.RectPacking = nullptr;
}

TEST_F(CandidateListViewTest, ColumnsKeepTheirMinimumWidthInTheListsFont) {
    TSettingsIniFile store;
    TCandidateListView list;
    list.Store = &store;
    Candidates k;
    TSheet sheet;
    ShowTwo(list, k, sheet);
    ASSERT_EQ(list.columnCount(), 7);
    const auto aaaa = [&] { return list.fontMetrics().horizontalAdvance(QStringLiteral("AAAA")); };
    EXPECT_EQ(list.ColumnMinWidth(0), 0);
    // Narrowed below the minimum, a criterion column comes back to it; wider stays; the blank
    // column stays closed.
    const struct {
        int column;
        int asked;
        int kept; // -1: the minimum
    } cases[] = {{1, 1, -1}, {3, 0, -1}, {6, 5, -1}, {2, 400, 400}, {0, 50, 0}};
    for (const auto& c : cases) {
        list.header()->resizeSection(c.column, c.asked);
        EXPECT_EQ(list.columnWidth(c.column), c.kept < 0 ? aaaa() : c.kept) << c.column << " " << c.asked;
    }
    for (int col = 1; col < 7; ++col)
        EXPECT_EQ(list.ColumnMinWidth(col), aaaa()) << col;
    // A larger font in a list too narrow for the columns: each at least "AAAA" in that font.
    list.resize(60, 200);
    QFont big = list.font();
    big.setPointSize(big.pointSize() * 3);
    list.setFont(big);
    ASSERT_GT(aaaa(), list.viewport()->width() / 6);
    for (int col = 1; col < 7; ++col) {
        EXPECT_EQ(list.ColumnMinWidth(col), aaaa()) << col;
        EXPECT_GE(list.columnWidth(col), aaaa()) << col;
    }
    EXPECT_EQ(list.columnWidth(0), 0);
    sheet.RectPacking = nullptr;
}

TEST_F(CandidateListViewTest, ElevenCandidatesReserveTwoRankDigitsAndHoldTheirHeight) {
    TSettingsIniFile store;
    TCandidateListView list;
    list.Store = &store;
    TSheet sheet;
    std::vector<std::unique_ptr<PanelJob>> jobs;
    for (int i = 0; i < 11; ++i) {
        auto job = std::make_unique<PanelJob>();
        for (int extra = 0; extra < i; ++extra)
            job->s.AddLayout(1, 1);
        sheet.RectPackingList.push_back(std::move(job->s.rp));
        jobs.push_back(std::move(job));
    }
    sheet.RectPacking = sheet.RectPackingList[10].get();
    list.resize(700, 100);
    list.show();
    list.Refresh(sheet);
    ASSERT_EQ(list.topLevelItemCount(), 11);
    const int qty = [&] {
        for (int c = 1; c < 7; ++c)
            if (list.ColumnCriterion(c) == rtDrawingsQty) return c;
        return -1;
    }();
    ASSERT_GT(qty, 0);
    // Fewest layouts first; the last has rank 11 and its column reserves two digits.
    EXPECT_EQ(list.Rank(10, qty), 11);
    EXPECT_EQ(list.RankDigitsOf(qty), 2);
    // A list of more than six lines: six and a quarter lines at most, stored on the sheet.
    EXPECT_GE(sheet.ListViewHeight, list.MinSize());
    const int stored = sheet.ListViewHeight;
    list.Refresh(sheet);
    EXPECT_EQ(sheet.ListViewHeight, stored);
    sheet.RectPacking = nullptr;
}

} // namespace
} // namespace tvm
