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

TAppShellServices::TAppShellServices(const TCommandLine& cmdLine, const TOptionsModel& options,
                                     const IUserPresence* presence)
    : FCommandLine(cmdLine), FOptions(options), FPresence(presence) {}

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

TSheetOptionValues SheetOptionValues(const TOptionsModel& options) {
    TSheetOptionValues v;
    v.YieldIncSawTrimming = options.YieldIncSawTrimmingCheckBox;
    v.ShowPanelNumber = options.ShowPanelNumberCheckBox;
    v.NoReCalc = options.NoReCalcCheckBox;
    v.ShowTrimming = options.ShowTrimmingCheckBox;
    v.QuantityIndication = options.QuantityIndicationRadioGroup;
    v.Classifier1D = options.Classifier1DLabeledEdit.toStdString();
    v.Classifier2D = options.Classifier2DLabeledEdit.toStdString();
    v.PartsAlignment1DIndex = options.PartsAlignment1DComboBox;
    v.PartsAlignment2DIndex = options.PartsAlignment2DComboBox;
    v.DrawRotationsNumberLimit = options.RotationsNumberUpDown;
    return v;
}

TSheetOptionValues TAppShellServices::OptionValues() const {
    return SheetOptionValues(FOptions);
}

std::string TAppShellServices::ApplicationTitle() const {
    return tvm::ApplicationTitle().toStdString();
}

TColor ToTColor(const QColor& color) {
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

TColor TAppShellServices::ButtonFaceColor() const {
    return ToTColor(QGuiApplication::palette().color(QPalette::Button));
}

} // namespace tvm
