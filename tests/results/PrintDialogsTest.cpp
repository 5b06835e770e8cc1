/*
 * Sets the widgets of the two printer dialogs directly, without showing them, calls Apply and
 * compares the fake printer's fields with the choices made. Index 0 in the printer list is
 * "Office"; the fake starts on "PDF", which prints to a file. Each test first calls
 * test::TestApplication, since Qt widgets need an application object before they are built.
 */
#include "FakePrinter.h"
#include "QtTestSupport.h"
#include "results/widgets/PrintDialog.h"
#include "results/widgets/PrinterSetupDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace tvm {
namespace {

TEST(PrinterSetupDialogTest, ChoicesReachThePrinter) {
    test::TestApplication();
    test::TFakePrinter printer; // "PDF" selected, A4 portrait
    TPrinterSetupDialog dialog(printer, nullptr);
    EXPECT_EQ(dialog.PrinterComboBox->currentText(), QStringLiteral("PDF"));
    EXPECT_EQ(dialog.PaperComboBox->currentData().toInt(), 9);
    dialog.PrinterComboBox->setCurrentIndex(0); // "Office"
    // Paper is looked up by its number, not its row, so the test does not depend on the order of
    // the list.
    dialog.PaperComboBox->setCurrentIndex(dialog.PaperComboBox->findData(8));
    dialog.LandscapeButton->setChecked(true);
    dialog.CopiesSpinBox->setValue(3);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(printer.Index, 0);
    EXPECT_EQ(printer.Paper, 8);
    EXPECT_EQ(printer.Turn, TPrinterOrientation::poLandscape);
    EXPECT_EQ(printer.CopyCount, 3);

    printer.RefuseSelection = true; // a printer that cannot be used changes nothing
    // This dialog starts from the printer as the first Apply left it, with paper 8, so finding 8
    // afterwards means the chosen 11 was not passed on.
    TPrinterSetupDialog again(printer, nullptr);
    again.PrinterComboBox->setCurrentIndex(1);
    again.PaperComboBox->setCurrentIndex(again.PaperComboBox->findData(11));
    EXPECT_FALSE(again.Apply());
    EXPECT_EQ(printer.Paper, 8);
}

TEST(PrintDialogTest, RangeCopiesAndTheOutputFile) {
    test::TestApplication();
    {
        test::TFakePrinter printer;
        TPrintDialog dialog(printer, 5, nullptr);
        EXPECT_FALSE(dialog.OKButton->isEnabled()); // the file printer needs a file
        EXPECT_FALSE(dialog.CopiesSpinBox->isEnabled());
        dialog.FileEdit->setText(QStringLiteral("pages"));
        EXPECT_TRUE(dialog.OKButton->isEnabled());
        // The page boxes are set without touching the radio buttons; the checked PageNumbersButton
        // below shows that editing them selects the range.
        dialog.FromPageSpinBox->setValue(2);
        dialog.ToPageSpinBox->setValue(4);
        EXPECT_TRUE(dialog.PageNumbersButton->isChecked());
        EXPECT_EQ(dialog.Apply(), (TPrintRange{2, 4}));
        EXPECT_EQ(printer.PortName, QStringLiteral("pages.pdf"));
        dialog.AllPagesButton->setChecked(true);
        EXPECT_EQ(dialog.Apply(), (TPrintRange{1, 5}));
    }
    {
        test::TFakePrinter printer;
        TPrintDialog dialog(printer, 3, nullptr);
        dialog.PrinterComboBox->setCurrentIndex(0); // "Office": copies, no file
        EXPECT_TRUE(dialog.CopiesSpinBox->isEnabled());
        EXPECT_FALSE(dialog.FileEdit->isEnabled());
        dialog.CopiesSpinBox->setValue(2);
        EXPECT_EQ(dialog.Apply(), (TPrintRange{1, 3}));
        EXPECT_EQ(printer.Index, 0);
        EXPECT_EQ(printer.CopyCount, 2);
        EXPECT_TRUE(printer.PortName.isEmpty());
    }
}

} // namespace
} // namespace tvm
