#include "SheetFixture.h"
#include "engine/RectPacking.h"

namespace tvm::testing {
namespace {

using Lines = std::vector<std::string>;

// The frames of a sheet book tell the document what their edits did.
class ListBookTest : public SheetBookTest {
protected:
    ListBookTest() {
        Sheet = AddSheet();
        Sheet->Options.Precision = 0;
        Sheet->StrKerfSize = "";
        Activate(Sheet);
        Parts().Max2DXLength = 65000; // as the main window sets them
        Parts().Max1DXLength = 130000;
        Parts().MaxYLength = 65000;
    }
    // The lists converted and "solved": the sheet shows a result of its rows.
    void Solve(const Lines& parts, const Lines& stocks) {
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
    TBoardSizeSetModel& Parts() { return Book->PartsBoardSizeSetFrame; }

    PSheet Sheet = nullptr;
};

TEST_F(ListBookTest, CommentEditsKeepTheResultAndSizeEditsDiscardIt) {
    Solve({"A,100,50,2", "B,80,80,1"}, {"s,1000,1000,,"});
    ASSERT_NE(Sheet->RectPacking, nullptr);
    Parts().GridPaste({0, 1, 0, 1}, "renamed");
    ASSERT_NE(Sheet->RectPacking, nullptr);
    const auto& parts = Sheet->RectPacking->FParts;
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const TBoard& b) {
        return !b.Comment.empty() && b.Comment[0] == "renamed";
    })) << "the comment is carried into the shown result";
    EXPECT_TRUE(Book->Edited());

    const int x = Parts().DataItemColNum.colSizeX;
    Parts().GridPaste({x, 0, x, 0}, "120");
    EXPECT_EQ(Sheet->RectPacking, nullptr) << "a size change discards the result";
}

TEST_F(ListBookTest, ADraggedColumnMovesInTheOtherSheetsAndIsSaved) {
    PSheet other = AddSheet();
    other->PartsGridData = {"x,1,2,3"};
    other->PartsGridItemColNum = Sheet->PartsGridItemColNum;
    Sheet->PartsGridData = {"a,10,20,30"};
    Book->LoadGridData(Sheet);
    Parts().MoveColumn(0, 2);
    Book->ListColumnMoved(Parts(), 0, 2);
    EXPECT_EQ(other->PartsGridData, (Lines{"1,2,x,3"}));
    EXPECT_EQ(Sheet->PartsGridData, (Lines{"10,20,a,30"}));
    EXPECT_EQ(GetStrDataItemColNum(Sheet->PartsGridItemColNum), "colSizeX,colSizeY,colDescription0,colCount");
}

} // namespace
} // namespace tvm::testing
