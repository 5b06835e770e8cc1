// The debug pane offscreen: the cut trees only while it is shown, each item
// carrying its node, and the test button told as a signal.
#include "results/widgets/DebugPane.h"

#include "GuiApplication.h"
#include "result_fixtures.h"
#include "results/SolutionDrawing.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tvm {
namespace {

class DebugPaneTest : public ::testing::Test {
protected:
    void SetUp() override { test::GuiApplication(); }
    test::TFreshConfig Config;
};

int CountItems(const QTreeWidget& tree) {
    int n = 0;
    std::vector<QTreeWidgetItem*> open;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        open.push_back(tree.topLevelItem(i));
    while (!open.empty()) {
        QTreeWidgetItem* it = open.back();
        open.pop_back();
        ++n;
        for (int i = 0; i < it->childCount(); ++i)
            open.push_back(it->child(i));
    }
    return n;
}

TEST_F(DebugPaneTest, CutTreesShowWhileThePaneIsShown) {
    test::PanelJob job;
    const std::vector<TTreeLine> lines = DrawTreeView(*job.s.rp);
    ASSERT_FALSE(lines.empty());
    TDebugPane pane;
    pane.ShowCutTrees(job.s.rp.get());
    EXPECT_EQ(pane.TreeView()->topLevelItemCount(), 0) << "a hidden pane builds no tree";

    pane.show();
    pane.ShowCutTrees(job.s.rp.get());
    EXPECT_EQ(CountItems(*pane.TreeView()), static_cast<int>(lines.size()));
    QTreeWidgetItem* first = pane.TreeView()->topLevelItem(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(0), lines.front().Text);
    EXPECT_EQ(first->data(0, Qt::UserRole).value<quintptr>(), reinterpret_cast<quintptr>(lines.front().Node));
    EXPECT_EQ(first->data(0, Qt::UserRole + 1).toInt(), static_cast<int>(lines.front().Category));

    pane.ShowCutTrees(nullptr);
    EXPECT_EQ(pane.TreeView()->topLevelItemCount(), 0);
}

TEST_F(DebugPaneTest, TheTestButtonIsToldAsASignal) {
    TDebugPane pane;
    QSignalSpy told(&pane, &TDebugPane::ErrorTestClicked);
    auto* button = pane.findChild<QPushButton*>(QStringLiteral("ErrorTestButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(told.count(), 1);
}

} // namespace
} // namespace tvm
