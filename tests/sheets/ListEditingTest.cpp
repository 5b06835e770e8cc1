#include "ListFrameFixture.h"

namespace tvm::testing {
namespace {

TEST(ClipboardText, ReadsFieldsLinesAndQuotedCells) {
    const struct {
        const char* name;
        std::string text;
        Table rows;
    } cases[] = {
        {"tab and line", "a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"final break adds no row", "a\n", {{"a"}}},
        {"empty line is a row without fields", "a\r\n\r\nb", {{"a"}, {}, {"b"}}},
        {"bare CR and LF", "a\rb\nc", {{"a"}, {"b"}, {"c"}}},
        {"trailing tab", "a\t\r\n", {{"a", ""}}},
        {"inch texts are not quotes", "12\"\t3\r\n14\"\t4\r\n", {{"12\"", "3"}, {"14\"", "4"}}},
        {"quote inside a field", "1' 6\" x\t2\r\n", {{"1' 6\" x", "2"}}},
        {"quoted line breaks and quotes", "\"say \"\"hi\"\"\nnow\"\t1\r\n", {{"say \"hi\"\r\nnow", "1"}}},
        {"quoted tab", "\"a\tb\"\tc", {{"a\tb", "c"}}},
        {"quoted empty field", "\"\"\r\n", {{""}}},
        {"unclosed quote is text", "\"abc\tdef\r\nx", {{"\"abc", "def"}, {"x"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBoardSizeSetModel::ParseClipboardText(c.text), c.rows) << c.name;
}

TEST_F(GridFrameTest, ClipboardTextQuotesOnlyWhatNeedsItAndRoundTrips) {
    SetRows({{"a\nb", "100", "200", "1", "1"},
             {"12\" board", "3", "4", "5", "0"},
             {"tab\there", "", "", "", ""}});
    EXPECT_EQ(Frame.SelectionToText({0, 0, 1, 1}), "\"a\nb\"\t100\r\n\"12\"\" board\"\t3\r\n");
    EXPECT_EQ(Frame.SelectionToText({1, 0, 2, 0}), "100\t200\r\n");
    // Every cell comes back as it was (line feeds as CR LF).
    const Table back = TBoardSizeSetModel::ParseClipboardText(Frame.SelectionToText({0, 0, 4, 2}));
    EXPECT_EQ(back, (Table{{"a\r\nb", "100", "200", "1", "1"},
                           {"12\" board", "3", "4", "5", "0"},
                           {"tab\there", "", "", "", ""}}));
}

TEST_F(GridFrameTest, PasteGrowsTheGridAndUndoAlternatesWithRedo) {
    SetRows({{"r0"}, {"r1"}, {"r2"}, {"r3"}, {"r4", "5", "6", "7", "1"}});
    const std::string text = "\"a\nb\"\t10\r\nc\t20\r\n";
    const TGridRect pasted = Frame.GridPaste(Cell(0, 4), text);
    EXPECT_EQ(pasted, (TGridRect{0, 4, 1, 5}));
    ASSERT_EQ(Frame.Grid.RowCount(), 6);
    EXPECT_EQ(Frame.Grid.RowCells(4), (Lines{"a\r\nb", "10", "6", "7", "1"}));
    EXPECT_EQ(Frame.Grid.RowCells(5), (Lines{"c", "20", "", "", ""}));
    EXPECT_TRUE(Frame.Edited);

    EXPECT_EQ(Frame.GridUndo(nullptr), pasted);
    EXPECT_EQ(Frame.Grid.RowCells(4), (Lines{"r4", "5", "6", "7", "1"}));
    EXPECT_EQ(Frame.Grid.RowCells(5), (Lines{"", "", "", "", ""}));
    Frame.GridUndo(nullptr); // redo
    EXPECT_EQ(Frame.Grid.RowCells(4), (Lines{"a\r\nb", "10", "6", "7", "1"}));
    EXPECT_EQ(Frame.Grid.RowCells(5), (Lines{"c", "20", "", "", ""}));
}

TEST_F(GridFrameTest, PasteWiderThanTheGridDropsTheSurplusFields) {
    SetRows({{"x", "1", "2", "3", "0"}, {"y", "4", "5", "6", "1"}});
    const TGridRect pasted = Frame.GridPaste(Cell(3, 0), "9\t1\tsurplus\tmore\r\n8\t0\tsurplus\r\n");
    EXPECT_EQ(pasted, (TGridRect{3, 0, 4, 1}));
    EXPECT_EQ(GridRows(), (Table{{"x", "1", "2", "9", "1"}, {"y", "4", "5", "8", "0"}}));
    Frame.GridUndo(nullptr);
    EXPECT_EQ(GridRows(), (Table{{"x", "1", "2", "3", "0"}, {"y", "4", "5", "6", "1"}}));
}

TEST_F(GridFrameTest, UndoRestoresEmptyCellsAndInchTextsExactly) {
    SetRows({{"", "12\"", "", "", ""}, {"", "", "", "", ""}});
    Host.Sheet.Options.LengthFormat = ftFractionalInches;
    Host.Sheet.Options.Precision = 16;
    Frame.GridPaste({1, 0, 1, 0}, "1\r\n2\r\n");
    EXPECT_EQ(Frame.Grid.Cell(1, 0), "1");
    EXPECT_EQ(Frame.Grid.Cell(1, 1), "2");
    Frame.GridUndo(nullptr);
    EXPECT_EQ(Frame.Grid.Cell(1, 0), "12\"");
    EXPECT_EQ(Frame.Grid.Cell(1, 1), "") << "an empty old cell is restored too";
}

TEST_F(GridFrameTest, PasteLeavesRowsOfEmptyLinesAndNormalisesNumbers) {
    SetRows({{"a", "1", "1", "1", "0"}, {"b", "2", "2", "2", "0"}, {"c", "3", "3", "3", "0"}});
    Frame.GridPaste(Cell(3, 0), "1,200\r\n\r\n 7.50 \r\n");
    EXPECT_EQ(Frame.Grid.Cell(3, 0), "1200");
    EXPECT_EQ(Frame.Grid.Cell(3, 1), "2") << "the empty line leaves its row";
    EXPECT_EQ(Frame.Grid.Cell(3, 2), "7.5");
    Frame.GridPaste(Cell(1, 0), "1,2,3\r\n12,34\r\n");
    EXPECT_EQ(Frame.Grid.Cell(1, 0), "1,2,3") << "separators off the group positions stay";
    EXPECT_EQ(Frame.Grid.Cell(1, 1), "12,34");
}

TEST_F(GridFrameTest, PasteNormalisesByTheLengthFormatAndTheUsersSeparators) {
    const struct {
        TLengthFormat format;
        int precision;
        TFormatSettings separators;
        std::string typed, stored;
        bool invalid;
    } cases[] = {
        {ftDecimals, 1, {".", ","}, "1,200", "1200", false},
        {ftDecimals, 1, {",", "."}, "1.234,50", "1234,5", false},
        {ftDecimals, 1, {",", "."}, "1,5", "1,5", false},
        {ftDecimals, 1, {".", ","}, "12,34", "12,34", true},
        {ftFractionalInches, 16, {".", ","}, "1,200", "1,200", true},
        {ftFractionalInches, 16, {".", ","}, "1-1/2\"", "1-1/2\"", false},
        {ftFeetDecimalInches, 1, {".", ","}, "1' 6.5\"", "1' 6.5\"", false},
    };
    for (const auto& c : cases) {
        Host.Sheet.Options.LengthFormat = c.format;
        Host.Sheet.Options.Precision = c.precision;
        SetGlobalFormatSettings(c.separators);
        Frame.GridPaste(Cell(1, 0), c.typed);
        EXPECT_EQ(Frame.Grid.Cell(1, 0), c.stored) << c.typed << " format " << c.format;
        EXPECT_EQ(Frame.IsInvalidCell(1, Frame.Grid.Cell(1, 0)), c.invalid)
            << c.typed << " format " << c.format;
    }
}

TEST_F(GridFrameTest, PasteTellsTheDocumentWhetherResultsGo) {
    SetRows({{"a", "100", "", "1", "0"}});
    Frame.GridPaste(Cell(2, 0), "x"); // invalid over invalid: the results stay
    Frame.GridPaste(Cell(1, 0), "200");
    Frame.GridPaste(Cell(1, 0), "bad"); // invalid over valid
    EXPECT_EQ(Host.Edits, (std::vector<bool>{false, true, true}));
    Host.Edits.clear();
    Frame.GridPaste(Cell(0, 0), "new comment");
    EXPECT_TRUE(Host.Edits.empty());
    EXPECT_EQ(Host.Descriptions, (std::vector<TRecordingFrameHost::Description>{{0, 0, "a"}}));
    EXPECT_EQ(Frame.EditingValue, "new comment");
}

TEST_F(GridFrameTest, HostileClipboardTextsAreRefusedAndChangeNothing) {
    SetRows({{"typed", "1", "2", "3", "0"}});
    const std::string binary("ab\0cd", 5);
    const std::string badUtf8 = "\xff\xfe\x80zz";
    const std::string huge(kMaxPasteTextBytes + 1, 'x');
    const std::string longCell = std::string(kMaxPasteCellBytes + 1, 'y') + "\t1";
    const std::string manyRows(600000, '\n');
    for (const std::string* text : {&binary, &badUtf8, &huge, &longCell, &manyRows}) {
        EXPECT_THROW(Frame.GridPaste(Cell(0, 0), *text), TPasteRefused);
        EXPECT_EQ(GridRows(), (Table{{"typed", "1", "2", "3", "0"}}));
    }
    // A single quoted field of 10000 line breaks is one cell of 10001 lines.
    std::string tall = "\"";
    for (int i = 0; i < 10000; ++i)
        tall += "\n";
    tall += "\"";
    Frame.GridPaste(Cell(0, 0), tall);
    EXPECT_EQ(Frame.Grid.RowCount(), 1);
    EXPECT_EQ(Frame.RowLineCount(0), 10001);
    // A user's text that looks like an undo record is pasted as text.
    Frame.GridPaste(Cell(0, 0), "#DeleteLine#a\tb\r\n");
    EXPECT_EQ(Frame.Grid.RowCount(), 1);
    EXPECT_EQ(Frame.Grid.Cell(0, 0), "#DeleteLine#a");
}

TEST_F(GridFrameTest, InsertLinesTakeRotationDefaultsAndUndoAsDeleteLines) {
    SetRows({{"a", "1", "1", "1", "1"},
             {"b", "1", "1", "1", "1"},
             {"c", "1", "1", "1", "1"},
             {"d", "1", "1", "1", "1"},
             {"e", "1", "1", "1", "0"}});
    const TGridRect inserted = Frame.GridInsertLines({1, 3, 2, 4});
    EXPECT_EQ(inserted, (TGridRect{0, 3, 4, 4}));
    ASSERT_EQ(Frame.Grid.RowCount(), 7);
    // Four set cells against one clear and the two new rows, which count as clear.
    EXPECT_EQ(Frame.Grid.RowCells(3), (Lines{"", "", "", "", "1"}));
    EXPECT_EQ(Frame.Grid.RowCells(4), (Lines{"", "", "", "", "1"}));
    EXPECT_EQ(Frame.UndoData.substr(0, 12), "#InsertLine#");
    EXPECT_EQ(Host.Edits, (std::vector<bool>{true}));

    Frame.Grid.SetCell(0, 3, "typed later");
    std::string clipboard;
    Frame.GridUndo(&clipboard);
    ASSERT_EQ(Frame.Grid.RowCount(), 5);
    EXPECT_EQ(Frame.Grid.Cell(0, 3), "d");
    EXPECT_EQ(clipboard, "typed later\t\t\t\t1\r\n\t\t\t\t1\r\n");
    EXPECT_EQ(Frame.UndoData.substr(0, 12), "#DeleteLine#");
    Frame.GridUndo(&clipboard); // the rows come back with the texts they had when inserted
    ASSERT_EQ(Frame.Grid.RowCount(), 7);
    EXPECT_EQ(Frame.Grid.RowCells(3), (Lines{"", "", "", "", "1"}));
    EXPECT_EQ(Frame.Grid.RowCells(4), (Lines{"", "", "", "", "1"}));
    EXPECT_EQ(Frame.Grid.Cell(0, 5), "d");
}

TEST_F(GridFrameTest, RotationDefaultsFollowTheSheetSetting) {
    for (const auto& [choice, expected] : {std::pair{0, "1"}, std::pair{1, "0"}}) {
        Host.Sheet.RotateRadioGroupIndex = choice;
        SetRows({{"a", "1", "1", "1", "0"}});
        Frame.GridInsertLines(Cell(0, 0));
        EXPECT_EQ(Frame.Grid.Cell(4, 0), expected) << choice;
    }
    Host.Sheet.RotateRadioGroupIndex = 2;
    SetRows({{"a", "1", "1", "1", "1"}, {"b", "1", "1", "1", "1"}, {"c", "1", "1", "1", "0"}});
    Frame.GridInsertLines(Cell(0, 1));
    EXPECT_EQ(Frame.Grid.Cell(4, 1), "0") << "two set against the new row and one clear: a tie gives 0";
    SetRows({{"a", "1", "1", "1", "1"}, {"b", "1", "1", "1", "1"}});
    Frame.AppendRowAtEnd();
    EXPECT_EQ(Frame.Grid.Cell(4, 2), "1");
    Frame.AppendEmptyRow();
    EXPECT_EQ(Frame.Grid.Cell(4, 3), "");
    // A processed-end column starts at "0".
    Frame.SetMode(modeOneSidedProcessing);
    SetRows({{"a", "1", "1", "1"}});
    Frame.GridInsertLines(Cell(0, 0));
    EXPECT_EQ(Frame.Grid.Cell(Frame.DataItemColNum.colLEnd, 0), "0");
}

TEST_F(GridFrameTest, DeleteLinesPutTheRowsOnTheClipboardAndUndoBringsThemBack) {
    SetRows({{"a", "1", "1", "1", "1"}, {"b\nx", "2", "2", "2", "0"}, {"c", "3", "3", "3", "1"}});
    std::string clipboard;
    Frame.GridDeleteLines({2, 1, 2, 1}, &clipboard);
    EXPECT_EQ(clipboard, "\"b\nx\"\t2\t2\t2\t0\r\n");
    EXPECT_EQ(GridRows(), (Table{{"a", "1", "1", "1", "1"}, {"c", "3", "3", "3", "1"}}));
    Frame.GridUndo(&clipboard);
    EXPECT_EQ(GridRows(),
              (Table{{"a", "1", "1", "1", "1"}, {"b\r\nx", "2", "2", "2", "0"}, {"c", "3", "3", "3", "1"}}));
    // Deleting every row leaves one empty row.
    Frame.GridDeleteLines({0, 0, 4, 2}, &clipboard);
    EXPECT_EQ(GridRows(), (Table{{"", "", "", "", ""}}));
    Frame.GridUndo(&clipboard);
    EXPECT_EQ(Frame.Grid.RowCount(), 4);
    EXPECT_EQ(Frame.Grid.Cell(0, 2), "c");
}

TEST_F(GridFrameTest, DeleteCutAndCopy) {
    SetRows({{"a", "1", "2", "3", "1"}, {"b", "4", "5", "6", "0"}});
    Frame.Grid.SetRowObject(0, 7);
    Frame.Grid.SetRowObject(1, 8);
    EXPECT_EQ(Frame.GridCut({0, 0, 1, 0}), "a\t1\r\n");
    EXPECT_EQ(Frame.Grid.RowCells(0), (Lines{"", "", "2", "3", "1"}));
    EXPECT_EQ(Frame.Grid.RowObject(0), 7) << "column 0 is a comment: the row keeps its index";
    EXPECT_EQ(Host.Descriptions.back(), (TRecordingFrameHost::Description{0, 0, "a"}));
    Frame.GridUndo(nullptr);
    EXPECT_EQ(Frame.Grid.RowCells(0), (Lines{"a", "1", "2", "3", "1"}));

    Frame.SetStrDataItemColNum("colSizeX,colDescription0,colSizeY,colCount,colRotation");
    Frame.GridDelete({0, 1, 0, 1});
    EXPECT_EQ(Frame.Grid.RowObject(1), -1) << "a deleted data cell in column 0 drops the row's index";
}

TEST_F(GridFrameTest, DeleteBlankKeepsOneRowAndClearsTheUndoRecord) {
    SetRows({{"", "", "", "", "1"}, {" ", "", "", "", "0"}, {"", "　", "", "", ""}});
    Frame.GridPaste(Cell(0, 0), "x\r\n");
    Frame.GridDelete(Cell(0, 0));
    Frame.DeleteBlank();
    EXPECT_EQ(Frame.Grid.RowCount(), 1);
    EXPECT_TRUE(Frame.UndoData.empty());
    SetRows({{"", "", "", "", "1"}, {"a", "", "", "", ""}, {"", "", "", "", ""}, {"", "", "", "1", ""}});
    Frame.DeleteBlank();
    EXPECT_EQ(GridRows(), (Table{{"a", "", "", "", ""}, {"", "", "", "1", ""}}));
}

TEST_F(GridFrameTest, SwapXYOnlyIn2DAndUndoable) {
    SetRows({{"a", "1", "2", "3", "1"}, {"b", "4", "5", "6", "0"}});
    EXPECT_EQ(Frame.GridSwitchingXY(Cell(0, 1)), (TGridRect{1, 1, 2, 1}));
    EXPECT_EQ(GridRows(), (Table{{"a", "1", "2", "3", "1"}, {"b", "5", "4", "6", "0"}}));
    Frame.GridUndo(nullptr);
    EXPECT_EQ(Frame.Grid.RowCells(1), (Lines{"b", "4", "5", "6", "0"}));
    Frame.SetMode(modeLine);
    SetRows({{"a", "1", "2"}});
    Frame.GridSwitchingXY(Cell(0, 0));
    EXPECT_EQ(Frame.Grid.RowCells(0), (Lines{"a", "1", "2"}));
    Frame.SetMode(modeUsedSource);
    SetRows({{"a", "1", "2", "3", "4"}});
    Frame.GridSwitchingXY(Cell(0, 0));
    EXPECT_EQ(Frame.Grid.RowCells(0), (Lines{"a", "1", "2", "3", "4"}));
}

TEST_F(GridFrameTest, FlagTogglesBySpaceAndClick) {
    SetRows({{"", "", "", "", ""},
             {"", "", "", "", ""},
             {"", "", "", "", "1"},
             {"", "", "", "", "0"},
             {"", "", "", "", ""},
             {"", "", "", "", "2"},
             {"", "", "", "", " 1"}});
    EXPECT_TRUE(Frame.ToggleFlags({4, 2, 4, 6}));
    Lines flags;
    for (int r = 0; r < 7; ++r)
        flags.push_back(Frame.Grid.Cell(4, r));
    EXPECT_EQ(flags, (Lines{"", "", "0", "1", "1", "0", "0"}));
    Frame.GridUndo(nullptr);
    EXPECT_EQ(Frame.Grid.Cell(4, 2), "1");
    EXPECT_FALSE(Frame.ToggleFlags({3, 0, 4, 0})) << "the block must start in a flag column";
    EXPECT_TRUE(Frame.ToggleFlagCell(4, 6, Cell(4, 6)));
    EXPECT_EQ(Frame.Grid.Cell(4, 6), "0");
    EXPECT_FALSE(Frame.ToggleFlagCell(4, 0, {4, 0, 4, 1})) << "a click toggles only a single selected cell";
}

TEST_F(GridFrameTest, ReadOnlyFrameRefusesEveryChange) {
    SetRows({{"a", "1", "2", "3", "1"}});
    Frame.ReadOnly = true;
    std::string clipboard;
    Frame.GridPaste(Cell(0, 0), "x\ty\r\nz\r\n");
    Frame.GridDelete(Cell(1, 0));
    EXPECT_EQ(Frame.GridCut(Cell(1, 0)), "");
    Frame.GridInsertLines(Cell(0, 0));
    Frame.GridDeleteLines(Cell(0, 0), &clipboard);
    Frame.GridSwitchingXY(Cell(1, 0));
    EXPECT_FALSE(Frame.ToggleFlags(Cell(4, 0)));
    EXPECT_FALSE(Frame.ToggleFlagCell(4, 0, Cell(4, 0)));
    EXPECT_FALSE(Frame.CommitCellEdit(1, 0, "9"));
    Frame.AppendRowAtEnd();
    Frame.AppendEmptyRow();
    EXPECT_EQ(GridRows(), (Table{{"a", "1", "2", "3", "1"}}));
    EXPECT_EQ(Frame.SelectionToText(Cell(0, 0)), "a\r\n") << "copy still works";
}

TEST_F(GridFrameTest, TypingCommitsHalfWidthDataAndCommentsAsTyped) {
    SetRows({{"old", "1", "2", "3", "1"}});
    Frame.SortColumn = 1;
    Frame.BeginCellEdit(1, 0, Cell(1, 0));
    EXPECT_EQ(Frame.SortColumn, -1) << "typing removes the sort arrow";
    EXPECT_TRUE(Frame.CommitCellEdit(1, 0, "　１２３．５　"));
    EXPECT_EQ(Frame.Grid.Cell(1, 0), "123.5");
    EXPECT_EQ(Host.Edits, (std::vector<bool>{true}));
    Frame.GridUndo(nullptr);
    EXPECT_EQ(Frame.Grid.Cell(1, 0), "1");

    Frame.BeginCellEdit(0, 0, Cell(0, 0));
    EXPECT_FALSE(Frame.CommitCellEdit(0, 0, "old")) << "an unchanged text commits nothing";
    EXPECT_TRUE(Frame.CommitCellEdit(0, 0, "ＡＢ　部材\n二行目"));
    EXPECT_EQ(Frame.Grid.Cell(0, 0), "ＡＢ　部材\n二行目");
    EXPECT_EQ(Host.Descriptions.back(), (TRecordingFrameHost::Description{0, 0, "old"}));
    EXPECT_EQ(Frame.RowLineCount(0), 2);
}

TEST(ToHalfWidth, MapsFullWidthAsciiAndTheIdeographicSpaceOnly) {
    EXPECT_EQ(ToHalfWidth("ＡＢＣ　１２！～"), "ABC 12!~");
    EXPECT_EQ(ToHalfWidth("ｱｲ①⦅㎜"), "ｱｲ①⦅㎜") << "no other compatibility mapping";
    EXPECT_EQ(ToHalfWidth("plain 12\""), "plain 12\"");
    EXPECT_EQ(ToHalfWidth("\xEF\xBC"), "\xEF\xBC") << "a cut sequence stays";
}

TEST_F(GridFrameTest, InvalidCellsByColumnAndFormat) {
    Frame.SetMode(modeSource);
    const int x = Frame.DataItemColNum.colSizeX, y = Frame.DataItemColNum.colSizeY,
              count = Frame.DataItemColNum.colCount, cost = Frame.DataItemColNum.colCost;
    Frame.Max2DXLength = 10000000;
    const struct {
        TLengthFormat format;
        int precision;
        int col;
        std::string text;
        bool invalid;
    } cases[] = {
        {ftDecimals, 1, x, "2440", false},
        {ftDecimals, 1, x, "-1", true},
        {ftDecimals, 1, x, "abc", true},
        {ftDecimals, 1, x, "", true},
        {ftDecimals, 1, y, "6500", false},
        {ftDecimals, 1, y, "6500.1", true},
        {ftDecimals, 1, x, "6500.1", false},
        {ftFractionalInches, 16, x, "12-1/2\"", false},
        {ftFractionalInches, 16, x, "twelve", true},
        {ftFeetDecimalInches, 1, y, "1' 6.5\"", false},
        {ftDecimals, 1, count, "4294967295", false},
        {ftDecimals, 1, count, "4294967296", true},
        {ftDecimals, 1, count, "-1", true},
        {ftDecimals, 1, count, "", true},
        {ftDecimals, 1, cost, "12.5", false},
        {ftDecimals, 1, cost, "-0.5", true},
        {ftDecimals, 1, cost, "x", true},
        {ftDecimals, 1, 0, "anything", false},
    };
    for (const auto& c : cases) {
        Host.Sheet.Options.LengthFormat = c.format;
        Host.Sheet.Options.Precision = c.precision;
        EXPECT_EQ(Frame.IsInvalidCell(c.col, c.text), c.invalid) << c.col << " " << c.text;
    }
    TBoardSizeSetModel none("x", &Host);
    EXPECT_TRUE(none.IsInvalidCell(0, "1")) << "every cell is invalid before a column set";
}

TEST_F(GridFrameTest, RepeatedSizesCompareTextsOfNeighbouringRows) {
    SetRows({{"a", "100", "50", "1", ""},
             {"b", "100", "50", "2", ""},
             {"c", "100.0", "50", "1", ""},
             {"d", "300", "50", "1", ""},
             {"e", "100", "60", "1", ""},
             {"f", "300", "50", "1", ""}});
    std::vector<bool> repeats;
    for (int r = 0; r < 6; ++r)
        repeats.push_back(Frame.IsRepeatedSize(1, r));
    EXPECT_EQ(repeats, (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_TRUE(Frame.IsRepeatedSize(2, 0));
    EXPECT_FALSE(Frame.IsRepeatedSize(3, 0)) << "only the size columns";
    Frame.SetMode(modeLine); // 1D: the length alone
    SetRows({{"a", "100", "1"}, {"b", "100", "2"}});
    EXPECT_TRUE(Frame.IsRepeatedSize(1, 1));
}

} // namespace
} // namespace tvm::testing
