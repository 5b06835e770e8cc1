// Stored options in force from the start of the program, without the options dialog's OK.
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "SolvedWindow.h"
#include "StartedWindow.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/TavelmorinMain.h"
#include "engine/RectPacking.h"
#include "platform/SettingsStore.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tvm {
namespace {

class StoredOptionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }
    // The main window as the program starts it: the dialogs made on first use, the print services,
    // the command line applied.
    test::TStartedWindow StartedForm() { return {QStringList{QStringLiteral("tavelmorin")}, Messages}; }

    test::TFreshConfig Config;
    QTemporaryDir Dir;
    test::TRecordingMessages Messages;
};

// A job that leaves remnants, on three boards: cuts to number.
const std::vector<std::string> Parts{"A,600,400,3", "B,300,250,4", "C,500,150,2"};
const std::vector<std::string> Stocks{"S,1200,800,5,"};

// The stored limit of the cutting-process numbers reaches every result the user meets: the first
// sheet's, a new sheet's and an opened project's.
TEST_F(StoredOptionsWindowTest, TheStoredCutProcessNumberLimitIsInForceFromTheStart) {
    {
        TSettingsIniFile store(Config.Path());
        store.WriteInteger(QStringLiteral("Option"), QStringLiteral("ShowRotationsNumberLimit"), 4);
    }
    const QString project = Dir.filePath(QStringLiteral("job.tvmx"));
    {
        test::TStartedWindow form = StartedForm();
        test::SolveOnWindow(*form, Parts, Stocks);
        TSheet* first = form->Sheets()->ActiveSheet;
        ASSERT_TRUE(first->RectPacking);
        EXPECT_EQ(first->RectPacking->Options.DrawRotationsNumberLimit, 4) << "the first sheet";

        // A sheet added as the sheet command adds it.
        TSheetBook& book = *form->Sheets();
        PSheet second = book.CreateSheet();
        book.InsertTab(1, TSheetTab{"B", second->Color, second});
        form->SheetCommands()->SyncTabBar();
        form->SheetCommands()->SwitchTo(1);
        ASSERT_EQ(book.ActiveSheet, second);
        EXPECT_EQ(second->Options.DrawRotationsNumberLimit, 4) << "a new sheet";
        form->SheetCommands()->SwitchTo(0);
        ASSERT_TRUE(form->Documents()->FileSaveAsAccept(project));
    }
    test::TStartedWindow form = StartedForm();
    form->show();
    ASSERT_TRUE(form->Documents()->FileOpenAccept(project));
    TSheet* opened = form->Sheets()->ActiveSheet;
    ASSERT_TRUE(opened && opened->RectPacking);
    EXPECT_EQ(opened->RectPacking->Options.DrawRotationsNumberLimit, 4) << "an opened project's result";
}

// "Show the remnant list": the remnant page follows the stored choice after a solve.
TEST_F(StoredOptionsWindowTest, TheRemnantPageFollowsTheStoredChoice) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "remnant list on" : "remnant list off");
        {
            TSettingsIniFile store(Config.Path());
            store.WriteBool(QStringLiteral("Option"), QStringLiteral("ViewSP"), shown);
        }
        test::TStartedWindow form = StartedForm();
        test::SolveOnWindow(*form, Parts, Stocks);
        TListPages& pages = *form->ListPages();
        ASSERT_TRUE(form->Sheets()->ActiveSheet->RectPacking);
        EXPECT_TRUE(pages.isTabVisible(pages.indexOf(pages.UsedSourceTabSheet)));
        EXPECT_EQ(pages.isTabVisible(pages.indexOf(pages.SpaceTabSheet)), shown);
        bool listed = false;
        for (const std::string& cell : form->Sheets()->SpaceSetFrame.Grid.RowCells(0))
            listed = listed || !cell.empty();
        EXPECT_EQ(listed, shown) << "the remnant list is filled only when shown";
    }
}

} // namespace
} // namespace tvm
