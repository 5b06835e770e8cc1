#include "platform/TextEncoding.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tvm {
namespace {

QByteArray Bytes(const char* text, qsizetype size) {
    return QByteArray(text, size);
}

const QString kJapanese = QStringLiteral("部材一覧 ①～ｱ\\\r\n合板,\"12\"\r\n");

TEST(TextEncodingTest, EveryEncodingRoundTripsThroughAFile) {
    const struct {
        TTextEncoding encoding;
        QString text;
        QByteArray bom;
    } cases[] = {
        {TTextEncoding::Ansi, kJapanese, {}},
        {TTextEncoding::Cp932, kJapanese, {}},
        {TTextEncoding::Ascii, QStringLiteral("W=1200\r\nH=600\r\n~\\"), {}},
        {TTextEncoding::Utf16LE, kJapanese + QStringLiteral("😀"), Bytes("\xFF\xFE", 2)},
        {TTextEncoding::Utf16BE, kJapanese + QStringLiteral("😀"), Bytes("\xFE\xFF", 2)},
        {TTextEncoding::Utf8, kJapanese + QStringLiteral("😀"), Bytes("\xEF\xBB\xBF", 3)},
        {TTextEncoding::Utf7, kJapanese + QStringLiteral("A+B-😀"), {}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(EncodingDialogText(c.encoding).toStdString() + " " +
                     std::to_string(static_cast<int>(c.encoding)));
        const QString file = dir.filePath(QStringLiteral("out.txt"));
        WriteTextFile(file, c.text, c.encoding);
        QFile raw(file);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        EXPECT_EQ(ByteOrderMark(c.encoding), c.bom);
        EXPECT_TRUE(bytes.startsWith(c.bom));
        EXPECT_EQ(bytes, c.bom + EncodeText(c.text, c.encoding));
        EXPECT_EQ(ReadTextFile(file, c.encoding), c.text);
        if (!c.bom.isEmpty() || c.encoding == TTextEncoding::Ansi || c.encoding == TTextEncoding::Cp932) {
            EXPECT_EQ(ReadTextFile(file, TTextEncoding::ByBom), c.text);
        }
    }
}

TEST(TextEncodingTest, KnownByteForms) {
    const QString nihon = QStringLiteral("日本");
    EXPECT_EQ(EncodeText(nihon, TTextEncoding::Ansi), Bytes("\x93\xFA\x96\x7B", 4));
    EXPECT_EQ(EncodeText(QStringLiteral("～①"), TTextEncoding::Cp932), Bytes("\x81\x60\x87\x40", 4));
    EXPECT_EQ(EncodeText(nihon, TTextEncoding::Utf16LE), Bytes("\xE5\x65\x2C\x67", 4));
    EXPECT_EQ(EncodeText(nihon, TTextEncoding::Utf16BE), Bytes("\x65\xE5\x67\x2C", 4));
    EXPECT_EQ(EncodeText(QStringLiteral("😀"), TTextEncoding::Utf16LE), Bytes("\x3D\xD8\x00\xDE", 4));
    EXPECT_EQ(EncodeText(nihon, TTextEncoding::Utf7), QByteArray("+ZeVnLA-"));
    EXPECT_EQ(EncodeText(nihon, TTextEncoding::Utf8), QByteArray("\xE6\x97\xA5\xE6\x9C\xAC"));
    EXPECT_EQ(EncodeTextFile(nihon, TTextEncoding::Utf8, TUnencodable::Fail, false),
              EncodeText(nihon, TTextEncoding::Utf8));
    EXPECT_EQ(EncodeTextFile(nihon, TTextEncoding::Ansi), EncodeText(nihon, TTextEncoding::Ansi)); // no mark
}

TEST(TextEncodingTest, ReadingByByteOrderMark) {
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8 mark", Bytes("\xEF\xBB\xBF\xE6\x97\xA5", 6), QStringLiteral("日")},
        {"UTF-16 LE mark", Bytes("\xFF\xFE\xE5\x65", 4), QStringLiteral("日")},
        {"UTF-16 BE mark", Bytes("\xFE\xFF\x65\xE5", 4), QStringLiteral("日")},
        {"valid UTF-8 without mark", Bytes("\xE6\x97\xA5", 3), QStringLiteral("日")},
        {"CP932 without mark", Bytes("\x93\xFA\x96\x7B\x8C\xEA", 6), QStringLiteral("日本語")},
        {"ASCII", QByteArray("a,b\r\n"), QStringLiteral("a,b\r\n")},
        {"empty", QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeText(c.bytes, TTextEncoding::ByBom), c.text);
        EXPECT_EQ(DecodeText(c.bytes, TTextEncoding::Ansi), c.text);
    }
    EXPECT_EQ(DetectByteOrderMark("\xFF\xFE"), TTextEncoding::Utf16LE);
    EXPECT_EQ(DetectByteOrderMark("\xEF\xBB"), std::nullopt);
    // A chosen encoding skips its own mark only.
    EXPECT_EQ(DecodeText(Bytes("\xEF\xBB\xBFxy", 5), TTextEncoding::Utf8), QStringLiteral("xy"));
    EXPECT_EQ(DecodeText(Bytes("\xFF\xFE\x41\x00", 4), TTextEncoding::Utf16LE), QStringLiteral("A"));
    EXPECT_EQ(DecodeText(Bytes("\xFF\xFE\x41\x00", 4), TTextEncoding::Utf16BE),
              QString(QChar(0xFFFE)) + QChar(0x4100));
}

TEST(TextEncodingTest, BytesThatDoNotDecodeAreRefused) {
    const struct {
        const char* what;
        TTextEncoding encoding;
        QByteArray bytes;
        std::size_t offset;
    } cases[] = {
        {"UTF-8 bad continuation", TTextEncoding::Utf8, Bytes("ab\xC3\x28", 4), 2},
        {"UTF-8 overlong", TTextEncoding::Utf8, Bytes("\xC0\xAF", 2), 0},
        {"UTF-8 encoded surrogate", TTextEncoding::Utf8, Bytes("\xED\xA0\x80", 3), 0},
        {"UTF-8 cut short after a mark", TTextEncoding::Utf8, Bytes("\xEF\xBB\xBF\xE6\x97", 5), 3},
        {"UTF-8 mark, bad bytes, read by mark", TTextEncoding::ByBom, Bytes("\xEF\xBB\xBF\xFF", 4), 3},
        {"ASCII high byte", TTextEncoding::Ascii, Bytes("ok\x80", 3), 2},
        {"UTF-16 odd length", TTextEncoding::Utf16LE, Bytes("\x41\x00\x42", 3), 2},
        {"UTF-16 lone low surrogate", TTextEncoding::Utf16LE, Bytes("\x41\x00\x00\xDC", 4), 2},
        {"UTF-16 high surrogate at end", TTextEncoding::Utf16BE, Bytes("\xFE\xFF\xD8\x3D", 4), 2},
        {"CP932 bad trail byte", TTextEncoding::Cp932, Bytes("\x93\xFA\x81\x20", 4), 2},
        {"CP932 lead byte at end", TTextEncoding::Cp932, Bytes("\x93\xFA\x81", 3), 2},
        {"CP932 unassigned byte", TTextEncoding::Cp932, Bytes("\xA0", 1), 0},
        {"neither UTF-8 nor CP932", TTextEncoding::Ansi, Bytes("\x93\xFA\x81\x20", 4), 2},
        {"UTF-7 eight-bit byte", TTextEncoding::Utf7, Bytes("a\xE6", 2), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DecodeText(c.bytes, c.encoding);
            ADD_FAILURE() << "decoded";
        } catch (const ETextEncodingError& e) {
            EXPECT_EQ(e.Offset(), c.offset);
        }
    }
}

TEST(TextEncodingTest, CharactersWithoutAFormAreRefusedOrQuestioned) {
    const struct {
        TTextEncoding encoding;
        QString text;
        QByteArray questioned;
    } cases[] = {
        {TTextEncoding::Ascii, QStringLiteral("a日b"), "a?b"},
        {TTextEncoding::Ansi, QStringLiteral("a😀b"), "a?b"},
        {TTextEncoding::Cp932, QStringLiteral("日€"), Bytes("\x93\xFA?", 3)},
        {TTextEncoding::Cp932, QStringLiteral("¥100"), "?100"}, // no silent backslash
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_THROW(EncodeText(c.text, c.encoding), ETextEncodingError);
        EXPECT_EQ(EncodeText(c.text, c.encoding, TUnencodable::Question), c.questioned);
    }
    EXPECT_THROW(EncodeText(QString(QChar(0xD800)), TTextEncoding::Utf8), ETextEncodingError);
    EXPECT_THROW(EncodeFromUtf8("\xC3", TTextEncoding::Utf16LE), ETextEncodingError);
}

TEST(TextEncodingTest, NamesAndIndexes) {
    const struct {
        const char* name;
        std::optional<TTextEncoding> encoding;
    } names[] = {
        {"ANSI", TTextEncoding::Ansi},
        {"SHIFT-JIS", TTextEncoding::Ansi},
        {"ascii", TTextEncoding::Ascii},
        {"Unicode", TTextEncoding::Utf16LE},
        {"utf16", TTextEncoding::Utf16LE},
        {"UTF-16", TTextEncoding::Utf16LE},
        {"BigEndianUnicode", TTextEncoding::Utf16BE},
        {"utf-16be", TTextEncoding::Utf16BE},
        {"UTF16BE", TTextEncoding::Utf16BE},
        {"utf-8", TTextEncoding::Utf8},
        {"UTF8", TTextEncoding::Utf8},
        {"utf7", TTextEncoding::Utf7},
        {"UTF-7", TTextEncoding::Utf7},
        {"UTF-32", std::nullopt},
        {"UTF-16 BE", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& n : names)
        EXPECT_EQ(EncodingFromOptionName(QString::fromUtf8(n.name)), n.encoding) << n.name;

    EXPECT_EQ(EncodingDialogText(TTextEncoding::Ansi), QStringLiteral("Shift-Jis, ANSI"));
    EXPECT_EQ(EncodingDialogText(TTextEncoding::Utf16BE), QStringLiteral("UTF-16 BE"));
    EXPECT_EQ(EncodingDialogText(TTextEncoding::ByBom), QStringLiteral("BOMで判定"));
    EXPECT_EQ(ExportEncodingFromIndex(4), TTextEncoding::Utf8);
    EXPECT_EQ(ExportEncodingFromIndex(6), TTextEncoding::Ansi);
    EXPECT_EQ(ExportEncodingFromIndex(-1), TTextEncoding::Ansi);
    EXPECT_EQ(ImportEncodingFromIndex(6), TTextEncoding::ByBom);
    EXPECT_EQ(ImportEncodingFromIndex(5), TTextEncoding::Utf7);
    EXPECT_EQ(ImportEncodingFromIndex(9), TTextEncoding::ByBom);
}

TEST(TextEncodingTest, AFailedWriteKeepsTheEarlierFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("memo.txt"));
    WriteTextFile(file, QStringLiteral("前"), TTextEncoding::Utf8);
    EXPECT_THROW(WriteTextFile(file, QStringLiteral("😀"), TTextEncoding::Ansi), ETextEncodingError);
    EXPECT_EQ(ReadTextFile(file, TTextEncoding::ByBom), QStringLiteral("前"));
    EXPECT_THROW(ReadTextFile(dir.filePath(QStringLiteral("missing.txt")), TTextEncoding::ByBom),
                 std::runtime_error);
}

} // namespace
} // namespace tvm
