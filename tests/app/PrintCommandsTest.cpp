#include "app/widgets/PrintCommands.h"

#include "PdfInfo.h"
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "SolvedWindow.h"
#include "app/widgets/PrintServices.h"
#include "app/widgets/ProgramWindows.h"
#include "app/widgets/TavelmorinMain.h"
#include "engine/RectPacking.h"
#include "results/widgets/PrintPreViewForm.h"
#include "results/widgets/PrintSetUpForm.h"
#include "results/widgets/SetPartsColorForm.h"
#include "sheets/SheetBook.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace tvm {
namespace {

// The main window with its print commands and dialogs, as the program makes them.
class PrintCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApplication();
        qputenv("CUPS_SERVER", "127.0.0.1:1");
    }
    void TearDown() override {
        Windows.reset();
        qunsetenv("CUPS_SERVER");
    }
    void Make(const QStringList& args) {
        Windows = std::make_unique<TProgramWindows>(args, &Messages);
        Form = &Windows->Main();
        Commands = Form->PrintCommands();
    }
    TMainDialogs& Dialogs() { return Windows->Dialogs(); }
    test::TFreshConfig Config;
    test::TRecordingMessages Messages;
    std::unique_ptr<TProgramWindows> Windows;
    TMainForm* Form = nullptr;
    TPrintCommands* Commands = nullptr;
};

TEST_F(PrintCommandsTest, CommandsSitInTheFileMenuAndWaitForResults) {
    Make({QStringLiteral("tavelmorin")});
    auto* file = Form->findChild<QMenu*>(QStringLiteral("MenuFile"));
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    for (QAction* a : {Commands->FilePageSetUp, Commands->FilePrintPreView, Commands->FilePrint})
        EXPECT_TRUE(items.contains(a)) << a->objectName().toStdString();
    EXPECT_EQ(Commands->FilePrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    Commands->UpdatePrintActions();
    EXPECT_TRUE(Commands->FilePageSetUp->isEnabled());
    EXPECT_FALSE(Commands->FilePrintPreView->isEnabled()); // no sheet holds a result
    EXPECT_FALSE(Commands->FilePrint->isEnabled());
    // Running the commands anyway composes nothing and opens nothing.
    Commands->FilePrintExecute();
    ASSERT_NE(Dialogs().MadePrintPreViewForm(), nullptr);
    EXPECT_TRUE(Dialogs().MadePrintPreViewForm()->MetaFileList().empty());
    EXPECT_TRUE(Messages.Records.empty());
}

TEST_F(PrintCommandsTest, UnattendedPrintWithoutPagesFails) {
    Make({QStringLiteral("tavelmorin"), QStringLiteral("/Print"), QStringLiteral("/PrintPort=none.pdf"),
          QStringLiteral("/PrintColumns=9")});
    // Nothing to compose: the finish records 247; the bad option its own code, once.
    EXPECT_FALSE(Commands->CMDLinePrint());
    EXPECT_FALSE(Commands->CMDLinePrint());
    const std::vector<int> codes = Form->ExitCodeList().Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 301), 1);
    EXPECT_FALSE(QFile::exists(QStringLiteral("none.pdf")));
}

TEST_F(PrintCommandsTest, ProgressMovesTheBarsOfTheWindowAndBothDialogs) {
    Make({QStringLiteral("tavelmorin")});
    QProgressBar* bars[] = {Form->FileProgressBar(), Dialogs().PrintSetUpForm()->ProgressBar,
                            Dialogs().PrintPreViewForm()->ProgressBar};
    for (double share : {0.25, 1.0}) {
        SCOPED_TRACE(share);
        Commands->ShowProgress(share);
        for (QProgressBar* bar : bars)
            EXPECT_EQ(bar->value(), static_cast<int>(share * bar->maximum()));
    }
}

// Where the program makes its dialogs on first use, the page setup is read without the dialog, the
// dialog made later shows and edits that same page setup, and the preview and the colour list
// dialog wait too.
TEST_F(PrintCommandsTest, ThePageSetUpLivesWithoutItsDialog) {
    Make({QStringLiteral("tavelmorin"), QStringLiteral("/PrintColumns=3")});
    TPrintCommands& commands = *Commands;
    EXPECT_EQ(Dialogs().MadePrintSetUpForm(), nullptr);
    ASSERT_TRUE(commands.HasPageSetUp());
    EXPECT_EQ(commands.PageSetUp().Settings().ColumnNumber, 3);

    TPrintSetUpForm* form = Dialogs().PrintSetUpForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Dialogs().PrintSetUpForm(), form);
    EXPECT_EQ(form->parent(), Form);
    EXPECT_EQ(&form->Settings(), &commands.PageSetUp().Settings());
    EXPECT_EQ(form->ColumnNumberRzSpinEdit->value(), 3);
    form->ColumnNumberRzSpinEdit->setValue(2);
    form->OKButtonClick();
    EXPECT_EQ(commands.PageSetUp().Settings().ColumnNumber, 2);

    // The preview too is made when first needed, and once.
    EXPECT_EQ(Dialogs().MadePrintPreViewForm(), nullptr);
    TPrintPreViewForm* preview = Dialogs().PrintPreViewForm();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(Dialogs().PrintPreViewForm(), preview);
    EXPECT_EQ(preview->parent(), Form);

    // The colour list starts as the default list without its dialog, which edits that list.
    TPrintServices& services = *Form->PrintServices();
    EXPECT_EQ(Dialogs().MadePartsColorForm(), nullptr);
    ASSERT_TRUE(services.HasColours());
    EXPECT_GE(services.Colours().Count(), 3);
    TSetPartsColorForm* colours = Dialogs().PartsColorForm();
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(Dialogs().PartsColorForm(), colours);
    EXPECT_EQ(&colours->List(), &services.Colours());
    EXPECT_EQ(colours->Edited().Count(), services.Colours().Count());
}

// The page setup's OK tells the program, and the preview's pages follow the new settings.
TEST_F(PrintCommandsTest, NewPageSettingsComposeThePreviewAnew) {
    Make({QStringLiteral("tavelmorin")});
    test::SolveOnWindow(*Form, {"A,600,400,6", "B,300,300,3"}, {"S,1200,800,3,"});
    Form->Sheets()->ActiveSheet->PrintingTarget = true;
    TPrintPreViewForm* preview = Dialogs().PrintPreViewForm();
    ASSERT_NE(preview, nullptr);
    preview->PreViewDraw();
    ASSERT_TRUE(preview->PagesCurrent());

    TPrintSetUpForm* setUp = Dialogs().PrintSetUpForm();
    ASSERT_NE(setUp, nullptr);
    QTimer::singleShot(0, setUp, [setUp] {
        setUp->ColumnNumberRzSpinEdit->setValue(setUp->ColumnNumberRzSpinEdit->value() + 1);
        setUp->OKButtonClick();
    });
    ASSERT_EQ(setUp->exec(), QDialog::Accepted);
    EXPECT_TRUE(preview->PagesCurrent()) << "composed for the settings in force";
    EXPECT_TRUE(Messages.Records.empty());
}

// The colour list dialog's OK colours the results on the sheets from the new list.
TEST_F(PrintCommandsTest, TheColourListsOkColoursTheShownResult) {
    Make({QStringLiteral("tavelmorin")});
    test::SolveOnWindow(*Form, {"A,600,400,6", "B,300,300,3"}, {"S,1200,800,3,"});
    const TRectPacking& result = *Form->Sheets()->ActiveSheet->RectPacking;
    TSetPartsColorForm* colours = Dialogs().PartsColorForm();
    ASSERT_NE(colours, nullptr);
    colours->show();
    TPartsBrushStyle freeSpace = colours->Edited().Items().front();
    freeSpace.Back = freeSpace.Back == 0x123456 ? 0x654321 : 0x123456;
    ASSERT_NE(result.NotUsed.Back, freeSpace.Back);
    colours->ColorListBox->setCurrentRow(0);
    colours->SetEditorStyle(freeSpace);
    colours->ModifySpeedButtonClick();
    colours->OKButtonClick();
    EXPECT_EQ(result.NotUsed.Back, freeSpace.Back) << "the free space takes the list's new look";
}

// Printing under "Print" on the program's windows, whose dialogs are made on first use: the pages
// go to the output file and no window is made for them, neither the preview nor the page setup.
TEST_F(PrintCommandsTest, UnattendedPrintMakesNoWindow) {
    const QString pdf = Config.Path() + QStringLiteral("/out.pdf");
    // The printer object over QPrinter, made afresh for these windows.
    SetPrinter(nullptr);
    struct TPrinterGoes {
        ~TPrinterGoes() { SetPrinter(nullptr); }
    } printerGoes;
    Make({QStringLiteral("tavelmorin"), QStringLiteral("/PrintPort=") + pdf,
          QStringLiteral("/PrintHeaderLeft=Unattended &p/&P")});
    test::SolveOnWindow(*Form, {"A,600,400,2", "B,300,200,3"}, {"S,1200,800,2,10"});

    const QWidgetList before = QApplication::allWidgets();
    ASSERT_TRUE(Commands->CMDLinePrint());
    EXPECT_EQ(Dialogs().MadePrintPreViewForm(), nullptr);
    EXPECT_EQ(Dialogs().MadePrintSetUpForm(), nullptr);
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_TRUE(before.contains(w)) << "made " << w->metaObject()->className();
    const test::TPdfInfo info = test::ReadPdfInfo(pdf);
    ASSERT_TRUE(info.Read);
    EXPECT_EQ(info.Pages, 1);
    EXPECT_TRUE(test::ReadPdfText(pdf).value(0).contains(QStringLiteral("Unattended 1/1")));
    EXPECT_TRUE(Form->ExitCodeList().Codes().empty());
}

} // namespace
} // namespace tvm
