// Switching sheets on the main window: sheets whose lists have other columns keep every cell, in the
// sheets and in the saved project.
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/OptionForm.h"
#include "app/widgets/ProgramWindows.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/SettingsStore.h"
#include "sheets/ColumnMap.h"
#include "sheets/ListFormats.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"
#include "sheets/widgets/SheetPropertyForm.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QDir>
#include <QHeaderView>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvm {
namespace {

// A list row as data items: "colDescription0", "colSizeX", ... to the cell text.
using TItems = std::map<std::string, std::string>;

// The columns a sheet's lists are laid out in.
struct TLayout {
    const char* Name;
    bool LineMode;
    bool EdgeProcessing;
    int Rotate; // 0 all parts may rotate, 2 set per part
    int Comments;
};

// Five layouts that differ in which columns exist, so moving a row from one to another by position
// would put values into wrong columns. The plain 2D and 1D entries are the bases; the others add
// rotation, two more comment columns or end processing.
const TLayout kLayouts[] = {
    {"2D", false, false, 0, 1}, {"2D-rotation", false, false, 2, 1}, {"2D-comments", false, false, 0, 3},
    {"1D", true, false, 0, 1},  {"1D-ends", true, true, 0, 1},
};

// Turns joined grid rows into maps from name to text through the given column map, which makes
// rows comparable whatever order their columns stand in. A row shorter than the map yields a
// marker text for the absent cells, so a lost column shows up as a difference and not as an empty
// value.
std::vector<TItems> ReadRows(const std::vector<std::string>& rows, const TDataItemColNum& map) {
    std::vector<TItems> out;
    for (const std::string& row : rows) {
        const std::vector<std::string> cells = GridRowSplit(row);
        const auto cell = [&](int col) {
            return col >= 0 && static_cast<std::size_t>(col) < cells.size()
                       ? cells[static_cast<std::size_t>(col)]
                       : std::string("<missing>");
        };
        TItems items;
        for (std::size_t i = 0; i < map.colDescription.size(); ++i)
            items["colDescription" + std::to_string(i)] = cell(map.colDescription[i]);
        // Fields the layout lacks have a negative column and are left out, as FillFrame leaves
        // them out; otherwise the two sides could not be equal.
        for (int f = 0; f < kColumnFieldCount; ++f)
            if (ColumnField(map, f) >= 0) items[kColumnFieldNames[f]] = cell(ColumnField(map, f));
        out.push_back(items);
    }
    return out;
}

// Two rows of distinct values for every column of the frame's layout; pasted as the user does.
std::vector<TItems> FillFrame(TBoardSizeSetModel& frame, int sheet) {
    // Cell values carry the sheet and row number, so a value landing in the wrong place is
    // noticed. With sheet 2 and row 1, n is 21: the first comment becomes 0c21, the width 321, the
    // height 221, the count 3 and the cost 43. The returned maps are the expectation for ReadRows.
    std::vector<TItems> rows;
    std::string text;
    for (int r = 0; r < 2; ++r) {
        std::vector<std::string> cells(static_cast<std::size_t>(LayoutColumnCount(frame.DataItemColNum)));
        TItems items;
        const auto put = [&](int col, const std::string& name, const std::string& value) {
            if (col < 0) return;
            cells[static_cast<std::size_t>(col)] = value;
            items[name] = value;
        };
        const std::string n = std::to_string(10 * sheet + r);
        const TDataItemColNum& m = frame.DataItemColNum;
        for (std::size_t i = 0; i < m.colDescription.size(); ++i)
            put(m.colDescription[i], "colDescription" + std::to_string(i), std::to_string(i) + "c" + n);
        put(m.colSizeX, "colSizeX", std::to_string(300 + 10 * sheet + r));
        put(m.colSizeY, "colSizeY", std::to_string(200 + 10 * sheet + r));
        put(m.colCount, "colCount", std::to_string(2 + r));
        put(m.colRotation, "colRotation", r == 0 ? "1" : "0");
        put(m.colCost, "colCost", std::to_string(40 + sheet + r));
        put(m.colLEnd, "colLEnd", r == 0 ? "0" : "1");
        // Builds clipboard text with tabs between cells and a line break after each row, in the
        // column order of the current layout.
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) text += '\t';
            text += cells[c];
        }
        text += "\r\n";
        rows.push_back(items);
    }
    // One paste at the top left cell covers both rows, so the text has to match the layout the
    // frame has at this moment.
    frame.GridPaste(TGridRect{0, 0, 0, 0}, text);
    return rows;
}

// What a sheet's three lists must hold, in the form ReadRows gives.
struct TExpected {
    std::vector<TItems> Parts, Stocks, FirstUsage;
};

class SheetSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }
    // Windows are destroyed here, while the message recorder they were given still exists.
    void TearDown() override { Forms.clear(); }
    // A main window as the program makes it.
    TMainForm& NewForm() {
        Forms.push_back(
            std::make_unique<TProgramWindows>(QStringList{QStringLiteral("tavelmorin")}, &Messages));
        TMainForm& form = Forms.back()->Main();
        form.LoadCMDLineOption(); // as the program does before its event loop
        form.resize(1000, 700);
        form.show();
        return form;
    }
    static void Click(TMainForm& form, int tab) {
        TSheetTabBar* bar = form.RzTabControl();
        // A real mouse click goes through the tab bar's own handling; queued events are processed
        // before returning so the caller sees the finished switch.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        QCoreApplication::processEvents();
    }
    static void ExpectLists(const TSheet& s, const TExpected& e, const std::string& where) {
        EXPECT_EQ(ReadRows(s.PartsGridData, s.PartsGridItemColNum), e.Parts) << where;
        EXPECT_EQ(ReadRows(s.StocksGridData, s.StocksGridItemColNum), e.Stocks) << where;
        EXPECT_EQ(ReadRows(s.FirstUsageStocksGridData, s.FirstUsageStocksGridItemColNum), e.FirstUsage)
            << where;
    }
    // The frames show the active sheet's lists.
    static void ExpectShown(TSheetBook& book, const TExpected& e, const std::string& where) {
        // Reads the grid's present rows by the frame's own column map, so a frame whose map and
        // cells disagree after a switch fails the comparison.
        const auto shown = [](TBoardSizeSetModel& frame) {
            std::vector<std::string> rows;
            for (int r = 0; r < frame.Grid.RowCount(); ++r)
                rows.push_back(GridRowJoin(frame.Grid.RowCells(r)));
            std::vector<TItems> items = ReadRows(rows, frame.DataItemColNum);
            if (items.size() > 2) items.resize(2); // the empty row below the last one typed
            return items;
        };
        EXPECT_EQ(shown(book.PartsBoardSizeSetFrame), e.Parts) << where;
        EXPECT_EQ(shown(book.SourceBoardSizeSetFrame), e.Stocks) << where;
        EXPECT_EQ(shown(book.StockBoardSizeSetFrame), e.FirstUsage) << where;
    }

    test::TFreshConfig Config;
    test::TRecordingMessages Messages;
    QTemporaryDir Dir;
    // Declared last because the windows are given the address of Messages.
    std::vector<std::unique_ptr<TProgramWindows>> Forms;
};

TEST_F(SheetSwitchTest, SwitchingBetweenSheetsOfOtherColumnsKeepsEveryCell) {
    TMainForm& form = NewForm();
    TSheetBook& book = *form.Sheets();
    const int n = static_cast<int>(std::size(kLayouts));
    for (int i = 0; i < n; ++i) {
        PSheet s = book.CreateSheet();
        s->Name1 = kLayouts[i].Name;
        s->Name2.clear();
        s->Options.LineMode = kLayouts[i].LineMode;
        s->Options.EdgeProcessing = kLayouts[i].EdgeProcessing;
        s->RotateRadioGroupIndex = kLayouts[i].Rotate;
        s->DescriptionCount = kLayouts[i].Comments;
        book.AppendTab(TSheetTab{GetSheetName(s), s->Color, s});
    }
    // The sheets were added to the book directly, so the tab bar must be brought level before
    // Click can find their tabs.
    form.SheetCommands()->SyncTabBar();
    // The first tab is the window's own first sheet; the others get their lists typed in.
    std::vector<TExpected> expected(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Click(form, i + 1);
        // Typing goes into frames that the sheets share, so the test stops if the click did not
        // make the intended sheet active.
        ASSERT_EQ(book.ActiveSheet, book.Tabs()[static_cast<std::size_t>(i + 1)].Sheet);
        TExpected& e = expected[static_cast<std::size_t>(i)];
        e.Parts = FillFrame(book.PartsBoardSizeSetFrame, i);
        e.Stocks = FillFrame(book.SourceBoardSizeSetFrame, i);
        e.FirstUsage = FillFrame(book.StockBoardSizeSetFrame, i);
    }
    // Every ordered pair of layouts, by clicks on the tabs.
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            // Going a, b, a covers the switch in both directions for each pair; five layouts give
            // ten pairs and thirty clicks.
            for (const int t : {a, b, a}) {
                Click(form, t + 1);
                ExpectShown(book, expected[static_cast<std::size_t>(t)],
                            std::string("shown: ") + kLayouts[t].Name + " after " +
                                kLayouts[a == t ? b : a].Name);
            }
        }
    }
    // Moves to the window's own sheet, so the rows compared next are the stored ones of sheets no
    // longer shown in the frames.
    Click(form, 0);
    for (int i = 0; i < n; ++i)
        ExpectLists(*book.Tabs()[static_cast<std::size_t>(i + 1)].Sheet,
                    expected[static_cast<std::size_t>(i)], std::string("sheet ") + kLayouts[i].Name);

    // The saved project holds the same cells.
    const QString file = QDir(Dir.path()).filePath(QStringLiteral("sheets.tvmx"));
    ASSERT_TRUE(form.Documents()->FileSaveAsAccept(file));
    // A second window reads the file, so nothing left in the first one's memory can satisfy the
    // checks.
    TMainForm& again = NewForm();
    ASSERT_TRUE(again.Documents()->FileOpenAccept(file));
    TSheetBook& read = *again.Sheets();
    ASSERT_EQ(read.Tabs().size(), static_cast<std::size_t>(n + 1));
    for (int i = 0; i < n; ++i)
        ExpectLists(*read.Tabs()[static_cast<std::size_t>(i + 1)].Sheet,
                    expected[static_cast<std::size_t>(i)], std::string("saved sheet ") + kLayouts[i].Name);
    // and switching through the reopened project loses nothing either.
    for (int t = n; t >= 0; --t)
        Click(again, t);
    for (int i = 0; i < n; ++i)
        ExpectLists(*read.Tabs()[static_cast<std::size_t>(i + 1)].Sheet,
                    expected[static_cast<std::size_t>(i)], std::string("reopened sheet ") + kLayouts[i].Name);
}

TEST_F(SheetSwitchTest, AddingASheetAfterAColumnDragKeepsTheStoredOrders) {
    TMainForm& form = NewForm();
    TSheetBook& book = *form.Sheets();
    TBoardSizeSetModel& parts = book.PartsBoardSizeSetFrame;
    // Kept from before the 1D sheet is added, since the stored order is looked up by the mode it
    // was dragged in.
    const TMode partsMode = parts.Mode();
    ASSERT_FALSE(IsLineMode(partsMode));
    const TExpected typed{FillFrame(parts, 0), FillFrame(book.SourceBoardSizeSetFrame, 0),
                          FillFrame(book.StockBoardSizeSetFrame, 0)};
    // The comment column dragged behind the height.
    TBoardSizeSetFrame* partsFrame = form.ListPages()->PartsBoardSizeSetFrame;
    partsFrame->SetColumnsMovable(true);
    // Moves the first shown column to the third place: comment, width, height becomes width,
    // height, comment, the start of the stored text expected below.
    partsFrame->HeaderControl()->moveSection(0, 2);
    QCoreApplication::processEvents();
    TSettingsIniFile& store = *form.RI();
    const QString section = QString::fromStdString(ColumnOrderSection(1));
    const QString partsOrder = QString::fromStdString(ColumnOrderValueName(partsMode, parts.Name()));
    const QString dragged = store.ReadString(section, partsOrder, QString());
    ASSERT_TRUE(dragged.startsWith(QStringLiteral("colSizeX,colSizeY,colDescription0")))
        << dragged.toStdString();

    // A 1D sheet added, then both tabs clicked.
    form.SheetCommands()->RunDialog = [](QDialog& dialog) {
        // Plays the user in the new-sheet dialog: picks the one-dimensional choice and returns
        // true as if confirmed.
        for (QRadioButton* r : dialog.findChildren<QRadioButton*>())
            if (r->text() == QStringLiteral("&1次元")) r->click();
        return true;
    };
    form.SheetCommands()->SheetAddStocksType->trigger();
    ASSERT_EQ(book.Tabs().size(), 2u);
    ASSERT_TRUE(book.ActiveSheet->Options.LineMode);
    // The new sheet is active at this point, so the first click is already a real switch; the
    // second round repeats it after both sheets have been left once.
    for (const int tab : {0, 1, 0, 1}) {
        Click(form, tab);
        if (tab == 0) {
            ExpectShown(book, typed, "the first sheet");
        } else {
            // The 1D sheet must get the default line layout with one comment, untouched by the
            // order dragged for the 2D parts list.
            EXPECT_EQ(parts.DataItemColNum, DefaultColumnMap(modeLine, 1));
            // Nothing was typed into this sheet, so text from the first sheet left in the shared
            // frames would be caught here.
            for (TBoardSizeSetModel* frame : {&parts, &book.SourceBoardSizeSetFrame})
                for (int r = 0; r < frame->Grid.RowCount(); ++r)
                    for (int c = 0; c < frame->Grid.ColCount(); ++c)
                        EXPECT_EQ(frame->Grid.Cell(c, r), "") << frame->Name() << " " << c << "," << r;
        }
    }
    // The dragged order is still stored, and every stored order is a whole layout of its column set.
    EXPECT_EQ(store.ReadString(section, partsOrder, QString()), dragged);
    // Each subsection name carries its comment count after the first underscore, and each value
    // name starts with its mode, up to the first underscore. Both are needed to parse an order
    // text back, so the check ties each text to the column set it was stored for.
    for (const QString& count : store.ReadSections(QStringLiteral("ColumOrder"))) {
        const QString path = QStringLiteral("ColumOrder\\") + count;
        const int comments = count.section(QLatin1Char('_'), 1).toInt();
        for (const QString& name : store.ReadSection(path)) {
            const std::string text = store.ReadString(path, name, QString()).toStdString();
            const TMode mode = ModeFromIdentifier(name.section(QLatin1Char('_'), 0, 0).toStdString());
            TDataItemColNum map;
            EXPECT_TRUE(SetStrDataItemColNum(text, mode, comments, map))
                << path.toStdString() << " " << name.toStdString() << " = \"" << text << "\"";
        }
    }
}

} // namespace
} // namespace tvm
