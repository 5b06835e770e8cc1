#include "app/ErrorLog.h"

#include <QFileInfo>
#include <QLocale>

#include <exception>

namespace tvm {

namespace {

QString TrimControls(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

} // namespace

TTextEncoding GetOutputEncoding(const TCommandLine& CmdLine, TExitCodes& Codes)
{
    const QString value = CmdLine.GetOptionStr(QStringLiteral("/Encoding="));
    if (value.isEmpty())
        return TTextEncoding::Ansi;
    if (const std::optional<TTextEncoding> e = EncodingFromOptionName(value))
        return *e;
    Codes.AddExitCode(201);
    return TTextEncoding::Ansi;
}

std::optional<QStringList> ReadTextFileLines(const QString& FileName)
{
    try {
        return SplitLines(ReadTextFile(FileName, TTextEncoding::Ansi));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool IsDroppedBatchLine(const QString& Line)
{
    const QString t = TrimControls(Line);
    return t.isEmpty() || t.left(4).compare(QLatin1String("REM "), Qt::CaseInsensitive) == 0;
}

void WriteErrorLog(const TCommandLine& CmdLine, TExitCodes& Codes, const QDateTime& Now)
{
    const QString fileName = CmdLine.GetOptionStr(QStringLiteral("/ErrorLog="));
    if (Codes.IsEmpty() || fileName.isEmpty())
        return;
    Codes.SortAscending();
    const std::vector<int> codes = Codes.Codes();

    QStringList lines;
    if (QFileInfo::exists(fileName)) {
        std::optional<QStringList> earlier = ReadTextFileLines(fileName);
        if (!earlier) {
            Codes.SetExitCode(221);
            Codes.Clear();
            return;
        }
        lines = *earlier;
    }
    const QLocale locale;
    lines << locale.toString(Now.date(), QLocale::ShortFormat) + u' ' + locale.toString(Now.time(), QLocale::LongFormat);
    for (int code : codes)
        lines << QString::number(code) + u',' + GetExitCodeMessage(code);

    const TTextEncoding encoding = GetOutputEncoding(CmdLine, Codes);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    try {
        WriteTextFile(fileName, text, encoding, TUnencodable::Question);
    } catch (const std::exception&) {
        Codes.SetExitCode(221);
    }
    Codes.Clear();
}

} // namespace tvm
