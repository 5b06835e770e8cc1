#pragma once
// A dialog with help of its own: the help command and F1 in the dialog open that help instead of
// the program's.

class QAbstractButton;

namespace tvm {

class IDialogHelp {
public:
    virtual ~IDialogHelp() = default;
    // The button that opens the dialog's help.
    virtual QAbstractButton* DialogHelpButton() const = 0;
};

} // namespace tvm
