#include "platform/Printer.h"

#include "CupsServer.h"
#include "PdfInfo.h"
#include "TempFolder.h"
#include "platform/widgets/QtPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QtEndian>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tvm {
namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "tavelmorin_platform_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv); // lives to the end of the process
    return *app;
}

QString Q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

TEST(StoredPrinterTest, RoundTripKeepsEveryField) {
    const TStoredPrinter cases[] = {
        {"PDF", 9, TPrinterOrientation::poPortrait, 1},
        {"事務所のプリンタ", 8, TPrinterOrientation::poLandscape, 9999},
        {QString(kMaxPrinterNameLength, QChar(u'x')), 13, TPrinterOrientation::poPortrait, 3},
    };
    for (const auto& stored : cases) {
        const QByteArray bytes = EncodeStoredPrinter(stored);
        const auto back = DecodeStoredPrinter(bytes);
        ASSERT_TRUE(back) << stored.Name.toStdString();
        EXPECT_EQ(*back, stored);
    }
}

TEST(StoredPrinterTest, BadValuesAreDropped) {
    const QByteArray good = EncodeStoredPrinter({"Office", 9, TPrinterOrientation::poLandscape, 2});
    ASSERT_TRUE(DecodeStoredPrinter(good));
    const int tail = good.size() - 12; // paper size, orientation, copies
    auto with = [&](auto change) {
        QByteArray b = good;
        change(b);
        return b;
    };
    auto int32At = [](int offset, std::int32_t v) {
        return [=](QByteArray& b) { qToLittleEndian(v, b.data() + offset); };
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"ten bytes", QByteArray(10, '\1')},
        {"another magic", with([](QByteArray& b) { b[0] = 'X'; })},
        {"another version", with([](QByteArray& b) { qToLittleEndian<std::uint16_t>(2, b.data() + 4); })},
        {"one byte short", good.left(good.size() - 1)},
        {"one byte more", good + '\0'},
        {"no name", EncodeStoredPrinter({"", 9, TPrinterOrientation::poPortrait, 1})},
        {"name longer than its field",
         with([](QByteArray& b) { qToLittleEndian<std::uint16_t>(261, b.data() + 6); })},
        {"zero inside the name", with([](QByteArray& b) { b[8] = 0, b[9] = 0; })},
        {"orientation 2", with(int32At(tail + 4, 2))},
        {"no copies", with(int32At(tail + 8, 0))},
        {"10000 copies", with(int32At(tail + 8, 10000))},
        {"paper without a size", with(int32At(tail, 256))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeStoredPrinter(c.bytes)) << c.what;
}

TEST(PaperSizeTest, OptionTextsAndNumbers) {
    const struct {
        const char* text;
        std::optional<int> number;
    } cases[] = {
        {"a4", 9},
        {"A3", 8},
        {"b5", 13},
        {"B4", 12},
        {"A5", 11},
        {"256", 256},
        {"9", 9},
        {"70000", 70000},
        {"Letter", std::nullopt},
        {"", std::nullopt},
        {"4.5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePaperSizeOption(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST(PaperSizeTest, NumbersNameTheirPaper) {
    const struct {
        int number;
        double widthMm, heightMm;
    } sizes[] = {{9, 210, 297},  {8, 297, 420},  {11, 148, 210},
                 {12, 257, 364}, {13, 182, 257}, {1, 215.9, 279.4}};
    for (const auto& s : sizes) {
        const auto id = PaperSizeOfNumber(s.number);
        ASSERT_TRUE(id) << s.number;
        const QSizeF mm = QPageSize(*id).size(QPageSize::Millimeter);
        EXPECT_NEAR(mm.width(), s.widthMm, 0.5) << s.number;
        EXPECT_NEAR(mm.height(), s.heightMm, 0.5) << s.number;
        EXPECT_EQ(PaperNumberOfSize(*id), s.number);
    }
    for (int bad : {0, 2, 256, 70000, -9})
        EXPECT_FALSE(PaperSizeOfNumber(bad)) << bad;
}

// The built-in printer, with no system printer in sight.
class PdfPrinterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("CUPS_SERVER", "127.0.0.1:1");
        App();
    }
    static void TearDownTestSuite() { qunsetenv("CUPS_SERVER"); }
    void SetUp() override { ASSERT_EQ(P.PrinterName(), QLatin1String(kPdfPrinterName)); }

    // Two pages with a line of text each.
    bool PrintTwoPages(const QString& port) {
        P.SetPort(port);
        if (!P.BeginDoc(QStringLiteral("test"))) return false;
        P.Canvas()->drawText(QPointF(1000, 1000), QStringLiteral("Page one"));
        if (!P.NewPage()) return false;
        P.Canvas()->drawText(QPointF(1000, 1000), QStringLiteral("Page two"));
        return P.EndDoc();
    }

    test::TTempFolder Folder;
    TQtPrinter P;
};

TEST_F(PdfPrinterTest, IsListedLastAndFoundInAnyCase) {
    const QStringList names = P.Printers();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.back(), QLatin1String("PDF"));
    EXPECT_EQ(P.IndexOfPrinter(QStringLiteral("pdf")), names.size() - 1);
    EXPECT_EQ(P.IndexOfPrinter(QStringLiteral("no such printer")), -1);
    EXPECT_FALSE(P.SetPrinterIndex(static_cast<int>(names.size())));
    EXPECT_TRUE(P.SetPrinterIndex(static_cast<int>(names.size()) - 1));
}

TEST_F(PdfPrinterTest, DeviceDataFollowPaperAndOrientation) {
    const auto a4 = P.DeviceData();
    ASSERT_TRUE(a4 && a4->Usable());
    ASSERT_EQ(P.PaperSize(), 9);
    EXPECT_EQ(a4->LogPixelsX, a4->LogPixelsY);
    EXPECT_NEAR(a4->PhysicalWidth * 25.4 / a4->LogPixelsX, 210, 0.5);
    EXPECT_NEAR(a4->PhysicalHeight * 25.4 / a4->LogPixelsY, 297, 0.5);
    // A file has no unprintable edge.
    EXPECT_EQ(a4->PhysicalOffsetX, 0);
    EXPECT_EQ(a4->PhysicalOffsetY, 0);
    EXPECT_EQ(a4->HorzRes, a4->PhysicalWidth);
    EXPECT_EQ(a4->VertRes, a4->PhysicalHeight);

    ASSERT_TRUE(P.CanSetOrientation());
    ASSERT_TRUE(P.SetOrientation(TPrinterOrientation::poLandscape));
    EXPECT_EQ(P.Orientation(), TPrinterOrientation::poLandscape);
    const auto turned = P.DeviceData();
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->PhysicalWidth, a4->PhysicalHeight);
    EXPECT_EQ(turned->PhysicalHeight, a4->PhysicalWidth);

    ASSERT_TRUE(P.SetPaperSize(8));
    const auto a3 = P.DeviceData();
    ASSERT_TRUE(a3);
    EXPECT_NEAR(a3->PhysicalWidth * 25.4 / a3->LogPixelsX, 420, 0.5); // still landscape
    for (int bad : {0, 256, 70000}) {
        EXPECT_FALSE(P.SetPaperSize(bad)) << bad;
        EXPECT_EQ(P.PaperSize(), 8);
    }
}

TEST_F(PdfPrinterTest, FileMakesOneCopy) {
    EXPECT_FALSE(P.CanSetCopies());
    EXPECT_FALSE(P.SetCopies(2));
    EXPECT_EQ(P.Copies(), 1);
}

TEST_F(PdfPrinterTest, JobWritesTheWholeFileUnderItsName) {
    const QString out = Q(Folder / "out.pdf");
    ASSERT_TRUE(PrintTwoPages(out));
    EXPECT_EQ(Folder.EntryCount(), 1u); // no temporary file left
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat((Folder / "out.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask); // a new file's permissions, not the temporary file's
    const auto info = test::ReadPdfInfo(out);
    ASSERT_TRUE(info.Read);
    EXPECT_EQ(info.Pages, 2);
    EXPECT_NEAR(info.WidthPt, 595, 1);
    EXPECT_NEAR(info.HeightPt, 842, 1);
    const QStringList text = test::ReadPdfText(out);
    ASSERT_EQ(text.size(), 2);
    EXPECT_TRUE(text[1].contains(QLatin1String("Page two")));

    // Printing again replaces the file.
    P.SetPrinterIndex(P.IndexOfPrinter(QStringLiteral("PDF")));
    P.SetPort(out);
    ASSERT_TRUE(P.BeginDoc(QStringLiteral("again")));
    ASSERT_TRUE(P.EndDoc());
    EXPECT_EQ(test::ReadPdfInfo(out).Pages, 1);
}

TEST_F(PdfPrinterTest, BadPortsRefuseTheJob) {
    std::filesystem::create_directory(Folder / "folder");
    const QString ports[] = {QString(), Q(Folder / "folder"), Q(Folder / "missing" / "out.pdf"),
                             QStringLiteral("/proc/tavelmorin-test.pdf")};
    for (const QString& port : ports) {
        P.SetPort(port);
        EXPECT_FALSE(P.BeginDoc(QStringLiteral("test"))) << port.toStdString();
        EXPECT_FALSE(P.Printing());
    }
    EXPECT_EQ(Folder.EntryCount(), 1u); // the folder alone
    EXPECT_TRUE(std::filesystem::is_empty(Folder / "folder"));
}

TEST_F(PdfPrinterTest, AbortedJobLeavesTheEarlierFile) {
    const auto out = Folder / "out.pdf";
    test::TTempFolder::Spit(out, "earlier");
    P.SetPort(Q(out));
    ASSERT_TRUE(P.BeginDoc(QStringLiteral("test")));
    P.Canvas()->drawText(QPointF(100, 100), QStringLiteral("half"));
    P.Abort();
    EXPECT_FALSE(P.Printing());
    EXPECT_FALSE(P.EndDoc());
    EXPECT_EQ(test::TTempFolder::Slurp(out), "earlier");
    EXPECT_EQ(Folder.EntryCount(), 1u);
}

TEST_F(PdfPrinterTest, PortDropsThePrinterSettings) {
    ASSERT_TRUE(P.SetPaperSize(8));
    ASSERT_TRUE(P.SetOrientation(TPrinterOrientation::poLandscape));
    P.SetPort(Q(Folder / "out.pdf"));
    EXPECT_EQ(P.Port(), Q(Folder / "out.pdf"));
    EXPECT_EQ(P.PaperSize(), 9);
    EXPECT_EQ(P.Orientation(), TPrinterOrientation::poPortrait);
}

TEST_F(PdfPrinterTest, ChoosingThePrinterAgainDropsWhatWasChanged) {
    const int pdf = P.IndexOfPrinter(QStringLiteral("PDF"));
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"paper", [&] { ASSERT_TRUE(P.SetPaperSize(8)); }},
        {"orientation", [&] { ASSERT_TRUE(P.SetOrientation(TPrinterOrientation::poLandscape)); }},
        {"port", [&] { P.SetPort(Q(Folder / "out.pdf")); }},
    };
    for (const auto& [name, change] : changes) {
        ASSERT_TRUE(P.SetPrinterIndex(pdf)) << name;
        ASSERT_TRUE(P.SetPrinterIndex(pdf)) << name; // unchanged: the same printer
        EXPECT_EQ(P.PaperSize(), 9) << name;
        change();
        ASSERT_TRUE(P.SetPrinterIndex(pdf)) << name;
        EXPECT_EQ(P.PaperSize(), 9) << name;
        EXPECT_EQ(P.Orientation(), TPrinterOrientation::poPortrait) << name;
        EXPECT_TRUE(P.Port().isEmpty()) << name;
    }
}

TEST_F(PdfPrinterTest, StoredSettingsSelectThePrinterAgain) {
    ASSERT_TRUE(P.SetPaperSize(11));
    ASSERT_TRUE(P.SetOrientation(TPrinterOrientation::poLandscape));
    const auto stored = DecodeStoredPrinter(EncodeStoredPrinter(P.CurrentSettings()));
    ASSERT_TRUE(stored);

    TQtPrinter other;
    ASSERT_TRUE(other.ApplySettings(*stored));
    EXPECT_EQ(other.PrinterName(), QLatin1String("PDF"));
    EXPECT_EQ(other.PaperSize(), 11);
    EXPECT_EQ(other.Orientation(), TPrinterOrientation::poLandscape);

    // A printer that is gone selects the default one with its defaults.
    EXPECT_FALSE(other.ApplySettings({"Removed printer", 8, TPrinterOrientation::poLandscape, 1}));
    EXPECT_EQ(other.PrinterName(), QLatin1String("PDF"));
    EXPECT_EQ(other.PaperSize(), 9);
}

TEST(CupsPrinterTest, PrintsThroughAQueueByName) {
    test::TCupsServer cups;
    if (!cups.Started()) GTEST_SKIP() << cups.Error().toStdString();
    ASSERT_TRUE(cups.Running()) << cups.Error().toStdString();
    App();
    TQtPrinter p;
    const int index = p.IndexOfPrinter(QString::fromLatin1(test::TCupsServer::kQueue).toLower());
    ASSERT_GE(index, 0) << p.Printers().join(',').toStdString();
    EXPECT_EQ(p.Printers().back(), QLatin1String("PDF"));
    ASSERT_TRUE(p.SetPrinterIndex(index));
    EXPECT_EQ(p.PrinterName(), QLatin1String(test::TCupsServer::kQueue));
    const auto data = p.DeviceData();
    ASSERT_TRUE(data && data->Usable());
    EXPECT_TRUE(p.CanSetCopies());
    EXPECT_FALSE(p.SetCopies(kMaxCopies + 1));
    EXPECT_FALSE(p.SetCopies(0));
    EXPECT_TRUE(p.SetOrientation(TPrinterOrientation::poLandscape));

    ASSERT_TRUE(p.BeginDoc(QStringLiteral("queue test")));
    p.Canvas()->drawText(QPointF(500, 500), QStringLiteral("Queue page one"));
    ASSERT_TRUE(p.NewPage());
    p.Canvas()->drawText(QPointF(500, 500), QStringLiteral("Queue page two"));
    ASSERT_TRUE(p.EndDoc());
    ASSERT_TRUE(cups.WaitForOutput(30000)) << cups.ReadLog().toStdString();
    const auto info = test::ReadPdfInfo(cups.OutputFile());
    ASSERT_TRUE(info.Read);
    EXPECT_EQ(info.Pages, 2);
    EXPECT_GT(info.WidthPt, info.HeightPt); // landscape
    EXPECT_TRUE(test::ReadPdfText(cups.OutputFile()).join(' ').contains(QLatin1String("Queue page two")));
}

// The print support plugins are loaded by the helper; once it is done, each one is found loaded.
TEST(PrintSupportPreloadTest, LoadsEveryPrintSupportPlugin) {
    App();
    QStringList plugins;
    for (const QString& folder : QCoreApplication::libraryPaths())
        for (const QFileInfo& file : QDir(folder + QStringLiteral("/printsupport"))
                                         .entryInfoList({QStringLiteral("*.so")}, QDir::Files))
            plugins << file.absoluteFilePath();
    if (plugins.isEmpty()) GTEST_SKIP() << "no print support plugin installed";
    PreloadPrintSupport();
    PreloadPrintSupport(); // a second call starts nothing more
    EndPrintSupportPreload();
    for (const QString& plugin : plugins)
        EXPECT_NE(::dlopen(QFile::encodeName(plugin).constData(), RTLD_LAZY | RTLD_NOLOAD), nullptr)
            << plugin.toStdString();
}

} // namespace
} // namespace tvm
