#pragma once
// Command-line helpers: switches, options with a value, the arguments, and the
// tokenizer for batch lines. While a batch line is in force (CMDParamLine not
// empty) every helper reads that line instead of the process command line.

#include <QString>
#include <QStringList>

namespace tvm {

// Reads one token of Text from position P (0-based) the way a process command
// line is split: leading characters with codes 1..32 and adjacent pairs of
// double quotes are skipped; a double quote inside the token starts a quoted
// run taken as it is (blanks included, quotes dropped). Returns the position
// after the token; at the end of the text the token is empty.
qsizetype GetCmdToken(const QString& Text, qsizetype P, QString& Token);

class TCommandLine {
public:
    // ProcessArgs are the process arguments with the program at index 0;
    // ModuleFileName is the program's own file (argument 0 of a batch line).
    explicit TCommandLine(QStringList ProcessArgs = {}, QString ModuleFileName = {});

    // The command line in force: empty for the process command line, else a
    // batch line whose first token stands for the program path.
    QString CMDParamLine;

    // True when an argument begins with one of Chars and the rest equals
    // Switch (case-insensitively when IgnoreCase). Empty Chars accepts any
    // first character.
    bool FindCmdLineSwitchEx(const QString& Switch, const QString& Chars = QStringLiteral("-/"),
                             bool IgnoreCase = true) const;

    // True for "/Switch" or "-Switch" in any letter case.
    bool HasSwitch(const QString& Switch) const { return FindCmdLineSwitchEx(Switch); }

    // The value of the first argument beginning with opStr (ASCII letters
    // compared case-insensitively), as typed; empty when none matches.
    QString GetOptionStr(const QString& opStr) const;

    int CmdParamCount() const;
    QString CmdParamStr(int Index) const;

    const QStringList& ProcessArgs() const { return FProcessArgs; }

private:
    QStringList FProcessArgs;
    QString FModuleFileName;
};

// The first argument (1 to the last) with the extension ".tvmbat" in any
// letter case, whether or not it names a file (reading it says what is
// wrong); empty when there is none.
QString FindBatchFileArgument(const QStringList& ProcessArgs);

// Whether a run is unattended: "Run" or "Print" given, or a batch file found.
bool IsUnattendedCommandLine(const QStringList& ProcessArgs);

} // namespace tvm
