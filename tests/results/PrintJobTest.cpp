/*
 * Checks the way from command line options to a finished print job, mostly on a fake printer that
 * counts jobs and pages and can be told to fail at a chosen step. The lower steps come first: page
 * ranges, sending pages, then the options for the page setup and for the printer, each with the
 * codes it records. FileCMDLinePrint then joins them: printer options, margin limits for the
 * resulting paper, page setup options, composing and printing. One test writes a real PDF and
 * reads it back, and the last stores a printer choice and restores it.
 */
#include "results/PrintJob.h"

#include "FakePrinter.h"
#include "PdfInfo.h"
#include "QtTestSupport.h"
#include "TempFolder.h"
#include "platform/Canvas.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/QtPrinter.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tvm {
namespace {

// An A4 page in 0.1 mm with one line of text.
std::shared_ptr<TDrawing> Page(const QString& text) {
    auto page = std::make_shared<TDrawing>(2100, 2970, 254);
    TCanvas canvas(*page);
    // The font belongs to the canvas state and has to be set before TextOut, which draws with
    // whatever is current.
    canvas.Font.Name = QStringLiteral("Noto Sans");
    canvas.SetFontSize(20);
    canvas.TextOut(200, 200, text);
    canvas.Finish();
    return page;
}

// The text on each page is its number counted from 1, so a test can tell from the output which
// pages were sent.
TPrintPages Pages(int n) {
    TPrintPages pages;
    for (int i = 1; i <= n; ++i)
        pages.push_back(Page(QStringLiteral("Seite %1").arg(i)));
    return pages;
}

// Options given as on a command line, and the codes they record.
struct TOptions : IPrintOptionHost {
    QMap<QString, QString> Values;
    std::vector<int> Codes;
    // Both this lookup and Given turn names into lower case, so the tables can spell options in
    // mixed case. A missing option yields an empty string.
    QString Option(const QString& name) const override { return Values.value(name.toLower()); }
    void AddExitCode(int code) override { Codes.push_back(code); }
    IPrintOptionHost& Host() { return *this; }
};

TOptions Given(std::initializer_list<std::pair<const char*, const char*>> values) {
    TOptions o;
    for (const auto& [k, v] : values)
        o.Values.insert(QString::fromLatin1(k).toLower(), QString::fromUtf8(v));
    return o;
}

TEST(PrintRangeTest, RangesAndProgress) {
    // The arguments are all pages or not, first, last and page count. A range is cut to the pages
    // there are, so 0 to 9 of 5 becomes 1 to 5, but 4 to 2 is empty and is not turned round. With
    // no pages even "all" is empty.
    EXPECT_EQ(PrintRangeOf(true, 2, 3, 5), (TPrintRange{1, 5}));
    EXPECT_EQ(PrintRangeOf(false, 2, 4, 5), (TPrintRange{2, 4}));
    EXPECT_EQ(PrintRangeOf(false, 0, 9, 5), (TPrintRange{1, 5}));
    EXPECT_TRUE(PrintRangeOf(true, 1, 1, 0).Empty());
    EXPECT_TRUE(PrintRangeOf(false, 4, 2, 5).Empty());
    const TPrintRange r{2, 4};
    // The page passed is the last one finished: for pages 2 to 4, page 1 means nothing is done yet
    // and page 3 means two of three.
    EXPECT_DOUBLE_EQ(PrintProgress(1, r), 0.0);
    EXPECT_DOUBLE_EQ(PrintProgress(2, r), 1.0 / 3);
    EXPECT_DOUBLE_EQ(PrintProgress(3, r), 2.0 / 3);
}

TEST(PrintPagesTest, RangeSendsExactlyItsPagesToTheFile) {
    test::TestApplication();
    test::TTempFolder folder;
    TQtPrinter printer;
    // A failed selection stops the test here, because the file checks below would mean nothing
    // with another printer.
    ASSERT_TRUE(printer.SetPrinterIndex(printer.IndexOfPrinter(QStringLiteral("PDF"))));
    const QString out = QString::fromStdString((folder / "range.pdf").string());
    printer.SetPort(out);
    std::vector<double> progress;
    ASSERT_TRUE(PrintPages(printer, Pages(5), {2, 4}, QStringLiteral("range"),
                           [&](double p) { progress.push_back(p); }));
    // Progress is reported before each page, so the last value is 2/3 and 1.0 does not appear.
    EXPECT_EQ(progress, (std::vector<double>{0.0, 1.0 / 3, 2.0 / 3}));
    const auto info = test::ReadPdfInfo(out);
    ASSERT_TRUE(info.Read);
    EXPECT_EQ(info.Pages, 3);
    // 210 mm / 25.4 * 72 is about 595.3 points.
    EXPECT_NEAR(info.WidthPt, 595, 1);
    const QStringList text = test::ReadPdfText(out);
    ASSERT_EQ(text.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(text[i].contains(QStringLiteral("Seite %1").arg(i + 2))) << text[i].toStdString();
}

TEST(PrintPagesTest, JobIsAlwaysEndedAndFailuresReported) {
    test::TestApplication();
    {
        test::TFakePrinter p; // one page: no page break
        EXPECT_TRUE(PrintPages(p, Pages(1), {1, 1}, {}));
        EXPECT_EQ(p.Pages, 1);
        EXPECT_EQ(p.Ended, 1);
    }
    {
        test::TFakePrinter p;
        p.FailBegin = true;
        // The job never began, so there is nothing to end or abort.
        EXPECT_FALSE(PrintPages(p, Pages(2), {1, 2}, {}));
        EXPECT_EQ(p.Begun, 0);
    }
    {
        test::TFakePrinter p;
        p.FailNewPage = true;
        // When the break between pages 1 and 2 fails the job is aborted, so the printer is not
        // left in the middle of printing.
        EXPECT_FALSE(PrintPages(p, Pages(2), {1, 2}, {}));
        EXPECT_EQ(p.Aborted, 1);
        EXPECT_FALSE(p.Printing());
    }
    {
        test::TFakePrinter p;
        p.FailEnd = true;
        // Ending was tried once and failed, and the caller learns of it although both pages had
        // been sent.
        EXPECT_FALSE(PrintPages(p, Pages(2), {1, 2}, {}));
        EXPECT_EQ(p.Ended, 1);
    }
    {
        test::TFakePrinter p; // a range beyond the pages, or none, starts no job
        // Unlike PrintRangeOf, PrintPages does not cut the range: 2 to 3 of two pages is refused
        // before a job begins.
        EXPECT_FALSE(PrintPages(p, Pages(2), {2, 3}, {}));
        EXPECT_FALSE(PrintPages(p, Pages(2), {}, {}));
        EXPECT_EQ(p.Begun, 0);
    }
    {
        test::TFakePrinter p; // zero device values: nothing is sent
        p.DeviceAnswers = false;
        EXPECT_FALSE(PrintPages(p, Pages(1), {1, 1}, {}));
        // The job had already begun when the device values turned out to be unusable, so it has to
        // be aborted.
        EXPECT_EQ(p.Aborted, 1);
    }
}

// A page setup shown in mm for the fake printer's A4 paper (margins 4.2 to 61.6 mm).
TPrintSetUpModel ShownSetUp(int unit = 0) {
    TPrintSetUpModel m;
    // The fake is used just for its device values, from which the margin limits are worked out;
    // the model does not keep the printer.
    test::TFakePrinter p;
    EXPECT_TRUE(m.ApplyUnit(unit, true, MarginLimitsFromDevice(*p.DeviceData())));
    return m;
}

TEST(PrintSetUpOptionsTest, EachOptionAndItsCode) {
    const auto limits = MarginLimitsFromDevice(*test::TFakePrinter().DeviceData());
    const struct {
        const char* what;
        TOptions options;
        std::vector<int> codes;
        std::function<bool(const TPrintSetUpModel&)> holds;
    } cases[] = {
        {"unit in capitals", Given({{"/PrintUnit=", "MM"}}), {}, [](auto& m) { return m.Unit == 0; }},
        {"unit inch",
         Given({{"/PrintUnit=", "inch"}}),
         {},
         [](auto& m) { return m.Unit == 1 && m.Length(plTopMargin) == 0.51; }},
        {"unit cm", Given({{"/PrintUnit=", "cm"}}), {302}, [](auto& m) { return m.Unit == 0; }},
        {"spacing 5",
         Given({{"/PrintBetweenColumn=", "5"}}),
         {},
         [](auto& m) { return m.Length(plBetweenColumn) == 5 && m.ColumnNumber == 1; }},
        {"five columns",
         Given({{"/PrintColumns=", "5"}}),
         {301},
         [](auto& m) { return m.ColumnNumber == 1; }},
        {"three columns", Given({{"/PrintColumns=", "3"}}), {}, [](auto& m) { return m.ColumnNumber == 3; }},
        {"top 1000",
         Given({{"/PrintTopMargin=", "1000"}}),
         {304},
         [](auto& m) { return m.Length(plTopMargin) == 13; }},
        {"top inside the edge",
         Given({{"/PrintTopMargin=", "1"}}),
         {304},
         [](auto& m) { return m.Length(plTopMargin) == 13; }},
        {"bottom not a number",
         Given({{"/PrintBottomMargin=", "x"}}),
         {305},
         [](auto& m) { return m.Length(plBottomMargin) == 13; }},
        {"left and right",
         Given({{"/PrintLeftMargin=", "20.5"}, {"/PrintRightMargin=", "70"}}),
         {307},
         [](auto& m) { return m.Length(plLeftMargin) == 20.5 && m.Length(plRightMargin) == 13; }},
        {"left header only",
         Given({{"/PrintHeaderLeft=", "&f"}}),
         {},
         [](auto& m) { return m.HL == "&f" && m.HC.isEmpty() && m.FC == "&p/&P"; }},
        {"parts list yes",
         Given({{"/PrintPartsList=", "yes"}}),
         {},
         [](auto& m) { return !m.PartsListPrint; }},
        {"memo true", Given({{"/PrintNote=", "tRuE"}}), {}, [](auto& m) { return m.MemoPrint; }},
        {"fixed ratio 1", Given({{"/PrintFixedRatio=", "1"}}), {}, [](auto& m) { return m.FixedRatio; }},
        {"font name",
         Given({{"/PrintFontName=", "Serif"}}),
         {},
         [](auto& m) { return m.Font.Name == "Serif" && m.Font.Charset == 1 && m.Font.Style == 0; }},
        {"font size 12", Given({{"/PrintFontSize=", "12"}}), {}, [](auto& m) { return m.Font.Size == 12; }},
        {"font size 1.5",
         Given({{"/PrintFontSize=", "1.5"}}),
         {331},
         [](auto& m) { return m.Font.Size == 10; }},
        {"font size 0", Given({{"/PrintFontSize=", "0"}}), {331}, [](auto& m) { return m.Font.Size == 10; }},
        {"font size -3",
         Given({{"/PrintFontSize=", "-3"}}),
         {331},
         [](auto& m) { return m.Font.Size == 10; }},
    };
    // Each row is copied because loading the options appends to their Codes, and the table itself
    // is const.
    for (auto c : cases) {
        TPrintSetUpModel m = ShownSetUp();
        // The style is set beforehand so that the font name row can see it being reset to 0.
        m.Font.Style = 1;
        LoadCMDLineOption(m, c.options.Host(), limits);
        EXPECT_EQ(c.options.Codes, c.codes) << c.what;
        EXPECT_TRUE(c.holds(m)) << c.what;
    }
}

TEST(PrintSetUpOptionsTest, LengthsFollowTheUnitGivenBeforeThem) {
    const auto limits = MarginLimitsFromDevice(*test::TFakePrinter().DeviceData());
    TPrintSetUpModel m = ShownSetUp();
    // TOptions keeps the options in a sorted map, so their order here is lost. The lengths are
    // read as inches because LoadCMDLineOption deals with the unit first. The left margin is then
    // 2.5 * 25.4 = 63.5 mm, just above the limit.
    TOptions o = Given({{"/PrintUnit=", "inch"}, {"/PrintTopMargin=", "1"}, {"/PrintLeftMargin=", "2.5"}});
    LoadCMDLineOption(m, o.Host(), limits);
    EXPECT_EQ(o.Codes, (std::vector<int>{306})); // 2.5 inch is beyond the 61.6 mm maximum
    EXPECT_DOUBLE_EQ(m.Length(plTopMargin), 1.0);
    EXPECT_DOUBLE_EQ(m.LengthMm(plTopMargin), 25.4);
}

// The rows work as in the page setup table, with setUp preparing the printer first. An unknown
// printer gives 241 and one that refuses selection 242; in both cases the old printer stays.
// Printer and paper names ignore case, but the orientation must match exactly. Copies below 1 or
// not a number give 245, too many or not settable 246. The "a4" row starts from paper 8, since the
// fake's own default of 9 would hide a failure.
TEST(PrinterOptionsTest, EachOptionAndItsCode) {
    const struct {
        const char* what;
        TOptions options;
        std::function<void(test::TFakePrinter&)> setUp;
        std::vector<int> codes;
        std::function<bool(const test::TFakePrinter&)> holds;
    } cases[] = {
        {"name in any case",
         Given({{"/PrinterName=", "office"}}),
         {},
         {},
         [](auto& p) { return p.Index == 0; }},
        {"unknown name", Given({{"/PrinterName=", "Nope"}}), {}, {241}, [](auto& p) { return p.Index == 1; }},
        {"selection refused",
         Given({{"/PrinterName=", "Office"}}),
         [](auto& p) { p.RefuseSelection = true; },
         {242},
         [](auto& p) { return p.Index == 1; }},
        {"port",
         Given({{"/PrintPort=", "out.pdf"}}),
         {},
         {},
         [](auto& p) { return p.PortName == "out.pdf"; }},
        {"landscape",
         Given({{"/PrinterOrientation=", "poLandscape"}}),
         {},
         {},
         [](auto& p) { return p.Turn == TPrinterOrientation::poLandscape; }},
        {"landscape in lower case",
         Given({{"/PrinterOrientation=", "polandscape"}}),
         {},
         {243},
         [](auto& p) { return p.Turn == TPrinterOrientation::poPortrait; }},
        {"orientation not settable",
         Given({{"/PrinterOrientation=", "poLandscape"}}),
         [](auto& p) { p.OrientationSettable = false; },
         {244},
         [](auto&) { return true; }},
        {"three copies", Given({{"/PrinterCopies=", "3"}}), {}, {}, [](auto& p) { return p.CopyCount == 3; }},
        {"no copies", Given({{"/PrinterCopies=", "0"}}), {}, {245}, [](auto& p) { return p.CopyCount == 1; }},
        {"copies not a number", Given({{"/PrinterCopies=", "two"}}), {}, {245}, [](auto&) { return true; }},
        {"10000 copies",
         Given({{"/PrinterCopies=", "10000"}}),
         {},
         {246},
         [](auto& p) { return p.CopyCount == 1; }},
        {"copies not settable",
         Given({{"/PrinterCopies=", "2"}}),
         [](auto& p) { p.CopiesSettable = false; },
         {246},
         [](auto&) { return true; }},
        {"paper a4",
         Given({{"/PrinterPaperSize=", "a4"}}),
         [](auto& p) { p.Paper = 8; },
         {},
         [](auto& p) { return p.Paper == 9; }},
        {"paper by number",
         Given({{"/PrinterPaperSize=", "11"}}),
         {},
         {},
         [](auto& p) { return p.Paper == 11; }},
        {"paper Letter by name",
         Given({{"/PrinterPaperSize=", "Letter"}}),
         {},
         {340},
         [](auto& p) { return p.Paper == 9; }},
        {"paper 0", Given({{"/PrinterPaperSize=", "0"}}), {}, {340}, [](auto& p) { return p.Paper == 9; }},
        {"paper 70000",
         Given({{"/PrinterPaperSize=", "70000"}}),
         {},
         {340},
         [](auto& p) { return p.Paper == 9; }},
    };
    for (auto c : cases) {
        test::TFakePrinter p;
        // Rows without preparation have an empty function, and calling that would throw.
        if (c.setUp) c.setUp(p);
        ApplyPrinterOptions(p, c.options.Host());
        EXPECT_EQ(c.options.Codes, c.codes) << c.what;
        EXPECT_TRUE(c.holds(p)) << c.what;
    }
}

TEST(FileCMDLinePrintTest, MarginsAreCheckedAgainstThePaperChosen) {
    test::TestApplication();
    // 55 mm fits an A4 page's left margin (up to 61.6 mm) but not an A5 page's (40.9 mm).
    for (const char* paper : {"A4", "A5"}) {
        test::TFakePrinter p;
        // The setup starts with limits for A4, so the A5 pass succeeds only if they are worked out
        // again after the paper has changed.
        TPrintSetUpModel m = ShownSetUp();
        TOptions o = Given({{"/PrinterPaperSize=", paper}, {"/PrintLeftMargin=", "55"}});
        TPrinterDeviceData composedFor;
        const int code = FileCMDLinePrint(
            p, m, o.Host(),
            [&](const TPrintSetUpModel&, const TPrinterDeviceData& d) {
                composedFor = d;
                return Pages(2);
            },
            QStringLiteral("title"));
        // A refused option does not stop the run: the A5 pass records 306 but still prints both
        // pages and returns 0.
        EXPECT_EQ(code, 0) << paper;
        EXPECT_EQ(p.Pages, 2);
        EXPECT_EQ(p.Ended, 1);
        // Composing must see the device values as they are after the printer options, otherwise
        // pages would be laid out for the old paper.
        EXPECT_EQ(composedFor, *p.DeviceData());
        if (QLatin1String(paper) == QLatin1String("A4")) {
            EXPECT_TRUE(o.Codes.empty());
            EXPECT_DOUBLE_EQ(m.Length(plLeftMargin), 55.0);
        } else {
            EXPECT_EQ(o.Codes, (std::vector<int>{306}));
            // A third of the paper width less 8.4 mm: 148 / 3 - 8.4 is about 40.9 for A5, and 210
            // / 3 - 8.4 is 61.6 for A4.
            EXPECT_NEAR(m.Lengths[plLeftMargin].Max, 148 / 3.0 - 8.4, 0.05);
        }
    }
}

TEST(FileCMDLinePrintTest, RunThatSendsNoPageReportsIt) {
    test::TestApplication();
    // Runs the whole job without options, so the returned code depends on the printer and the
    // compose function alone.
    const auto print = [](test::TFakePrinter& p, TComposePages compose) {
        TPrintSetUpModel m = ShownSetUp();
        TOptions o;
        return FileCMDLinePrint(p, m, o.Host(), compose, {});
    };
    test::TFakePrinter nothing;
    EXPECT_EQ(print(nothing, [](auto&, auto&) { return TPrintPages{}; }), 247);
    EXPECT_EQ(nothing.Begun, 0);
    test::TFakePrinter failing;
    // An exception from composing does not leave FileCMDLinePrint; it becomes the same 247 as an
    // empty list of pages.
    EXPECT_EQ(print(failing, [](auto&, auto&) -> TPrintPages { throw std::runtime_error("compose"); }), 247);
    test::TFakePrinter mute;
    mute.DeviceAnswers = false;
    bool composed = false;
    // Without device values there is no paper to lay pages out for, so the run ends with 242
    // before compose is called.
    EXPECT_EQ(print(mute,
                    [&](auto&, auto&) {
                        composed = true;
                        return Pages(1);
                    }),
              242);
    EXPECT_FALSE(composed);
    test::TFakePrinter broken;
    broken.FailEnd = true;
    // The page was sent, but the job could not be ended, so the run still counts as failed.
    EXPECT_EQ(print(broken, [](auto&, auto&) { return Pages(1); }), 247);
}

} // namespace
} // namespace tvm

namespace tvm {
namespace {

TEST(StoredPrinterSettingTest, RestoresOrDropsTheStoredValue) {
    QTemporaryDir dir;
    TSettingsIniFile RI(dir.path());
    const QString print = QStringLiteral("Print"), mode = QStringLiteral("PrinterMode");
    test::TFakePrinter p;
    // These three values differ from the defaults of a new fake, so finding them in the second
    // printer means that they came from the store.
    p.Index = 0;
    p.Paper = 11;
    p.Turn = TPrinterOrientation::poLandscape;
    StorePrinter(p, RI);

    test::TFakePrinter other; // selects "PDF" with A4 portrait
    ASSERT_TRUE(RestoreStoredPrinter(other, RI));
    EXPECT_EQ(other.Index, 0);
    EXPECT_EQ(other.Paper, 11);
    EXPECT_EQ(other.Turn, TPrinterOrientation::poLandscape);

    // The first value is too garbled to decode; the second is well formed but names a printer that
    // is not installed. Both take the same way out.
    const QByteArray bad[] = {QByteArray(10, 'x'),
                              EncodeStoredPrinter({"Gone", 9, TPrinterOrientation::poPortrait, 1})};
    for (const QByteArray& bytes : bad) {
        // The value is written again for each pass because a failed restore removes it.
        RI.WriteBinaryStream(print, mode, bytes);
        test::TFakePrinter fresh;
        // Starting on another printer makes the move to index 0 visible.
        fresh.Index = 1;
        EXPECT_FALSE(RestoreStoredPrinter(fresh, RI));
        EXPECT_EQ(fresh.Index, 0); // the default printer
        EXPECT_FALSE(RI.ValueExists(print, mode));
    }
}

} // namespace
} // namespace tvm
