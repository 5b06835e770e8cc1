/*
 * Checks how result lines become files: which encoding an index selects, what bytes the lines turn
 * into, how those bytes replace a file on disk, and which report a file name selects. Encoded
 * output is compared byte by byte, so marks, line ends and zero bytes all count. The disk checks
 * share one temporary folder and depend on their order, since the failing writes must leave the
 * file from the last good write as it was.
 */
#include "results/ResultFiles.h"

#include "TempFolder.h"
#include "result_fixtures.h"
#include "results/LineModeText.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

// Takes the length from the array, because UTF-16 output holds zero bytes at which a plain C
// string conversion would stop.
std::string Bytes(const QByteArray& b) {
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// Holds for ASCII input alone, where the high byte is zero; the kanji in the cases below are
// spelled out as bytes instead.
std::string Utf16LE(const std::string& ascii) {
    std::string out;
    for (char ch : ascii) {
        out += ch;
        out += '\0';
    }
    return out;
}

TEST(ExportEncodingFromIndex, SixEncodingsByIndexAndAnsiOtherwise) {
    const TTextEncoding expected[] = {TTextEncoding::Ansi,    TTextEncoding::Ascii, TTextEncoding::Utf16LE,
                                      TTextEncoding::Utf16BE, TTextEncoding::Utf8,  TTextEncoding::Utf7};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ExportEncodingFromIndex(i), expected[i]) << i;
    // Values on both sides of the range 0 to 5 fall back to Ansi.
    for (int i : {-1, 6, 7, 100})
        EXPECT_EQ(ExportEncodingFromIndex(i), TTextEncoding::Ansi) << i;
}

TEST(ResultFileBytes, MarkEncodingAndCrLfPerLine) {
    test::PanelJob job;
    const std::vector<std::string> lines = SaveToSourcesCSVData(job.s.sheet);
    const std::string utf8 = "0,1000,500,2,棚板,2500,0\r\n1,600,400,1,\"端 材\",0,1\r\n";
    struct Case {
        TTextEncoding encoding;
        std::string bytes;
    };
    // One set of lines in four encodings. Ascii turns each kanji into a single question mark and
    // keeps the blank, so "端 材" becomes "? ?".
    const Case cases[] = {
        {TTextEncoding::Utf8, "\xEF\xBB\xBF" + utf8},
        {TTextEncoding::Ansi,
         "0,1000,500,2,\x92\x49\x94\xC2,2500,0\r\n1,600,400,1,\"\x92\x5B \x8D\xDE\",0,1\r\n"},
        {TTextEncoding::Ascii, "0,1000,500,2,??,2500,0\r\n1,600,400,1,\"? ?\",0,1\r\n"},
        {TTextEncoding::Utf16LE, "\xFF\xFE" + Utf16LE("0,1000,500,2,") + std::string("\xDA\x68\x7F\x67", 4) +
                                     Utf16LE(",2500,0\r\n1,600,400,1,\"") +
                                     std::string("\xEF\x7A\x20\x00\x50\x67", 6) + Utf16LE("\",0,1\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(ResultFileBytes(lines, c.encoding)), c.bytes) << static_cast<int>(c.encoding);
    const std::string be = Bytes(ResultFileBytes({"A"}, TTextEncoding::Utf16BE));
    // The explicit length of 8 (mark, A, CR and LF at two bytes each) is needed because the
    // literal contains zero bytes.
    EXPECT_EQ(be, std::string("\xFE\xFF\x00\x41\x00\x0D\x00\x0A", 8));
    EXPECT_EQ(Bytes(ResultFileBytes({"A", ""}, TTextEncoding::Utf7)), "A\r\n\r\n"); // no mark
    // With no lines the mark is still produced.
    EXPECT_EQ(Bytes(ResultFileBytes({}, TTextEncoding::Utf8)), "\xEF\xBB\xBF");
}

TEST(WriteResultFile, WritesReplacesAndReportsFailures) {
    test::TTempFolder dir;
    const QString file = QString::fromStdString((dir / "parts.csv").string());
    std::string error;
    ASSERT_TRUE(WriteResultFile(file, {"a", "b c"}, TTextEncoding::Utf8, &error)) << error;
    // The literal is split after the mark because "a" is a hex digit and would otherwise be read
    // as part of the escape \xBF.
    EXPECT_EQ(test::TTempFolder::Slurp(file.toStdString()), "\xEF\xBB\xBF"
                                                            "a\r\nb c\r\n"); // lines are written as given
    // The shorter text must replace the file whole, with no tail of the earlier content left.
    ASSERT_TRUE(WriteResultFile(file, {"x"}, TTextEncoding::Ansi, &error)) << error;
    EXPECT_EQ(test::TTempFolder::Slurp(file.toStdString()), "x\r\n");

    // A character CP932 lacks: nothing written, the earlier file kept.
    EXPECT_FALSE(WriteResultFile(file, {"😀"}, TTextEncoding::Ansi, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test::TTempFolder::Slurp(file.toStdString()), "x\r\n");

    // Emptied so that the next failure has to set a message of its own.
    error.clear();
    EXPECT_FALSE(WriteResultFile(QString::fromStdString((dir / "missing" / "x.csv").string()), {"x"},
                                 TTextEncoding::Utf8, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(
        WriteResultFile(QString::fromStdString(dir.Path.string()), {"x"}, TTextEncoding::Utf8)); // a folder
    EXPECT_EQ(dir.EntryCount(), 1u); // no temporary file left behind
}

TEST(TextReportLines, ChosenByExtensionAndJobKind) {
    test::PanelJob panels;
    test::BarJob bars;
    EXPECT_EQ(TextReportLines(panels.s.sheet, "out.CSV", {}), SaveToLayoutCSVData(panels.s.sheet));
    // A ".csv" in the folder part of the path does not count; the extension of the file name
    // decides.
    EXPECT_EQ(TextReportLines(panels.s.sheet, "dir.csv/out.txt", {}), MakeTextReport(panels.s.sheet, {}));
    EXPECT_EQ(TextReportLines(panels.s.sheet, "out", {}), MakeTextReport(panels.s.sheet, {}));
    EXPECT_EQ(TextReportLines(bars.s.sheet, "out.txt", {}), LineModeTextLines(bars.s.sheet, {}));
    EXPECT_EQ(TextReportLines(bars.s.sheet, "out.csv", {}), SaveToLayoutCSVData(bars.s.sheet));
    // Guards the two checks above: if both forms gave equal lines, a wrong choice would pass
    // unnoticed.
    EXPECT_NE(SaveToLayoutCSVData(bars.s.sheet), LineModeTextLines(bars.s.sheet, {}));
}

} // namespace
} // namespace tvm
