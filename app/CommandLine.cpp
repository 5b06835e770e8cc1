#include "app/CommandLine.h"

#include "platform/CommandSwitches.h"

#include <QFileInfo>
#include <utility>

namespace tvm {

namespace {

QString AsciiUpper(const QString& s) {
    QString r = s;
    for (QChar& c : r) {
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return r;
}

bool MatchesSwitch(const QString& arg, const QString& Switch, const QString& Chars, bool IgnoreCase) {
    if (!Chars.isEmpty() && (arg.isEmpty() || !Chars.contains(arg.at(0)))) return false;
    const QString rest = arg.mid(1);
    return IgnoreCase ? rest.compare(Switch, Qt::CaseInsensitive) == 0 : rest == Switch;
}

} // namespace

qsizetype GetCmdToken(const QString& Text, qsizetype P, QString& Token) {
    const qsizetype n = Text.size();
    Token.clear();
    for (;;) {
        while (P < n && Text.at(P).unicode() >= 1 && Text.at(P).unicode() <= 32)
            ++P;
        if (P + 1 < n && Text.at(P) == u'"' && Text.at(P + 1) == u'"')
            P += 2;
        else
            break;
    }
    while (P < n && Text.at(P).unicode() > 32) {
        if (Text.at(P) == u'"') {
            ++P;
            while (P < n && Text.at(P) != u'"')
                Token += Text.at(P++);
            if (P < n) ++P;
        } else {
            Token += Text.at(P++);
        }
    }
    return P;
}

TCommandLine::TCommandLine(QStringList ProcessArgs, QString ModuleFileName)
    : FProcessArgs(std::move(ProcessArgs)), FModuleFileName(std::move(ModuleFileName)) {
    if (FModuleFileName.isEmpty()) FModuleFileName = FProcessArgs.value(0);
}

int TCommandLine::CmdParamCount() const {
    if (CMDParamLine.isEmpty()) return FProcessArgs.isEmpty() ? 0 : int(FProcessArgs.size()) - 1;
    QString token;
    qsizetype p = GetCmdToken(CMDParamLine, 0, token);
    int count = 0;
    for (;;) {
        p = GetCmdToken(CMDParamLine, p, token);
        if (token.isEmpty()) return count;
        ++count;
    }
}

QString TCommandLine::CmdParamStr(int Index) const {
    if (CMDParamLine.isEmpty()) return FProcessArgs.value(Index);
    if (Index == 0) return FModuleFileName;
    if (Index < 0) return {};
    QString token;
    qsizetype p = 0;
    for (int i = 0; i <= Index; ++i) {
        p = GetCmdToken(CMDParamLine, p, token);
        if (token.isEmpty()) return {};
    }
    return token;
}

bool TCommandLine::FindCmdLineSwitchEx(const QString& Switch, const QString& Chars, bool IgnoreCase) const {
    const int count = CmdParamCount();
    for (int i = 1; i <= count; ++i) {
        if (MatchesSwitch(CmdParamStr(i), Switch, Chars, IgnoreCase)) return true;
    }
    return false;
}

QString TCommandLine::GetOptionStr(const QString& opStr) const {
    const QString key = AsciiUpper(opStr);
    const int count = CmdParamCount();
    for (int i = 1; i <= count; ++i) {
        const QString arg = CmdParamStr(i);
        if (arg.size() >= key.size() && AsciiUpper(arg.left(key.size())) == key) return arg.mid(key.size());
    }
    return {};
}

QString FindBatchFileArgument(const QStringList& ProcessArgs) {
    for (qsizetype i = 1; i < ProcessArgs.size(); ++i) {
        const QFileInfo info(ProcessArgs.at(i));
        if (info.suffix().compare(QStringLiteral("tvmbat"), Qt::CaseInsensitive) == 0)
            return ProcessArgs.at(i);
    }
    return {};
}

bool IsUnattendedCommandLine(const QStringList& ProcessArgs) {
    const TCommandLine cmd(ProcessArgs);
    return cmd.HasSwitch(SwitchRun) || cmd.HasSwitch(SwitchPrint) ||
           !FindBatchFileArgument(ProcessArgs).isEmpty();
}

} // namespace tvm
