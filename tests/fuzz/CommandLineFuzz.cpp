// Command and batch lines: tokens, switches and option values of any line.
#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "app/ErrorLog.h"

using namespace tvm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList args{QStringLiteral("tavelmorin")};
    QString token;
    for (qsizetype p = 0; p < line.size();) {
        const qsizetype next = GetCmdToken(line, p, token);
        if (next <= p) break;
        p = next;
        args << token;
    }
    (void)IsDroppedBatchLine(line);
    TCommandLine processLine(args);
    (void)processLine.HasSwitch(QStringLiteral("Run"));
    (void)processLine.GetOptionStr(QStringLiteral("/PartsPanel="));
    TCommandLine batchLine({QStringLiteral("tavelmorin")}, QStringLiteral("tavelmorin"));
    batchLine.CMDParamLine = line;
    for (int i = 0; i <= batchLine.CmdParamCount(); ++i)
        (void)batchLine.CmdParamStr(i);
    (void)batchLine.GetOptionStr(QStringLiteral("/ErrorLog="));
    return 0;
}
