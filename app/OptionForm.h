#pragma once
// The options dialog, holder of the program-wide settings (TOptionsModel).

#include "app/OptionsModel.h"

#include <QDialog>

namespace tvm {

class TOptionForm : public QDialog {
    Q_OBJECT
public:
    // Reads the settings from the main window's store.
    explicit TOptionForm(QWidget* Parent);

    TOptionsModel Options;

    void ReadReg();
    void WriteReg();
};

extern TOptionForm* OptionForm;

} // namespace tvm
