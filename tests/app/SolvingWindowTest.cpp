// The main window while a real solve runs and after it: what the user can reach.
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "SolvedWindow.h"
#include "app/OptionsModel.h"
#include "app/ProjectFilesHost.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/TavelmorinMain.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tvm {
namespace {

// The window's commands: its own actions and every item of its menus.
QList<QAction*> WindowCommands(TMainForm& form) {
    QList<QAction*> list;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || list.contains(a)) continue;
            list << a;
            if (a->menu()) walk(a->menu());
        }
    };
    for (QAction* a : form.actions())
        if (!list.contains(a)) list << a;
    for (QAction* top : form.menuBar()->actions()) {
        list << top;
        if (top->menu()) walk(top->menu());
    }
    list.removeAll(test::NamedChild<QAction>(form, "ToolTerminate"));
    return list;
}

QStringList EnabledNames(const QList<QAction*>& actions) {
    QStringList names;
    for (QAction* a : actions)
        if (a->isEnabled()) names << (a->objectName().isEmpty() ? a->text() : a->objectName());
    return names;
}

class SolvingWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }

    // A job of 40 part types on unlimited boards, with a convergence time far beyond the test: the
    // run goes on until it is stopped.
    void StartLongRun(TMainForm& form) {
        TOptionsModel options;
        TProjectFilesHost(*form.Sheets(), options, *form.RI(), {}, "1", "")
            .SetBoardSizeSetFrameMode(form.Sheets()->ActiveSheet);
        std::vector<std::string> parts, stocks{"Board,2440,1220,,48"};
        for (int i = 0; i < 40; ++i)
            parts.push_back(QStringLiteral("P%1,%2,%3,%4")
                                .arg(i)
                                .arg(100 + i * 173 % 800)
                                .arg(100 + i * 97 % 600)
                                .arg(1 + i % 6)
                                .toStdString());
        form.Sheets()->PartsBoardSizeSetFrame.LoadFromStringList(&parts);
        form.Sheets()->SourceBoardSizeSetFrame.LoadFromStringList(&stocks);
        form.Sheets()->ActiveSheet->Options.ConvergenceJudgmentTime = 99999;
        QTest::keyClick(&form, Qt::Key_F9);
        ASSERT_TRUE(form.SolveActive());
    }

    // Stops the run with the progress panel's button once a first solution exists, and waits for
    // the run's end.
    void StopRun(TMainForm& form) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form.RunLifecycle()->ZKMSolver()->Snapshot().TotalCalculated > 0; }, 60000));
        test::NamedChild<QPushButton>(form, "ToolTerminateSpeedButton")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.SolveActive(); }, 60000));
        QCoreApplication::processEvents();
    }

    TMainForm& ShownForm() {
        Form = std::make_unique<TMainForm>(QStringList{QStringLiteral("tavelmorin")}, nullptr, &Messages);
        // As the program makes them once the main window exists.
        Form->CreatePrintServices();
        Form->resize(1200, 800);
        Form->show();
        Form->activateWindow();
        (void)QTest::qWaitForWindowActive(Form.get());
        return *Form;
    }

    test::TFreshConfig Config;
    QTemporaryDir Dir;
    test::TRecordingMessages Messages;
    std::unique_ptr<TMainForm> Form;
};

// While a run is active only its stop button is usable: no command, menu, list, tab or view
// takes input, tabs, drops and closing are refused; once the run has ended all of it is back.
TEST_F(SolvingWindowTest, TheWindowIsLockedWhileARunIsActive) {
    TMainForm& form = ShownForm();
    TSheetBook& book = *form.Sheets();
    PSheet second = book.CreateSheet();
    book.InsertTab(1, TSheetTab{"B", second->Color, second});
    form.SheetCommands()->SyncTabBar();
    TListPages& pages = *form.ListPages();
    TResultPane& pane = form.ResultPane();
    const QStringList enabledBefore = EnabledNames(WindowCommands(form));
    ASSERT_GT(enabledBefore.size(), 30) << "the window's commands are usable before the run";

    StartLongRun(form);
    PSheet first = book.ActiveSheet;
    const ISolverRun* solver = form.RunLifecycle()->ZKMSolver();

    EXPECT_EQ(EnabledNames(WindowCommands(form)).join(u' ').toStdString(), "") << "no command during the run";
    EXPECT_TRUE(test::NamedChild<QAction>(form, "ToolTerminate")->isEnabled());
    EXPECT_TRUE(test::NamedChild<QPushButton>(form, "ToolTerminateSpeedButton")->isEnabled());
    const std::vector<std::pair<const char*, QWidget*>> controls{
        {"parts list", pages.PartsBoardSizeSetFrame->StringGrid()},
        {"stock list", pages.SourceBoardSizeSetFrame->StringGrid()},
        {"first-usage stock list", pages.StockBoardSizeSetFrame->StringGrid()},
        {"remnant list", pages.SpaceSetFrame->StringGrid()},
        {"unplaced-parts list", pages.CanNotArrangementSetFrame->StringGrid()},
        {"used-stock list", pages.UsedSourceBoardSizeSetFrame->StringGrid()},
        {"list pages", &pages},
        {"sheet memo", pages.SheetMemo},
        {"sheet tabs", form.RzTabControl()},
        {"layout view", pane.LayoutView()},
        {"layout drawing", pane.LayoutView()->PaintBox()},
        {"candidate list", pane.CandidateList()},
        {"zoom track bar", pane.ZoomTrackBar()},
        {"zoom caption", pane.ZoomCaption()},
        {"1D result switch", pane.RemnantsPriorityButton()},
    };
    for (const auto& [what, widget] : controls)
        EXPECT_FALSE(widget->isEnabled()) << what << " during the run";
    EXPECT_FALSE(pane.PlacementPriority1DPanel()->isVisible());
    ASSERT_NE(form.ToolBar(), nullptr);
    int buttons = 0;
    for (QToolButton* b : form.ToolBar()->findChildren<QToolButton*>()) {
        if (!b->defaultAction()) continue; // the bar's own extension button
        ++buttons;
        EXPECT_EQ(b->isEnabled(), b->objectName() == QLatin1String("TerminateToolButton"))
            << b->objectName().toStdString() << " during the run";
    }
    EXPECT_GE(buttons, 10);

    // What the user tries: typing into the parts list, F9, the other tab, a dropped list, closing.
    const std::vector<std::string> partsBefore = book.PartsBoardSizeSetFrame.Grid.RowCells(0);
    TStringGrid* grid = pages.PartsBoardSizeSetFrame->StringGrid();
    const auto typeIntoParts = [grid] {
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QTest::keyClicks(grid, QStringLiteral("9"));
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Delete);
    };
    typeIntoParts();
    EXPECT_EQ(book.PartsBoardSizeSetFrame.Grid.RowCells(0), partsBefore);
    QTest::keyClick(&form, Qt::Key_F9);
    EXPECT_EQ(form.RunLifecycle()->ZKMSolver(), solver) << "no second run";
    QTest::mouseClick(form.RzTabControl(), Qt::LeftButton, {}, form.RzTabControl()->tabRect(1).center());
    EXPECT_EQ(form.RzTabControl()->currentIndex(), 0);
    EXPECT_EQ(book.ActiveSheet, first);
    const QString list = Dir.filePath(QStringLiteral("parts.csv"));
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Dropped,100,100,1\r\n");
    }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(list)});
    const QPoint point = grid->mapTo(&form, grid->rect().center());
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    EXPECT_EQ(book.PartsBoardSizeSetFrame.Grid.RowCells(0), partsBefore);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.SolveActive());

    StopRun(form);
    ASSERT_TRUE(first->RectPacking) << "the stopped run leaves its best result";
    QStringList enabledAfter = EnabledNames(WindowCommands(form));
    for (const QString& name : enabledBefore)
        EXPECT_TRUE(enabledAfter.contains(name)) << name.toStdString() << " after the run";
    EXPECT_FALSE(test::NamedChild<QAction>(form, "ToolTerminate")->isEnabled());
    for (const auto& [what, widget] : controls) {
        if (widget == pane.RemnantsPriorityButton()) continue; // a 2D result has no 1D switch
        EXPECT_TRUE(widget->isEnabled()) << what << " after the run";
    }
    QTest::mouseClick(form.RzTabControl(), Qt::LeftButton, {}, form.RzTabControl()->tabRect(1).center());
    EXPECT_EQ(form.RzTabControl()->currentIndex(), 1);
    EXPECT_EQ(book.ActiveSheet, second);
    form.SheetCommands()->SwitchTo(0);
    typeIntoParts();
    EXPECT_NE(book.PartsBoardSizeSetFrame.Grid.RowCells(0), partsBefore) << "the list takes input again";
}

// The progress panel carries the run's progress bar: it shows with the panel, starts empty and
// fills as the run goes on; the bar of the file-progress panel stays out of it.
TEST_F(SolvingWindowTest, TheProgressPanelShowsTheRunsProgressOnItsBar) {
    TMainForm& form = ShownForm();
    auto* fileBar = test::NamedChild<QProgressBar>(form, "ProgressBar");
    const int fileBarBefore = fileBar->value();
    StartLongRun(form);
    auto* panel = test::NamedChild<QFrame>(form, "SolveingPanel");
    ASSERT_TRUE(panel->isVisible());
    auto* bar = panel->findChild<QProgressBar*>(QStringLiteral("TotalProgressBar"));
    ASSERT_NE(bar, nullptr) << "the progress panel has its bar";
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 10000);
    EXPECT_EQ(bar->value(), 0) << "empty at the start of the run";
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0 || bar->maximum() == 0; }, 60000))
        << "the ticks fill the bar";
    EXPECT_TRUE(panel->geometry().contains(bar->mapTo(&form, bar->rect().bottomRight())))
        << "the bar lies inside the panel";
    EXPECT_EQ(fileBar->value(), fileBarBefore);
    EXPECT_TRUE(test::NamedChild<QFrame>(form, "ProgressBarPanel")->isHidden());
    StopRun(form);
    EXPECT_FALSE(panel->isVisible());
}

// Runs the event loop until it falls idle (it waits for the next event).
void RunUntilIdle() {
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The solve, recalculation and print commands follow the sheets at every idle moment: an edit of a
// solved job frees its result, and F9 solves it again at once; no timer polls for it.
TEST_F(SolvingWindowTest, CommandsFollowTheSheetsAtIdle) {
    TMainForm& form = ShownForm();
    test::SolveOnWindow(form, {"A,600,400,1", "B,300,200,2"}, {"S,1200,800,1,"});
    PSheet sheet = form.Sheets()->ActiveSheet;
    ASSERT_TRUE(sheet->RectPacking);
    auto* solve = test::NamedChild<QAction>(form, "ToolSolve");
    auto* recalculation = test::NamedChild<QAction>(form, "ToolRecalculation");
    auto* preview = test::NamedChild<QAction>(form, "FilePrintPreView");
    auto* print = test::NamedChild<QAction>(form, "FilePrint");
    RunUntilIdle();
    EXPECT_FALSE(solve->isEnabled()) << "every sheet is solved";
    EXPECT_TRUE(recalculation->isEnabled());
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(print->isEnabled());

    // The user types a new width into the parts list.
    TStringGrid* grid = form.ListPages()->PartsBoardSizeSetFrame->StringGrid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClicks(grid, QStringLiteral("500"));
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(sheet->RectPacking, nullptr) << "the edit freed the result";
    RunUntilIdle();
    EXPECT_TRUE(solve->isEnabled()) << "F9 solves the edited job";
    EXPECT_TRUE(recalculation->isEnabled());
    EXPECT_FALSE(preview->isEnabled()) << "nothing to print";
    EXPECT_FALSE(print->isEnabled());
    QStringList polling;
    for (QTimer* t : form.findChildren<QTimer*>())
        if (t->isActive() && !t->isSingleShot()) polling << t->parent()->metaObject()->className();
    EXPECT_EQ(polling.join(u' ').toStdString(), "") << "no timer polls while the window is idle";

    // F9 runs, and the commands follow the new result.
    QTest::keyClick(&form, Qt::Key_F9);
    ASSERT_TRUE(form.SolveActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.SolveActive(); }, 30000));
    RunUntilIdle();
    ASSERT_TRUE(sheet->RectPacking);
    EXPECT_FALSE(solve->isEnabled());
    EXPECT_TRUE(preview->isEnabled());
}

} // namespace
} // namespace tvm
