#include "app/ErrorLog.h"

#include "engine/ExitCode.h"
#include "engine/Records.h"
#include "sheets/ListFormats.h"

#include <QFileInfo>
#include <QLocale>
#include <exception>

namespace tvm {

namespace {

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    for (const std::string& line : SplitLines(text.toStdString()))
        lines << QString::fromStdString(line);
    return lines;
}

} // namespace

TTextEncoding GetOutputEncoding(const TCommandLine& CmdLine, TExitCodes& Codes) {
    const QString value = CmdLine.GetOptionStr(QStringLiteral("/Encoding="));
    if (value.isEmpty()) return TTextEncoding::Ansi;
    if (const std::optional<TTextEncoding> e = EncodingFromOptionName(value)) return *e;
    Codes.AddExitCode(ecEncoding);
    return TTextEncoding::Ansi;
}

std::optional<QStringList> ReadTextFileLines(const QString& FileName) {
    try {
        return SplitTextLines(ReadTextFile(FileName, TTextEncoding::Ansi));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool IsDroppedBatchLine(const QString& Line) {
    const std::string text = Line.toStdString();
    const std::string_view t = TrimControls(text);
    return t.empty() || (t.size() >= 4 && SameTextAscii(t.substr(0, 4), "REM "));
}

void WriteErrorLog(const TCommandLine& CmdLine, TExitCodes& Codes, const QDateTime& Now) {
    const QString fileName = CmdLine.GetOptionStr(QStringLiteral("/ErrorLog="));
    if (Codes.IsEmpty() || fileName.isEmpty()) return;
    Codes.SortAscending();
    const std::vector<int> sorted = Codes.Codes();

    QStringList lines;
    if (QFileInfo::exists(fileName)) {
        std::optional<QStringList> earlier = ReadTextFileLines(fileName);
        if (!earlier) {
            Codes.SetExitCode(ecErrorLog);
            Codes.Clear();
            return;
        }
        lines = *earlier;
    }
    const QLocale locale;
    lines << locale.toString(Now.date(), QLocale::ShortFormat) + u' ' + LongTimeText(locale, Now.time());
    for (int code : sorted)
        lines << QString::number(code) + u',' +
                     QString::fromStdString(OneLineText(Codes.Text(code).toStdString()));

    const TTextEncoding encoding = GetOutputEncoding(CmdLine, Codes);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    try {
        WriteTextFile(fileName, text, encoding, TUnencodable::Question);
    } catch (const std::exception&) {
        Codes.SetExitCode(ecErrorLog);
    }
    Codes.Clear();
}

} // namespace tvm
