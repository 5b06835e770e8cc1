/*
 * Lets the user change the printer, paper, orientation and copies held by an IPrinter. The
 * constructor builds the controls and fills them from the printer. Execute fills them again, runs
 * the dialog and calls Apply only after OK, so Cancel has nothing to undo.
 */
#include "results/widgets/PrinterSetupDialog.h"

#include "platform/widgets/DialogButtons.h"
#include "platform/widgets/WindowPosition.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tvm {

namespace {
// The paper sizes offered, by number.
constexpr int kOfferedPapers[] = {8, 9, 11, 12, 13, 1, 5};
} // namespace

TPrinterSetupDialog::TPrinterSetupDialog(IPrinter& printer, QWidget* parent)
    : QDialog(parent), FPrinter(printer) {
    setObjectName(QStringLiteral("PrinterSetupDialog"));
    setWindowTitle(tr("プリンタの設定"));
    SetFormFont(this);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    PrinterComboBox = new QComboBox(this);
    PrinterComboBox->setObjectName(QStringLiteral("PrinterComboBox"));
    PrinterComboBox->addItems(FPrinter.Printers());
    form->addRow(tr("プリンタ名(&N):"), PrinterComboBox);
    PaperComboBox = new QComboBox(this);
    PaperComboBox->setObjectName(QStringLiteral("PaperComboBox"));
    // Each paper's number travels as item data, so ShowPrinter and Apply work with numbers, not
    // list positions. The result of PaperSizeOfNumber is dereferenced unchecked: a number added to
    // kOfferedPapers must be one it knows.
    for (int number : kOfferedPapers)
        PaperComboBox->addItem(QPageSize(*PaperSizeOfNumber(number)).name(), number);
    form->addRow(tr("用紙サイズ(&Z):"), PaperComboBox);
    CopiesSpinBox = new QSpinBox(this);
    CopiesSpinBox->setObjectName(QStringLiteral("CopiesSpinBox"));
    CopiesSpinBox->setRange(1, kMaxCopies);
    form->addRow(tr("部数(&C):"), CopiesSpinBox);
    layout->addLayout(form);
    auto* orientation = new QGroupBox(tr("印刷の向き"), this);
    auto* row = new QHBoxLayout(orientation);
    PortraitButton = new QRadioButton(tr("縦(&O)"), orientation);
    LandscapeButton = new QRadioButton(tr("横(&A)"), orientation);
    row->addWidget(PortraitButton);
    row->addWidget(LandscapeButton);
    layout->addWidget(orientation);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(OkButtonText(), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(CancelButtonText(), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Follows the printer picked in the box, which the IPrinter does not switch to before Apply.
    connect(PrinterComboBox, &QComboBox::currentIndexChanged, this, [this] {
        CopiesSpinBox->setEnabled(PrinterComboBox->currentText() != QLatin1String(kPdfPrinterName));
    });
    ShowPrinter();
}

void TPrinterSetupDialog::ShowPrinter() {
    PrinterComboBox->setCurrentIndex(FPrinter.PrinterIndex());
    const int paper = PaperComboBox->findData(FPrinter.PaperSize());
    // findData gives -1 for a paper that is not offered. The box then shows paper 9, and OK
    // applies that.
    PaperComboBox->setCurrentIndex(paper >= 0 ? paper : PaperComboBox->findData(9));
    (FPrinter.Orientation() == TPrinterOrientation::poLandscape ? LandscapeButton : PortraitButton)
        ->setChecked(true);
    CopiesSpinBox->setValue(FPrinter.Copies());
    // Comes after setCurrentIndex, whose change handler may have set the box by printer name
    // alone; the printer's own answer wins.
    CopiesSpinBox->setEnabled(FPrinter.CanSetCopies());
}

bool TPrinterSetupDialog::Apply() {
    const int index = PrinterComboBox->currentIndex();
    // The printer is switched first, so that the paper, orientation and copies below, and the
    // CanSet questions, go to the new one. If the switch fails, none of them is applied.
    if (index != FPrinter.PrinterIndex() && !FPrinter.SetPrinterIndex(index)) return false;
    FPrinter.SetPaperSize(PaperComboBox->currentData().toInt());
    if (FPrinter.CanSetOrientation())
        FPrinter.SetOrientation(LandscapeButton->isChecked() ? TPrinterOrientation::poLandscape
                                                             : TPrinterOrientation::poPortrait);
    if (FPrinter.CanSetCopies()) FPrinter.SetCopies(CopiesSpinBox->value());
    return true;
}

bool TPrinterSetupDialog::Execute() {
    ShowPrinter();
    // False means either Cancel or a printer that could not be selected.
    return exec() == QDialog::Accepted && Apply();
}

} // namespace tvm
