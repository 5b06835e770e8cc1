// The settings file import (tvmini): a refused file raises and changes nothing; an accepted one
// exports again.
#include "FuzzSupport.h"
#include "platform/SettingsStore.h"

using namespace tvm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString input = fuzz::ScratchFile("input.tvmini");
    static const QString output = fuzz::ScratchFile("output.tvmini");
    static TSettingsStore store(fuzz::ScratchFile("store"));
    fuzz::WriteFile(input, data, size);
    try {
        ImportIniToRegIni(store, QString(), input);
        ExportRegIniToIni(store, QString(), output);
        ImportIniToRegIni(store, QStringLiteral("Copy"), output);
    } catch (const ESettingsError&) {
    }
    return 0;
}
