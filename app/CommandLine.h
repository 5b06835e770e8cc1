#pragma once
// Command-line helpers: switches, options with a value, the arguments, and the
// tokenizer for batch lines. While a batch line is in force (CMDParamLine not
// empty) every helper reads that line instead of the process command line.

#include <QString>
#include <QStringList>

namespace tvm {

// Reads one token of text from position p (0-based) the way a process command
// line is split: leading characters with codes 1..32 and adjacent pairs of
// double quotes are skipped; a double quote inside the token starts a quoted
// run taken as it is (blanks included, quotes dropped). Returns the position
// after the token; at the end of the text the token is empty.
qsizetype GetCmdToken(const QString& text, qsizetype p, QString& token);

class TCommandLine {
public:
    // processArgs are the process arguments with the program at index 0;
    // moduleFileName is the program's own file (argument 0 of a batch line).
    explicit TCommandLine(QStringList processArgs = {}, QString moduleFileName = {});

    // The command line in force: empty for the process command line, else a
    // batch line whose first token stands for the program path.
    QString CMDParamLine;

    // True when an argument begins with one of chars and the rest equals
    // aSwitch (case-insensitively when ignoreCase). Empty chars accepts any
    // first character.
    bool FindCmdLineSwitchEx(const QString& aSwitch, const QString& chars = QStringLiteral("-/"),
                             bool ignoreCase = true) const;

    // True for "/Switch" or "-Switch" in any letter case.
    bool HasSwitch(const QString& aSwitch) const { return FindCmdLineSwitchEx(aSwitch); }

    // The value of the first argument beginning with opStr (ASCII letters
    // compared case-insensitively), as typed; empty when none matches.
    QString GetOptionStr(const QString& opStr) const;

    int CmdParamCount() const;
    QString CmdParamStr(int index) const;

    const QStringList& ProcessArgs() const { return FProcessArgs; }

private:
    QStringList FProcessArgs;
    QString FModuleFileName;
};

// The first argument (1 to the last) with the extension ".tvmbat" in any
// letter case, whether or not it names a file (reading it says what is
// wrong); empty when there is none.
QString FindBatchFileArgument(const QStringList& processArgs);

// Whether a run is unattended: "Run" or "Print" given, or a batch file found.
bool IsUnattendedCommandLine(const QStringList& processArgs);

} // namespace tvm
