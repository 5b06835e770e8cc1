#include "ListFrameFixture.h"

namespace tvm::testing {
namespace {

class ListSortingTest : public GridFrameTest {
protected:
    Lines Column(int col) const {
        Lines cells;
        for (int r = 0; r < Frame.Grid.RowCount(); ++r)
            cells.push_back(Frame.Grid.Cell(col, r));
        return cells;
    }
};

TEST_F(ListSortingTest, HeaderClicksSortAscendingThenAlternateAndRowsStayWhole) {
    Frame.SetMode(modeSource); // comment, width, height, count, price
    SetRows({{"b", "300", "10", "1", "5"}, {"a", "100", "20", "2", "7"}, {"c", "bad", "30", "3", "9"}});
    Frame.Grid.SetRowObject(1, 4);
    Frame.SortByColumn(1);
    EXPECT_EQ(
        GridRows(),
        (Table{{"c", "bad", "30", "3", "9"}, {"a", "100", "20", "2", "7"}, {"b", "300", "10", "1", "5"}}))
        << "a width that does not read sorts as 0";
    EXPECT_EQ(Frame.Grid.RowObject(1), 4) << "the row's index moves with it";
    EXPECT_EQ(Frame.SortColumn, 1);
    EXPECT_FALSE(Frame.SortDescending);
    Frame.SortByColumn(1);
    EXPECT_EQ(Column(0), (Lines{"b", "a", "c"}));
    EXPECT_TRUE(Frame.SortDescending);
    Frame.SortByColumn(1);
    EXPECT_FALSE(Frame.SortDescending);
    Frame.SortByColumn(2); // another column starts ascending
    EXPECT_EQ(Column(0), (Lines{"b", "a", "c"}));
    EXPECT_EQ(Frame.SortColumn, 2);
    EXPECT_FALSE(Frame.SortDescending);
    Frame.SortByColumn(-1); // no section: the last column
    EXPECT_EQ(Frame.SortColumn, 4);
    EXPECT_EQ(Column(4), (Lines{"5", "7", "9"}));
}

TEST_F(ListSortingTest, TiesFollowTheFixedChainAndCommentsOnlyForCommentClicks) {
    SetRows({{"z", "100", "20", "1", "0"},
             {"y", "100", "10", "2", "1"},
             {"x", "100", "10", "1", "1"},
             {"w", "100", "10", "1", "0"},
             {"v", "50", "99", "9", "1"}});
    Frame.SortByColumn(1);
    EXPECT_EQ(Column(0), (Lines{"v", "w", "x", "y", "z"}));
    // Equal in everything compared: comments do not decide, the earlier row stays first.
    SetRows({{"b", "100", "10", "1", "0"}, {"a", "100", "10", "1", "0"}});
    Frame.SortByColumn(1);
    EXPECT_EQ(Column(0), (Lines{"b", "a"}));

    Frame.SetMode(modeSource);
    SetRows({{"a", "100", "10", "1", "9.5"}, {"b", "100", "10", "1", "1,5"}, {"c", "100", "10", "1", "2"}});
    Frame.SortByColumn(1);
    EXPECT_EQ(Column(0), (Lines{"b", "c", "a"})) << "price breaks the tie last; 1,5 does not read";
}

TEST_F(ListSortingTest, CommentSortUsesTheOtherCommentsNext) {
    Frame.SetDescriptionCount(2); // two comments, width, height, count, rotation
    SetRows({{"k", "2", "300", "1", "1", "0"},
             {"k", "1", "100", "1", "1", "0"},
             {"a", "9", "200", "1", "1", "0"},
             {"k", "1", "50", "1", "1", "0"}});
    Frame.SortByColumn(0);
    EXPECT_EQ(Column(2), (Lines{"200", "50", "100", "300"}));
    Frame.SortByColumn(1);
    EXPECT_EQ(Column(2), (Lines{"50", "100", "300", "200"}));
}

TEST_F(ListSortingTest, SortDropsBlankRowsNormalisesEndFlagsAndClearsUndo) {
    Frame.SetMode(modeOneSidedProcessing); // comment, length, processed end, count
    SetRows(
        {{"a", "300", "true", "1"}, {"", "", "1", ""}, {"b", "200", "", "1"}, {"c", "100", "FALSE", "1"}});
    Frame.GridPaste(Cell(0, 0), "pasted");
    ASSERT_FALSE(Frame.UndoData.empty());
    const bool edited = Frame.Edited;
    Frame.SortByColumn(1);
    EXPECT_EQ(GridRows(),
              (Table{{"c", "100", "0", "1"}, {"b", "200", "0", "1"}, {"pasted", "300", "1", "1"}}));
    EXPECT_TRUE(Frame.UndoData.empty());
    EXPECT_EQ(Frame.GridUndo(nullptr), TGridRect{});
    EXPECT_EQ(Frame.Edited, edited);
    Frame.SortByColumn(2); // by the processed end: false before true
    EXPECT_EQ(Column(0), (Lines{"c", "b", "pasted"}));
}

TEST_F(ListSortingTest, SortReadsLengthsInTheSheetsFormat) {
    Host.Sheet.Options.LengthFormat = ftFeetFractionalInches;
    Host.Sheet.Options.Precision = 16;
    SetRows({{"a", "1'", "1\"", "1", "0"}, {"b", "11-1/2\"", "1\"", "1", "0"}, {"c", "2'", "1\"", "1", "0"}});
    Frame.SortByColumn(1);
    EXPECT_EQ(Column(0), (Lines{"b", "a", "c"}));
}

} // namespace
} // namespace tvm::testing
