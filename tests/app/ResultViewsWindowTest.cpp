// The result views on the main window as a user meets them: reordering the
// layouts, the annotations around them, the repaint after a run, the redraw
// after list edits, the parts selection both ways, the used-stock grid, the
// zoom track bar, the hover text, the value panel and the 1D text.
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "SolvedWindow.h"
#include "StartedWindow.h"
#include "app/OptionsModel.h"
#include "app/ProjectFilesHost.h"
#include "app/SheetXml.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/PrintCommands.h"
#include "app/widgets/PrintServices.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/QtColor.h"
#include "platform/ZipArchive.h"
#include "results/ResultSummary.h"
#include "results/result_fixtures.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace tvm {
namespace {

using test::TStartedWindow;

class ResultViewsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }

    // Which layout stands where: its number, stock and count.
    static std::vector<std::tuple<int, int, int>> Order(const TRectPacking& r) {
        std::vector<std::tuple<int, int, int>> o;
        for (const auto& L : r.PanelSawList)
            o.emplace_back(L->LayoutNumber, L->SourceIndex, static_cast<int>(L->Count));
        return o;
    }

    // The layouts of a saved project's sheet documents, in the order they are stored.
    static std::vector<std::tuple<int, int, int>> StoredOrder(const QString& file) {
        std::vector<std::tuple<int, int, int>> o;
        TZipReader zip(file.toStdString());
        const QRegularExpression tag(QStringLiteral("<PanelSaw [^>]*>"));
        auto attr = [](const QString& element, const char* name) {
            const QRegularExpression a(QStringLiteral(" %1=\"(-?\\d+)\"").arg(QLatin1String(name)));
            return a.match(element).captured(1).toInt();
        };
        for (std::uint64_t i = 0; i < zip.Count(); ++i) {
            if (!QString::fromStdString(zip.Name(i)).endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
                continue;
            const QString xml = QString::fromStdString(zip.Read(i));
            for (const auto& m : tag.globalMatch(xml)) {
                const QString t = m.captured(0);
                o.emplace_back(attr(t, "LayoutNumber"), attr(t, "SourceIndex"), attr(t, "Count"));
            }
        }
        return o;
    }

    test::TFreshConfig Config;
    test::TRecordingMessages Messages;
};

// A job of several different layouts.
const std::vector<std::string> SeveralParts{"A,600,400,6", "B,300,300,5", "C,500,250,4", "D,900,700,2"};
const std::vector<std::string> SeveralStocks{"S,1200,800,2,", "T,1000,900,2,", "U,950,750,3,"};

// Every move of a layout only reorders: the result stays shown and the saved project keeps
// every layout in the new order.
TEST_F(ResultViewsWindowTest, MovingALayoutKeepsTheResultAndSavesTheNewOrder) {
    struct TCase {
        const char* Name;
        std::function<void(TLayoutView&, std::size_t count)> Move;
    };
    // Presses on the first layout's middle and drags it below the last one.
    auto drag = [](TLayoutView& v, std::size_t) {
        const TRectPacking& r = *v.Result();
        const TRect d = r.PanelSawList.front()->DrawnRect;
        const QPoint from((d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2);
        QWidget* box = v.PaintBox();
        QTest::mouseMove(box, from);
        QTest::mousePress(box, Qt::LeftButton, {}, from);
        const int bottom = box->height() - 2;
        for (int y = from.y(); y <= bottom; y += 20) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from.x(), y), box->mapToGlobal(QPointF(from.x(), y)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &move);
        }
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(from.x(), bottom));
    };
    const TCase cases[] = {
        {"to the top", [](TLayoutView& v, std::size_t n) { v.MoveTop(n - 1); }},
        {"up", [](TLayoutView& v, std::size_t n) { v.MoveUp(n - 1); }},
        {"down", [](TLayoutView& v, std::size_t) { v.MoveDown(0); }},
        {"to the bottom", [](TLayoutView& v, std::size_t) { v.MoveBottom(0); }},
        {"by a drag", drag},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("moved.tvmx"));
        std::vector<std::tuple<int, int, int>> moved;
        {
            TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
            test::SolveOnWindow(form, SeveralParts, SeveralStocks);
            TSheet& s = *form.Sheets()->ActiveSheet;
            ASSERT_NE(s.RectPacking, nullptr);
            const std::size_t n = s.RectPacking->PanelSawList.size();
            ASSERT_GE(n, 3u);
            form.Sheets()->SetEditedNoRectPackingFree(false);
            const auto before = Order(*s.RectPacking);
            TLayoutView& view = *form.ResultPane().LayoutView();
            view.PaintBox()->grab(); // the layouts' places of a paint
            c.Move(view, n);
            QCoreApplication::processEvents();
            ASSERT_NE(s.RectPacking, nullptr) << "the move threw the result away";
            moved = Order(*s.RectPacking);
            EXPECT_NE(moved, before);
            EXPECT_TRUE(std::is_permutation(moved.begin(), moved.end(), before.begin(), before.end()));
            EXPECT_TRUE(form.Sheets()->Edited());
            EXPECT_EQ(view.Result(), s.RectPacking);
            auto* pages = form.ListPages();
            EXPECT_TRUE(pages->isTabVisible(pages->indexOf(pages->UsedSourceTabSheet)));
            EXPECT_TRUE(form.Documents()->FileSaveAsAccept(file));
        }
        EXPECT_EQ(StoredOrder(file), moved);
        // Opened again, the project shows every layout (in the order the options ask for).
        TMainForm again({QStringLiteral("tavelmorin")}, nullptr, &Messages);
        ASSERT_TRUE(again.Documents()->FileOpenAccept(file));
        const TSheet* s = again.Sheets()->ActiveSheet;
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->RectPacking, nullptr) << "saved without its layouts";
        const auto reopened = Order(*s->RectPacking);
        EXPECT_TRUE(std::is_permutation(reopened.begin(), reopened.end(), moved.begin(), moved.end()));
    }
}

// The cabinet job: two doors and a back beside the sides, tops and shelves.
const std::vector<std::string> CabinetParts{"Side panel,720,560,4", "Top and bottom,764,560,4",
                                            "Shelf,760,540,6", "Back,764,716,2", "Door,397,716,4"};
const std::vector<std::string> CabinetStocks{"Board 2440 x 1220,2440,1220,10,48"};

// The size texts above a layout and the dimension lines that run on above it are on screen at
// every zoom, as in the layout's picture.
TEST_F(ResultViewsWindowTest, AnnotationsAboveTheLayoutsAreOnScreen) {
    TStartedWindow program({QStringLiteral("tavelmorin")}, Messages);
    TMainForm& form = *program;
    test::SolveOnWindow(form, CabinetParts, CabinetStocks);
    TLayoutView& view = *form.ResultPane().LayoutView();
    ASSERT_NE(view.Result(), nullptr);
    ASSERT_TRUE(form.Options().AdditionalLineCheckBox);
    const QRgb annotation = ToQColor(form.Options().AddLineStyle.Color).rgb();
    const double percents[] = {0.0, 20.0, 45.0, 80.0};
    for (const double percent : percents) {
        SCOPED_TRACE(percent);
        view.SetZoomPercent(percent);
        QCoreApplication::processEvents();
        const TRect d = view.Result()->PanelSawList.front()->DrawnRect;
        const int th = view.Plan().TextHeight;
        view.verticalScrollBar()->setValue(std::max(0, d.Top - 3 * th));
        QCoreApplication::processEvents();
        // The band between the heading line and the layout's top edge.
        const QRect band(d.Left - th, d.Top - th, d.Right - d.Left + 2 * th, th);
        const QImage img = view.PaintBox()->grab(band).toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += QColor(img.pixel(x, y)).rgb() == annotation;
        EXPECT_GT(n, 20) << "nothing of the annotations above the first layout";
    }
}

// A message service that looks at the window whenever it is told something.
class TWatchingMessages : public test::TRecordingMessages {
public:
    std::function<void(const QString&)> OnTell;
    void Tell(TMessageIcon icon, const QString& text, const QString& caption, int exitCode) override {
        TRecordingMessages::Tell(icon, text, caption, exitCode);
        if (OnTell) OnTell(text);
    }
};

// The message on parts that cannot be placed comes once the run is over, with the layouts
// painted behind it.
TEST_F(ResultViewsWindowTest, UnplacedPartsAreToldOverPaintedLayouts) {
    TWatchingMessages messages;
    TStartedWindow program({QStringLiteral("tavelmorin")}, messages);
    TMainForm& form = *program;
    int told = 0;
    bool activeWhenTold = true;
    int pixelsWhenTold = 0;
    messages.OnTell = [&](const QString&) {
        ++told;
        activeWhenTold = form.SolveActive();
        pixelsWhenTold = test::DrawnPixels(form.ResultPane().LayoutView()->PaintBox());
    };
    test::SolveOnWindow(form, {"A,600,400,6", "Too big,3000,2000,1"}, {"S,1200,800,3,"});
    ASSERT_EQ(told, 1);
    EXPECT_EQ(messages.Shown(TMessageIcon::Information).value(0),
              QStringLiteral("配置不可能な部材があります."));
    EXPECT_FALSE(activeWhenTold) << "told while the run was still active";
    EXPECT_GT(pixelsWhenTold, 500) << "the layouts were not painted behind the message";
}

// Types text over the cell of a list frame, as a user does: F2, select all, the text, Enter.
void TypeIntoCell(TBoardSizeSetFrame& frame, int col, int row, const QString& text) {
    frame.SelectBlock(TGridRect{col, row, col, row}, col, row);
    frame.StringGrid()->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(frame.StringGrid(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Gives the sheet count candidate results of 2, 3, ... layouts; the first is shown.
void GiveCandidates(TSheet& sheet, int count, std::vector<std::unique_ptr<test::PanelJob>>& jobs) {
    for (int i = 0; i < count; ++i) {
        auto job = std::make_unique<test::PanelJob>();
        for (int extra = 0; extra < i; ++extra)
            job->s.AddLayout(1, 1);
        sheet.Options = job->s.sheet.Options;
        sheet.RectPackingList.push_back(std::move(job->s.rp));
        jobs.push_back(std::move(job));
    }
    sheet.RectPacking = sheet.RectPackingList[0].get();
}

// A comment typed into the parts list of a solved sheet is drawn in the layouts at once.
TEST_F(ResultViewsWindowTest, ACommentEditIsRedrawnInTheLayouts) {
    TStartedWindow program({QStringLiteral("tavelmorin")}, Messages);
    TMainForm& form = *program;
    test::SolveOnWindow(form, CabinetParts, CabinetStocks);
    TSheet& s = *form.Sheets()->ActiveSheet;
    TRectPacking* r = s.RectPacking;
    ASSERT_NE(r, nullptr);
    TLayoutView& view = *form.ResultPane().LayoutView();
    const QImage before = view.PaintBox()->grab().toImage();
    form.ListPages()->setCurrentWidget(form.ListPages()->PartsTabSheet);
    TBoardSizeSetFrame* frame = form.ListPages()->PartsBoardSizeSetFrame;
    const int commentCol = form.Sheets()->PartsBoardSizeSetFrame.DataItemColNum.colDescription.at(0);
    ASSERT_EQ(form.Sheets()->PartsBoardSizeSetFrame.Grid.Cell(commentCol, 0), "Side panel");
    TypeIntoCell(*frame, commentCol, 0, QStringLiteral("Renamed"));
    ASSERT_EQ(s.RectPacking, r) << "the comment edit freed the result";
    const std::int32_t part = form.Sheets()->GetPartsIndexOfRow(0);
    ASSERT_GE(part, 0);
    EXPECT_EQ(r->PartsList()[static_cast<std::size_t>(part)].Comment.at(0), "Renamed");
    EXPECT_NE(view.PaintBox()->grab().toImage(), before) << "the layouts still show the old comment";
}

// A double-click on a parts row selects its part in every layout and scrolls to the first layout
// with it; choosing another row clears that selection; a part double-clicked in the layouts
// selects its row and stays selected.
TEST_F(ResultViewsWindowTest, PartsSelectionWorksBothWays) {
    TStartedWindow program({QStringLiteral("tavelmorin")}, Messages);
    TMainForm& form = *program;
    test::SolveOnWindow(form, CabinetParts, CabinetStocks);
    TRectPacking* r = form.Sheets()->ActiveSheet->RectPacking;
    ASSERT_NE(r, nullptr);
    TLayoutView& view = *form.ResultPane().LayoutView();
    view.SetZoomPercent(80); // taller than the window
    QCoreApplication::processEvents();
    QScrollBar* v = view.verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    form.ListPages()->setCurrentWidget(form.ListPages()->PartsTabSheet);
    TBoardSizeSetFrame* frame = form.ListPages()->PartsBoardSizeSetFrame;
    QTableView* grid = frame->StringGrid();
    QCoreApplication::processEvents();
    auto cellAt = [grid](int row) { return grid->visualRect(grid->model()->index(row, 1)).center(); };

    for (int row = 0; row < static_cast<int>(CabinetParts.size()); ++row) {
        SCOPED_TRACE(row);
        const std::int32_t part = form.Sheets()->GetPartsIndexOfRow(row);
        ASSERT_GE(part, 0);
        v->setValue(v->maximum());
        const QImage before = view.PaintBox()->grab().toImage();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(row));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellAt(row));
        QCoreApplication::processEvents();
        EXPECT_EQ(view.SelNodeIndex, part) << "the double-click reached no layout";
        std::int32_t pos = 0;
        const TPanelSaw* first = r->SearchSelNode(part, pos, true);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(v->value(),
                  std::clamp(first->DrawnRect.Top - 2 * view.fontMetrics().height(), 0, v->maximum()));
        EXPECT_NE(view.PaintBox()->grab().toImage(), before);
        const TGridRect sel = frame->Selection();
        EXPECT_EQ(sel.Top, row);
        EXPECT_EQ(sel.Bottom, row);
        EXPECT_EQ(sel.Left, 0);
        EXPECT_EQ(sel.Right, grid->model()->columnCount() - 1);
        // Another row chosen: nothing is selected in the layouts any more.
        const int other = (row + 1) % static_cast<int>(CabinetParts.size());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(other));
        EXPECT_EQ(view.SelNodeIndex, -1) << "an earlier highlight stays";
    }

    // From the layouts: the part's row is selected and the part stays selected.
    v->setValue(0);
    QCoreApplication::processEvents();
    view.PaintBox()->grab();
    const TRect d = r->PanelSawList.front()->DrawnRect;
    bool hovered = false;
    QPoint at;
    for (int y = d.Top + 3; y < d.Bottom && !hovered; y += 7)
        for (int x = d.Left + 3; x < d.Right && !hovered; x += 7) {
            at = QPoint(x, y);
            QTest::mouseMove(view.PaintBox(), at);
            hovered = view.StatusText().contains(QStringLiteral("枚数: "));
        }
    ASSERT_TRUE(hovered);
    QTest::mouseDClick(view.PaintBox(), Qt::LeftButton, {}, at);
    ASSERT_GE(view.SelNodeIndex, 0);
    const int selected = frame->Selection().Top;
    EXPECT_EQ(form.Sheets()->GetPartsIndexOfRow(selected), view.SelNodeIndex);
    // And another row chosen in the list clears it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      cellAt((selected + 1) % static_cast<int>(CabinetParts.size())));
    EXPECT_EQ(view.SelNodeIndex, -1) << "the part double-clicked in the layouts stays highlighted";
}

// The result views the sheets call: the used-stock grid after a stock comment edit, the print
// commands after results are freed, the 1D result switch when the lists take a sheet's column sets,
// and the candidate list's origin for a new sheet.
TEST_F(ResultViewsWindowTest, TheSheetsReachTheResultViews) {
    {
        SCOPED_TRACE("a stock comment");
        TStartedWindow program({QStringLiteral("tavelmorin")}, Messages);
        TMainForm& form = *program;
        test::SolveOnWindow(form, CabinetParts, CabinetStocks);
        ASSERT_NE(form.Sheets()->ActiveSheet->RectPacking, nullptr);
        TBoardSizeSetModel& used = form.Sheets()->UsedSourceBoardSizeSetFrame;
        const int usedComment = used.DataItemColNum.colDescription.at(0);
        ASSERT_EQ(used.Grid.Cell(usedComment, 0), "Board 2440 x 1220");
        form.ListPages()->setCurrentWidget(form.ListPages()->SourceTabSheet);
        TBoardSizeSetFrame* frame = form.ListPages()->SourceBoardSizeSetFrame;
        const int col = form.Sheets()->SourceBoardSizeSetFrame.DataItemColNum.colDescription.at(0);
        TypeIntoCell(*frame, col, 0, QStringLiteral("Birch"));
        ASSERT_NE(form.Sheets()->ActiveSheet->RectPacking, nullptr);
        EXPECT_EQ(form.Sheets()->ActiveSheet->RectPacking->SourceList()[0].Comment.at(0), "Birch");
        EXPECT_EQ(used.Grid.Cell(usedComment, 0), "Birch");
    }
    {
        SCOPED_TRACE("results freed");
        TStartedWindow program({QStringLiteral("tavelmorin")}, Messages);
        TMainForm& form = *program;
        test::SolveOnWindow(form, CabinetParts, CabinetStocks);
        ASSERT_NE(form.PrintCommands(), nullptr);
        form.PrintCommands()->UpdatePrintActions();
        ASSERT_TRUE(form.PrintCommands()->FilePrint->isEnabled());
        // An edit that frees the results; no idle moment in between.
        form.ListPages()->setCurrentWidget(form.ListPages()->PartsTabSheet);
        form.ListPages()->EditInsertLine->trigger();
        ASSERT_EQ(form.Sheets()->ActiveSheet->RectPacking, nullptr);
        EXPECT_FALSE(form.PrintCommands()->FilePrint->isEnabled());
        EXPECT_FALSE(form.PrintCommands()->FilePrintPreView->isEnabled());
    }
    {
        SCOPED_TRACE("the 1D switch");
        TStartedWindow program({QStringLiteral("tavelmorin"), QStringLiteral("/Problem=1D")}, Messages);
        TMainForm& form = *program;
        test::SolveOnWindow(form, {"A,1200,20", "B,800,15", "C,450,30", "D,2100,6"}, {"Bar,6000,100"});
        TSheet& s = *form.Sheets()->ActiveSheet;
        ASSERT_TRUE(s.ProcessNumberPriorityRP && s.RemnantsLengthPriorityRP);
        TResultPane& pane = form.ResultPane();
        const struct {
            TPlacementRemnants1D Priority;
            bool BothResults;
        } cases[] = {{lrRemnants, true}, {lrProcesses, true}, {lrRemnants, false}};
        std::unique_ptr<TRectPacking> kept;
        for (const auto& c : cases) {
            s.Options.PlacementPriority1D = c.Priority;
            if (!c.BothResults) kept = std::move(s.RemnantsLengthPriorityRP);
            // The switch shows the opposite first.
            pane.SetPlacementPriority1D(c.Priority != lrRemnants);
            pane.RemnantsPriorityButton()->setEnabled(!c.BothResults);
            pane.PlacementPriority1DPanel()->setVisible(!c.BothResults);
            form.ProjectFiles()->SetBoardSizeSetFrameMode(&s);
            EXPECT_EQ(pane.PlacementPriority1D(), c.Priority == lrRemnants);
            EXPECT_EQ(pane.RemnantsPriorityButton()->isEnabled(), c.BothResults);
            EXPECT_EQ(pane.PlacementPriority1DPanel()->isVisibleTo(&form), c.BothResults);
        }
        s.RemnantsLengthPriorityRP = std::move(kept);
    }
    {
        SCOPED_TRACE("a new sheet");
        TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
        form.resize(1200, 800);
        form.show();
        TSheetBook& book = *form.Sheets();
        std::vector<std::unique_ptr<test::PanelJob>> jobs;
        GiveCandidates(*book.ActiveSheet, 15, jobs);
        form.RunLifecycle()->ZKPDone();
        QCoreApplication::processEvents();
        QTreeWidget* list = form.ResultPane().CandidateList();
        ASSERT_FALSE(list->isHidden());
        ASSERT_GT(list->verticalScrollBar()->maximum(), 1);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() - 1);
        const PSheet added = book.CreateSheet();
        EXPECT_EQ(added->ListViewOrigin.y, list->verticalScrollBar()->value());
        EXPECT_GT(added->ListViewOrigin.y, 0);
        delete added;
    }
}

// Hovering a block of several unrotated pieces with a kerf between them says they lie as listed.
TEST_F(ResultViewsWindowTest, HoverTellsTheBlocksOrientationByItsCategory) {
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
    TSheet& sheet = *form.Sheets()->ActiveSheet;
    sheet.StrKerfSize = "10";
    sheet.RotateRadioGroupIndex = 1; // no part may be rotated
    test::SolveOnWindow(form, {"A,300,200,12", "B,250,150,8"}, {"S,1200,800,2,"});
    TRectPacking* r = sheet.RectPacking;
    ASSERT_NE(r, nullptr);
    ASSERT_GT(r->KerfSize(), 0);
    // The job has blocks of several pieces side by side, none of them rotated.
    int wideBlocks = 0;
    for (const auto& L : r->PanelSawList)
        WalkPreOrder(static_cast<const TBoardNode*>(L->RootNode.get()), [&](const TBoardNode* n) {
            if (!n->IsPartsBlock()) return;
            EXPECT_EQ(n->Category, cgPartsSide);
            wideBlocks += n->colCount > 1;
        });
    ASSERT_GT(wideBlocks, 0);
    TLayoutView& view = *form.ResultPane().LayoutView();
    view.PaintBox()->grab();
    int parts = 0;
    for (const auto& L : r->PanelSawList) {
        const TRect d = L->DrawnRect;
        if (d.Bottom > view.PaintBox()->height()) break;
        for (int y = d.Top + 2; y < d.Bottom; y += 4)
            for (int x = d.Left + 2; x < d.Right; x += 4) {
                QTest::mouseMove(view.PaintBox(), QPoint(x, y));
                const QString text = view.StatusText();
                if (!text.contains(QStringLiteral("枚数: "))) continue;
                ++parts;
                ASSERT_TRUE(text.startsWith(QStringLiteral("横置き "))) << text.toStdString();
            }
    }
    EXPECT_GT(parts, 0);
}

// A project opened on the command line shows the zoom track bar where its zoom is: the bar's 100
// is the zoom at which the widest layout fills the screen, whichever way the project came in.
TEST_F(ResultViewsWindowTest, TheZoomTrackBarFollowsTheZoomOfAProjectOpenedOnTheCommandLine) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("cabinet.tvmx"));
    {
        TStartedWindow program({QStringLiteral("tavelmorin")}, Messages);
        test::SolveOnWindow(*program, CabinetParts, CabinetStocks);
        ASSERT_TRUE(program->Documents()->FileSaveAsAccept(file));
    }
    const struct {
        const char* Name;
        bool OnTheCommandLine;
    } cases[] = {{"command line", true}, {"open command", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList args{QStringLiteral("tavelmorin")};
        if (c.OnTheCommandLine) args << file;
        TStartedWindow program(args, Messages);
        TMainForm& form = *program;
        if (!c.OnTheCommandLine) {
            form.resize(1200, 800);
            form.show();
            ASSERT_TRUE(form.Documents()->FileOpenAccept(file));
        }
        form.resize(1200, 800);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        TSheet& s = *form.Sheets()->ActiveSheet;
        ASSERT_NE(s.RectPacking, nullptr);
        TLayoutView& view = *form.ResultPane().LayoutView();
        ASSERT_EQ(view.Result(), s.RectPacking);
        const double screen = view.screen()->availableGeometry().width();
        EXPECT_NEAR(s.ScreenWidthRatio, screen / WidestLayout(*s.RectPacking), 1e-9);
        QSlider* bar = form.ResultPane().ZoomTrackBar();
        const int expected = static_cast<int>(std::lround(s.ZoomRatio / s.ScreenWidthRatio * 100.0));
        EXPECT_GT(expected, bar->minimum());
        EXPECT_LT(expected, bar->maximum());
        EXPECT_EQ(bar->value(), expected);
        // One step to the right zooms in a little, no jump.
        const double zoom = s.ZoomRatio;
        bar->setValue(bar->value() + 1);
        EXPECT_GT(s.ZoomRatio, zoom);
        EXPECT_LT(s.ZoomRatio, zoom * 1.2);
    }
}

// The value panel is a read-only list of the shown result's figures: no grid headers or row numbers,
// every name in full, a Copy entry; it gives way to the candidate list.
TEST_F(ResultViewsWindowTest, TheValuePanelIsAReadOnlyListThatGivesWayToTheCandidates) {
    TStartedWindow program({QStringLiteral("tavelmorin")}, Messages);
    TMainForm& form = *program;
    test::SolveOnWindow(form, CabinetParts, CabinetStocks);
    TSheet& sheet = *form.Sheets()->ActiveSheet;
    ASSERT_NE(sheet.RectPacking, nullptr);
    TResultPane& pane = form.ResultPane();
    form.ListPages()->setCurrentWidget(form.ListPages()->UsedSourceTabSheet);
    QCoreApplication::processEvents();
    QTableWidget* values = pane.ValueListEditor();
    ASSERT_TRUE(pane.ValuePanel()->isVisible());
    EXPECT_TRUE(values->horizontalHeader()->isHidden());
    EXPECT_TRUE(values->verticalHeader()->isHidden());
    const QString summary = QString::fromStdString(GetResultSummaryText(*sheet.RectPacking, &sheet, {}));
    const QStringList lines = summary.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(values->rowCount(), lines.size());
    ASSERT_GE(lines.size(), 6);
    for (int i = 0; i < values->rowCount(); ++i) {
        const QString name = values->item(i, 0)->text();
        EXPECT_TRUE(lines[i].startsWith(name + QLatin1Char('=')));
        EXPECT_GE(values->columnWidth(0), values->fontMetrics().horizontalAdvance(name))
            << name.toStdString() << " is cut off";
        // No cell opens an editor.
        const QString value = values->item(i, 1)->text();
        values->setCurrentCell(i, 1);
        QTest::keyClick(values, Qt::Key_F2);
        QTest::keyClicks(values, QStringLiteral("9"));
        EXPECT_EQ(values->indexWidget(values->model()->index(i, 1)), nullptr);
        QTest::keyClick(values, Qt::Key_Return);
        EXPECT_EQ(values->item(i, 1)->text(), value);
    }
    EXPECT_EQ(values->item(0, 1)->text(), lines[0].mid(lines[0].indexOf(QLatin1Char('=')) + 1));
    // Copy puts the lines on the clipboard, each ended by CR LF.
    QAction* copy = nullptr;
    for (QAction* a : values->actions())
        if (a->text() == QStringLiteral("コピー(&C)")) copy = a;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(values->contextMenuPolicy(), Qt::ActionsContextMenu);
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), summary);

    // Several candidates: the candidate list shows them, the value panel gives way.
    std::vector<std::unique_ptr<test::PanelJob>> jobs;
    const PSheet other = form.Sheets()->CreateSheet();
    form.Sheets()->InsertTab(1, TSheetTab{"B", other->Color, other});
    form.SheetCommands()->SyncTabBar();
    GiveCandidates(*other, 3, jobs);
    form.SheetCommands()->SwitchTo(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane.CandidateList()->isHidden());
    EXPECT_TRUE(pane.ValuePanel()->isHidden()) << "the value panel stays beside the candidates";
    form.SheetCommands()->SwitchTo(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane.CandidateList()->isHidden());
    EXPECT_FALSE(pane.ValuePanel()->isHidden());
    EXPECT_EQ(values->rowCount(), lines.size());
}

// The 1D text keeps each formula line and table row on one line; a narrow text scrolls sideways.
TEST_F(ResultViewsWindowTest, TheOneDTextDoesNotWrap) {
    TStartedWindow program({QStringLiteral("tavelmorin"), QStringLiteral("/Problem=1D")}, Messages);
    TMainForm& form = *program;
    test::SolveOnWindow(form, {"Long comment of a part,1200,20", "B,800,15", "C,450,30", "D,2100,6"},
                        {"A bar with a long comment,6000,100"});
    QPlainTextEdit* memo = form.ResultPane().LineModeMemo();
    ASSERT_FALSE(memo->isHidden());
    form.LSplitter()->setSizes({1000, 200});
    QCoreApplication::processEvents();
    ASSERT_LT(memo->viewport()->width(),
              memo->fontMetrics().horizontalAdvance(memo->toPlainText().split(u'\n').at(3)));
    int lines = 0;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next(), ++lines)
        EXPECT_LE(b.layout()->lineCount(), 1) << b.text().toStdString();
    EXPECT_GT(lines, 8);
    EXPECT_GT(memo->horizontalScrollBar()->maximum(), 0);
}

// Inserting the sheets of a project or a sheet document from a file leaves no progress panel or
// text behind.
TEST_F(ResultViewsWindowTest, InsertingSheetsFromAFileEndsItsProgress) {
    QTemporaryDir dir;
    const QString project = QDir(dir.path()).filePath(QStringLiteral("cabinet.tvmx"));
    const QString document = QDir(dir.path()).filePath(QStringLiteral("cabinet.xml"));
    {
        TStartedWindow program({QStringLiteral("tavelmorin")}, Messages);
        test::SolveOnWindow(*program, CabinetParts, CabinetStocks);
        ASSERT_TRUE(program->Documents()->FileSaveAsAccept(project));
        SaveToXML(*program->ProjectFiles(), document.toStdString(), 0);
    }
    for (const QString& file : {project, document}) {
        SCOPED_TRACE(file.toStdString());
        TStartedWindow program({QStringLiteral("tavelmorin")}, Messages);
        TMainForm& form = *program;
        form.resize(1200, 800);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto* panel = form.findChild<QFrame*>(QStringLiteral("ProgressBarPanel"));
        ASSERT_NE(panel, nullptr);
        form.SheetCommands()->InsertFromFile(file);
        QCoreApplication::processEvents();
        ASSERT_EQ(form.Sheets()->Tabs().size(), 2u);
        ASSERT_NE(form.Sheets()->ActiveSheet->RectPacking, nullptr);
        EXPECT_TRUE(panel->isHidden()) << "the progress panel stays on screen";
        EXPECT_FALSE(form.statusBar()->currentMessage().contains(QStringLiteral("ファイル オープン中")));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

} // namespace
} // namespace tvm
