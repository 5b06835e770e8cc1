// The result pane offscreen: the 1D switch tells only the user's choice, the
// 1D text's height stays within the pane, the value panel splits its lines,
// and clearing leaves no result shown.
#include "results/widgets/ResultPane.h"

#include "GuiApplication.h"
#include "result_fixtures.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tvm {
namespace {

// Qt needs its application object before the first widget, so SetUp obtains it ahead of the test
// body, where the panes are built. A new fixture is made for each test, which gives each its own
// Config.
class ResultPaneTest : public ::testing::Test {
protected:
    void SetUp() override { test::GuiApplication(); }
    test::TFreshConfig Config;
};

TEST_F(ResultPaneTest, TheOneDSwitchTellsTheUsersChoiceOnly) {
    TResultPane pane;
    pane.show();
    QSignalSpy told(&pane, &TResultPane::PlacementPriority1DChosen);
    // Both values are set in turn, so at least one call is a real change whatever the starting
    // state, and still no signal may come.
    pane.SetPlacementPriority1D(true);
    EXPECT_TRUE(pane.PlacementPriority1D());
    EXPECT_FALSE(pane.ProcessesPriorityButton()->isChecked());
    pane.SetPlacementPriority1D(false);
    EXPECT_FALSE(pane.PlacementPriority1D());
    EXPECT_TRUE(pane.ProcessesPriorityButton()->isChecked());
    EXPECT_EQ(told.count(), 0) << "showing the result in force is no choice";

    // The switch now stands at false, so this click is a change. It must send one signal carrying
    // true, even though two buttons take part in the switch.
    pane.RemnantsPriorityButton()->click();
    ASSERT_EQ(told.count(), 1);
    EXPECT_TRUE(told.at(0).at(0).toBool());
    pane.ProcessesPriorityButton()->click();
    ASSERT_EQ(told.count(), 2);
    EXPECT_FALSE(told.at(1).at(0).toBool());
}

// Whatever height is asked for, at least 80 pixels stay on both sides of the splitter: 10 and -5
// are raised to 80, and the full height is cut to total - 80.
TEST_F(ResultPaneTest, TheOneDTextKeepsItsHeightWithinThePane) {
    TResultPane pane;
    pane.resize(600, 700);
    pane.show();
    // A hidden child gets no room in a splitter, so the text is shown and the pending layout
    // events handled before heights are measured.
    pane.LineModeMemo()->show();
    QCoreApplication::processEvents();
    QSplitter* split = pane.BottomSplitter();
    const int total = split->height();
    // Above 300 the request for 200 leaves more than 80 for the upper side and so is not itself
    // limited.
    ASSERT_GT(total, 300);
    EXPECT_NEAR(pane.DefaultLineModeMemoHeight(), 0.38 * total, 1.0);
    struct Case {
        int asked;
        int expected;
    };
    const int handle = split->handleWidth();
    for (const Case c : {Case{200, 200}, Case{10, 80}, Case{total, total - 80}, Case{-5, 80}}) {
        pane.SetLineModeMemoHeight(c.asked);
        const QList<int> sizes = split->sizes();
        ASSERT_EQ(sizes.size(), 2);
        // The splitter takes its handle from the two sides.
        EXPECT_NEAR(sizes[1], c.expected, handle + 1) << "asked " << c.asked;
        EXPECT_GE(sizes[0], 80 - handle - 1) << "asked " << c.asked;
    }
}

// Later equals signs belong to the value, as in "式=a=b". A line without one goes whole into the
// first column, and the second still holds an item, with empty text.
TEST_F(ResultPaneTest, ValueLinesSplitAtTheFirstEqualsSign) {
    TResultPane pane;
    pane.SetValueLines(
        {QStringLiteral("歩留まり=67.30"), QStringLiteral("式=a=b"), QStringLiteral("見出し")});
    QTableWidget* values = pane.ValueListEditor();
    ASSERT_EQ(values->rowCount(), 3);
    EXPECT_EQ(values->item(0, 0)->text(), QStringLiteral("歩留まり"));
    EXPECT_EQ(values->item(0, 1)->text(), QStringLiteral("67.30"));
    EXPECT_EQ(values->item(1, 0)->text(), QStringLiteral("式"));
    EXPECT_EQ(values->item(1, 1)->text(), QStringLiteral("a=b"));
    EXPECT_EQ(values->item(2, 0)->text(), QStringLiteral("見出し"));
    EXPECT_TRUE(values->item(2, 1)->text().isEmpty());
    // A second call replaces the earlier rows instead of adding to them.
    pane.SetValueLines({QStringLiteral("図数=4")});
    EXPECT_EQ(values->rowCount(), 1);
}

TEST_F(ResultPaneTest, ZoomFollowsTheViewAndClearingShowsNoResult) {
    // Declared before the pane and therefore destroyed after it, so the sheet outlives the view
    // that is given its address.
    test::PanelJob job;
    job.s.sheet.ZoomRatio = 0.1;
    job.s.sheet.ScreenWidthRatio = 0.05;
    TResultPane pane;
    pane.resize(800, 600);
    pane.show();
    // Fitting to the width is turned off before the sheet is set, so that the view leaves the zoom
    // ratio at 0.1.
    pane.LayoutView()->SetFitWidth(false);
    pane.LayoutView()->SetSheet(&job.s.sheet);
    ASSERT_NEAR(job.s.sheet.ZoomRatio, 0.1, 1e-12);
    pane.SyncZoom();
    // The track bar counts in percent of the screen ratio: 0.1 / 0.05 = 200 %.
    EXPECT_EQ(pane.ZoomTrackBar()->value(), 200);
    EXPECT_TRUE(pane.ZoomCaption()->text().endsWith(QLatin1Char('%')));
    EXPECT_NE(pane.ZoomCaption()->text(), QStringLiteral("---%"));

    pane.SetLineModeText({QStringLiteral("使用資材計(長さ * 本数)"), QStringLiteral("(6000 * 11)")});
    EXPECT_EQ(pane.LineModeMemo()->toPlainText(), QStringLiteral("使用資材計(長さ * 本数)\n(6000 * 11)"));
    pane.SetValueLines({QStringLiteral("図数=4")});
    // Both are shown first so that Clear has something to hide. isHidden() reports a widget's own
    // state, whereas isVisible() also depends on its parents.
    pane.LineModeMemo()->show();
    pane.PlacementPriority1DPanel()->show();
    pane.Clear(nullptr);
    EXPECT_TRUE(pane.LineModeMemo()->isHidden());
    EXPECT_TRUE(pane.LineModeMemo()->toPlainText().isEmpty());
    EXPECT_TRUE(pane.PlacementPriority1DPanel()->isHidden());
    EXPECT_TRUE(pane.CandidateList()->isHidden());
    EXPECT_EQ(pane.ValueListEditor()->rowCount(), 0);
    EXPECT_EQ(pane.LayoutView()->Sheet(), nullptr);
    // This caption stands for having no result, which is why the check before clearing rules it
    // out.
    EXPECT_EQ(pane.ZoomCaption()->text(), QStringLiteral("---%"));
}

TEST_F(ResultPaneTest, StatusPanelsShowTheResultAndMakeRoomForTheFont) {
    TResultPane pane;
    pane.show();
    test::PanelJob job;
    job.s.rp->ExecutionTime = 3723004; // 1 h 2 min 3.004 s
    // The first panel shows the time text passed in behind its caption. The last one counts
    // layouts and not cuts: a layout cut twice adds 1, which gives 2 here.
    pane.SetResultStatus(*job.s.rp, QStringLiteral("1:02:03.004"));
    EXPECT_EQ(pane.ResultStatusText(0), QStringLiteral("実行時間: 1:02:03.004"));
    EXPECT_TRUE(pane.ResultStatusText(1).startsWith(QStringLiteral("歩留まり: ")));
    EXPECT_EQ(pane.ResultStatusText(2), QStringLiteral("図数: 2"));
    // A larger font widens every panel; each holds its longest text.
    auto widths = [&] {
        std::vector<int> w;
        for (QLabel* l : pane.ResultStatus()->findChildren<QLabel*>())
            w.push_back(l->sizeHint().width());
        return w;
    };
    // Both sizes are set explicitly, so the comparison does not depend on the default font of the
    // platform.
    QFont small = pane.font();
    small.setPointSize(8);
    pane.SetResultStatusFont(small);
    const std::vector<int> narrow = widths();
    QFont large = small;
    large.setPointSize(20);
    pane.SetResultStatusFont(large);
    const std::vector<int> wide = widths();
    // The loop below indexes both lists up to 3, so their lengths are asserted first.
    ASSERT_EQ(narrow.size(), 3u);
    ASSERT_EQ(wide.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GT(wide[i], narrow[i]) << i;
    // Room is kept for a time with two-digit hours, which is longer than the "1:02:03.004" on
    // show, so the panel need not grow with a longer run.
    EXPECT_GE(wide[0], QFontMetrics(large).horizontalAdvance(QStringLiteral("実行時間: 00:00:00.000")));
    // They give way in a narrow window.
    for (QLabel* l : pane.ResultStatus()->findChildren<QLabel*>())
        EXPECT_EQ(l->minimumSizeHint().width(), 0);
    // No result: empty panels.
    pane.Clear(nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pane.ResultStatusText(i).isEmpty()) << i;
}

} // namespace
} // namespace tvm
