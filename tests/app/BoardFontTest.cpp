// The options dialog's font on the main window: the status panels and the
// panes' minimum extents follow it, and a moved splitter keeps both panes.
#include "app/widgets/BoardFont.h"

#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "app/OptionsService.h"
#include "app/widgets/TavelmorinMain.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/ResultPane.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

namespace tvm {
namespace {

class BoardFontTest : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is made, so this runs ahead of every
    // test body.
    void SetUp() override { test::TestApplication(); }
    test::TFreshConfig Config;
    test::TRecordingMessages Messages;
};

TEST_F(BoardFontTest, AMovedSplitterKeepsBothPanesWhereThereIsRoom) {
    struct Case {
        const char* what;
        QList<int> moved;
        int minimum;
        QList<int> kept;
    };
    const Case cases[] = {
        {"the first pane pulled back", {5, 395}, 50, {50, 350}},
        {"the second pane pulled back", {390, 10}, 50, {350, 50}},
        {"both large enough: unchanged", {100, 300}, 50, {100, 300}},
        {"no room for both: unchanged", {20, 60}, 50, {20, 60}},
    };
    for (const Case& c : cases) {
        QSplitter s(Qt::Horizontal);
        s.setChildrenCollapsible(true);
        auto* a = new QWidget(&s);
        auto* b = new QWidget(&s);
        // With no minimum of their own and collapsing allowed, the panes can be set as narrow as 5
        // pixels, so it is KeepPaneMinimum that moves the handle back.
        a->setMinimumWidth(0);
        b->setMinimumWidth(0);
        // The width is both panes plus the handle, for example 5 + 395 + handle. With more or less
        // room setSizes would spread the difference, and the check of the starting sizes would
        // fail.
        s.resize(c.moved[0] + c.moved[1] + s.handleWidth(), 100);
        s.show();
        s.setSizes(c.moved);
        ASSERT_EQ(s.sizes(), c.moved) << c.what;
        // The sum stays the same: {5, 395} with 50 becomes {50, 350}, where one pane gains 45 and
        // the other loses 45. In the last case 20 + 60 = 80 is less than 2 * 50, so nothing moves.
        KeepPaneMinimum(s, c.minimum);
        EXPECT_EQ(s.sizes(), c.kept) << c.what;
    }
    // A hidden pane takes nothing: the other may fill the splitter.
    QSplitter s(Qt::Vertical);
    new QWidget(&s);
    auto* hidden = new QWidget(&s);
    hidden->hide();
    s.resize(100, 200);
    s.show();
    const QList<int> before = s.sizes();
    KeepPaneMinimum(s, 50);
    EXPECT_EQ(s.sizes(), before);
}

TEST_F(BoardFontTest, TheOptionsFontSizesTheStatusPanelsAndThePaneMinimums) {
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
    form.resize(1000, 700);
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    TResultPane& pane = form.ResultPane();
    // Adds up the size hints, not the laid-out widths, so a stretched label cannot hide a change
    // of font.
    auto reserve = [&] {
        int w = 0;
        for (QLabel* l : pane.ResultStatus()->findChildren<QLabel*>())
            w += l->sizeHint().width();
        return w;
    };
    form.OptionsService().Model().FontSize = 8;
    form.OptionsService().Apply();
    // Both figures are taken at 8 points on this same form, then compared with those at 20 points.
    const int small = reserve();
    const int smallMin = pane.CandidateList()->MinSize();
    form.OptionsService().Model().FontSize = 20;
    form.OptionsService().Apply();
    EXPECT_GT(reserve(), small);
    EXPECT_GT(pane.CandidateList()->MinSize(), smallMin);
    const QFontMetrics m(form.centralWidget()->font());
    EXPECT_EQ(form.centralWidget()->font().pointSize(), 20);
    EXPECT_EQ(pane.CandidateList()->MinSize(), 2 * m.height());
    // The lists' rows: the text, the grid line and 4 pixels.
    TStringGrid* parts = form.ListPages()->PartsBoardSizeSetFrame->StringGrid();
    EXPECT_EQ(parts->verticalHeader()->defaultSectionSize(), QFontMetrics(parts->font()).height() + 1 + 4);
    EXPECT_EQ(parts->font().pointSize(), 20);

    // The left pane dragged to almost nothing keeps the width of 16 letters "A".
    QSplitter* l = form.LSplitter();
    const QList<int> sizes = l->sizes();
    const int total = sizes[0] + sizes[1];
    l->setSizes({5, total - 5});
    // setSizes does not send splitterMoved, which Qt sends when the handle is dragged, so the
    // signal is raised by hand; 5 is the handle's position and 1 its index.
    emit l->splitterMoved(5, 1);
    EXPECT_EQ(l->sizes()[0], m.horizontalAdvance(QString(16, QLatin1Char('A'))));
}

TEST_F(BoardFontTest, AHiddenWindowTakesTheFontWhenItIsShown) {
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
    const int before = form.centralWidget()->font().pointSize();
    // The new size has to differ from the starting one, or the checks would prove nothing: 20, or
    // 22 where the form has 20 already.
    const int size = before == 20 ? 22 : 20;
    form.OptionsService().Model().FontSize = size;
    form.OptionsService().Apply();
    // Apply leaves a hidden window's font alone; show then brings the waiting size in.
    EXPECT_EQ(form.centralWidget()->font().pointSize(), before);
    form.resize(1000, 700);
    form.show();
    EXPECT_EQ(form.centralWidget()->font().pointSize(), size);
    EXPECT_EQ(form.ResultPane().CandidateList()->MinSize(),
              2 * QFontMetrics(form.centralWidget()->font()).height());
}

} // namespace
} // namespace tvm
