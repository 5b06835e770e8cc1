#pragma once
// The sheet settings dialog; its pages are still to come.

#include <QDialog>

namespace tvm {

class TSheetPropertyForm : public QDialog {
    Q_OBJECT
public:
    explicit TSheetPropertyForm(QWidget* Parent);
};

// The one instance, made at start-up and kept until the program ends.
extern TSheetPropertyForm* SheetPropertyForm;

} // namespace tvm
