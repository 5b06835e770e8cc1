#include "results/PrintSetUp.h"

#include "platform/SettingsStore.h"

namespace tvm {

TPrintSetUp::TPrintSetUp(TPrintSetUpServices Services) : S(std::move(Services)), FSettings(S.MainFontName) {}

bool TPrintSetUp::SetServices(TPrintSetUpServices Services) {
    S = std::move(Services);
    FSettings.Font.Name = S.MainFontName;
    return ReadSettings();
}

std::optional<TPrintMarginLimits> TPrintSetUp::PrinterLimits() {
    const auto device = S.ThePrinter().DeviceData();
    if (device && device->Usable()) return MarginLimitsFromDevice(*device);
    if (TSettingsIniFile* RI = Store()) RI->DeleteKey(QStringLiteral("Print"), QStringLiteral("PrinterMode"));
    return std::nullopt;
}

bool TPrintSetUp::ReadSettings() {
    TSettingsIniFile* RI = Store();
    if (!RI) return false;
    IPrinter& printer = S.ThePrinter();
    const bool installed = printer.PrinterCount() > 0;
    FSettings.ReadReg(*RI, S.DebugMode && S.DebugMode());
    if (installed) RestoreStoredPrinter(printer, *RI);
    const auto limits = installed ? PrinterLimits() : std::nullopt;
    if (!installed || limits) FSettings.ApplyUnit(FSettings.Unit, installed, limits);
    if (S.Options.Option && !(S.PrintSwitch && S.PrintSwitch()))
        LoadCMDLineOption(FSettings, S.Options, limits);
    return installed;
}

void TPrintSetUp::StorePrinter() {
    TSettingsIniFile* RI = Store();
    if (RI && S.ThePrinter().PrinterCount() > 0) tvm::StorePrinter(S.ThePrinter(), *RI);
}

} // namespace tvm
