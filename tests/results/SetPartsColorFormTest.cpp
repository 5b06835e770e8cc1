/*
 * Works the part colour dialog through its button handlers and compares its two lists: the one in
 * force and the one being edited. Showing the dialog copies the first into the second, the buttons
 * change the second, and only OK writes it back and has the sheets coloured. The fixture is the
 * dialog's host and answers its file dialogs, so no window waits for a user. Settings and colour
 * files go to temporary folders, which all dialogs of one test share.
 */
#include "results/widgets/SetPartsColorForm.h"

#include "QtTestSupport.h"
#include "TempFolder.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tvm {
namespace {

class SetPartsColorFormTest : public ::testing::Test, public ISetPartsColorHost {
protected:
    void SetUp() override {
        // Qt needs its application object before any widget is built, so this comes before the
        // dialog.
        test::TestApplication();
        Form = Make();
    }
    TSettingsIniFile* Store() override { return &RI; }
    void ColourSheets() override { ++Colourings; }
    void Report(const QString& m) override { Reports << m; }
    // A dialog over its own list whose file dialogs the test answers.
    std::unique_ptr<TSetPartsColorForm> Make() {
        auto form = std::make_unique<TSetPartsColorForm>(nullptr, this);
        // The function keeps a pointer to the fixture, so a dialog made here must not outlive it.
        form->ChooseFile = [this](const QString&, const QString& folder, bool save) {
            Folders << folder;
            Saves << save;
            return Chosen;
        };
        return form;
    }
    QString File(const std::string& name, const std::string& bytes) {
        test::TTempFolder::Spit(Files / name, bytes);
        return QString::fromStdString((Files / name).string());
    }

    QTemporaryDir Dir;
    TSettingsIniFile RI{Dir.path()};
    test::TTempFolder Files;
    int Colourings = 0;
    QStringList Reports, Folders;
    QList<bool> Saves;
    QString Chosen;
    std::unique_ptr<TSetPartsColorForm> Form;
};

TEST_F(SetPartsColorFormTest, CancelLeavesTheListAndOkCommitsIt) {
    ASSERT_EQ(Form->List().Count(), 14) << "the built-in list without a default file";
    Form->show();
    Form->AddSpeedButtonClick();
    Form->AddSpeedButtonClick();
    // The additions are in the edited list alone until OK, which is why cancelling leaves 14.
    EXPECT_EQ(Form->Edited().Count(), 16);
    Form->CancelButtonClick();
    EXPECT_EQ(Form->List().Count(), 14);
    EXPECT_EQ(Colourings, 0);

    Form->show();
    EXPECT_EQ(Form->Edited().Count(), 14) << "a new show edits the list in force";
    Form->ColorListBox->setCurrentRow(3);
    TPartsBrushStyle look{0x123456, 0x654321, 0xFFFFFF, 0x000080, bsCross};
    Form->SetEditorStyle(look);
    Form->ModifySpeedButtonClick();
    Form->ButtonedEdit->setText(QStringLiteral("/no/such/file.ColorList"));
    Form->OKButtonClick();
    EXPECT_EQ(Colourings, 1);
    ASSERT_EQ(Form->List().Count(), 14);
    EXPECT_EQ(Form->List().Items()[3].Back, 0x123456);
    EXPECT_EQ(Form->List().Items()[3].Style, bsCross);
    EXPECT_TRUE(Form->ButtonedEdit->text().isEmpty()) << "a default file that does not exist is cleared";
    // The fallback "x" would come back if the key were missing, so an empty text proves that OK
    // stored the cleared path.
    EXPECT_EQ(
        RI.ReadString(QStringLiteral("Option"), QStringLiteral("DefaultColorList"), QStringLiteral("x")),
        QString());
}

TEST_F(SetPartsColorFormTest, EditorsFollowTheClickedItemAndDeleteSparesTheFixedLooks) {
    Form->show();
    Form->ColorListBox->setCurrentRow(0);
    const TPartsBrushStyle free = Form->EditorStyle();
    EXPECT_EQ(free.Style, bsBDiagonal);
    EXPECT_EQ(free.BrushColor, 0xC0C0C0);
    // The box's index is one below the value of the style it stands for.
    EXPECT_EQ(Form->BrushStyleComboBox->currentIndex(), bsBDiagonal - 1);
    QItemSelectionModel* sel = Form->ColorListBox->selectionModel();
    sel->clearSelection();
    for (int row = 0; row <= 5; ++row)
        sel->select(Form->ColorListBox->model()->index(row, 0), QItemSelectionModel::Select);
    Form->DeleteSpeedButtonClick();
    // Six rows were selected but only three go, 14 - 3 = 11. The first three looks are fixed and
    // stay, so row 3 now holds what was built-in entry 6.
    ASSERT_EQ(Form->Edited().Count(), 11);
    EXPECT_EQ(Form->Edited().Items()[3].Back, BuiltInColorList()[6].Back);
    Form->ColorListBox->setCurrentRow(4);
    Form->MoveUpSpeedButtonClick();
    // The selection moves with the look, so pressing the button again would move the same one
    // further.
    EXPECT_EQ(Form->ColorListBox->currentRow(), 3);
    EXPECT_EQ(Form->Edited().Items()[3].Back, BuiltInColorList()[7].Back);
    Form->CancelButtonClick();
}

TEST_F(SetPartsColorFormTest, OpeningAndSavingFiles) {
    Form->show();
    // A file that is no colour list is reported and the list stays.
    Chosen = File("bad.ColorList", "not a list");
    Form->OpenSpeedButtonClick();
    EXPECT_EQ(Reports.size(), 1);
    EXPECT_EQ(Form->Edited().Count(), 14);
    // Saving writes the list's bytes and remembers the folder.
    Chosen = QString::fromStdString((Files / "mine.ColorList").string());
    Form->AddSpeedButtonClick();
    Form->SaveSpeedButtonClick();
    // The file takes 24 bytes plus 17 for each of the 15 looks, 279 in all.
    EXPECT_EQ(test::TTempFolder::Slurp(Files / "mine.ColorList").size(), 24u + 15u * 17u);
    EXPECT_EQ(RI.ReadString(QStringLiteral("SavedDir"), QStringLiteral("PartsColorList"), {}),
              QString::fromStdString(Files.Path.string()));
    // One entry per file dialog: the first opened the bad file, the second saved the list.
    ASSERT_EQ(Saves.size(), 2);
    EXPECT_TRUE(Saves[1]);
    // Opening it again gives the saved list.
    Form->CancelButtonClick();
    Form->show();
    EXPECT_EQ(Form->Edited().Count(), 14);
    Form->OpenSpeedButtonClick();
    EXPECT_EQ(Form->Edited().Count(), 15);
    EXPECT_EQ(Folders.back(), QString::fromStdString(Files.Path.string()));
    // The default-list file: chosen by the browse button, taken by "初期値へ" and kept on OK.
    Form->BrowseButtonClick();
    EXPECT_EQ(Form->ButtonedEdit->text(), Chosen);
    // Browsing merely filled in the path, and this button is what loads the file into the edited
    // list.
    Form->LoadDefaultSpeedButtonClick();
    EXPECT_EQ(Form->Edited().Count(), 15);
    Form->OKButtonClick();
    EXPECT_EQ(RI.ReadString(QStringLiteral("Option"), QStringLiteral("DefaultColorList"), {}), Chosen);
    // A new dialog starts from the stored default file.
    EXPECT_EQ(Make()->List().Count(), 15);
}

} // namespace
} // namespace tvm
