/*
 * Fills a single options model from the settings store, hands it out for reading or editing, and
 * signals when it is replaced.
 */
#include "app/OptionsService.h"

#include "platform/SettingsStore.h"

#include <utility>

namespace tvm {

TOptionsService::TOptionsService(TSettingsIniFile& ri, bool debugMode, QStringList styleNames)
    : FRI(ri), FDebugMode(debugMode), FStyleNames(std::move(styleNames)) {
    // Set before ReadReg, which carries the toggle's current value across its own read.
    FOptions.SwapXYToggleSwitch = ri.ReadBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), false);
    FSwapXYAtStart = FOptions.SwapXYToggleSwitch;
    ReadReg();
}

void TOptionsService::Commit(const TOptionsModel& edited) {
    FOptions = edited;
    Apply();
}

void TOptionsService::ReadReg() {
    // SwapXY is read once, at start-up.
    const bool swap = FOptions.SwapXYToggleSwitch;
    FOptions.ReadReg(FRI, FDebugMode, FStyleNames);
    FOptions.SwapXYToggleSwitch = swap;
}

void TOptionsService::WriteReg() const {
    FOptions.WriteReg(FRI);
}

} // namespace tvm
