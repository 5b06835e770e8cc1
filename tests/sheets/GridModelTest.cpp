#include "ListFrameFixture.h"
#include "sheets/GridTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace tvm::testing {
namespace {

// Writes every notification as one line.
class TLoggingObserver : public IGridObserver {
public:
    void GridCellsChanged(const TGridRect& c) override {
        Log.push_back("cells " + std::to_string(c.Left) + "," + std::to_string(c.Top) + "-" +
                      std::to_string(c.Right) + "," + std::to_string(c.Bottom));
    }
    void GridRowsAboutToBeInserted(int f, int l) override { Add("+rows?", f, l); }
    void GridRowsInserted(int f, int l) override { Add("+rows", f, l); }
    void GridRowsAboutToBeRemoved(int f, int l) override { Add("-rows?", f, l); }
    void GridRowsRemoved(int f, int l) override { Add("-rows", f, l); }
    void GridColumnsAboutToBeInserted(int f, int l) override { Add("+cols?", f, l); }
    void GridColumnsInserted(int f, int l) override { Add("+cols", f, l); }
    void GridColumnsAboutToBeRemoved(int f, int l) override { Add("-cols?", f, l); }
    void GridColumnsRemoved(int f, int l) override { Add("-cols", f, l); }
    void GridColumnAboutToBeMoved(int f, int t) override { Add("move?", f, t); }
    void GridColumnMoved(int f, int t) override { Add("move", f, t); }
    void GridAboutToBeReset() override { Log.push_back("reset?"); }
    void GridReset() override { Log.push_back("reset"); }
    void Add(const char* what, int a, int b) {
        Log.push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b));
    }
    std::vector<std::string> Log;
};

TEST(GridModel, EveryChangeIsToldAroundIt) {
    TGridModel grid(3, 2);
    TLoggingObserver log;
    grid.AddObserver(&log);
    grid.SetCell(1, 1, "x");
    grid.SetCell(1, 1, "x"); // unchanged: nothing told
    grid.SetCell(5, 5, "outside");
    grid.SetRowObject(0, 4);
    grid.SetRowCount(4);
    grid.InsertRows(1, 2);
    grid.DeleteRows(0, 1);
    grid.InsertColumn(0);
    grid.DeleteColumn(3);
    grid.MoveColumn(0, 2);
    grid.SetColCount(2);
    grid.DeleteRowsWhere({true, false, true});
    grid.DeleteRowsWhere({false, true});
    grid.ReorderRows({1, 0, 2});
    grid.ClearCells();
    EXPECT_EQ(log.Log, (std::vector<std::string>{"cells 1,1-1,1", "cells 0,0-0,0", "+rows? 2,3", "+rows 2,3",
                                                 "+rows? 1,2",    "+rows 1,2",     "-rows? 0,1", "-rows 0,1",
                                                 "+cols? 0,0",    "+cols 0,0",     "-cols? 3,3", "-cols 3,3",
                                                 "move? 0,2",     "move 0,2",      "-cols? 2,2", "-cols 2,2",
                                                 "reset?",        "reset",         "-rows? 1,1", "-rows 1,1",
                                                 "reset?",        "reset"}));
    EXPECT_EQ(grid.RowCount(), 1);
    grid.RemoveObserver(&log);
    grid.SetCell(0, 0, "quiet");
    EXPECT_EQ(log.Log.size(), 22u);
}

TEST(GridModel, AnUpdateGathersCellChangesIntoOneBlock) {
    TGridModel grid(4, 5);
    TLoggingObserver log;
    grid.AddObserver(&log);
    {
        TGridUpdate outer(grid);
        grid.SetCell(3, 1, "a");
        {
            TGridUpdate inner(grid);
            grid.SetRowCells(3, {"b", "c"});
        }
        grid.SetCell(2, 4, "d");
        EXPECT_TRUE(log.Log.empty());
        grid.SetRowCount(4); // the block is cut to the rows that remain
    }
    EXPECT_EQ(log.Log, (std::vector<std::string>{"-rows? 4,4", "-rows 4,4", "cells 0,1-3,3"}));
}

TEST(GridModel, ColumnsMoveWithTheirCellsAndCopiesKeepNoObservers) {
    TGridModel grid(4, 2);
    grid.SetRowCells(0, {"a", "b", "c", "d"});
    grid.SetRowObject(1, 9);
    grid.MoveColumn(0, 2);
    EXPECT_EQ(grid.RowCells(0), (Lines{"b", "c", "a", "d"}));
    grid.MoveColumn(3, 0);
    EXPECT_EQ(grid.RowCells(0), (Lines{"d", "b", "c", "a"}));
    grid.ReorderRows({1, 0});
    EXPECT_EQ(grid.RowObject(0), 9);
    grid.ReorderRows({0, 0}); // not a permutation: refused
    EXPECT_EQ(grid.RowObject(0), 9);

    TLoggingObserver log;
    grid.AddObserver(&log);
    TGridModel copy(grid);
    copy.SetCell(0, 0, "only the copy");
    EXPECT_TRUE(log.Log.empty());
    EXPECT_EQ(grid.Cell(0, 1), "d");
}

// The adapter checked by Qt's own model tester through a run of frame operations.
TEST_F(GridFrameTest, TableModelFollowsEveryFrameOperation) {
    TGridTableModel model(Frame);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    SetRows({{"b", "300", "200", "2", "1"}, {"a", "100", "200", "1", "0"}});
    Frame.GridPaste(Cell(0, 1), "p\t1\r\nq\t2\r\nr\t3\r\n");
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), QStringLiteral("r"));
    Frame.GridInsertLines({0, 1, 0, 2});
    std::string clipboard;
    Frame.GridDeleteLines({0, 0, 0, 0}, &clipboard);
    Frame.GridUndo(&clipboard);
    Frame.SortByColumn(1);
    Frame.DeleteBlank();
    Frame.MoveColumn(0, 3);
    Frame.SetDescriptionCount(2);
    Frame.SetMode(modeLine);
    Frame.Clear();
    EXPECT_EQ(model.columnCount(), Frame.Grid.ColCount());
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_GT(changed.count(), 0);
}

// Every view over a frame follows its column layout, also after another view over it went.
TEST_F(GridFrameTest, EveryTableModelFollowsTheColumnLayoutUntilItGoes) {
    SetRows({{"a", "100", "200", "1", "1"}});
    const auto caption = [](const TGridTableModel& m, int col) {
        return m.headerData(col, Qt::Horizontal).toString();
    };
    TGridTableModel kept(Frame);
    {
        TGridTableModel gone(Frame);
        Frame.MoveColumn(0, 1);
        EXPECT_EQ(caption(kept, 0), QStringLiteral("横"));
        EXPECT_EQ(caption(gone, 0), QStringLiteral("横"));
    }
    Frame.MoveColumn(1, 0);
    EXPECT_NE(caption(kept, 0), QStringLiteral("横"));
    EXPECT_EQ(caption(kept, 1), QStringLiteral("横"));
}

TEST_F(GridFrameTest, TableModelGivesTextsCaptionsAndCellStates) {
    TGridTableModel model(Frame);
    SetRows({{"a&b", "100", "200", "", "1"}, {"c", "100", "200", "x", "0"}});
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("a&b"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("横"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("枚数"));
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("回転"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(0, 4), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_TRUE(model.data(model.index(0, 3), TGridTableModel::InvalidRole).toBool()) << "empty count";
    EXPECT_TRUE(model.data(model.index(1, 3), TGridTableModel::InvalidRole).toBool());
    EXPECT_FALSE(model.data(model.index(0, 1), TGridTableModel::InvalidRole).toBool());
    EXPECT_TRUE(model.data(model.index(1, 1), TGridTableModel::RepeatedSizeRole).toBool());
    EXPECT_EQ(model.data(model.index(0, 4), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, 4), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 4)) & Qt::ItemIsEditable) << "flags toggle, never edit";

    // An edit through the model commits by the typing rules.
    Frame.BeginCellEdit(1, 0, Cell(1, 0));
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("２５０")));
    EXPECT_EQ(Frame.Grid.Cell(1, 0), "250");
    Frame.ReadOnly = true;
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("1")));
}

} // namespace
} // namespace tvm::testing
