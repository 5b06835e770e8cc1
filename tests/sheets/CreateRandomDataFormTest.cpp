#include "sheets/widgets/CreateRandomDataForm.h"

#include "QtTestSupport.h"
#include "SheetFixture.h"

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
    }
    QPushButton* Button(const QString& text) {
        for (QPushButton* b : Form->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    std::unique_ptr<TCreateRandomDataForm> Form;
    PSheet Sheet = nullptr;
};

TEST_F(CreateRandomDataFormTest, RefusedSampleStockKeepsTheDialogClosed) {
    int asked = 0;
    Form->AskSampleStock = [&](const QString& q) {
        ++asked;
        EXPECT_TRUE(q.contains(QStringLiteral("[1800 * 900]")));
        return false;
    };
    EXPECT_FALSE(Form->Prepare());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(
        Book->SourceBoardSizeSetFrame.Grid.Cell(Book->SourceBoardSizeSetFrame.DataItemColNum.colSizeX, 0),
        "");
}

TEST_F(CreateRandomDataFormTest, GeneratesTheCountOfRowsFromTheProposal) {
    Form->AskSampleStock = [](const QString&) { return true; };
    ASSERT_TRUE(Form->Prepare());
    auto* count = Form->findChild<QSpinBox*>(QStringLiteral("DataCountUpDown"));
    count->setValue(25);
    bool replaced = false;
    Form->AskFileSave = [] { return true; };
    Form->PartsChanged = [&] { replaced = true; };
    Form->show();
    Button(QStringLiteral("生成"))->click();
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Grid.RowCount(), 25);
    EXPECT_TRUE(Book->Edited());
}

TEST_F(CreateRandomDataFormTest, BadRangeAndCancelledSaveQuestionChangeNothing) {
    Form->AskSampleStock = [](const QString&) { return true; };
    ASSERT_TRUE(Form->Prepare());
    Form->show();
    bool asked = false;
    Form->AskFileSave = [&] {
        asked = true;
        return false;
    };
    auto* minX = Form->findChild<QLineEdit*>(QStringLiteral("MinXEdit"));
    minX->setText(QStringLiteral("x"));
    Button(QStringLiteral("生成"))->click();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(asked);
    EXPECT_EQ(minX->text(), QString());
    minX->setText(QStringLiteral("10"));
    Button(QStringLiteral("生成"))->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Grid.RowCount(), 1);
}

} // namespace
} // namespace tvm::testing
