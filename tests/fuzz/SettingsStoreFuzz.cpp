// The settings store's own file: a damaged one is set aside, and the store still reads and writes.
#include "FuzzSupport.h"
#include "platform/SettingsStore.h"

using namespace tvm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString folder = fuzz::ScratchFile("store");
    QDir().mkpath(folder);
    fuzz::WriteFile(folder + QStringLiteral("/settings.store"), data, size);
    TSettingsStore store(folder);
    for (const QString& key : store.SubKeyNames(QString()))
        (void)store.ValueNames(key);
    (void)store.Snapshot(QString());
    store.SetValue(QStringLiteral("Option"), QStringLiteral("Probe"), TSettingValue::FromInteger(1));
    return 0;
}
