#pragma once
// The part colour list dialog; its list is still to come.

#include <QDialog>

namespace tvm {

class TSetPartsColorForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetPartsColorForm(QWidget* Parent);
};

// The one instance, made at start-up and kept until the program ends.
extern TSetPartsColorForm* SetPartsColorForm;

} // namespace tvm
