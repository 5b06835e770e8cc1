#include "results/FigureExport.h"

#include "GuiApplication.h"
#include "TempFolder.h"
#include "platform/TextEncoding.h"
#include "result_fixtures.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace tvm {
namespace {

using test::MakeBlock;
using test::TTempFolder;

QString Q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// The values of one group code in a DXF text (code, value, code, value ...).
QStringList Values(const QStringList& lines, const char* code) {
    QStringList out;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        if (lines.at(i) == QLatin1String(code)) out << lines.at(i + 1);
    return out;
}

// Debian's Python with ezdxf reads a DXF file back: its units, code page, lines and texts.
QString Python() {
    const QString debian =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return debian.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : debian;
}

bool HaveEzdxf() {
    static const bool have = [] {
        const QString py = Python();
        if (py.isEmpty()) return false;
        QProcess p;
        p.start(py, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        return p.waitForFinished(60000) && p.exitCode() == 0;
    }();
    return have;
}

QJsonObject ReadWithEzdxf(const QString& file, const QString& encoding = {}) {
    static const char* script = R"(
import ezdxf, json, sys
from ezdxf import recover
enc = sys.argv[2] or None
if enc == "recover":
    # The reader of files from other programs: the declared code page, "\\U+XXXX" decoded.
    doc, auditor = recover.readfile(sys.argv[1])
    if auditor.has_errors:
        sys.exit("audit: " + "; ".join(str(e.message) for e in auditor.errors))
elif enc == "utf-8-sig":
    # readfile does not take a byte-order mark; the stream reader does.
    with open(sys.argv[1], encoding=enc) as f:
        doc = ezdxf.read(f)
else:
    doc = ezdxf.readfile(sys.argv[1], encoding=enc)
msp = doc.modelspace()
out = {"insunits": doc.header.get("$INSUNITS", 0), "codepage": doc.header.get("$DWGCODEPAGE", ""),
       "lines": [[e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y, e.dxf.layer] for e in msp.query("LINE")],
       "texts": [[e.dxf.text, e.dxf.align_point.x, e.dxf.align_point.y, e.dxf.height, e.dxf.rotation, e.dxf.layer]
                 for e in msp.query("TEXT")],
       "entities": len(msp)}
print(json.dumps(out))
)";
    QProcess p;
    p.start(Python(), {QStringLiteral("-c"), QString::fromUtf8(script), file, encoding});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

std::vector<TPartsRect> OneRect(TRect r, const QString& label = {}, bool portrait = false) {
    return {TPartsRect{r, label, portrait}};
}

// ---- WriteDxf ----

TEST(WriteDxfTest, UnitsScaleAndTextHeightByLengthFormat) {
    struct Case {
        TLengthFormat Format;
        int Precision;
        TRect Rect;
        double TextHeight;
        int InsUnits;
        QStringList X, Y; // the rectangle's x1, x2 and y1, y2 as written
        QString Height;
    };
    const Case cases[] = {
        {ftDecimals, 1, {100, 50, 6100, 3050}, 10.0, 4, {"10", "610"}, {"-5", "-305"}, "10"},
        {ftDecimals, 0, {0, 0, 600, 400}, 0.0, 4, {"0", "600"}, {"0", "-400"}, "60"},
        {ftFractionalInches,
         16,
         {0, 0, 32, 160},
         10.0 / 25.4,
         1,
         {"0", "2"},
         {"0", "-10"},
         "0.393700787401575"},
        {ftFeetFractionalInches, 0, {0, 0, 24, 12}, 0.5, 1, {"0", "24"}, {"0", "-12"}, "0.5"},
        {ftFeetDecimalInches, 2, {0, 0, 2400, 1200}, 0.5, 1, {"0", "24"}, {"0", "-12"}, "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Height.toStdString());
        const auto rects = OneRect(c.Rect, QStringLiteral("1. (A)"));
        QStringList lines;
        ASSERT_TRUE(WriteDxf(&rects, &lines, c.Format, c.Precision, c.TextHeight, true, QStringLiteral("x")));
        EXPECT_EQ(Values(lines, " 70").value(0), QString::number(c.InsUnits));
        const QStringList xs = Values(lines, " 10"), ys = Values(lines, " 20");
        ASSERT_GE(xs.size(), 4);
        EXPECT_EQ(xs.mid(0, 2), c.X);
        EXPECT_EQ(ys.at(0), c.Y.at(0));
        EXPECT_EQ(ys.at(2), c.Y.at(1));
        EXPECT_EQ(Values(lines, " 40").value(1), c.Height); // the first is the line type's
        if (!HaveEzdxf()) continue;
        // An outside reader sees the same units and coordinates.
        TTempFolder folder;
        const auto file = folder / "units.dxf";
        TTempFolder::Spit(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString());
        const QJsonObject dxf = ReadWithEzdxf(Q(file), QStringLiteral("utf-8"));
        EXPECT_EQ(dxf.value("insunits").toInt(), c.InsUnits);
        const QJsonArray top = dxf.value("lines").toArray().at(0).toArray();
        EXPECT_DOUBLE_EQ(top.at(0).toDouble(), c.X.at(0).toDouble());
        EXPECT_DOUBLE_EQ(top.at(2).toDouble(), c.X.at(1).toDouble());
        EXPECT_DOUBLE_EQ(top.at(1).toDouble(), c.Y.at(0).toDouble());
        EXPECT_DOUBLE_EQ(dxf.value("lines").toArray().at(1).toArray().at(3).toDouble(), c.Y.at(1).toDouble());
        ASSERT_EQ(dxf.value("texts").toArray().size(), 1);
        EXPECT_DOUBLE_EQ(dxf.value("texts").toArray().at(0).toArray().at(3).toDouble(), c.Height.toDouble());
    }
}

TEST(WriteDxfTest, HeaderCommentsAndFixedSections) {
    const std::vector<TPartsRect> none;
    QStringList lines;
    ASSERT_TRUE(WriteDxf(&none, &lines, ftDecimals, 0, 10, true, QStringLiteral("1000 * 500\r\n棚板 [1]")));
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"999", "1000 * 500", "999", "棚板 [1]"}));
    EXPECT_EQ(lines.mid(4, 6), (QStringList{"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER"}));
    EXPECT_EQ(Values(lines, "  3").value(0), QStringLiteral("ANSI_932"));
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{"  0", "ENDSEC", "  0", "EOF"}));
    // Without the flip the y values keep the layout's sign, and labels still start at the top edge
    // in drawing units (the larger y).
    const auto rect = OneRect({100, 50, 6100, 3050}, QStringLiteral("A"));
    ASSERT_TRUE(WriteDxf(&rect, &lines, ftDecimals, 1, 10, false, {}));
    EXPECT_EQ(Values(lines, " 20").mid(0, 3), (QStringList{"5", "5", "305"}));
    EXPECT_EQ(Values(lines, " 21").value(4), QStringLiteral("295"));
    ASSERT_TRUE(WriteDxf(&rect, &lines, ftDecimals, 1, 10, true, {}));
    EXPECT_EQ(Values(lines, " 20").mid(0, 3), (QStringList{"-5", "-5", "-305"}));
    EXPECT_EQ(Values(lines, " 21").value(4), QStringLiteral("-15"));
    EXPECT_FALSE(WriteDxf(nullptr, &lines, ftDecimals, 0, 10, true, {}));
    EXPECT_FALSE(WriteDxf(&none, nullptr, ftDecimals, 0, 10, true, {}));
}

TEST(WriteDxfTest, LabelsWrapAndStopAtTheRectangle) {
    // 100 x 30 mm at text height 10: wrap width 98, pitch 11; lines at y -10, -21 fit (>= -30 + 2).
    const auto rects = OneRect({0, 0, 100, 30}, QStringLiteral("AAAAAAAAAAAAAA BBBBBBBBBBBBBB\\pCCC"));
    QStringList lines;
    ASSERT_TRUE(WriteDxf(&rects, &lines, ftDecimals, 0, 10, true, {}));
    const QStringList texts = Values(lines, "  1");
    // Header's $ACADVER value first, then the labels.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts.at(1), QStringLiteral("AAAAAAAAAAAAAA "));
    EXPECT_EQ(texts.at(2), QStringLiteral("BBBBBBBBBBBBBB"));
    EXPECT_EQ(Values(lines, " 21").mid(4), (QStringList{"-10", "-21"}));

    // A vertical label starts at the right edge and steps left.
    const auto portrait = OneRect({0, 0, 30, 200}, QStringLiteral("X\\PY"), true);
    ASSERT_TRUE(WriteDxf(&portrait, &lines, ftDecimals, 0, 10, true, {}));
    EXPECT_EQ(Values(lines, " 50"), (QStringList{"270", "270"}));
    EXPECT_EQ(Values(lines, " 11").mid(4), (QStringList{"20", "9"}));
    EXPECT_EQ(Values(lines, " 21").mid(4), (QStringList{"-1", "-1"}));

    // Automatic height below 1 mm writes no text.
    const auto small = OneRect({0, 0, 20, 5}, QStringLiteral("1. (20 * 5)"));
    ASSERT_TRUE(WriteDxf(&small, &lines, ftDecimals, 0, 0, true, {}));
    EXPECT_TRUE(Values(lines, " 50").isEmpty());
}

TEST(WriteDxfTest, WrappingKeepsWordRunsAndBreaksJapanese) {
    EXPECT_EQ(WrapDxfLine(QStringLiteral("1. (600,5 * 400)"), 100, 10),
              (QStringList{"1. (600,5 * 400", ")"}));
    EXPECT_EQ(WrapDxfLine(QStringLiteral("合板合板合板"), 25, 10), (QStringList{"合板", "合板", "合板"}));
    // A run wider than the width stands alone, unbroken.
    EXPECT_EQ(WrapDxfLine(QStringLiteral("123456789012 x"), 30, 10), (QStringList{"123456789012", " x"}));
    EXPECT_EQ(DxfNumber(-0.0), QStringLiteral("0"));
    EXPECT_EQ(DxfNumber(0.1 + 0.2), QStringLiteral("0.3"));
}

// ---- Rectangles and headings of layouts ----

TEST(CollectPartsRectsTest, BlocksSpacesAndLabels) {
    test::PanelJob job;
    TPanelSaw& a = *job.s.rp->PanelSawList[0];
    std::vector<TPartsRect> rects;
    CollectPartsRects(a, a.RootNode.get(), rects, false, 0);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].Rect, (TRect{0, 0, 4000, 3000}));
    EXPECT_EQ(rects[0].Description, QStringLiteral("1. (400 * 300) a,b "));
    EXPECT_EQ(rects[1].Rect, (TRect{4000, 0, 6005, 1000}));

    std::vector<TPartsRect> withSpaces;
    CollectPartsRects(a, a.RootNode.get(), withSpaces, true, 0);
    ASSERT_EQ(withSpaces.size(), 2u + a.SpaceList.size());
    int spaces = 0;
    for (const TPartsRect& r : withSpaces)
        if (r.Description.startsWith(QStringLiteral("残材 "))) ++spaces;
    EXPECT_EQ(spaces, int(a.SpaceList.size()));

    // A rotated 3 x 2 block: six portrait rectangles, only the first with comment and tag.
    test::ResultSheet s(test::PanelJob::Options(0));
    s.rp->Options.QuantityIndication = qiFigure;
    s.rp->Options.Classifier2D = "×%d枚";
    TPanelSaw& b = s.AddLayout(0, 1);
    b.VCut(b.RootNode.get(), 9000);
    s.Block(b, b.RootNode->Child[0].get(), 1, 3, 2);
    b.RootNode->Child[0]->Category = cgPartsLength;
    rects.clear();
    CollectPartsRects(b, b.RootNode.get(), rects, false, 0);
    ASSERT_EQ(rects.size(), 6u);
    for (const TPartsRect& r : rects)
        EXPECT_TRUE(r.PortraitOrientation);
    EXPECT_EQ(rects[0].Description, QStringLiteral("2. (200.5 * 100) He said \"x\" [×6枚]"));
    EXPECT_EQ(rects[1].Description, QStringLiteral("2. (200.5 * 100)"));
    EXPECT_EQ(rects[1].Rect, (TRect{1000, 0, 2000, 2005}));
    EXPECT_EQ(rects[3].Rect, (TRect{0, 2005, 1000, 4010}));
}

TEST(CollectPartsRectsTest, BarsGetAHeightFromTheTextSize) {
    test::BarJob job;
    TPanelSaw& bar = *job.s.rp->PanelSawList[0];
    for (double h0 : {10.0, 0.0}) {
        SCOPED_TRACE(h0);
        const std::int32_t B = DxfBarHeight(ftDecimals, 0, h0);
        EXPECT_GE(B, 14);
        std::vector<TPartsRect> rects;
        CollectPartsRects(bar, bar.RootNode.get(), rects, false, B);
        ASSERT_EQ(rects.size(), 3u);
        for (const TPartsRect& r : rects) {
            EXPECT_EQ(r.Rect.Top, 0);
            EXPECT_EQ(r.Rect.Bottom, B);
        }
        QStringList lines;
        ASSERT_TRUE(WriteDxf(&rects, &lines, ftDecimals, 0, h0, true, {}));
        EXPECT_EQ(Values(lines, " 50").size(), 3); // every bar is labelled
    }
    EXPECT_GE(DxfBarHeight(ftDecimals, 2, 10.0) * 0.01, 1.25 * 10.0);
    EXPECT_GE(DxfBarHeight(ftFractionalInches, 16, 10.0 / 25.4) / 16.0, 1.25 * 10.0 / 25.4);
}

TEST(FigureCaptionTest, SizeCommentsAndCount) {
    test::PanelJob job;
    job.s.rp->Options.Classifier2D = "×%d枚";
    TPanelSaw& a = *job.s.rp->PanelSawList[0];
    EXPECT_EQ(GetFigureCaption(a, false), QStringLiteral("1,000 * 500\r\n棚板 [×2枚]"));
    a.PartitionCount = 2;
    a.PartitionIndex = 1;
    EXPECT_TRUE(GetFigureCaption(a, false).endsWith(QStringLiteral("棚板 分割 2/2 [×2枚] ")));
}

// ---- DXF files read back ----

TEST(SaveFigureAsDxfTest, EncodingsAreDeclaredAndReadBack) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (tools/install-deps.sh installs it)";
    TTempFolder folder;
    test::PanelJob job;
    TPanelSaw& b = *job.s.rp->PanelSawList[1];
    TFigureExportOptions o;
    o.DxfSpaceDraw = true;
    QByteArray bytes[3];
    for (int enc = 0; enc < 3; ++enc) {
        SCOPED_TRACE(enc);
        o.DxfEncoding = enc;
        const QString file = Q(folder / ("b" + std::to_string(enc) + ".dxf"));
        SaveFigureAsDxf(b, file, o);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes[enc] = f.readAll();
        // Read as a reader of outside files does: by the declared code page.
        const QJsonObject dxf = ReadWithEzdxf(file, QStringLiteral("recover"));
        EXPECT_EQ(dxf.value("insunits").toInt(), 4);
        EXPECT_EQ(dxf.value("codepage").toString(),
                  enc == 2 ? QStringLiteral("ANSI_932") : QStringLiteral("ANSI_1252"));
        // One part and two free spaces, four lines each; every rectangle labelled.
        EXPECT_EQ(dxf.value("lines").toArray().size(), 12);
        QStringList texts;
        for (const QJsonValue& t : dxf.value("texts").toArray())
            texts << t.toArray().at(0).toString();
        EXPECT_EQ(texts.filter(QStringLiteral("残材 ")).size(), 2) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("(400 * 300)")));
        const QJsonArray first = dxf.value("lines").toArray().at(0).toArray();
        EXPECT_DOUBLE_EQ(first.at(0).toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(first.at(2).toDouble(), 400.0);
        EXPECT_DOUBLE_EQ(first.at(1).toDouble(), 0.0);
        EXPECT_TRUE(bytes[enc].endsWith("EOF\r\n"));
    }
    EXPECT_EQ(bytes[1], QByteArray("\xEF\xBB\xBF") + bytes[0]);
    EXPECT_TRUE(bytes[2].contains(QByteArray("\x8E\x63\x8D\xDE"))); // 残材 in CP932
    // The UTF-8 choices write 7-bit text: 残材 as its escapes.
    EXPECT_TRUE(bytes[0].contains(QByteArray("\\U+6B8B\\U+6750")));
    EXPECT_FALSE(std::any_of(bytes[0].begin(), bytes[0].end(), [](char c) { return c & 0x80; }));
}

TEST(SaveFigureAsDxfTest, JapaneseCommentsReadBackWithEveryEncoding) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (tools/install-deps.sh installs it)";
    // Comments with quotes, commas, a character CP932 lacks and a backslash that looks like an escape.
    const std::vector<std::string> comments = {"棚板 \"上段\"", "奥行き,右", "café \\U+0041"};
    TRectPackingOptions options = test::Job({test::WithComment(test::Row(6000, 3000, 1), comments)},
                                            {test::Stock(10000, 5000, 5, 0.0, false, "合板 \"A\"")}, 0);
    options.Precision = 1;
    test::ResultSheet s(options);
    TPanelSaw& a = s.AddLayout(0, 1);
    s.Block(a, a.RootNode.get(), 0, 1, 1);
    TTempFolder folder;
    TFigureExportOptions o;
    o.DxfTextHeight = 5;
    for (int enc = 0; enc < 3; ++enc) {
        SCOPED_TRACE(enc);
        o.DxfEncoding = enc;
        const QString file = Q(folder.Path) + QStringLiteral("/c%1.dxf").arg(enc);
        SaveFigureAsDxf(a, file, o);
        const QJsonObject dxf = ReadWithEzdxf(file, QStringLiteral("recover"));
        QString texts;
        for (const QJsonValue& t : dxf.value("texts").toArray())
            texts += t.toArray().at(0).toString();
        EXPECT_TRUE(texts.contains(QStringLiteral("(600 * 300) 棚板 \"上段\",奥行き,右,café \\U+0041")))
            << texts.toStdString();
    }
}

TEST(SaveFigureAsDxfTest, BadTextAndBadTargetsLeaveNothingHalfWritten) {
    TTempFolder folder;
    TRectPackingOptions job =
        test::Job({test::WithComment(test::Row(4000, 3000, 3), {"行1\n行2\tタブ", "😀"})},
                  {test::Stock(10000, 5000, 5, 0.0, false, "棚板")}, 0);
    job.Precision = 1;
    test::ResultSheet s(job);
    TPanelSaw& a = s.AddLayout(0, 1);
    s.Block(a, a.RootNode.get(), 0, 1, 1);
    TFigureExportOptions o;
    o.DxfEncoding = 2;
    const auto target = folder / "a.dxf";
    // A character beyond CP932 and beyond U+FFFF: the escapes of its two UTF-16 units.
    SaveFigureAsDxf(a, Q(target), o);
    EXPECT_NE(TTempFolder::Slurp(target).find("\\U+D83D\\U+DE00"), std::string::npos);

    o.DxfEncoding = 0;
    SaveFigureAsDxf(a, Q(target), o);
    const QStringList lines = QString::fromUtf8(QByteArray::fromStdString(TTempFolder::Slurp(target)))
                                  .split(QStringLiteral("\r\n"));
    // The comment's line break starts a new text line and never a new group.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        EXPECT_EQ(lines.at(i).size(), 3) << lines.at(i).toStdString();
    if (HaveEzdxf()) {
        EXPECT_EQ(ReadWithEzdxf(Q(target), QStringLiteral("utf-8")).value("lines").toArray().size(), 4);
    }

    EXPECT_THROW(SaveFigureAsDxf(a, Q(folder / "missing" / "a.dxf"), o), EFigureExportError);
    std::filesystem::create_directory(folder / "dir.dxf");
    EXPECT_THROW(SaveFigureAsDxf(a, Q(folder / "dir.dxf"), o), EFigureExportError);
}

TEST(SaveFigureAsDxfTest, ALayoutWithoutPiecesIsAnEmptyDrawingOrItsFreeSpace) {
    test::GuiApplication();
    TTempFolder folder;
    test::PanelJob job;
    TPanelSaw& empty = job.s.AddLayout(0, 1);
    TFigureExportOptions o;
    o.DxfEncoding = 0;
    for (bool spaces : {false, true}) {
        SCOPED_TRACE(spaces);
        o.DxfSpaceDraw = spaces;
        const QString file = Q(folder / (spaces ? "s.dxf" : "e.dxf"));
        SaveFigureAsDxf(empty, file, o);
        if (!HaveEzdxf()) continue;
        const QJsonObject dxf = ReadWithEzdxf(file, QStringLiteral("utf-8"));
        EXPECT_EQ(dxf.value("lines").toArray().size(), spaces ? 4 : 0);
        EXPECT_EQ(dxf.value("texts").toArray().size(), spaces ? 1 : 0);
    }
    // The picture of it is the bare panel.
    SaveLayoutFigure(empty, Q(folder / "e.png"), 0.05, o);
    EXPECT_FALSE(QImage(Q(folder / "e.png")).isNull());
}

// ---- Pictures ----

struct PictureFixture : ::testing::Test {
    PictureFixture() { test::GuiApplication(); }
    test::PanelJob job{20}; // trims of 2 length units show whether the frame lines up
    TFigureExportOptions Options(bool lines) {
        TFigureExportOptions o;
        o.AdditionalLine = lines;
        o.AddLineStyle.Color = 0x0000FF;
        o.AddLineStyle.Level = 3;
        return o;
    }
};

TEST_F(PictureFixture, SizesMarginsAndWhiteBackground) {
    TTempFolder folder;
    // Four pieces on each side of the first cut: it gets a dimension line and size texts.
    // The picture's heading font differs from the view's: the margin must follow the one drawn with.
    job.s.rp->TitleFont.Height = -30;
    TPanelSaw& a = job.s.AddLayout(0, 1);
    a.VCut(a.RootNode.get(), 4010);
    for (int side = 0; side < 2; ++side) {
        PBoardNode n = a.RootNode->Child[side].get();
        a.HCut(n, 2000);
        if (side == 1) {
            a.VCut(n->Child[0].get(), 4010);
            n = n->Child[0].get();
        }
        MakeBlock(a, n->Child[0].get(), 1, 2, 2);
    }
    const double scale = 0.05;
    const TLayoutRendering framed = DrawWithFrame(a, scale, -1, -1, TLineStyle{}, true);
    const auto bare = MakeLayoutPicture(a, scale, Options(false));
    EXPECT_EQ(bare->Width, framed.Drawing->Width);
    EXPECT_EQ(bare->Height, framed.Drawing->Height);
    const auto dressed = MakeLayoutPicture(a, scale, Options(true));
    EXPECT_GT(dressed->Width, bare->Width + 2 * 10);
    EXPECT_GT(dressed->Height, bare->Height + 2 * 10);

    for (const char* name : {"a.png", "a.bmp"}) {
        SCOPED_TRACE(name);
        const QString file = Q(folder / name);
        SaveLayoutFigure(a, file, scale, Options(true));
        QImage image(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), dressed->Width);
        EXPECT_EQ(image.height(), dressed->Height);
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), qRgb(255, 255, 255));
        // Every dimension line lies inside the picture: red pixels appear, none at the border.
        bool red = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) {
                    red = true;
                    EXPECT_TRUE(x > 0 && y > 0 && x < image.width() - 1 && y < image.height() - 1);
                }
            }
        EXPECT_TRUE(red);
    }
}

TEST_F(PictureFixture, EmfIsReadByAnOutsideConverter) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (tool.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed (tools/install-deps.sh installs it)";
    TTempFolder folder;
    TPanelSaw& a = *job.s.rp->PanelSawList[0];
    const QString emf = Q(folder / "a.EMF"), svg = Q(folder / "a.svg");
    SaveLayoutFigure(a, emf, 0.05, Options(true));
    QProcess p;
    p.start(tool, {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("(400 * 300)")));
}

TEST_F(PictureFixture, SeriesNamesKindsAndFailures) {
    EXPECT_EQ(SeriesFileName(QStringLiteral("/o/plan.png"), 0), QStringLiteral("/o/plan_000.PNG"));
    EXPECT_EQ(SeriesFileName(QStringLiteral("/o/plan.png"), 42), QStringLiteral("/o/plan_042.PNG"));
    EXPECT_EQ(SeriesFileName(QStringLiteral("/o/plan.v2.dxf"), 1000), QStringLiteral("/o/plan.v2_1000.DXF"));

    TTempFolder folder;
    EXPECT_THROW(ExportLayoutSeries(*job.s.rp, Q(folder / "p.gif"), 0.05, Options(true)), EFigureExportError);
    EXPECT_THROW(SaveLayoutFigure(*job.s.rp->PanelSawList[0], Q(folder / "p.gif"), 0.05, Options(true)),
                 EFigureExportError);
    EXPECT_EQ(folder.EntryCount(), 0u);

    EXPECT_TRUE(ExportLayoutSeries(*job.s.rp, Q(folder / "p.dxf"), 0.05, Options(true)).isEmpty());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "p_000.DXF"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "p_001.DXF"));
    if (HaveEzdxf()) {
        // Layout 0 has two pieces, layout 1 one: four lines each.
        EXPECT_EQ(ReadWithEzdxf(Q(folder / "p_000.DXF")).value("lines").toArray().size(), 8);
        EXPECT_EQ(ReadWithEzdxf(Q(folder / "p_001.DXF")).value("lines").toArray().size(), 4);
    }
    EXPECT_EQ(folder.EntryCount(), 2u);

    // A folder in the way of the second file: the first is written, the second named.
    std::filesystem::create_directory(folder / "q_001.PNG");
    const QStringList failures = ExportLayoutSeries(*job.s.rp, Q(folder / "q.png"), 0.05, Options(true));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.at(0).contains(QStringLiteral("q_001.PNG"))) << failures.at(0).toStdString();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "q_000.PNG"));
}

TEST_F(PictureFixture, ClipboardOffersMetafileAndImage) {
    const auto picture = MakeLayoutPicture(*job.s.rp->PanelSawList[0], 0.05, Options(true));
    QGuiApplication::clipboard()->setMimeData(LayoutPictureMimeData(*picture));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/x-emf")));
    const QByteArray emf = data->data(QStringLiteral("image/x-emf"));
    ASSERT_GE(emf.size(), 44);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(picture->Width, picture->Height));
}

} // namespace
} // namespace tvm
