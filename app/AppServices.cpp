#include "app/AppServices.h"

#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/OptionsModel.h"
#include "app/Version.h"
#include "platform/CommandSwitches.h"
#include "platform/MessageService.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <utility>

namespace tvm {

TAppShellServices::TAppShellServices(const TCommandLine& CmdLine, const TOptionsModel& Options,
                                     const IUserPresence* Presence)
    : FCommandLine(CmdLine), FOptions(Options), FPresence(Presence) {}

void TAppShellServices::AddExitCode(int code) {
    ProcessExitCodes().AddExitCode(code);
}

void TAppShellServices::AddExitCodeText(int code, const std::string& text) {
    ProcessExitCodes().AddExitCode(code, QString::fromStdString(text));
}

bool TAppShellServices::RunSwitch() const {
    return FCommandLine.HasSwitch(SwitchRun);
}

bool TAppShellServices::Unattended() const {
    return FPresence ? FPresence->Unattended() : RunSwitch();
}

double TAppShellServices::ProgramVersion() const {
    bool ok = false;
    const double v = GetVersionInfo(QStringLiteral("ProductVersion")).toDouble(&ok);
    return ok ? v : 0.0;
}

TSheetOptionValues SheetOptionValues(const TOptionsModel& Options) {
    TSheetOptionValues v;
    v.YieldIncSawTrimming = Options.YieldIncSawTrimmingCheckBox;
    v.ShowPanelNumber = Options.ShowPanelNumberCheckBox;
    v.NoReCalc = Options.NoReCalcCheckBox;
    v.ShowTrimming = Options.ShowTrimmingCheckBox;
    v.QuantityIndication = Options.QuantityIndicationRadioGroup;
    v.Classifier1D = Options.Classifier1DLabeledEdit.toStdString();
    v.Classifier2D = Options.Classifier2DLabeledEdit.toStdString();
    v.PartsAlignment1DIndex = Options.PartsAlignment1DComboBox;
    v.PartsAlignment2DIndex = Options.PartsAlignment2DComboBox;
    v.DrawRotationsNumberLimit = Options.RotationsNumberUpDown;
    return v;
}

TSheetOptionValues TAppShellServices::OptionValues() const {
    return SheetOptionValues(FOptions);
}

std::string TAppShellServices::ApplicationTitle() const {
    return tvm::ApplicationTitle().toStdString();
}

TColor ToTColor(const QColor& Color) {
    return TColor(Color.red()) | (TColor(Color.green()) << 8) | (TColor(Color.blue()) << 16);
}

TColor TAppShellServices::ButtonFaceColor() const {
    return ToTColor(QGuiApplication::palette().color(QPalette::Button));
}

} // namespace tvm
