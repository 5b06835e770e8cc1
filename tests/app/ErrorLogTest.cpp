#include "app/ErrorLog.h"

#include "QtTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace tvm {
namespace {

TCommandLine Line(const QStringList& args) {
    return TCommandLine(QStringList{QStringLiteral("tavelmorin")} + args);
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ErrorLog, OutputEncodingByOptionValue) {
    const std::pair<const char*, TTextEncoding> cases[] = {
        {"ANSI", TTextEncoding::Ansi},        {"SHIFT-JIS", TTextEncoding::Ansi},
        {"Shift-Jis", TTextEncoding::Ansi},   {"ascii", TTextEncoding::Ascii},
        {"Unicode", TTextEncoding::Utf16LE},  {"utf16", TTextEncoding::Utf16LE},
        {"UTF-16", TTextEncoding::Utf16LE},   {"BigEndianUnicode", TTextEncoding::Utf16BE},
        {"utf-16be", TTextEncoding::Utf16BE}, {"UTF16BE", TTextEncoding::Utf16BE},
        {"utf-8", TTextEncoding::Utf8},       {"UTF8", TTextEncoding::Utf8},
        {"UTF7", TTextEncoding::Utf7},        {"utf-7", TTextEncoding::Utf7},
    };
    for (auto [value, encoding] : cases) {
        TExitCodes codes;
        EXPECT_EQ(GetOutputEncoding(Line({QStringLiteral("/Encoding=") + QString::fromLatin1(value)}), codes),
                  encoding)
            << value;
        EXPECT_TRUE(codes.IsEmpty()) << value;
    }
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("/Encoding=")},
                                    QStringList{QStringLiteral("-Encoding=UTF-8")}}) {
        TExitCodes codes;
        EXPECT_EQ(GetOutputEncoding(Line(args), codes), TTextEncoding::Ansi);
        EXPECT_TRUE(codes.IsEmpty());
    }
    TExitCodes codes;
    EXPECT_EQ(GetOutputEncoding(Line({QStringLiteral("/Encoding=UTF-32")}), codes), TTextEncoding::Ansi);
    EXPECT_EQ(codes.Codes(), std::vector<int>{201});
    EXPECT_EQ(codes.ExitCode(), 201);
}

class ErrorLogFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir Dir;
    const QDateTime Now{QDate(2026, 3, 4), QTime(5, 6, 7)};
    QString DateLine() const {
        const QLocale l;
        return l.toString(Now.date(), QLocale::ShortFormat) + u' ' + LongTimeText(l, Now.time());
    }
};

TEST_F(ErrorLogFile, DatedBlockSortedByCodeInEachEncoding) {
    struct Case {
        const char* value;
        QByteArray bom;
        TTextEncoding encoding;
    };
    const Case cases[] = {
        {"", QByteArray(), TTextEncoding::Ansi},
        {"ANSI", QByteArray(), TTextEncoding::Ansi},
        {"ASCII", QByteArray(), TTextEncoding::Ascii},
        {"UTF-8", QByteArray("\xEF\xBB\xBF"), TTextEncoding::Utf8},
        {"Unicode", QByteArray("\xFF\xFE"), TTextEncoding::Utf16LE},
        {"UTF-16BE", QByteArray("\xFE\xFF"), TTextEncoding::Utf16BE},
        {"UTF-7", QByteArray(), TTextEncoding::Utf7},
    };
    for (const Case& c : cases) {
        const QString log = Path("log.txt");
        QFile::remove(log);
        TExitCodes codes;
        codes.AddExitCode(52);
        codes.AddExitCode(52);
        codes.AddExitCode(31);
        codes.AddExitCode(113);
        QStringList args{QStringLiteral("/ErrorLog=") + log};
        if (*c.value) args << QStringLiteral("/Encoding=") + QString::fromLatin1(c.value);
        WriteErrorLog(Line(args), codes, Now);
        EXPECT_EQ(codes.ExitCode(), 113) << c.value;
        EXPECT_TRUE(codes.IsEmpty()) << c.value;

        const QByteArray bytes = ReadBytes(log);
        EXPECT_TRUE(bytes.startsWith(c.bom)) << c.value;
        if (c.bom.isEmpty()) {
            EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                         bytes.startsWith("\xFE\xFF"));
        }
        QString want =
            DateLine() + QStringLiteral("\r\n31,配置できなかった部材があります.\r\n52,無効な値です: /D=\r\n"
                                        "113,無効なデータです. : /PartsPanel= \r\n");
        if (c.encoding == TTextEncoding::Ascii) {
            for (QChar& ch : want) {
                if (ch.unicode() > 127) ch = u'?';
            }
        }
        EXPECT_EQ(DecodeText(bytes.mid(c.bom.size()), c.encoding), want) << c.value;
    }
}

TEST_F(ErrorLogFile, AppendsToEarlierLinesAndLeavesFileAloneWithoutCodes) {
    const QString log = Path("log.txt");
    WriteBytes(log, QByteArray("\xEF\xBB\xBF") + QStringLiteral("前の行\r\n2,x\r\n").toUtf8());
    TExitCodes codes;
    WriteErrorLog(Line({QStringLiteral("/ErrorLog=") + log}), codes, Now); // nothing recorded
    EXPECT_EQ(ReadBytes(log), QByteArray("\xEF\xBB\xBF") + QStringLiteral("前の行\r\n2,x\r\n").toUtf8());

    codes.AddExitCode(11);
    WriteErrorLog(Line({QStringLiteral("/ErrorLog=") + log, QStringLiteral("/Encoding=UTF-16")}), codes, Now);
    const QByteArray bytes = ReadBytes(log);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(DecodeText(bytes.mid(2), TTextEncoding::Utf16LE),
              QStringLiteral("前の行\r\n2,x\r\n") + DateLine() +
                  QStringLiteral("\r\n11,強制終了されました.\r\n"));

    // A second run appends another block to the UTF-16 file.
    codes.AddExitCode(214);
    WriteErrorLog(Line({QStringLiteral("/ErrorLog=") + log, QStringLiteral("/Encoding=UTF-8")}), codes, Now);
    const QByteArray again = ReadBytes(log);
    ASSERT_TRUE(again.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(DecodeText(again.mid(3), TTextEncoding::Utf8),
              QStringLiteral("前の行\r\n2,x\r\n") + DateLine() +
                  QStringLiteral("\r\n11,強制終了されました.\r\n") + DateLine() +
                  QStringLiteral("\r\n214,\r\n"));
}

// A code given with what went wrong logs that text; the first text given stands, and the next block
// starts without it.
TEST_F(ErrorLogFile, ACodeWithATextLogsTheTextOnOneLine) {
    const QString log = Path("log.txt");
    TExitCodes codes;
    codes.AddExitCode(100, ExitCodeMessageWith(100, QStringLiteral("job.tvmx\r\nnot a ZIP archive")));
    codes.AddExitCode(100, QStringLiteral("a later text"));
    codes.AddExitCode(350, ExitCodeMessageWith(350, QStringLiteral("a.tvmini, line 2: line without '='")));
    codes.AddExitCode(112, QStringLiteral("シート「Sheet1」のトリミング(左)の値が無効です: abc"));
    codes.AddExitCode(31);
    EXPECT_EQ(codes.ExitCode(), 31);
    const TCommandLine line = Line({QStringLiteral("/ErrorLog=") + log, QStringLiteral("/Encoding=UTF-8")});
    WriteErrorLog(line, codes, Now);
    EXPECT_EQ(DecodeText(ReadBytes(log).mid(3), TTextEncoding::Utf8),
              DateLine() + QStringLiteral(
                               "\r\n31,配置できなかった部材があります.\r\n"
                               "100,ファイルオープン時にエラーが発生しました. job.tvmx not a ZIP archive\r\n"
                               "112,シート「Sheet1」のトリミング(左)の値が無効です: abc\r\n"
                               "350,a.tvmini, line 2: line without '='\r\n"));
    codes.AddExitCode(100);
    WriteErrorLog(line, codes, Now);
    EXPECT_TRUE(DecodeText(ReadBytes(log).mid(3), TTextEncoding::Utf8)
                    .endsWith(QStringLiteral("\r\n100,ファイルオープン時にエラーが発生しました.\r\n")));
}

// A language file whose exit code texts hold line breaks and other control characters.
class TForgingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (QByteArray(context) == "ExitCode")
            return QStringLiteral("forged\r\n100,never recorded\n\x01\x7F\tend");
        return QTranslator::translate(context, source, disambiguation, n);
    }
    bool isEmpty() const override { return false; }
};

TEST_F(ErrorLogFile, TextsKeepToTheirLineWhateverTheLanguageFileHolds) {
    test::TestApplication();
    TForgingTranslator language;
    ASSERT_TRUE(QCoreApplication::installTranslator(&language));
    const QString log = Path("log.txt");
    TExitCodes codes;
    codes.AddExitCode(31);
    codes.AddExitCode(100, ExitCodeMessageWith(100, QStringLiteral("job.tvmx")));
    WriteErrorLog(Line({QStringLiteral("/ErrorLog=") + log, QStringLiteral("/Encoding=UTF-8")}), codes, Now);
    QCoreApplication::removeTranslator(&language);
    const QString escaped = QStringLiteral("forged\\r\\n100,never recorded\\n\\x01\\x7F\tend");
    EXPECT_EQ(DecodeText(ReadBytes(log).mid(3), TTextEncoding::Utf8),
              DateLine() + QStringLiteral("\r\n31,") + escaped + QStringLiteral("\r\n100,") + escaped +
                  QStringLiteral(" job.tvmx\r\n"));
}

TEST_F(ErrorLogFile, EarlierAnsiLinesAreReadAsCp932) {
    const QString log = Path("log.txt");
    WriteBytes(log, EncodeText(QStringLiteral("日本語\r\n"), TTextEncoding::Cp932));
    TExitCodes codes;
    codes.AddExitCode(31);
    WriteErrorLog(Line({QStringLiteral("/ErrorLog=") + log}), codes, Now);
    EXPECT_EQ(DecodeText(ReadBytes(log), TTextEncoding::Cp932),
              QStringLiteral("日本語\r\n") + DateLine() +
                  QStringLiteral("\r\n31,配置できなかった部材があります.\r\n"));
}

TEST_F(ErrorLogFile, UnknownEncodingRecords201AndWritesAnsi) {
    const QString log = Path("log.txt");
    TExitCodes codes;
    codes.AddExitCode(52);
    WriteErrorLog(Line({QStringLiteral("/ErrorLog=") + log, QStringLiteral("/Encoding=UTF-32")}), codes, Now);
    EXPECT_EQ(codes.ExitCode(), 201);
    EXPECT_EQ(DecodeText(ReadBytes(log), TTextEncoding::Cp932),
              DateLine() + QStringLiteral("\r\n52,無効な値です: /D=\r\n")); // 201 is not among the lines
}

TEST_F(ErrorLogFile, UnwritableOrUnreadableLogSets221AndKeepsEarlierLines) {
    {
        TExitCodes codes;
        codes.AddExitCode(31);
        WriteErrorLog(Line({QStringLiteral("/ErrorLog=") + Path("no/such/dir/log.txt")}), codes, Now);
        EXPECT_EQ(codes.ExitCode(), 221);
        EXPECT_TRUE(codes.IsEmpty()); // 221 is not listed
    }
    {
        ASSERT_TRUE(QDir().mkpath(Path("a_folder")));
        TExitCodes codes;
        codes.AddExitCode(31);
        WriteErrorLog(Line({QStringLiteral("/ErrorLog=") + Path("a_folder")}), codes, Now);
        EXPECT_EQ(codes.ExitCode(), 221);
    }
    {
        // Earlier lines that cannot be decoded are kept as they are.
        const QString log = Path("bad.txt");
        const QByteArray bad("\xFF\xFF\xFF\x81\r\n");
        WriteBytes(log, bad);
        TExitCodes codes;
        codes.AddExitCode(31);
        WriteErrorLog(Line({QStringLiteral("/ErrorLog=") + log}), codes, Now);
        EXPECT_EQ(codes.ExitCode(), 221);
        EXPECT_EQ(ReadBytes(log), bad);
    }
}

TEST(ErrorLog, LongTimeHasNoTimeZone) {
    const QTime t(5, 6, 7);
    for (const QLocale& l :
         {QLocale::c(), QLocale(QLocale::Japanese, QLocale::Japan), QLocale(QLocale::German)}) {
        const QString text = LongTimeText(l, t);
        EXPECT_TRUE(text.contains(QStringLiteral("07"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("UTC")) || text.contains(QStringLiteral("GMT")) ||
                     text.contains(QStringLiteral("JST")) || text.contains(QStringLiteral("CET")))
            << text.toStdString();
        EXPECT_EQ(text, text.trimmed());
    }
}

TEST(BatchLines, DroppedLines) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},          {"   \t ", true},   {"REM a comment", true}, {"  rem x", true},
        {"\tRem: x", false}, {"REM", false},     {"REMARK /Run", false},  {"REM\tx", false},
        {"x /Run", false},   {"  REM  ", false},
    };
    for (auto [line, dropped] : cases)
        EXPECT_EQ(IsDroppedBatchLine(QString::fromLatin1(line)), dropped) << '"' << line << '"';
}

TEST(BatchLines, LinesByByteOrderMark) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.tvmbat"));
    const QStringList want{QStringLiteral("tvm /Run"), QString(), QStringLiteral("tvm \"/P=部材 1.csv\"")};
    const QString text = want.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    for (TTextEncoding e :
         {TTextEncoding::Utf8, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE, TTextEncoding::Cp932}) {
        WriteBytes(path, EncodeTextFile(text, e));
        EXPECT_EQ(ReadTextFileLines(path), want) << int(e);
    }
    WriteBytes(path, QByteArray("a\nb\rc"));
    EXPECT_EQ(ReadTextFileLines(path),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(ReadTextFileLines(dir.filePath(QStringLiteral("missing"))), std::nullopt);
}

} // namespace
} // namespace tvm
