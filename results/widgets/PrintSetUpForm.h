#pragma once
// The page setup dialog; its settings are still to come.

#include <QDialog>

namespace tvm {

class TPrintSetUpForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintSetUpForm(QWidget* Parent);
};

// The one instance, made at start-up and kept until the program ends.
extern TPrintSetUpForm* PrintSetUpForm;

} // namespace tvm
