// The main window as the program's main block starts it.
#pragma once

#include "app/widgets/ProgramWindows.h"
#include "app/widgets/TavelmorinMain.h"

#include <QStringList>

namespace tvm::test {

// The program's windows (the main window, its dialogs made on first use, the print services) with
// the command line applied, which applies the stored options as after OK.
class TStartedWindow {
public:
    TStartedWindow(const QStringList& args, IMessageService& messages) : FWindows(args, &messages) {
        FWindows.Main().LoadCMDLineOption();
    }
    TMainForm& operator*() const { return FWindows.Main(); }
    TMainForm* operator->() const { return &FWindows.Main(); }
    TMainDialogs& Dialogs() const { return FWindows.Dialogs(); }

private:
    TProgramWindows FWindows;
};

} // namespace tvm::test
