/*
 * Holds the page setup in force and fills it from the store, the chosen printer and the command
 * line once a host has been supplied.
 */
#include "results/PrintSetUp.h"

#include "platform/SettingsStore.h"

namespace tvm {

TPrintSetUp::TPrintSetUp(IPrintSetUpHost* host)
    : FHost(host), FSettings(host ? host->MainFontName() : QString()) {}

bool TPrintSetUp::SetHost(IPrintSetUpHost& host) {
    FHost = &host;
    // Set before reading, because ReadReg falls back on the current font name.
    FSettings.Font.Name = host.MainFontName();
    return ReadSettings();
}

std::optional<TPrintMarginLimits> TPrintSetUp::PrinterLimits() {
    if (!FHost) return std::nullopt;
    const auto device = FHost->ThePrinter().DeviceData();
    if (device && device->Usable()) return MarginLimitsFromDevice(*device);
    if (TSettingsIniFile* RI = Store()) RI->DeleteKey(QStringLiteral("Print"), QStringLiteral("PrinterMode"));
    return std::nullopt;
}

bool TPrintSetUp::ReadSettings() {
    TSettingsIniFile* RI = Store();
    if (!RI) return false;
    IPrinter& printer = FHost->ThePrinter();
    const bool installed = printer.PrinterCount() > 0;
    FSettings.ReadReg(*RI, FHost->DebugMode());
    // The stored printer must be chosen before its limits are asked for; the command-line options
    // come last, on top of what the store gave.
    if (installed) RestoreStoredPrinter(printer, *RI);
    const auto limits = installed ? PrinterLimits() : std::nullopt;
    // With a printer that gives no limits the settings stay as ReadReg left them.
    if (!installed || limits) FSettings.ApplyUnit(FSettings.Unit, installed, limits);
    if (!FHost->PrintSwitch()) LoadCMDLineOption(FSettings, FHost->Options(), limits);
    return installed;
}

void TPrintSetUp::StorePrinter() {
    TSettingsIniFile* RI = Store();
    if (RI && FHost->ThePrinter().PrinterCount() > 0) tvm::StorePrinter(FHost->ThePrinter(), *RI);
}

} // namespace tvm
