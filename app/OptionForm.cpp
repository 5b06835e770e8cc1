#include "app/OptionForm.h"

#include "app/TavelmorinMain.h"
#include "platform/CommandSwitches.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/WindowPosition.h"

namespace tvm {

TOptionForm* OptionForm = nullptr;

TOptionForm::TOptionForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(QStringLiteral("オプション"));
    setModal(true);
    SetFormFont(this);
    if (MainForm && MainForm->RI)
        Options.SwapXYToggleSwitch =
            MainForm->RI->ReadBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), false);
    ReadReg();
}

void TOptionForm::ReadReg() {
    if (MainForm && MainForm->RI)
        Options.ReadReg(*MainForm->RI, MainForm->FindCmdLineSwitchEx(SwitchDebugMode));
}

void TOptionForm::WriteReg() {
    if (MainForm && MainForm->RI) Options.WriteReg(*MainForm->RI);
}

} // namespace tvm
