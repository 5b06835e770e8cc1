#include "sheets/widgets/FindDialogs.h"

#include "QtTestSupport.h"
#include "SheetFixture.h"
#include "TempFolder.h"
#include "platform/MessageService.h"
#include "platform/widgets/EncodingFileDialog.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListFileActions.h"
#include "sheets/widgets/ListPages.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tvm::testing {
namespace {

class TToldMessages : public IMessageService {
public:
    void Tell(TMessageIcon, const QString& text, const QString&, int) override { Told << text; }
    TMessageButton Ask(TMessageIcon, const QString&, const QString&, unsigned, TMessageButton u) override {
        return u;
    }
    QStringList Told;
};

class FindDialogsTest : public SheetBookTest {
protected:
    FindDialogsTest() {
        tvm::test::TestApplication();
        Sheet = AddSheet();
        Sheet->Options.Precision = 0;
        Activate(Sheet);
        Window = std::make_unique<QWidget>();
        Pages = new TListPages(Window.get());
        Pages->Bind(*Book);
        Finds = new TFindCommands(*Book, *Pages, *Ini, Messages, Window.get());
        Files = new TListFileActions(*Book, *Ini, *Pages, Messages, Window.get());
        TGridModel& g = Book->PartsBoardSizeSetFrame.Grid;
        const TDataItemColNum& m = Book->PartsBoardSizeSetFrame.DataItemColNum;
        g.SetRowCount(4);
        const char* comments[] = {"oak", "pine", "Oak top", "birch"};
        for (int r = 0; r < 4; ++r)
            g.SetCell(m.colDescription[0], r, comments[r]);
        Window->resize(600, 400);
        Window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
    ~FindDialogsTest() override { Window.reset(); }
    int SelectedRow() { return Pages->PartsBoardSizeSetFrame->Selection().Top; }

    TToldMessages Messages;
    PSheet Sheet = nullptr;
    std::unique_ptr<QWidget> Window;
    TListPages* Pages = nullptr;
    TFindCommands* Finds = nullptr;
    TListFileActions* Files = nullptr;
    tvm::test::TTempFolder Dir;
};

TEST_F(FindDialogsTest, FindNextWalksTheMatchesAndStopsAtTheEnd) {
    TFindDigForm* find = Finds->FindDialog();
    find->CommentSearchLabeledEdit->setText(QStringLiteral("oak"));
    Finds->EditSearchFindNext->trigger();
    EXPECT_EQ(SelectedRow(), 2);
    Finds->EditSearchFindNext->trigger();
    EXPECT_EQ(SelectedRow(), 2); // nothing after it: the selection stays
    find->CaseSensitiveCheckBox->setChecked(true);
    find->RegularExpressionCheckBox->setChecked(true);
    find->CommentSearchLabeledEdit->setText(QStringLiteral("("));
    find->FindNextButtonClick();
    ASSERT_EQ(Messages.Told.size(), 1);
}

TEST_F(FindDialogsTest, ReplaceAllMarksTheDocumentOnlyWhenACellChanged) {
    TReplaceForm* replace = Finds->ReplaceDialog();
    replace->SearchStringLabeledEdit->setText(QStringLiteral("maple"));
    replace->ReplaceAllButtonClick();
    EXPECT_FALSE(Book->Edited());
    replace->SearchStringLabeledEdit->setText(QStringLiteral("oak"));
    replace->ReplacementStringLabeledEdit->setText(QStringLiteral("ash"));
    replace->ReplaceAllButtonClick();
    EXPECT_TRUE(Book->Edited());
    const TDataItemColNum& m = Book->PartsBoardSizeSetFrame.DataItemColNum;
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Grid.Cell(m.colDescription[0], 2), "ash top");
}

TEST_F(FindDialogsTest, AReplacementStoppedByThePatternStillMarksTheDocument) {
    TGridModel& g = Book->PartsBoardSizeSetFrame.Grid;
    const int c = Book->PartsBoardSizeSetFrame.DataItemColNum.colDescription[0];
    g.SetCell(c, 0, "aa");
    g.SetCell(c, 1, std::string(40, 'a') + "!");
    TReplaceForm* replace = Finds->ReplaceDialog();
    replace->RegularExpressionCheckBox->setChecked(true);
    replace->SearchStringLabeledEdit->setText(QStringLiteral("^(a|aa)+$"));
    replace->ReplacementStringLabeledEdit->setText(QStringLiteral("x"));
    replace->ReplaceAllButtonClick();
    EXPECT_EQ(g.Cell(c, 0), "x");
    EXPECT_TRUE(Book->Edited()); // the replaced cell is not lost on closing
    ASSERT_EQ(Messages.Told.size(), 1);
}

TEST_F(FindDialogsTest, DialogsOpenCentredOnTheWindowUnlessAPositionIsStored) {
    Window->move(300, 200);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window->pos() == QPoint(300, 200); }, 30000));
    Finds->EditSearchFind->trigger();
    TFindDigForm* find = Finds->FindDialog();
    ASSERT_TRUE(find->isVisible());
    EXPECT_NE(find->pos(), QPoint(0, 0));
    EXPECT_TRUE(Window->frameGeometry().contains(find->frameGeometry().center()));
    find->close();

    Ini->WriteInteger(QStringLiteral("Position"), QStringLiteral("ReplaceFormLeft"), 40);
    Ini->WriteInteger(QStringLiteral("Position"), QStringLiteral("ReplaceFormTop"), 30);
    TReplaceForm* replace = Finds->ReplaceDialog();
    replace->show();
    EXPECT_EQ(replace->pos(), QPoint(40, 30));
}

TEST_F(FindDialogsTest, SizesThatAreNoLengthsTakeTheListsCannotConvertColour) {
    Pages->PartsBoardSizeSetFrame->SetCellColors(QColor(0, 0, 200), QColor(0, 200, 0));
    TFindDigForm* find = Finds->FindDialog();
    find->WSizeLabeledEdit->setText(QStringLiteral("abc"));
    EXPECT_EQ(find->WSizeLabeledEdit->palette().color(QPalette::Text), QColor(0, 0, 200));
    find->WSizeLabeledEdit->setText(QStringLiteral("600"));
    EXPECT_EQ(find->WSizeLabeledEdit->palette().color(QPalette::Text), find->palette().color(QPalette::Text));
}

TEST_F(FindDialogsTest, DialogSettingsAreKeptWhenTheyClose) {
    TFindDigForm* find = Finds->FindDialog();
    find->show();
    find->RegularExpressionCheckBox->setChecked(true);
    find->DirectionRadioGroup->button(0)->click();
    find->close();
    EXPECT_TRUE(Ini->ReadBool("FindDig", "RegularExpression", false));
    EXPECT_EQ(Ini->ReadInteger("FindDig", "Direction", -1), 0);
}

TEST_F(FindDialogsTest, ImportThroughTheDialogUsesTheChosenEncodingAndShowsThePage) {
    const std::string utf16le("\xFF\xFE"
                              "a\0,\0"
                              "1\0"
                              "2\0",
                              10);
    tvm::test::TTempFolder::Spit(Dir / "in.csv", utf16le);
    Pages->setCurrentWidget(Pages->MemoTabSheet);
    Files->RunDialog = [this](TEncodingFileDialog& dialog) {
        EXPECT_EQ(dialog.EncodingIndex(), 6); // by byte-order mark
        return QString::fromStdString((Dir / "in.csv").string());
    };
    Files->ImportParts->trigger();
    EXPECT_EQ(Pages->currentWidget(), Pages->PartsTabSheet);
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Grid.Cell(0, 0), "a");
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Grid.Cell(1, 0), "12");
    EXPECT_TRUE(Book->Edited());

    Files->RunDialog = [this](TEncodingFileDialog&) {
        return QString::fromStdString((Dir / "none.csv").string());
    };
    Files->ImportParts->trigger();
    ASSERT_EQ(Messages.Told.size(), 1);
    EXPECT_TRUE(Messages.Told[0].contains(QStringLiteral("none.csv")));
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Grid.Cell(0, 0), "a");
}

} // namespace
} // namespace tvm::testing
