#include "SheetFixture.h"
#include "engine/RectPacking.h"

namespace tvm::testing {
namespace {

using Lines = std::vector<std::string>;

class RowMatchTest : public SheetBookTest {
protected:
    // An active 2D sheet (all parts may rotate) whose lists were converted and "solved".
    void Solve(const Lines& parts, const Lines& stocks) {
        Sheet = AddSheet();
        Sheet->Options.Precision = 0;
        Sheet->StrKerfSize = "";
        Activate(Sheet);
        Sheet->PartsGridData = parts;
        Sheet->StocksGridData = stocks;
        Book->LoadGridData(Sheet);
        Book->GetSheetData(Sheet);
        auto rp = std::make_unique<TRectPacking>(Sheet->Options, TRectPackingThreadListDynArray{});
        rp->FParts = Sheet->Options.Parts;
        rp->FSource = Sheet->Options.Source;
        Sheet->FreeResults();
        Sheet->RectPackingList.push_back(std::move(rp));
        Sheet->RectPacking = Sheet->RectPackingList.front().get();
    }
    TBoardSizeSetModel& PartsFrame() { return Book->PartsBoardSizeSetFrame; }
    TBoardSizeSetModel& StockFrame() { return Book->SourceBoardSizeSetFrame; }
    const TRectPacking* Result() const { return Sheet->RectPacking; }

    PSheet Sheet = nullptr;
};

TEST_F(RowMatchTest, RowsFindTheirPartsAmongDuplicates) {
    Solve({"A,100,50,2", "B,100,50,2", "C,80,80,1", ",,,"}, {"s,1000,1000,,"});
    // Sorted: C (larger area), then A and B by row.
    EXPECT_EQ(Book->GetPartsIndexOfRow(0), 1);
    EXPECT_EQ(Book->GetPartsIndexOfRow(1), 2);
    EXPECT_EQ(Book->GetPartsIndexOfRow(2), 0);
    EXPECT_EQ(Book->GetPartsIndexOfRow(3), -1);
    // A row index pointing at the other part of that size is not trusted.
    PartsFrame().Grid.SetRowObject(1, 1);
    EXPECT_EQ(Book->GetPartsIndexOfRow(1), 2);
    // A row that matches no part.
    PartsFrame().Grid.SetCell(3, 1, "7");
    EXPECT_EQ(Book->GetPartsIndexOfRow(1), -1);

    TBoard board = Book->GetPartsRowBoard(0);
    EXPECT_TRUE(board.CanRotate);
    EXPECT_EQ(board.Size, (TSize{100, 50}));
    board.Index = -1;
    EXPECT_EQ(Book->FindPartsIndex(board), 1);
}

TEST_F(RowMatchTest, MergedPartsAreFoundBySize) {
    Ini->WriteBool(QStringLiteral("Option"), QStringLiteral("IntegratingPartsSameSize"), true);
    Solve({"A,100,50,2", "B,100,50,3"}, {"s,1000,1000,,"});
    ASSERT_EQ(Result()->FParts.size(), 1u);
    EXPECT_EQ(Book->GetPartsIndexOfRow(0), 0);
    EXPECT_EQ(Book->GetPartsIndexOfRow(1), 0);
}

TEST_F(RowMatchTest, StockRowsFallBackToTheFirstOfTheirSize) {
    Solve({"p,10,10,1"}, {"s1,1000,500,,10", "s2,1000,500,,10", "s3,900,500,4,"});
    EXPECT_EQ(Book->GetStockIndexOfRow(1, StockFrame()), 1);
    StockFrame().Grid.SetCell(0, 1, "neither");
    StockFrame().Grid.SetRowObject(1, -1);
    EXPECT_EQ(Book->GetStockIndexOfRow(1, StockFrame()), 0);
    EXPECT_EQ(Book->GetStockIndexOfRow(2, StockFrame()), 2);
    StockFrame().Grid.SetCell(1, 2, "");
    EXPECT_EQ(Book->GetStockIndexOfRow(2, StockFrame()), -1);
}

TEST_F(RowMatchTest, CommentEditGoesIntoTheResult) {
    Solve({"A,100,50,2", "B,100,50,2", ",,,"}, {"s1,1000,500,,", "s2,1000,500,,"});
    PartsFrame().Grid.SetCell(0, 1, "B2");
    Book->DescriptionChange(0, 1, &PartsFrame(), "B");
    ASSERT_NE(Result(), nullptr);
    EXPECT_EQ(Result()->FParts[1].Comment, Lines{"B2"});
    EXPECT_EQ(Result()->FParts[0].Comment, Lines{"A"});
    EXPECT_EQ(Sheet->Options.Parts[1].Comment, Lines{"B2"});
    EXPECT_TRUE(Book->Edited());
    EXPECT_EQ(Results.Repaints, 1);

    // A row without a width changes nothing and keeps the result.
    PartsFrame().Grid.SetCell(0, 2, "x");
    Book->DescriptionChange(0, 2, &PartsFrame(), "");
    EXPECT_NE(Result(), nullptr);
    EXPECT_EQ(Results.Repaints, 1);

    // A stock row's comment goes into the stock it was exactly.
    StockFrame().Grid.SetCell(0, 1, "new");
    Book->DescriptionChange(0, 1, &StockFrame(), "s2");
    EXPECT_EQ(Result()->FSource[1].Comment, Lines{"new"});
    EXPECT_EQ(Result()->FSource[0].Comment, Lines{"s1"});
    EXPECT_EQ(Results.UsedSourceFills, 1);

    // A row that no longer matches any part discards the result.
    PartsFrame().Grid.SetCell(3, 0, "9");
    PartsFrame().Grid.SetCell(0, 0, "A2");
    Book->DescriptionChange(0, 0, &PartsFrame(), "A");
    EXPECT_EQ(Sheet->RectPacking, nullptr);
}

TEST_F(RowMatchTest, AStockCommentThatMatchesNoStockExactlyDiscardsTheResult) {
    Solve({"p,10,10,1"}, {"s1,1000,500,,", "s2,1000,500,,"});
    StockFrame().Grid.SetCell(0, 1, "new");
    Book->DescriptionChange(0, 1, &StockFrame(), "pasted over");
    EXPECT_EQ(Sheet->RectPacking, nullptr);
    EXPECT_TRUE(Book->Edited());
}

TEST_F(RowMatchTest, CellsAreReadTrimmedAsTheConversionReadsThem) {
    // Ideographic spaces around numbers, as a Japanese input method leaves them.
    Solve({"　A,　100,50　,2", "B,80,80,1"}, {"s,　1000,500,,　10　"});
    ASSERT_EQ(Result()->FParts.size(), 2u);
    ASSERT_EQ(Result()->FSource.size(), 1u);
    for (int r = 0; r < 2; ++r)
        PartsFrame().Grid.SetRowObject(r, -1); // no hint: the rows must match by their cells
    StockFrame().Grid.SetRowObject(0, -1);
    EXPECT_EQ(Book->GetPartsIndexOfRow(0), 1);
    EXPECT_EQ(Book->GetPartsRowBoard(0).Size, (TSize{100, 50}));
    const TBoard stock = Book->GetStockRowBoard(0, StockFrame());
    EXPECT_EQ(stock.Size, (TSize{1000, 500}));
    EXPECT_DOUBLE_EQ(stock.Cost, 10.0);
    EXPECT_EQ(Book->GetStockIndexOfRow(0, StockFrame()), 0);

    // A comment edit of that row lands in the result instead of discarding it.
    PartsFrame().Grid.SetCell(0, 0, "A2");
    Book->DescriptionChange(0, 0, &PartsFrame(), "　A");
    ASSERT_NE(Result(), nullptr);
    EXPECT_EQ(Result()->FParts[1].Comment, Lines{"A2"});
}

TEST_F(RowMatchTest, CommentColumnBehindTheSizes) {
    SetIni("ColumOrder\\DescriptionCount_1", "modeNoCheck_PartsBoardSizeSetFrame",
           "colSizeX,colSizeY,colCount,colDescription0");
    Solve({"100,50,2,A", "100,50,2,B"}, {"s,1000,500,,"});
    PartsFrame().Grid.SetCell(3, 0, "A!");
    Book->DescriptionChange(3, 0, &PartsFrame(), "A");
    ASSERT_NE(Result(), nullptr);
    EXPECT_EQ(Result()->FParts[0].Comment, Lines{"A!"});
    // Not a comment column: nothing is carried.
    Book->DescriptionChange(0, 0, &PartsFrame(), "100");
    EXPECT_EQ(Result()->FParts[0].Comment, Lines{"A!"});
}

} // namespace
} // namespace tvm::testing
