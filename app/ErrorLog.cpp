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

TTextEncoding GetOutputEncoding(const TCommandLine& cmdLine, TExitCodes& codes) {
    const QString value = cmdLine.GetOptionStr(QStringLiteral("/Encoding="));
    if (value.isEmpty()) return TTextEncoding::Ansi;
    if (const std::optional<TTextEncoding> e = EncodingFromOptionName(value)) return *e;
    codes.AddExitCode(ecEncoding);
    return TTextEncoding::Ansi;
}

std::optional<QStringList> ReadTextFileLines(const QString& fileName) {
    try {
        return SplitTextLines(ReadTextFile(fileName, TTextEncoding::Ansi));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool IsDroppedBatchLine(const QString& line) {
    const std::string text = line.toStdString();
    const std::string_view t = TrimControls(text);
    return t.empty() || (t.size() >= 4 && SameTextAscii(t.substr(0, 4), "REM "));
}

void WriteErrorLog(const TCommandLine& cmdLine, TExitCodes& codes, const QDateTime& now) {
    const QString fileName = cmdLine.GetOptionStr(QStringLiteral("/ErrorLog="));
    if (codes.IsEmpty() || fileName.isEmpty()) return;
    codes.SortAscending();
    const std::vector<int> sorted = codes.Codes();

    QStringList lines;
    if (QFileInfo::exists(fileName)) {
        std::optional<QStringList> earlier = ReadTextFileLines(fileName);
        if (!earlier) {
            codes.SetExitCode(ecErrorLog);
            codes.Clear();
            return;
        }
        lines = *earlier;
    }
    const QLocale locale;
    lines << locale.toString(now.date(), QLocale::ShortFormat) + u' ' + LongTimeText(locale, now.time());
    for (int code : sorted)
        lines << QString::number(code) + u',' +
                     QString::fromStdString(OneLineText(codes.Text(code).toStdString()));

    const TTextEncoding encoding = GetOutputEncoding(cmdLine, codes);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    try {
        WriteTextFile(fileName, text, encoding, TUnencodable::Question);
    } catch (const std::exception&) {
        codes.SetExitCode(ecErrorLog);
    }
    codes.Clear();
}

} // namespace tvm
