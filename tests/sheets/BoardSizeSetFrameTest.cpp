/*
 * Drives a shown TBoardSizeSetFrame with keys, mouse clicks and its own commands, then checks the
 * cells in Frame.Grid, the current cell, the selection and what Host recorded. Input goes to the
 * open cell editor if there is one and to the grid otherwise, so the tests follow the same path as
 * a user's typing. Resizes and header moves take effect through the event loop, and the tests wait
 * for their outcome before they compare. The last tests cover row heights, column widths and the
 * colours drawn in the grid.
 */
#include "sheets/widgets/BoardSizeSetFrame.h"

#include "ListFrameFixture.h"
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "sheets/GridTableModel.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace tvm::testing {
namespace {

// Holds one live frame per test. Columns and rows count from 0 in the helpers, and column 4 is the
// flag column in the default order.
class BoardSizeSetFrameTest : public GridFrameTest {
protected:
    BoardSizeSetFrameTest() {
        test::TestApplication();
        Widget = std::make_unique<TBoardSizeSetFrame>(Frame);
        Widget->SetMessages(&Told);
        Widget->resize(600, 400);
        Widget->show();
        Widget->activateWindow();
        // Focus and mouse positions need a window that is really on screen, so the constructor
        // waits for it before it gives the grid the focus.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Widget.get()));
        Grid()->setFocus();
    }

    TStringGrid* Grid() const { return Widget->StringGrid(); }
    // Takes the column first, like Frame.Grid.Cell, while the model's index takes the row first.
    QModelIndex At(int col, int row) const { return Widget->TableModel()->index(row, col); }
    void Current(int col, int row) { Grid()->setCurrentIndex(At(col, row)); }
    // Resizes the frame and waits until the grid's viewport has taken the new width.
    void ResizeTo(int width, int height) {
        // The wait ends only when the viewport's width differs from this one. A call that leaves
        // the width unchanged would run into the time limit and fail, so pass a new width each
        // time.
        const int before = Grid()->viewport()->width();
        Widget->resize(width, height);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Grid()->viewport()->width() != before; }, 30000));
    }
    // Each character as a key with its text, to the editor once one is open.
    void Type(const QString& text) {
        for (const QChar ch : text) {
            // Chosen again for each character, because the first one can open the editor that must
            // receive the rest. The key code stays Key_A throughout; the text sent with it is what
            // counts.
            QWidget* target = Grid()->Editor() ? Grid()->Editor() : static_cast<QWidget*>(Grid());
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_A, QString(ch), Qt::NoModifier);
        }
    }
    // For keys without text, such as Tab or Enter. They go to the editor while one is open, so
    // that it can commit or cancel before the grid moves on.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = Grid()->Editor() ? Grid()->Editor() : static_cast<QWidget*>(Grid());
        QTest::keyClick(target, key, mods);
    }
    void ClickCell(int col, int row) {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(At(col, row)).center());
    }
    void ClickHeader(int section) {
        QHeaderView* h = Widget->HeaderControl();
        // Aims at the middle of the section, away from its edges, where a press would start a
        // column resize instead of a sort. The position is relative to the viewport, so it also
        // holds for a scrolled header.
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    }

    // Declared before Widget and so destroyed after it: the frame is gone by the time the
    // configuration is.
    test::TFreshConfig Config;
    std::unique_ptr<TBoardSizeSetFrame> Widget;
    // Receives the frame's messages in place of dialogs, so a test can count them and no window
    // blocks the run.
    test::TRecordingMessages Told;
};

TEST_F(BoardSizeSetFrameTest, TypingCommitsWithTabEnterAndAClickElsewhere) {
    Current(0, 0);
    Type(QStringLiteral("P1"));
    ASSERT_NE(Grid()->Editor(), nullptr) << "typing opens the cell editor";
    Key(Qt::Key_Tab);
    EXPECT_EQ(Frame.Grid.Cell(0, 0), "P1");
    EXPECT_EQ(Grid()->currentIndex(), At(1, 0));
    Type(QStringLiteral("６００"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Frame.Grid.Cell(1, 0), "600") << "full-width digits are stored half-width";
    EXPECT_EQ(Frame.Grid.RowCount(), 2) << "Enter on the last row appends a row";
    EXPECT_EQ(Grid()->currentIndex(), At(1, 1));
    Current(2, 0);
    Type(QStringLiteral("400"));
    // Row 1 exists only because Enter appended it above. The click leaves the editor in column 2,
    // which must store 400 and close.
    ClickCell(3, 1);
    EXPECT_EQ(Frame.Grid.Cell(2, 0), "400");
    EXPECT_EQ(Grid()->Editor(), nullptr);
    EXPECT_FALSE(Host.Edits.empty());
    // Undo after typing puts the old text back.
    Widget->GridUndoExecute();
    EXPECT_EQ(Frame.Grid.Cell(2, 0), "");
}

TEST_F(BoardSizeSetFrameTest, SpaceAndClicksToggleFlagsWithoutAnEditor) {
    // Row 0 starts with an empty flag: the first Space turns it into 1 and the second into 0, so
    // it does not go back to empty.
    SetRows({{"a", "1", "1", "1", ""}, {"b", "1", "1", "1", "1"}});
    Current(4, 0);
    Key(Qt::Key_Space);
    EXPECT_EQ(Frame.Grid.Cell(4, 0), "1");
    EXPECT_EQ(Grid()->Editor(), nullptr);
    Key(Qt::Key_Space);
    EXPECT_EQ(Frame.Grid.Cell(4, 0), "0");
    Type(QStringLiteral("1")); // no text goes into a flag cell, and the cell stays current
    EXPECT_EQ(Grid()->currentIndex(), At(4, 0));
    EXPECT_EQ(Frame.Grid.Cell(4, 0), "0");
    // Row 1 starts with 1, so a single click gives 0. The model reports the same state as a check
    // box.
    ClickCell(4, 1);
    EXPECT_EQ(Frame.Grid.Cell(4, 1), "0");
    EXPECT_EQ(Widget->TableModel()->data(At(4, 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(BoardSizeSetFrameTest, PasteOnTheLastRowGrowsTheGridAndUndoThenRedo) {
    SetRows({{"a", "1", "1", "1", "1"}, {"b", "2", "2", "2", "0"}});
    // Three rows pasted from row 1 of a two-row grid fill rows 1 to 3, so two rows are added. Each
    // has four fields, which leaves the flag of the last row empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\t10\t20\t1\r\ny\t11\t21\t2\r\nz\t12\t22\t3\r\n"));
    Current(0, 1);
    Widget->EditPaste->trigger();
    ASSERT_EQ(Frame.Grid.RowCount(), 4);
    EXPECT_EQ(Frame.Grid.RowCells(3), (Lines{"z", "12", "22", "3", ""}));
    // The rectangle reads left, top, right, bottom: columns 0 to 3 and rows 1 to 3.
    EXPECT_EQ(Widget->Selection(), (TGridRect{0, 1, 3, 3})) << "the pasted block is selected";
    Widget->EditUndo->trigger();
    EXPECT_EQ(Frame.Grid.RowCells(1), (Lines{"b", "2", "2", "2", "0"}));
    EXPECT_EQ(Frame.Grid.Cell(0, 3), "");
    // Undo is a single step that swaps back and forth: the second call brings the pasted text
    // back.
    Widget->EditUndo->trigger();
    EXPECT_EQ(Frame.Grid.Cell(0, 3), "z");
    // The grid's own key reaches the command.
    Current(0, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("by key"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Frame.Grid.Cell(0, 0), "by key");
}

TEST_F(BoardSizeSetFrameTest, ARefusedPasteTellsTheUserAndKeepsTheRows) {
    SetRows({{"typed", "1", "2", "3", "0"}});
    // One character more than the limit, in letters of one byte each, so the text is only just too
    // long.
    QGuiApplication::clipboard()->setText(
        QString(static_cast<qsizetype>(kMaxPasteTextBytes) + 1, QLatin1Char('x')));
    Current(0, 0);
    Widget->GridPasteExecute();
    const QStringList warnings = Told.Shown(TMessageIcon::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_FALSE(warnings[0].isEmpty());
    // Exactly one message of any kind: the warning comes without a second notice, and the row
    // stays as typed.
    EXPECT_EQ(Told.Records.size(), 1u);
    EXPECT_EQ(GridRows(), (Table{{"typed", "1", "2", "3", "0"}}));
}

TEST_F(BoardSizeSetFrameTest, HeaderClicksSortEveryColumnWithTheArrow) {
    SetRows({{"b", "300", "10", "2", "1"}, {"a", "100", "30", "3", "0"}, {"c", "200", "20", "1", "1"}});
    // The clicks build on each other. The first click on a column sorts upwards and a second on
    // the same column downwards, while a new column starts upwards again. In column 4, b and c
    // both hold 1: coming from c, b, a, the upward sort gives a, c, b, so equal rows keep their
    // order, and the downward sort gives the exact reverse, b, c, a.
    const struct {
        int section;
        Lines comments;
        bool descending;
    } clicks[] = {
        {0, {"a", "b", "c"}, false}, {0, {"c", "b", "a"}, true},  {1, {"a", "c", "b"}, false},
        {2, {"b", "c", "a"}, false}, {3, {"c", "b", "a"}, false}, {4, {"a", "c", "b"}, false},
        {4, {"b", "c", "a"}, true},
    };
    for (const auto& click : clicks) {
        ClickHeader(click.section);
        Lines comments;
        for (int r = 0; r < Frame.Grid.RowCount(); ++r)
            comments.push_back(Frame.Grid.Cell(0, r));
        EXPECT_EQ(comments, click.comments) << click.section;
        EXPECT_TRUE(Widget->HeaderControl()->isSortIndicatorShown());
        EXPECT_EQ(Widget->HeaderControl()->sortIndicatorSection(), click.section);
        EXPECT_EQ(Frame.SortDescending, click.descending);
    }
    // Typing into a cell removes the arrow.
    Current(1, 0);
    // The new text can break the sorted order, so the arrow must go as soon as the cell is being
    // edited.
    Type(QStringLiteral("5"));
    EXPECT_FALSE(Widget->HeaderControl()->isSortIndicatorShown());
}

TEST_F(BoardSizeSetFrameTest, AReadOnlyFrameRefusesEdits) {
    SetRows({{"a", "1", "2", "3", "1"}});
    Widget->SetReadOnly(true);
    Current(1, 0);
    Type(QStringLiteral("9"));
    EXPECT_EQ(Grid()->Editor(), nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty"));
    // The commands are triggered directly, without the keyboard, and the one comparison of the
    // rows below covers them all.
    Widget->EditPaste->trigger();
    Widget->EditDelete->trigger();
    Widget->EditCut->trigger();
    Widget->EditInsertLine->trigger();
    Widget->EditDeleteLine->trigger();
    Current(4, 0);
    Key(Qt::Key_Space);
    ClickCell(4, 0);
    // On an editable frame Enter on the last row appends a row; here the comparison also shows
    // that the row count stays at 1.
    Key(Qt::Key_Return);
    EXPECT_EQ(GridRows(), (Table{{"a", "1", "2", "3", "1"}}));
    EXPECT_FALSE(Widget->EditPaste->isEnabled());
    // Copying changes nothing and still works. The current cell is the flag, so its 1 replaces the
    // text put on the clipboard above.
    Widget->EditCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\r\n"));
}

TEST_F(BoardSizeSetFrameTest, DeleteLinesWhileEditingCommitsTheEditorFirst) {
    SetRows({{"a", "1", "1", "1", "1"}, {"b", "2", "2", "2", "0"}, {"c", "3", "3", "3", "1"}});
    Current(0, 1);
    Type(QStringLiteral("edited"));
    ASSERT_NE(Grid()->Editor(), nullptr);
    // The editor still holds text that is not yet stored. The deleted line reaches the clipboard
    // with "edited" in it, which shows that the commit comes before the copy and the removal.
    Widget->GridDeleteLineExecute();
    EXPECT_EQ(Grid()->Editor(), nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("edited\t2\t2\t2\t0\r\n"));
    EXPECT_EQ(Frame.Grid.RowCount(), 2);
    // Undo restores the row as it stood after the commit, so the typed text survives and "b" does
    // not come back.
    Widget->GridUndoExecute();
    EXPECT_EQ(Frame.Grid.RowCells(1), (Lines{"edited", "2", "2", "2", "0"}));
}

TEST_F(BoardSizeSetFrameTest, KeyboardNavigationAndTheRowAppendedBelowTheLast) {
    SetRows({{"a", "1", "1", "1", "1"}, {"b", "2", "2", "2", "1"}, {"c", "3", "3", "3", "1"}});
    Current(2, 1);
    // Ctrl with an arrow jumps to the edge of the grid in that direction. The four jumps go round
    // from column 2, row 1 to the lower left corner, and reaching the last row this way adds no
    // row yet.
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Grid()->currentIndex(), At(4, 1));
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Grid()->currentIndex(), At(4, 0));
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Grid()->currentIndex(), At(0, 0));
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Grid()->currentIndex(), At(0, 2));
    EXPECT_EQ(Frame.Grid.RowCount(), 3);
    // Moving on from the last row leaves an empty row below it, with its rotation default.
    Key(Qt::Key_Right);
    EXPECT_EQ(Frame.Grid.RowCount(), 4);
    EXPECT_EQ(Frame.Grid.RowCells(3), (Lines{"", "", "", "", "1"}));
    // Right had moved to column 1 of row 2, and Shift+Enter goes up one row from there.
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Grid()->currentIndex(), At(1, 1));
    Current(1, 1);
    // The selection grows from its fixed corner at column 1, row 1 down to row 3, the empty row
    // appended above. Ctrl+Shift+Left then keeps that corner and adds column 0.
    Key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Widget->Selection(), (TGridRect{1, 1, 1, 3}));
    EXPECT_EQ(Grid()->currentIndex(), At(1, 3));
    Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Widget->Selection(), (TGridRect{0, 1, 1, 3}));
    ClickCell(2, 2); // the first click of a double click
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(At(2, 2)).center());
    EXPECT_EQ(Widget->Selection(), (TGridRect{0, 2, 4, 2})) << "a double click selects the row";
    EXPECT_EQ(Grid()->Editor(), nullptr);
}

TEST_F(BoardSizeSetFrameTest, DraggingAHeaderMovesTheDataColumnAndStoresTheOrder) {
    SetRows({{"a", "1", "2", "3", "1"}});
    Widget->HeaderControl()->moveSection(0, 2); // as a drag ends
    // The frame handles the move later, from the event loop, so the data is compared only once the
    // host has been told.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Host.Moves.empty(); }, 30000));
    EXPECT_EQ(Frame.GetStrDataItemColNum(), "colSizeX,colSizeY,colDescription0,colCount,colRotation");
    // Moving position 0 to position 2 shifts the two size columns left and puts the comment third.
    // The cells move with their columns, so each value stays under its own heading.
    EXPECT_EQ(Frame.Grid.RowCells(0), (Lines{"1", "2", "a", "3", "1"}));
    EXPECT_EQ(Widget->HeaderControl()->logicalIndex(2), 2) << "sections stay in model order";
    EXPECT_EQ(Widget->TableModel()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("コメント"));
    EXPECT_EQ(Host.Moves, (std::vector<std::pair<int, int>>{{0, 2}}));
    Widget->SetColumnsMovable(false);
    EXPECT_FALSE(Widget->HeaderControl()->sectionsMovable());
}

TEST_F(BoardSizeSetFrameTest, BlockCommandsTakeTheWholeBlockAlsoAfterAColumnDrag) {
    // Every cell differs within its column except the flags, so a wrong row or column shows up in
    // the comparison.
    const Table rows{{"a", "1", "2", "3", "1"}, {"b", "4", "5", "6", "0"}, {"c", "7", "8", "9", "1"}};
    // A block of three columns and two rows, as Shift+Right twice and Shift+Down select it.
    const auto selectBlock = [this] {
        ClickCell(0, 0);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Key(Qt::Key_Down, Qt::ShiftModifier);
    };
    // The clipboard text expected for the first two rows and three columns: tabs between cells and
    // a line break after each row, the last one included.
    const auto blockText = [](const Table& t) {
        QString text;
        for (int r = 0; r < 2; ++r)
            text += QStringLiteral("%1\t%2\t%3\r\n")
                        .arg(QString::fromStdString(t[r][0]), QString::fromStdString(t[r][1]),
                             QString::fromStdString(t[r][2]));
        return text;
    };
    // Works on its own copy of the table and clears only the block, so columns 3 and 4 and the
    // third row must come through unchanged.
    const auto emptied = [](Table t) {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                t[r][c].clear();
        return t;
    };
    enum class Op { Copy, Cut, Delete, Paste };
    // The undragged pass has to come first, because a moved column stays moved for the rest of the
    // test.
    for (const bool dragged : {false, true}) {
        for (const Op op : {Op::Copy, Op::Cut, Op::Delete, Op::Paste}) {
            const std::string where = std::string(dragged ? "after a drag, " : "") + "operation " +
                                      std::to_string(static_cast<int>(op));
            SetRows(rows);
            // The drag is done once, before the first operation of the second pass. Another one
            // would move the columns again, and the wait would end at once on the move already
            // recorded.
            if (dragged && Host.Moves.empty()) {
                Widget->HeaderControl()->moveSection(0, 2);
                ASSERT_TRUE(QTest::qWaitFor([this] { return !Host.Moves.empty(); }, 30000));
            }
            if (dragged) SetRows(rows); // the same cells under the moved columns
            selectBlock();
            ASSERT_EQ(Widget->Selection(), (TGridRect{0, 0, 2, 1})) << where;
            // Text left by the previous operation could otherwise pass for the result of this one.
            QGuiApplication::clipboard()->clear();
            switch (op) {
            case Op::Copy:
                Widget->EditCopy->trigger();
                EXPECT_EQ(QGuiApplication::clipboard()->text(), blockText(rows)) << where;
                EXPECT_EQ(GridRows(), rows) << where;
                break;
            case Op::Cut:
                Widget->EditCut->trigger();
                EXPECT_EQ(QGuiApplication::clipboard()->text(), blockText(rows)) << where;
                EXPECT_EQ(GridRows(), emptied(rows)) << where;
                break;
            case Op::Delete:
                Widget->EditDelete->trigger();
                EXPECT_EQ(GridRows(), emptied(rows)) << where;
                Widget->EditUndo->trigger();
                EXPECT_EQ(GridRows(), rows) << where << ", undone";
                break;
            case Op::Paste: {
                // The block takes the rows one below it: row 0 becomes b, 4, 5 and row 1 becomes
                // c, 7, 8, each with its old columns 3 and 4. Going from the top down reads each
                // row before it is overwritten.
                Table pasted = rows;
                for (int r = 0; r < 2; ++r)
                    for (int c = 0; c < 3; ++c)
                        pasted[r][c] = pasted[r + 1][c];
                QGuiApplication::clipboard()->setText(blockText({rows[1], rows[2]}));
                Widget->EditPaste->trigger();
                EXPECT_EQ(GridRows(), pasted) << where;
                EXPECT_EQ(Widget->Selection(), (TGridRect{0, 0, 2, 1})) << where;
                Widget->EditUndo->trigger();
                EXPECT_EQ(GridRows(), rows) << where << ", undone";
                break;
            }
            }
        }
    }
}

TEST_F(BoardSizeSetFrameTest, CommentRowsGrowWithTheirLinesAndTheEditorTakesThem) {
    SetRows({{"one", "1", "1", "1", "1"}, {"a\r\nb\r\nc", "2", "2", "2", "0"}});
    QHeaderView* rows = Grid()->verticalHeader();
    // The height of a row with one line of text, used as the unit for the checks below.
    const int line = rows->defaultSectionSize();
    EXPECT_EQ(rows->sectionSize(0), line);
    EXPECT_EQ(rows->sectionSize(1), 3 * line);
    Current(0, 0);
    Key(Qt::Key_F2);
    auto* editor = qobject_cast<QPlainTextEdit*>(Grid()->Editor());
    ASSERT_NE(editor, nullptr);
    editor->moveCursor(QTextCursor::End);
    // Ctrl+Enter breaks the line inside the editor, while plain Enter further down commits. The
    // editor grows with the text before anything is stored.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("two"));
    EXPECT_EQ(editor->height(), 2 * line);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Frame.Grid.Cell(0, 0), "one\r\ntwo");
    // The last field is the text from before the edit, "one", not the new one.
    EXPECT_EQ(Host.Descriptions.back(), (TRecordingFrameHost::Description{0, 0, "one"}));
    EXPECT_EQ(rows->sectionSize(0), 2 * line);
}

TEST_F(BoardSizeSetFrameTest, CommentColumnFillsTheWidthLeftByTheFixedColumns) {
    ResizeTo(700, 300);
    QHeaderView* header = Widget->HeaderControl();
    int sum = 0;
    for (int i = 0; i < header->count(); ++i)
        sum += header->sectionSize(i);
    // The columns fill the viewport exactly, with no gap and no overhang, so sum also stands for
    // the old viewport width below.
    EXPECT_EQ(sum, Grid()->viewport()->width());
    const int comment = header->sectionSize(0);
    ResizeTo(900, 300);
    // The comment column takes the whole difference: a viewport wider by 200 makes it wider by
    // 200, and the other columns keep their size.
    EXPECT_EQ(header->sectionSize(0), comment + Grid()->viewport()->width() - sum);
}

// Pixels of one cell in the grid's picture close to a colour.
int PixelsNear(const QImage& picture, const QRect& cell, const QColor& color) {
    // Near means that the differences in red, green and blue add up to less than 60. For pure red
    // 250, a pixel of 220, 10, 10 is off by 50 and counts, while pure blue 250 is off by 500. This
    // lets in slightly blended edges of the text but keeps the two test colours apart. Both ends
    // of the cell are included, as QRect's right and bottom lie inside it.
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <
                60)
                ++count;
        }
    }
    return count;
}

TEST_F(BoardSizeSetFrameTest, CellsAreDrawnInTheWarningAndRepeatColoursAndFlagsAsBoxes) {
    // Two strong colours that lie far apart, so that a pixel cannot count for both.
    const QColor warning(250, 0, 0), repeat(0, 0, 250);
    Widget->SetCellColors(warning, repeat);
    SetRows({{"a", "600", "400", "2", "1"}, {"b", "600", "400", "x", "0"}, {"c", "abc", "300", "3", "1"}});
    // A selected or current cell may be drawn in other colours, so both are cleared before the
    // picture is taken.
    Grid()->clearSelection();
    Grid()->setCurrentIndex(QModelIndex());
    const QImage picture = Grid()->viewport()->grab().toImage();
    // One pixel is cut off on each side to keep the lines between cells out of the comparison.
    auto cell = [&](int col, int row) { return Grid()->visualRect(At(col, row)).adjusted(1, 1, -1, -1); };
    EXPECT_GT(PixelsNear(picture, cell(1, 0), repeat), 0) << "a size repeated by the next row";
    EXPECT_GT(PixelsNear(picture, cell(2, 1), repeat), 0) << "and by the previous row";
    EXPECT_EQ(PixelsNear(picture, cell(1, 0), warning), 0);
    EXPECT_GT(PixelsNear(picture, cell(3, 1), warning), 0) << "a count that does not read";
    EXPECT_GT(PixelsNear(picture, cell(1, 2), warning), 0) << "a width that does not read";
    // The height 300 reads well and no neighbouring row repeats the size, so it has neither colour
    // although the width beside it is marked.
    EXPECT_EQ(PixelsNear(picture, cell(2, 2), warning) + PixelsNear(picture, cell(2, 2), repeat), 0);
    // A flag cell shows a box, not its text: the same drawing for "1" in rows 0 and 2.
    EXPECT_EQ(picture.copy(cell(4, 0)), picture.copy(cell(4, 2)));
    EXPECT_NE(picture.copy(cell(4, 0)), picture.copy(cell(4, 1)));
}

} // namespace
} // namespace tvm::testing
