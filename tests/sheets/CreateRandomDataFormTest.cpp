#include "sheets/widgets/CreateRandomDataForm.h"

#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "SheetFixture.h"
#include "sheets/widgets/SaveQuestion.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace tvm::testing {
namespace {

class CreateRandomDataFormTest : public SheetBookTest {
protected:
    CreateRandomDataFormTest() {
        tvm::test::TestApplication();
        Sheet = AddSheet();
        Activate(Sheet);
        Form = std::make_unique<TCreateRandomDataForm>(*Book);
        Form->SetMessages(&Told);
        Form->SetSaveQuestion(&Save);
    }
    // The save question's answers, and how often it was asked.
    struct TSaveAnswers : ISaveQuestion {
        bool Answer = true;
        int Asked = 0;
        bool AskSaveFirst() override {
            ++Asked;
            return Answer;
        }
    };
    QPushButton* Button(const QString& text) {
        for (QPushButton* b : Form->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    test::TRecordingMessages Told;
    TSaveAnswers Save;
    std::unique_ptr<TCreateRandomDataForm> Form;
    PSheet Sheet = nullptr;
};

TEST_F(CreateRandomDataFormTest, RefusedSampleStockKeepsTheDialogClosed) {
    Told.Answers = {mbNo};
    EXPECT_FALSE(Form->Prepare());
    ASSERT_EQ(Told.Records.size(), 1u);
    EXPECT_TRUE(Told.Records[0].Question);
    EXPECT_TRUE(Told.Records[0].Text.contains(QStringLiteral("[1800 * 900]")));
    EXPECT_EQ(
        Book->SourceBoardSizeSetFrame.Grid.Cell(Book->SourceBoardSizeSetFrame.DataItemColNum.colSizeX, 0),
        "");
}

TEST_F(CreateRandomDataFormTest, GeneratesTheCountOfRowsFromTheProposal) {
    Told.Answers = {mbYes};
    ASSERT_TRUE(Form->Prepare());
    auto* count = Form->findChild<QSpinBox*>(QStringLiteral("DataCountUpDown"));
    count->setValue(25);
    bool replaced = false;
    QObject::connect(Form.get(), &TCreateRandomDataForm::PartsChanged, [&] { replaced = true; });
    Form->show();
    Button(QStringLiteral("生成"))->click();
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Grid.RowCount(), 25);
    EXPECT_TRUE(Book->Edited());
}

TEST_F(CreateRandomDataFormTest, BadRangeAndCancelledSaveQuestionChangeNothing) {
    Told.Answers = {mbYes};
    ASSERT_TRUE(Form->Prepare());
    Form->show();
    Save.Answer = false;
    auto* minX = Form->findChild<QLineEdit*>(QStringLiteral("MinXEdit"));
    minX->setText(QStringLiteral("x"));
    Button(QStringLiteral("生成"))->click();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Save.Asked, 0);
    EXPECT_EQ(minX->text(), QString());
    minX->setText(QStringLiteral("10"));
    Button(QStringLiteral("生成"))->click();
    EXPECT_EQ(Save.Asked, 1);
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Grid.RowCount(), 1);
}

} // namespace
} // namespace tvm::testing
