#pragma once
// The print dialog: the printer, the number of copies, the output file of a printer that writes
// a file, and the range of pages.

#include "results/PrintJob.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tvm {

class TPrintDialog : public QDialog {
    Q_OBJECT
public:
    TPrintDialog(IPrinter& printer, int pageCount, QWidget* parent);

    // Shows the dialog; on OK the printer, copies and output file are applied and the range
    // chosen is returned (empty on Cancel or when the printer cannot be used).
    TPrintRange Execute();
    // The controls applied to the printer; the range they give.
    TPrintRange Apply();

    QComboBox* PrinterComboBox = nullptr;
    QLineEdit* FileEdit = nullptr;
    QPushButton* FileButton = nullptr;
    QSpinBox* CopiesSpinBox = nullptr;
    QRadioButton* AllPagesButton = nullptr;
    QRadioButton* PageNumbersButton = nullptr;
    QSpinBox* FromPageSpinBox = nullptr;
    QSpinBox* ToPageSpinBox = nullptr;
    QPushButton* OKButton = nullptr;

private:
    void PrinterChanged();
    IPrinter& FPrinter;
    int FPageCount;
};

} // namespace tvm
