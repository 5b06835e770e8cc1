/*
 * Answers questions about the command line in force: which switches are set, what value an option
 * has and what each argument is. CmdParamCount and CmdParamStr choose between the process
 * arguments and CMDParamLine, and the switch and option searches are built on them, so they follow
 * a batch line without code of their own. Batch lines are split afresh by GetCmdToken on each
 * call; nothing is cached, so CMDParamLine may change at any time.
 */
#include "app/CommandLine.h"

#include "platform/CommandSwitches.h"

#include <QFileInfo>
#include <utility>

namespace tvm {

namespace {

// Changes only a to z, one character for one, so the length stays the same and GetOptionStr can
// cut the value from the original argument by the key's length.
QString AsciiUpper(const QString& s) {
    QString r = s;
    for (QChar& c : r) {
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return r;
}

bool MatchesSwitch(const QString& arg, const QString& aSwitch, const QString& chars, bool ignoreCase) {
    // Empty chars lets any first character pass, but the comparison below still leaves that
    // character out.
    if (!chars.isEmpty() && (arg.isEmpty() || !chars.contains(arg.at(0)))) return false;
    const QString rest = arg.mid(1);
    return ignoreCase ? rest.compare(aSwitch, Qt::CaseInsensitive) == 0 : rest == aSwitch;
}

} // namespace

qsizetype GetCmdToken(const QString& text, qsizetype p, QString& token) {
    const qsizetype n = text.size();
    token.clear();
    // Repeats because blanks and empty quote pairs can alternate before a token.
    for (;;) {
        while (p < n && text.at(p).unicode() >= 1 && text.at(p).unicode() <= 32)
            ++p;
        if (p + 1 < n && text.at(p) == u'"' && text.at(p + 1) == u'"')
            p += 2;
        else
            break;
    }
    while (p < n && text.at(p).unicode() > 32) {
        // Quotes may open in the middle of a token: /ConfigFile="my dir/a.tvmini" becomes one
        // token, /ConfigFile=my dir/a.tvmini. Without a closing quote the run goes to the end of
        // the text.
        if (text.at(p) == u'"') {
            ++p;
            while (p < n && text.at(p) != u'"')
                token += text.at(p++);
            if (p < n) ++p;
        } else {
            token += text.at(p++);
        }
    }
    return p;
}

TCommandLine::TCommandLine(QStringList processArgs, QString moduleFileName)
    : FProcessArgs(std::move(processArgs)), FModuleFileName(std::move(moduleFileName)) {
    if (FModuleFileName.isEmpty()) FModuleFileName = FProcessArgs.value(0);
}

int TCommandLine::CmdParamCount() const {
    if (CMDParamLine.isEmpty()) return FProcessArgs.isEmpty() ? 0 : int(FProcessArgs.size()) - 1;
    QString token;
    // The first token stands for the program and is read past without being counted.
    qsizetype p = GetCmdToken(CMDParamLine, 0, token);
    int count = 0;
    for (;;) {
        p = GetCmdToken(CMDParamLine, p, token);
        if (token.isEmpty()) return count;
        ++count;
    }
}

QString TCommandLine::CmdParamStr(int index) const {
    if (CMDParamLine.isEmpty()) return FProcessArgs.value(index);
    if (index == 0) return FModuleFileName;
    if (index < 0) return {};
    QString token;
    qsizetype p = 0;
    // Token 0 is the program, so index 1 takes two rounds. An index past the last token meets an
    // empty one and gives an empty string.
    for (int i = 0; i <= index; ++i) {
        p = GetCmdToken(CMDParamLine, p, token);
        if (token.isEmpty()) return {};
    }
    return token;
}

bool TCommandLine::FindCmdLineSwitchEx(const QString& aSwitch, const QString& chars, bool ignoreCase) const {
    const int count = CmdParamCount();
    for (int i = 1; i <= count; ++i) {
        if (MatchesSwitch(CmdParamStr(i), aSwitch, chars, ignoreCase)) return true;
    }
    return false;
}

QString TCommandLine::GetOptionStr(const QString& opStr) const {
    const QString key = AsciiUpper(opStr);
    const int count = CmdParamCount();
    for (int i = 1; i <= count; ++i) {
        const QString arg = CmdParamStr(i);
        // For "/partspanel=a.csv" and the key "/PartsPanel=", the first 12 characters match and
        // "a.csv" is returned in its own letter case.
        if (arg.size() >= key.size() && AsciiUpper(arg.left(key.size())) == key) return arg.mid(key.size());
    }
    return {};
}

QString FindBatchFileArgument(const QStringList& processArgs) {
    for (qsizetype i = 1; i < processArgs.size(); ++i) {
        const QFileInfo info(processArgs.at(i));
        if (info.suffix().compare(QStringLiteral("tvmbat"), Qt::CaseInsensitive) == 0)
            return processArgs.at(i);
    }
    return {};
}

bool IsUnattendedCommandLine(const QStringList& processArgs) {
    // This object has no batch line set, so the switches are looked for in the process arguments
    // alone.
    const TCommandLine cmd(processArgs);
    return cmd.HasSwitch(SwitchRun) || cmd.HasSwitch(SwitchPrint) ||
           !FindBatchFileArgument(processArgs).isEmpty();
}

} // namespace tvm
