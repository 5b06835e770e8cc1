/*
 * Operates the sheet property dialog with keystrokes and clicks, and checks what reaches the sheet
 * and how the controls react. The form is bound to a book and a host, filled from one active sheet
 * and shown. After OK, a test calls SheetChangeOK to carry the values over, as the dialog's caller
 * would. A cancelled dialog must leave both sheet and book as they were.
 */
#include "sheets/widgets/SheetPropertyForm.h"

#include "QtTestSupport.h"
#include "SheetFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace tvm::testing {
namespace {

// Says yes to each question and shows nothing, so no modal box can hold up a test. Error texts are
// kept to be counted.
class TSilentHost : public ISheetPropertyHost {
public:
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    void ShowInformation(const std::string&, const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return true; }
    bool AskYesNo(const std::string&) override { return true; }
    void RepaintLayoutView(bool) override {}
    void RefreshTabs() override {}
    void SetBoardSizeSetFrameMode(PSheet) override {}
    void ListExitCode(int) override {}
    std::vector<std::string> Errors;
};

class SheetPropertyFormTest : public SheetBookTest {
protected:
    SheetPropertyFormTest() {
        tvm::test::TestApplication();
        Form = std::make_unique<TSheetPropertyForm>();
        // The form gets its book and host before PreSheetChange fills it from the sheet, which by
        // then is active.
        Form->Bind(*Book, Host);
        Sheet = AddSheet();
        Activate(Sheet);
        Form->PreSheetChange(Sheet);
        Form->show();
        // Waits until the window is really on screen, since the tests send it input and ask
        // whether it is visible.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    template <class W> W* Find(const char* name) { return Form->findChild<W*>(QString::fromLatin1(name)); }
    // Looks a button up by its exact visible text and returns null when none matches, so a changed
    // label breaks the callers.
    QPushButton* Button(const QString& text) {
        for (QPushButton* b : Form->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }

    // Declared before Form so that it outlives the form, which was given a reference to it.
    TSilentHost Host;
    std::unique_ptr<TSheetPropertyForm> Form;
    PSheet Sheet = nullptr;
};

TEST_F(SheetPropertyFormTest, OkAppliesKerfFormatAndRotationToTheSheet) {
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Sheet1 のプロパティ"));
    auto* kerf = Find<QLineEdit>("KerfSizeLabeledEdit");
    ASSERT_NE(kerf, nullptr);
    // Selecting the old text makes the keys replace it; otherwise "4.5" would be added to the "3"
    // already there.
    kerf->selectAll();
    QTest::keyClicks(kerf, "4.5");
    // The comparison covers the whole label, including the & that marks its shortcut key.
    for (QRadioButton* r : Form->findChildren<QRadioButton*>())
        if (r->text() == QStringLiteral("すべて不可(&N)")) r->click();
    Form->findChild<QTabWidget*>()->setCurrentIndex(0);
    Button(QStringLiteral("OK"))->click();
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    Form->SheetChangeOK(Sheet, 0);
    EXPECT_EQ(Sheet->StrKerfSize, "4.5");
    // The text keeps its decimal point, while the option is a whole number in tenths: 4.5 becomes
    // 45.
    EXPECT_EQ(Sheet->Options.KerfSize, 45);
    EXPECT_EQ(Sheet->RotateRadioGroupIndex, 1);
    EXPECT_TRUE(Book->Edited());
}

TEST_F(SheetPropertyFormTest, UnusableKerfIsColouredAndCancelChangesNothing) {
    auto* kerf = Find<QLineEdit>("KerfSizeLabeledEdit");
    kerf->selectAll();
    QTest::keyClicks(kerf, "600");
    // The mark is renewed while typing, without OK being pressed: 600 is unusable, and replacing
    // it with 5 clears the mark at once.
    EXPECT_FALSE(kerf->property("usable").toBool());
    kerf->selectAll();
    QTest::keyClicks(kerf, "5");
    EXPECT_TRUE(kerf->property("usable").toBool());
    Button(QStringLiteral("キャンセル"))->click();
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    // The sheet still has the kerf it started with, so neither typed value got through.
    EXPECT_EQ(Sheet->StrKerfSize, "3");
    EXPECT_FALSE(Book->Edited());
}

// A slash is not accepted in the material name. OK then reports one error and leaves the dialog
// open, so the entry can be corrected.
TEST_F(SheetPropertyFormTest, ABadNameKeepsTheDialogOpen) {
    auto* material = Find<QComboBox>("MaterialComboBox");
    material->setEditText(QStringLiteral("a/b"));
    Button(QStringLiteral("OK"))->click();
    EXPECT_TRUE(Form->isVisible());
    ASSERT_EQ(Host.Errors.size(), 1u);
}

// A new sheet starts as 2D, where several candidates can be chosen but edge processing cannot.
// Clicking the 1D choice swaps the two states at once, before OK.
TEST_F(SheetPropertyFormTest, ControlStatesFollowTheKindAndTheSearchLevel) {
    auto* multi = Find<QCheckBox>("MultiCandiCheckBox");
    auto* edge = Find<QCheckBox>("EdgeProcessingCheckBox");
    EXPECT_TRUE(multi->isEnabled());
    EXPECT_FALSE(edge->isEnabled());
    for (QRadioButton* r : Form->findChildren<QRadioButton*>())
        if (r->text() == QStringLiteral("&1次元")) r->click();
    EXPECT_FALSE(multi->isEnabled());
    EXPECT_TRUE(edge->isEnabled());
}

} // namespace
} // namespace tvm::testing
