#include "app/OptionsService.h"

#include "platform/SettingsStore.h"

#include <utility>

namespace tvm {

TOptionsService::TOptionsService(TSettingsIniFile& RI, bool DebugMode, QStringList StyleNames)
    : FRI(RI), FDebugMode(DebugMode), FStyleNames(std::move(StyleNames)) {
    FOptions.SwapXYToggleSwitch = RI.ReadBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), false);
    FSwapXYAtStart = FOptions.SwapXYToggleSwitch;
    ReadReg();
}

void TOptionsService::Commit(const TOptionsModel& Edited) {
    FOptions = Edited;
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
