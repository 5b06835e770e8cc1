#pragma once
// The print preview window; its pages are still to come.

#include <QDialog>

namespace tvm {

class TPrintPreViewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintPreViewForm(QWidget* Parent);
};

// The one instance, made at start-up and kept until the program ends.
extern TPrintPreViewForm* PrintPreViewForm;

} // namespace tvm
