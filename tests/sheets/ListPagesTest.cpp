#include "sheets/widgets/ListPages.h"

#include "QtTestSupport.h"
#include "SheetFixture.h"
#include "sheets/widgets/BoardSizeSetFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

namespace tvm::testing {
namespace {

class ListPagesTest : public SheetBookTest {
protected:
    ListPagesTest() {
        tvm::test::TestApplication();
        Sheet = AddSheet();
        Activate(Sheet);
        Pages = std::make_unique<TListPages>();
        Pages->Bind(*Book);
        Pages->resize(500, 400);
        Pages->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Pages.get()));
    }
    ~ListPagesTest() override { Pages.reset(); }
    PSheet Sheet = nullptr;
    std::unique_ptr<TListPages> Pages;
};

TEST_F(ListPagesTest, TheShownPageDecidesWhereTheEditCommandsGo) {
    EXPECT_EQ(Pages->ActiveFrame(), Pages->PartsBoardSizeSetFrame);
    Pages->setCurrentWidget(Pages->MemoTabSheet);
    EXPECT_EQ(Pages->ActiveFrame(), nullptr);
    EXPECT_FALSE(Pages->EditDeleteLine->isEnabled());
    EXPECT_FALSE(Pages->EditSwitchXY->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("memo text"));
    Pages->UpdateActions();
    ASSERT_TRUE(Pages->EditPaste->isEnabled());
    Pages->SheetMemo->setFocus();
    Pages->EditPaste->trigger();
    EXPECT_EQ(Pages->SheetMemo->toPlainText(), QStringLiteral("memo text"));
    EXPECT_EQ(Book->SheetMemo, std::vector<std::string>({"memo text"}));
    EXPECT_TRUE(Book->Edited());

    // Back on the parts page the paste goes into the grid.
    Pages->setCurrentWidget(Pages->PartsTabSheet);
    EXPECT_EQ(Pages->ActiveFrame(), Pages->PartsBoardSizeSetFrame);
    EXPECT_TRUE(Pages->EditInsertLine->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("x"));
    Pages->EditPaste->trigger();
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Grid.Cell(0, 0), "x");
}

TEST_F(ListPagesTest, TheStockPageActsOnTheListThatLastHadTheFocus) {
    Pages->setCurrentWidget(Pages->SourceTabSheet);
    EXPECT_EQ(Pages->ActiveFrame(), Pages->SourceBoardSizeSetFrame);
    Pages->StockBoardSizeSetFrame->StringGrid()->setFocus();
    // The list that takes the focus becomes the one the commands act on.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Pages->ActiveFrame() == Pages->StockBoardSizeSetFrame; }, 30000));
    Pages->setCurrentWidget(Pages->MemoTabSheet);
    Pages->setCurrentWidget(Pages->SourceTabSheet);
    EXPECT_EQ(Pages->ActiveFrame(), Pages->StockBoardSizeSetFrame);
}

TEST_F(ListPagesTest, StockEditsReachTheSheetsListLineByLine) {
    TBoardSizeSetModel& stock = Book->SourceBoardSizeSetFrame;
    stock.Grid.SetRowCount(2);
    Sheet->StocksGridData = {"a,1,2,3", "b,4,5,6"};
    stock.Grid.SetCell(0, 1, "changed");
    EXPECT_EQ(Sheet->StocksGridData[0], "a,1,2,3");
    EXPECT_EQ(Sheet->StocksGridData[1].rfind("changed", 0), 0u);
    stock.Grid.SetRowCount(3);
    stock.Grid.SetCell(0, 2, "new");
    ASSERT_EQ(Sheet->StocksGridData.size(), 3u);
    EXPECT_EQ(Sheet->StocksGridData[2].rfind("new", 0), 0u);
}

TEST_F(ListPagesTest, ResultPagesStayHiddenWithoutAResultAndTheRemnantListIsByArea) {
    EXPECT_FALSE(Pages->isTabVisible(Pages->indexOf(Pages->SpaceTabSheet)));
    EXPECT_TRUE(Pages->isTabVisible(Pages->indexOf(Pages->MemoTabSheet)));
    Pages->SetResultPagesVisible(true, false, true);
    EXPECT_TRUE(Pages->isTabVisible(Pages->indexOf(Pages->SpaceTabSheet)));
    Pages->setCurrentWidget(Pages->SpaceTabSheet);
    EXPECT_EQ(Book->SpaceSetFrame.FirstCommentCaption, "面積順");
    EXPECT_FALSE(Pages->EditCut->isEnabled());
}

} // namespace
} // namespace tvm::testing
