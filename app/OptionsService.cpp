#include "app/OptionsService.h"

#include "platform/SettingsStore.h"

#include <QStyleFactory>

namespace tvm {

QStringList AvailableStyleNames() {
    QStringList names = QStyleFactory::keys();
    if (!names.contains(QStringLiteral("Windows"), Qt::CaseInsensitive)) names << QStringLiteral("Windows");
    names.sort(Qt::CaseInsensitive);
    return names;
}

TOptionsService::TOptionsService(TSettingsIniFile& RI, bool DebugMode) : FRI(RI), FDebugMode(DebugMode) {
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
    FOptions.ReadReg(FRI, FDebugMode, AvailableStyleNames());
    FOptions.SwapXYToggleSwitch = swap;
}

void TOptionsService::WriteReg() const {
    FOptions.WriteReg(FRI);
}

} // namespace tvm
