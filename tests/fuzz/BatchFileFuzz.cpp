// Batch files: read and decoded as the runner reads them, blank and comment lines dropped, every
// other line tokenised and its options applied to a sheet.
#include "FuzzSupport.h"
#include "app/CmdLineOptions.h"
#include "app/CommandLine.h"
#include "app/ErrorLog.h"
#include "sheets/Sheet.h"

#include <cstdlib>

using namespace tvm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString file = fuzz::ScratchFile("jobs.tvmbat");
    fuzz::WriteFile(file, data, size);
    const std::optional<QStringList> lines = ReadTextFileLines(file);
    if (!lines) return 0;
    int kept = 0;
    for (const QString& l : *lines) {
        if (IsDroppedBatchLine(l) || ++kept > 64) continue;
        TCommandLine line({QStringLiteral("tavelmorin")}, QStringLiteral("tavelmorin"));
        line.CMDParamLine = l;
        (void)FindBatchFileArgument(QStringList{QStringLiteral("tavelmorin")} << l.split(u' '));
        for (int i = 0; i <= line.CmdParamCount(); ++i)
            (void)line.CmdParamStr(i);
        (void)GetOptionStrOf(line, {"/PartsPanel=", "/PartsBoard="});
        (void)line.HasSwitch(QStringLiteral("Run"));
        TSheet sheet;
        TCmdLineContext context;
        TCmdLineProgramOptions program;
        ApplySheetOptions(line, sheet, context, program, [](int code) {
            if (code <= 0) std::abort();
        });
    }
    return 0;
}
