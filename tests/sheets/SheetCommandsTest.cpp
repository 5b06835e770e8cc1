/*
 * Runs the tab commands of a sheet book against a real tab bar and property form, with a fake host
 * standing in for message boxes, file access and the run state. A test calls a command, or sends a
 * key to the bar, and then compares three things that must agree: the tabs in the book, the tabs
 * in the bar and the active sheet. The host's public fields steer each case and record what the
 * commands asked of it. Every test starts with one active sheet that the bar already shows.
 */
#include "sheets/widgets/SheetCommands.h"

#include "QtTestSupport.h"
#include "SheetFixture.h"
#include "platform/MessageService.h"
#include "sheets/widgets/SheetPropertyForm.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QAction>
#include <QTest>
#include <stdexcept>

namespace tvm::testing {
namespace {

// Keeps just the message text, so a test can check the wording but not the title, icon or offered
// buttons. The reply comes from Answer at the moment of the call, so it has to be set before the
// command runs.
class TAnsweringMessages : public IMessageService {
public:
    void Tell(TMessageIcon, const QString& text, const QString&, int) override { Told << text; }
    TMessageButton Ask(TMessageIcon, const QString& text, const QString&, unsigned, TMessageButton) override {
        Asked << text;
        return Answer;
    }
    QStringList Told;
    QStringList Asked;
    TMessageButton Answer = mbYes;
};

// One object plays both host interfaces, which is why PropertyHost can hand back the object
// itself.
class TFakeCommandsHost : public ISheetCommandsHost, public ISheetPropertyHost {
public:
    bool RunActive() const override { return Running; }
    IMessageService& Messages() override { return Boxes; }
    void StoreSheetViews(PSheet) override {}
    void ShowActiveSheet() override { ++Shown; }
    void SaveSheetDocument(const QString& file, PSheet) override {
        // The file name decides the outcome: one containing "bad" throws before it is recorded, so
        // Saved lists successful writes only and no disk is needed to reach the failure path.
        if (file.contains(QStringLiteral("bad"))) throw std::runtime_error("cannot write");
        Saved << file;
    }
    std::string LoadSheetDocument(const QString&, PSheet sheet) override {
        // The fixed name lets a test see that the new tab takes its caption from the loaded sheet
        // and not from the file name.
        sheet->Name1 = "Loaded";
        return {};
    }
    void LoadProjectSheets(const QString&) override {}
    ISheetPropertyHost& PropertyHost() override { return *this; }
    TSheetPropertyForm* PropertyDialog() override { return Dialog; }
    // sheet settings dialog
    void ShowError(const std::string&) override {}
    void ShowInformation(const std::string&, const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return true; }
    bool AskYesNo(const std::string&) override { return true; }
    void RepaintLayoutView(bool) override {}
    void RefreshTabs() override {}
    void SetBoardSizeSetFrameMode(PSheet) override {}
    void ListExitCode(int) override {}

    TAnsweringMessages Boxes;
    TSheetPropertyForm* Dialog = nullptr;
    bool Running = false;
    int Shown = 0;
    QStringList Saved;
};

class SheetCommandsTest : public SheetBookTest {
protected:
    SheetCommandsTest() {
        // Qt needs an application object before the first widget is created, so this has to come
        // first.
        tvm::test::TestApplication();
        Window = std::make_unique<QWidget>();
        Bar = new TSheetTabBar(Window.get());
        Form = new TSheetPropertyForm(Window.get());
        Commands = new TSheetCommands(*Book, *Bar, Host, Window.get());
        Host.Dialog = Form;
        // Replaces the modal dialog, which would otherwise wait for a user. Accept is read on each
        // call, so a test can change it between two commands.
        Commands->RunDialog = [this](QDialog&) { return Accept; };
        PSheet first = AddSheet();
        Activate(first);
        // The first sheet was put straight into the book, and the bar catches up with such changes
        // only when the event loop turns. Syncing here spares each test that wait.
        Commands->SyncTabBar();
    }
    QStringList Captions() const {
        QStringList c;
        for (const TSheetTab& t : Book->Tabs())
            c << QString::fromStdString(t.Caption);
        return c;
    }

    TFakeCommandsHost Host;
    // Members are destroyed in reverse order, so Window goes while Host and the base class's Book
    // still exist. The raw pointers below do not own what they point to.
    std::unique_ptr<QWidget> Window;
    TSheetTabBar* Bar = nullptr;
    TSheetPropertyForm* Form = nullptr;
    TSheetCommands* Commands = nullptr;
    bool Accept = true;
};

// The number in a new name comes from a counter and not from the number of tabs. After Sheet2 is
// deleted two tabs remain, and counting them would give a second Sheet3, but the next sheet
// becomes Sheet4.
TEST_F(SheetCommandsTest, AddDeleteAddNamesSheetsWithAGrowingCounter) {
    ASSERT_TRUE(Commands->AddSheet());
    ASSERT_TRUE(Commands->AddSheet());
    EXPECT_EQ(Captions(), QStringList({"Sheet1", "Sheet2", "Sheet3"}));
    EXPECT_EQ(Bar->count(), 3);
    EXPECT_EQ(Bar->currentIndex(), 2);
    EXPECT_TRUE(Book->Edited());
    Commands->SwitchTo(1);
    Commands->DeleteSheets();
    EXPECT_EQ(Captions(), QStringList({"Sheet1", "Sheet3"}));
    // Sheet3 moved from index 2 to index 1 when the tab before it went, and it becomes the active
    // sheet.
    EXPECT_EQ(Book->ActiveSheet, Book->Tabs()[1].Sheet);
    ASSERT_TRUE(Commands->AddSheet());
    EXPECT_EQ(Captions(), QStringList({"Sheet1", "Sheet3", "Sheet4"}));
    // TabIndex has to be renumbered after a delete, or Sheet3 would still carry 2 and clash with
    // Sheet4.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Book->Tabs()[static_cast<std::size_t>(i)].Sheet->TabIndex, i);
}

TEST_F(SheetCommandsTest, TheTabBarFollowsTheBookAndAsksTheCommandsUntilTheyGo) {
    Book->AppendTab({"B", 0, Book->CreateSheet()});
    Book->SetTabCaption(0, "First");
    EXPECT_EQ(Bar->count(), 1); // the bar follows when the event loop turns
    // The wait ends as soon as the condition holds; 30 seconds is only the upper bound for a slow
    // machine.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Bar->count() == 2; }, 30000));
    EXPECT_EQ(Bar->tabText(0), QStringLiteral("First"));
    EXPECT_EQ(Bar->tabText(1), QStringLiteral("B"));

    // Commands that are gone follow nothing: the book's next change reaches no one.
    delete Commands;
    Commands = nullptr;
    Book->AppendTab({"C", 0, Book->CreateSheet()});
    Book->SetTabCaption(0, "Again");
    // Gives any update still queued a chance to arrive. A bar that still followed the book would
    // now show three tabs.
    QCoreApplication::processEvents();
    EXPECT_EQ(Bar->count(), 2);
    EXPECT_EQ(Bar->tabText(0), QStringLiteral("First"));
    // Nor does the bar ask them for their veto any more.
    ASSERT_EQ(Bar->currentIndex(), 0);
    QTest::keyClick(Bar, Qt::Key_Right);
    EXPECT_EQ(Bar->currentIndex(), 1);
}

// The question about Sheet2 also shows that the cancelled add used up no number: the next accepted
// sheet directly follows Sheet1.
TEST_F(SheetCommandsTest, CancelledAddAndRefusedDeleteChangeNothing) {
    Accept = false;
    EXPECT_FALSE(Commands->AddSheet());
    EXPECT_EQ(Book->Tabs().size(), 1u);
    Accept = true;
    Commands->AddSheet();
    Host.Boxes.Answer = mbNo;
    Commands->DeleteSheets();
    EXPECT_EQ(Book->Tabs().size(), 2u);
    ASSERT_EQ(Host.Boxes.Asked.size(), 1);
    EXPECT_TRUE(Host.Boxes.Asked[0].startsWith(QStringLiteral("Sheet2\r\nを削除しますか？")));
}

// A book must keep at least one sheet. With all three marked, the current one, here the last
// added, is spared and the other two go, after which deleting is disabled.
TEST_F(SheetCommandsTest, DeletingWithEveryTabMarkedKeepsTheCurrentSheet) {
    Commands->AddSheet();
    Commands->AddSheet();
    for (const TSheetTab& t : Book->Tabs())
        t.Sheet->Selected = true;
    PSheet current = Book->ActiveSheet;
    Commands->DeleteSheets();
    ASSERT_EQ(Book->Tabs().size(), 1u);
    EXPECT_EQ(Book->Tabs()[0].Sheet, current);
    EXPECT_EQ(Book->ActiveSheet, current);
    EXPECT_FALSE(Commands->SheetDeleteStocksType->isEnabled());
}

// All sheets share one parts grid, so typed text must be stored in the sheet being left before the
// grid is refilled for the next one. Otherwise "123" would be lost or show up in the new sheet.
TEST_F(SheetCommandsTest, AddingASheetKeepsWhatWasTypedIntoTheLeavingOne) {
    PSheet first = Book->ActiveSheet;
    TBoardSizeSetModel& parts = Book->PartsBoardSizeSetFrame;
    parts.Grid.SetCell(parts.DataItemColNum.colSizeX, 0, "123");
    Commands->AddSheet();
    ASSERT_FALSE(first->PartsGridData.empty());
    // The row is one joined text whose layout follows the column map, so the value is looked for
    // anywhere in it.
    EXPECT_NE(first->PartsGridData[0].find("123"), std::string::npos);
    EXPECT_EQ(parts.Grid.Cell(parts.DataItemColNum.colSizeX, 0), "");
    Commands->SwitchTo(0);
    EXPECT_EQ(parts.Grid.Cell(parts.DataItemColNum.colSizeX, 0), "123");
}

TEST_F(SheetCommandsTest, ArrowKeysOnTheTabBarStoreTheLeavingSheetAndStopDuringARun) {
    Commands->AddSheet();
    Commands->SwitchTo(0);
    PSheet first = Book->ActiveSheet;
    TBoardSizeSetModel& parts = Book->PartsBoardSizeSetFrame;
    parts.Grid.SetCell(parts.DataItemColNum.colSizeX, 0, "456"); // typed, not yet stored
    // The key changes the index inside the bar itself, without a call to SwitchTo, so storing and
    // switching must hang on the bar's own change.
    QTest::keyClick(Bar, Qt::Key_Right);
    ASSERT_EQ(Bar->currentIndex(), 1);
    EXPECT_EQ(Book->ActiveSheet, Book->Tabs()[1].Sheet);
    ASSERT_FALSE(first->PartsGridData.empty());
    EXPECT_NE(first->PartsGridData[0].find("456"), std::string::npos);
    QTest::keyClick(Bar, Qt::Key_Left);
    ASSERT_EQ(Bar->currentIndex(), 0);
    EXPECT_EQ(parts.Grid.Cell(parts.DataItemColNum.colSizeX, 0), "456");

    Host.Running = true;
    // Setting the flag notifies nobody; UpdateActions makes the actions and the bar take it up.
    Commands->UpdateActions();
    QTest::keyClick(Bar, Qt::Key_Right);
    EXPECT_EQ(Bar->currentIndex(), 0);
    EXPECT_EQ(Book->ActiveSheet, first);
}

TEST_F(SheetCommandsTest, DraggedTabsReorderTheBookAndARunLocksEverything) {
    Commands->AddSheet();
    Commands->AddSheet();
    // A move made in code reports itself as a drag does. Sheet1 goes from index 0 to 2 and the
    // other two each shift down by one.
    Bar->moveTab(0, 2);
    EXPECT_EQ(Captions(), QStringList({"Sheet2", "Sheet3", "Sheet1"}));
    EXPECT_EQ(Book->Tabs()[2].Sheet->TabIndex, 2);
    Host.Running = true;
    Commands->UpdateActions();
    EXPECT_FALSE(Commands->SheetAddStocksType->isEnabled());
    EXPECT_FALSE(Commands->SheetDeleteStocksType->isEnabled());
    EXPECT_TRUE(Bar->Locked());
    const int before = Bar->currentIndex();
    Commands->NextSheet();
    Commands->PriorSheet();
    EXPECT_EQ(Bar->currentIndex(), before);
}

TEST_F(SheetCommandsTest, InsertTakesSheetDocumentsAndRefusesOtherFiles) {
    // The upper-case extension is accepted too. No such file has to exist, since the fake host
    // fills the sheet.
    Commands->InsertFromFile(QStringLiteral("in.XML"));
    EXPECT_EQ(Captions(), QStringList({"Sheet1", "Loaded"}));
    EXPECT_EQ(Bar->currentIndex(), 1);
    Commands->InsertFromFile(QStringLiteral("list.csv"));
    EXPECT_EQ(Book->Tabs().size(), 2u);
    ASSERT_EQ(Host.Boxes.Told.size(), 1);
    EXPECT_TRUE(Host.Boxes.Told[0].contains(QStringLiteral("list.csv")));
    // The host throws for this name, and the command turns that into a false result instead of
    // letting the exception out.
    EXPECT_FALSE(Commands->ExportSheet(QStringLiteral("bad.xml")));
    EXPECT_TRUE(Commands->ExportSheet(QStringLiteral("good.xml")));
}

} // namespace
} // namespace tvm::testing
