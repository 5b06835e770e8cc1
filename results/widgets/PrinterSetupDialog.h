#pragma once
// The printer setup dialog: the printer, its paper, orientation and copies.

#include "platform/Printer.h"

#include <QDialog>

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace tvm {

class TPrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    TPrinterSetupDialog(IPrinter& printer, QWidget* parent);

    // Shows the dialog; on OK the choices are applied to the printer (true).
    bool Execute();

    QComboBox* PrinterComboBox = nullptr;
    QComboBox* PaperComboBox = nullptr;
    QRadioButton* PortraitButton = nullptr;
    QRadioButton* LandscapeButton = nullptr;
    QSpinBox* CopiesSpinBox = nullptr;

    // The controls applied to the printer.
    bool Apply();

private:
    void ShowPrinter();
    IPrinter& FPrinter;
};

} // namespace tvm
