/*
 * Lets the user pick a printer, copies or an output file, and a page range, and writes the choice
 * to the printer only after OK. The constructor builds the controls and fills them from the
 * printer's present state; PrinterChanged then keeps them consistent whenever the printer or file
 * name changes. Execute runs the dialog modally and hands over to Apply, which selects the printer
 * first and sets its file or copies afterwards. Until Apply runs, edits live in the widgets alone,
 * so Cancel leaves the printer as it was.
 */
#include "results/widgets/PrintDialog.h"

#include "platform/widgets/DialogButtons.h"
#include "platform/widgets/WindowPosition.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tvm {

// A page count of 0 is raised to 1, so the page boxes get a valid range of 1 to 1.
TPrintDialog::TPrintDialog(IPrinter& printer, int pageCount, QWidget* parent)
    : QDialog(parent), FPrinter(printer), FPageCount(std::max(pageCount, 1)) {
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(tr("印刷"));
    SetFormFont(this);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    PrinterComboBox = new QComboBox(this);
    PrinterComboBox->setObjectName(QStringLiteral("PrinterComboBox"));
    PrinterComboBox->addItems(FPrinter.Printers());
    form->addRow(tr("プリンタ名(&N):"), PrinterComboBox);
    auto* fileRow = new QHBoxLayout;
    FileEdit = new QLineEdit(this);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    FileButton = new QPushButton(tr("参照(&B)..."), this);
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(FileButton);
    auto* fileLabel = new QLabel(tr("出力ファイル(&F):"), this);
    fileLabel->setBuddy(FileEdit);
    FileEdit->setMinimumWidth(FileEdit->fontMetrics().averageCharWidth() * 40);
    form->addRow(fileLabel, fileRow);
    CopiesSpinBox = new QSpinBox(this);
    CopiesSpinBox->setObjectName(QStringLiteral("CopiesSpinBox"));
    CopiesSpinBox->setRange(1, kMaxCopies);
    form->addRow(tr("部数(&C):"), CopiesSpinBox);
    layout->addLayout(form);

    auto* range = new QGroupBox(tr("印刷範囲"), this);
    auto* grid = new QGridLayout(range);
    AllPagesButton = new QRadioButton(tr("すべて(&A)"), range);
    AllPagesButton->setObjectName(QStringLiteral("AllPagesButton"));
    PageNumbersButton = new QRadioButton(tr("ページ指定(&G)"), range);
    PageNumbersButton->setObjectName(QStringLiteral("PageNumbersButton"));
    FromPageSpinBox = new QSpinBox(range);
    FromPageSpinBox->setObjectName(QStringLiteral("FromPageSpinBox"));
    ToPageSpinBox = new QSpinBox(range);
    ToPageSpinBox->setObjectName(QStringLiteral("ToPageSpinBox"));
    for (QSpinBox* box : {FromPageSpinBox, ToPageSpinBox})
        box->setRange(1, FPageCount);
    // The page values are set before their valueChanged handlers are connected. Set later, they
    // would switch the choice from all pages to the page range while the dialog is still being
    // built.
    FromPageSpinBox->setValue(1);
    ToPageSpinBox->setValue(FPageCount);
    grid->addWidget(AllPagesButton, 0, 0, 1, 4);
    grid->addWidget(PageNumbersButton, 1, 0);
    grid->addWidget(FromPageSpinBox, 1, 1);
    grid->addWidget(new QLabel(tr("から"), range), 1, 2);
    grid->addWidget(ToPageSpinBox, 1, 3);
    AllPagesButton->setChecked(true);
    layout->addWidget(range);

    auto* buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(OkButtonText(), QDialogButtonBox::AcceptRole);
    OKButton->setDefault(true);
    buttons->addButton(CancelButtonText(), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(PrinterComboBox, &QComboBox::currentIndexChanged, this, &TPrintDialog::PrinterChanged);
    // Changing either page number selects the page range button, so a typed number is not ignored
    // because "all pages" is still checked.
    connect(FromPageSpinBox, &QSpinBox::valueChanged, this, [this] { PageNumbersButton->setChecked(true); });
    connect(ToPageSpinBox, &QSpinBox::valueChanged, this, [this] { PageNumbersButton->setChecked(true); });
    connect(FileEdit, &QLineEdit::textChanged, this, &TPrintDialog::PrinterChanged);
    connect(FileButton, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getSaveFileName(this, tr("出力ファイル"), FileEdit->text(), tr("PDF (*.pdf)"));
        // The file chooser returns an empty name when cancelled; the path already entered is then
        // kept.
        if (!file.isEmpty()) FileEdit->setText(file);
    });
    PrinterComboBox->setCurrentIndex(FPrinter.PrinterIndex());
    FileEdit->setText(FPrinter.Port());
    CopiesSpinBox->setValue(FPrinter.Copies());
    // Called directly because the signals above fire only on a change. If the printer's index is
    // 0, which the filled combo box already shows, and its port is empty, neither setter emits
    // anything and the controls would keep their default enabling.
    PrinterChanged();
}

// The PDF printer is recognised by its name in the list. It takes a file and no copies; the other
// printers take copies and no file.
void TPrintDialog::PrinterChanged() {
    const bool toFile = PrinterComboBox->currentText() == QLatin1String(kPdfPrinterName);
    FileEdit->setEnabled(toFile);
    FileButton->setEnabled(toFile);
    CopiesSpinBox->setEnabled(!toFile);
    // A file printer needs a name that is not blank: "  " trims to nothing and disables OK, while
    // "a" enables it.
    OKButton->setEnabled(!toFile || !FileEdit->text().trimmed().isEmpty());
}

// An empty range tells the caller that nothing can be printed. The printer must be selected before
// the port, paper and copies are touched, because those calls act on FPrinter in its current
// state.
TPrintRange TPrintDialog::Apply() {
    const int index = PrinterComboBox->currentIndex();
    // A printer that is already selected is not selected again; a failed switch stops here, before
    // other settings are changed.
    if (index != FPrinter.PrinterIndex() && !FPrinter.SetPrinterIndex(index)) return {};
    if (PrinterComboBox->currentText() == QLatin1String(kPdfPrinterName)) {
        QString file = FileEdit->text().trimmed();
        if (file.isEmpty()) return {};
        // Only a name without a suffix gets one: "plan" becomes "plan.pdf", while "plan.txt" stays
        // as typed. The check looks at the file name alone, so a dot in a folder name does not
        // count.
        if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
        if (file != FPrinter.Port()) {
            // A new output file keeps the paper chosen for the printer.
            const int paper = FPrinter.PaperSize();
            const TPrinterOrientation orientation = FPrinter.Orientation();
            // Paper and orientation have to be read before this call and written back after it. An
            // unchanged file name skips the whole step.
            FPrinter.SetPort(file);
            FPrinter.SetPaperSize(paper);
            FPrinter.SetOrientation(orientation);
        }
    } else if (FPrinter.CanSetCopies()) {
        FPrinter.SetCopies(CopiesSpinBox->value());
    }
    return PrintRangeOf(AllPagesButton->isChecked(), FromPageSpinBox->value(), ToPageSpinBox->value(),
                        FPageCount);
}

TPrintRange TPrintDialog::Execute() {
    if (exec() != QDialog::Accepted) return {};
    return Apply();
}

} // namespace tvm
