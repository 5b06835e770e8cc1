#include "sheets/FindReplace.h"

#include "SheetFixture.h"
#include "platform/Regex.h"

namespace tvm::testing {
namespace {

class FindReplaceTest : public SheetBookTest {
protected:
    FindReplaceTest() {
        PSheet s = AddSheet();
        s->Options.Precision = 0;
        Activate(s);
        Sheet = s;
        // comment, width, height per row
        const char* rows[][3] = {{"Door left", "600", "400"},
                                 {"shelf", "300", "250"},
                                 {"DOOR right", "601", "399"},
                                 {"back\r\ndoor", "900", "700"}};
        Grid().SetRowCount(4);
        for (int r = 0; r < 4; ++r) {
            Grid().SetCell(Map().colDescription[0], r, rows[r][0]);
            Grid().SetCell(Map().colSizeX, r, rows[r][1]);
            Grid().SetCell(Map().colSizeY, r, rows[r][2]);
        }
    }
    TBoardSizeSetModel& Frame() { return Book->PartsBoardSizeSetFrame; }
    TGridModel& Grid() { return Frame().Grid; }
    const TDataItemColNum& Map() { return Frame().DataItemColNum; }
    std::string Comment(int r) { return Grid().Cell(Map().colDescription[0], r); }
    PSheet Sheet = nullptr;
};

TEST_F(FindReplaceTest, CommentSearchByTextCaseAndPattern) {
    struct TCase {
        int Start;
        const char* Text;
        bool Down, Case, Regex;
        int Row;
        bool End;
    };
    const TCase cases[] = {
        {0, "door", true, false, false, 2, false},
        {2, "door", true, false, false, 3, false},
        {0, "door", true, true, false, 3, false},
        {3, "door", false, false, false, 2, false},
        {0, "^door", true, false, true, 2, false}, // not multi-line: the second line does not count
        {1, "shelf", true, false, false, -1, true},
        {3, "x", true, false, false, -1, false}, // from the last row
        {0, "x", false, false, false, -1, false},
        {0, "", true, false, false, -1, false},
    };
    for (const TCase& c : cases) {
        const TSearchHit hit = CommentSearch(Frame(), c.Start, c.Text, c.Down, c.Case, c.Regex);
        EXPECT_EQ(hit.Row, c.Row) << c.Text << " from " << c.Start;
        EXPECT_EQ(hit.ReachedEnd, c.End) << c.Text << " from " << c.Start;
        if (hit.Found()) {
            EXPECT_EQ(hit.Col, Map().colDescription[0]);
        }
    }
    EXPECT_THROW(CommentSearch(Frame(), 0, "(", true, false, true), ERegexError);
}

TEST_F(FindReplaceTest, APatternThatBacktracksWithoutEndIsStoppedWithAnError) {
    Grid().SetCell(Map().colDescription[0], 1, std::string(40, 'a') + "!");
    EXPECT_THROW(CommentSearch(Frame(), 0, "^(a|aa)+$", true, false, true), ERegexError);
}

TEST_F(FindReplaceTest, SizeSearchWithinATolerance) {
    EXPECT_EQ(SizeSearch(Frame(), Sheet->Options, 0, {600, 400}, 0, true).Row, -1);
    EXPECT_EQ(SizeSearch(Frame(), Sheet->Options, 0, {600, 400}, 1, true).Row, 2);
    EXPECT_EQ(SizeSearch(Frame(), Sheet->Options, 3, {600, 400}, 0, false).Row, 0);
    EXPECT_TRUE(SizeSearch(Frame(), Sheet->Options, 0, {123, 45}, 0, true).ReachedEnd);
    EXPECT_FALSE(SizeSearch(Frame(), Sheet->Options, 0, {600, 0}, 0, true).Found());

    // a height column dragged to grid column 0 still counts
    Frame().MoveColumn(Map().colSizeY, 0);
    ASSERT_EQ(Map().colSizeY, 0);
    EXPECT_EQ(SizeSearch(Frame(), Sheet->Options, 0, {601, 300}, 0, true).Row, -1);
    EXPECT_EQ(SizeSearch(Frame(), Sheet->Options, 0, {601, 399}, 0, true).Row, 2);
}

TEST_F(FindReplaceTest, ReplaceAllWithOneCellSelectedTakesEveryRow) {
    const int c = Map().colDescription[0];
    EXPECT_EQ(CommentReplace(Frame(), {c, 1, c, 1}, "door", "gate", false, false, true), 3);
    EXPECT_EQ(Comment(0), "gate left");
    EXPECT_EQ(Comment(2), "gate right");
    EXPECT_EQ(Comment(3), "back\r\ngate");
    EXPECT_EQ(CommentReplace(Frame(), {c, 1, c, 1}, "nothing", "x", false, false, true), 0);
}

TEST_F(FindReplaceTest, ReplaceInSelectedRowsAndWithPatterns) {
    const int c = Map().colDescription[0];
    EXPECT_EQ(CommentReplace(Frame(), {c, 2, c, 3}, "^", "> ", true, true, true), 2);
    EXPECT_EQ(Comment(0), "Door left");
    EXPECT_EQ(Comment(3), "> back\r\n> door"); // multi-line: every line start
    EXPECT_EQ(CommentReplace(Frame(), {c, 0, c, 0}, "(\\w+) (\\w+)", "$2 $1", true, true, false), 1);
    EXPECT_EQ(Comment(0), "left Door");
    EXPECT_THROW(CommentReplace(Frame(), {c, 0, c, 0}, "[", "x", true, true, false), ERegexError);
    Frame().ReadOnly = true;
    EXPECT_EQ(CommentReplace(Frame(), {c, 0, c, 3}, "e", "E", true, false, true), 0);
    EXPECT_EQ(Comment(0), "left Door");
}

TEST_F(FindReplaceTest, ReplaceAllInSeveralRowsOfOneColumnLeavesTheOtherCommentColumns) {
    Frame().SetDescriptionCount(2);
    ASSERT_EQ(Map().colDescription.size(), 2u);
    const int first = Map().colDescription[0];
    const int second = Map().colDescription[1];
    for (int r = 0; r < 4; ++r)
        Grid().SetCell(second, r, "door stop");
    // rows 0 to 2 of the second comment column only
    EXPECT_EQ(CommentReplace(Frame(), {second, 0, second, 2}, "door", "gate", false, false, true), 3);
    EXPECT_EQ(Grid().Cell(second, 0), "gate stop");
    EXPECT_EQ(Grid().Cell(second, 2), "gate stop");
    EXPECT_EQ(Grid().Cell(second, 3), "door stop");
    EXPECT_EQ(Grid().Cell(first, 0), "Door left");
    EXPECT_EQ(Grid().Cell(first, 2), "DOOR right");
    // one cell selected: every comment cell of the grid
    EXPECT_EQ(CommentReplace(Frame(), {first, 1, first, 1}, "door", "gate", false, false, true), 4);
    EXPECT_EQ(Grid().Cell(first, 0), "gate left");
    EXPECT_EQ(Grid().Cell(second, 3), "gate stop");
}

TEST_F(FindReplaceTest, APatternStoppedPartWayKeepsAndCountsTheCellsAlreadyReplaced) {
    const int c = Map().colDescription[0];
    Grid().SetCell(c, 0, "aaa");
    Grid().SetCell(c, 1, "aaaa");
    Grid().SetCell(c, 2, std::string(40, 'a') + "!");
    Grid().SetCell(c, 3, "aa");
    std::string error;
    EXPECT_EQ(CommentReplace(Frame(), {c, 0, c, 0}, "^(a|aa)+$", "x", true, true, true, &error), 2);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Comment(0), "x");
    EXPECT_EQ(Comment(1), "x");
    EXPECT_EQ(Comment(3), "aa"); // after the failure: untouched
    // without an error slot the failure is thrown
    Grid().SetCell(c, 0, "aaa");
    EXPECT_THROW(CommentReplace(Frame(), {c, 0, c, 0}, "^(a|aa)+$", "x", true, true, true), ERegexError);
}

TEST(RowIntoView, CentredUnlessNearEitherEnd) {
    EXPECT_EQ(RowIntoViewTop(5, 0, 10, 100), 0);   // visible already
    EXPECT_EQ(RowIntoViewTop(50, 0, 10, 100), 45); // centred
    EXPECT_EQ(RowIntoViewTop(3, 40, 10, 100), 0);
    EXPECT_EQ(RowIntoViewTop(95, 0, 10, 100), 90);
}

} // namespace
} // namespace tvm::testing
