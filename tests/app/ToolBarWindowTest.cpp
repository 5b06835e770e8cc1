// The main window's tool bar as the user meets it.
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "app/OptionsModel.h"
#include "app/ProjectFilesHost.h"
#include "app/widgets/TavelmorinMain.h"
#include "sheets/SheetBook.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace tvm {
namespace {

// Fixture that gives each test its own main window, built but not yet shown, with its messages
// going to a recorder. The tests call show() themselves, because the tool bar does not exist
// before that.
class ToolBarWindowTest : public ::testing::Test {
protected:
    // Qt allows no widget before the application object, so TestApplication() has to come first.
    void SetUp() override {
        test::TestApplication();
        Form = std::make_unique<TMainForm>(QStringList{QStringLiteral("tavelmorin")}, nullptr, &Messages);
        // As the program makes them once the main window exists.
        Form->CreatePrintServices();
    }

    // Searches the tool bar's children by object name. The result is null both before the bar
    // exists and when no button has that name, so callers assert it before use.
    QToolButton* Button(const char* name) const {
        return Form->ToolBar() ? Form->ToolBar()->findChild<QToolButton*>(QString::fromLatin1(name))
                               : nullptr;
    }

    // Members are destroyed in reverse order: the window goes first, while the recorder whose
    // address it was given still exists.
    test::TFreshConfig Config;
    test::TRecordingMessages Messages;
    std::unique_ptr<TMainForm> Form;
};

// The buttons in their groups, each with its command, its icon from the desktop's theme and a tip
// that names the command and its key.
TEST_F(ToolBarWindowTest, TheToolBarHoldsTheCommandsWithIconsAndTips) {
    EXPECT_EQ(Form->ToolBar(), nullptr) << "made when the window is first shown";
    Form->show();
    QToolBar* bar = Form->ToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("ToolBar"));
    EXPECT_TRUE(bar->isVisible());
    // Flattens the bar to one line of object names with "|" for a separator, so a moved, missing
    // or extra entry shows up in a single comparison.
    QStringList order;
    for (QAction* a : bar->actions())
        order << (a->isSeparator() ? QStringLiteral("|") : bar->widgetForAction(a)->objectName());
    EXPECT_EQ(order.join(u' '),
              QStringLiteral("FileNewToolButton FileOpenToolButton FileSaveToolButton | CutToolButton "
                             "CopyToolButton PasteToolButton UndoToolButton | SearchFindToolButton "
                             "PrintPreViewToolButton | SolveToolButton TerminateToolButton"));
    // An empty Tip means that the exact text is not compared; the general rules for tips in the
    // loop still apply to that button.
    const struct {
        const char* Button;
        const char* Action;
        const char* Icon;
        QString Tip;
    } cases[] = {
        {"FileNewToolButton", "FileNew", "document-new", QStringLiteral("新規作成 (Ctrl+N)")},
        {"FileOpenToolButton", "FileOpen", "document-open", QStringLiteral("開く (Ctrl+O)")},
        {"FileSaveToolButton", "FileSave", "document-save", QStringLiteral("上書保存 (Ctrl+S)")},
        {"CutToolButton", "EditCut", "edit-cut", QStringLiteral("切り取り (Ctrl+X)")},
        {"CopyToolButton", "EditCopy", "edit-copy", QStringLiteral("コピー (Ctrl+C)")},
        {"PasteToolButton", "EditPaste", "edit-paste", QStringLiteral("貼り付け (Ctrl+V)")},
        {"UndoToolButton", "EditUndo", "edit-undo", QStringLiteral("元に戻す (Ctrl+Z)")},
        {"SearchFindToolButton", "EditSearchFind", "edit-find", QString()},
        {"PrintPreViewToolButton", "FilePrintPreView", "document-print-preview",
         QStringLiteral("印刷プレビュー")},
        {"SolveToolButton", "ToolSolve", "system-run", QStringLiteral("配置計算 (F9)")},
        {"TerminateToolButton", "ToolTerminate", "process-stop", QStringLiteral("強制終了")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        QToolButton* button = Button(c.Button);
        ASSERT_NE(button, nullptr);
        QAction* action = button->defaultAction();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), QString::fromLatin1(c.Action));
        EXPECT_EQ(action->icon().name(), QString::fromLatin1(c.Icon));
        // The name only tells which theme icon was asked for; a pixmap that is not null shows that
        // there is something to draw.
        EXPECT_FALSE(button->icon().pixmap(24).isNull()) << "the theme has the icon";
        const QString tip = button->toolTip();
        // The mnemonic mark and the trailing dots belong to menu texts and must not reach the tip.
        EXPECT_FALSE(tip.contains(u'&')) << tip.toStdString();
        EXPECT_FALSE(tip.endsWith(QStringLiteral("..."))) << tip.toStdString();
        // With a shortcut the tip has to end in the key as the platform writes it, such as "
        // (Ctrl+S)". A command without one, like the print preview, has the bare text.
        if (!action->shortcut().isEmpty()) {
            EXPECT_TRUE(tip.endsWith(QStringLiteral(" (") +
                                     action->shortcut().toString(QKeySequence::NativeText) + u')'))
                << tip.toStdString();
        }
        if (!c.Tip.isEmpty()) {
            EXPECT_EQ(tip, c.Tip);
        }
    }
}

// A button is its command: enabled with it, and a click runs it.
TEST_F(ToolBarWindowTest, TheButtonsFollowTheirCommands) {
    Form->show();
    QToolButton* solve = Button("SolveToolButton");
    QToolButton* stop = Button("TerminateToolButton");
    ASSERT_TRUE(solve && stop);
    EXPECT_TRUE(solve->isEnabled());
    EXPECT_FALSE(stop->isEnabled()) << "no run to stop";
    TOptionsModel options;
    TProjectFilesHost(*Form->Sheets(), options, *Form->RI(), {}, "1", "")
        .SetBoardSizeSetFrameMode(Form->Sheets()->ActiveSheet);
    // The run must last until the stop button is clicked. If it ended by itself first, that button
    // would be disabled again and the click would do nothing.
    std::vector<std::string> parts{"A,600,400,1", "B,300,200,2"}, stocks{"S,1200,800,1,"};
    Form->Sheets()->PartsBoardSizeSetFrame.LoadFromStringList(&parts);
    Form->Sheets()->SourceBoardSizeSetFrame.LoadFromStringList(&stocks);
    Form->Sheets()->ActiveSheet->Options.ConvergenceJudgmentTime = 99999;
    // A real mouse click passes through the button's own event handling, so it also proves the
    // link from button to command.
    QTest::mouseClick(solve, Qt::LeftButton);
    ASSERT_TRUE(Form->SolveActive()) << "the button solves";
    EXPECT_FALSE(solve->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);
    // Stopping is not immediate. The wait keeps the event loop running for up to 60000 ms until no
    // run is active, and only then is the button's state read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->SolveActive(); }, 60000)) << "the button stops";
    EXPECT_FALSE(stop->isEnabled());
}

} // namespace
} // namespace tvm
