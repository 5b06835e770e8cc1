#include "platform/EmfWriter.h"

#include "EmfWalker.h"
#include "TempFolder.h"
#include "platform/Canvas.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tvm {
namespace {

using test::TEmfRecord;
using test::TEmfWalker;

enum : std::uint32_t {
    Header = 1,
    Polyline = 4,
    Eof = 14,
    IntersectClip = 30,
    SaveDc = 33,
    RestoreDc = 34,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrush = 39,
    DeleteObject = 40,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    CreateFont = 82,
    TextOutW = 84,
    ExtCreatePen = 95,
};

// A small picture with every kind of item: shapes, hatches, lines, clipped and
// turned text, and a nested label drawing turned a quarter.
TDrawing Fixture(const IFontMetricsSource& metrics, int unitsPerInch = 96) {
    TDrawing d(120, 80, unitsPerInch);
    TCanvas c(d, &metrics, ClassicColors());
    c.Font.Name = QStringLiteral("DejaVu Sans");
    c.Font.Height = -10;
    c.Pen.Color = clBlack;
    c.Brush.Color = 0x00FFFF;
    c.Rectangle(0, 0, 60, 40);
    c.Brush.Style = bsDiagCross;
    c.Brush.Color = 0x0000FF;
    c.Rectangle(0, 0, 60, 40);
    c.Brush.Style = bsClear;
    c.TextOut(4, 4, QStringLiteral("12. (600 * 400)"));
    TRect clip{4, 20, 30, 32};
    c.DrawText(QStringLiteral("部品ラベル long"), clip, tfSingleLine | tfNoPrefix);
    c.Pen.Geometric = true;
    c.Pen.SquareCap = true;
    c.Pen.Width = 2;
    c.Pen.Style = psDash;
    c.MoveTo(70, 0);
    c.LineTo(70, 79);
    c.Pen = TCanvasPen{};
    c.Brush.Style = bsSolid;
    c.Brush.Color = clWindow;
    c.Ellipse(80, 10, 92, 22);
    c.RoundRect(80, 30, 110, 44, 12, 12);
    c.Font.Orientation = 2700;
    c.Brush.Style = bsClear;
    c.TextOut(115, 50, QStringLiteral("①"));
    c.Font.Orientation = 0;

    auto label = std::make_shared<TDrawing>(30, 12, unitsPerInch);
    {
        TCanvas lc(*label, &metrics, ClassicColors());
        lc.Font = c.Font;
        lc.Brush.Style = bsClear;
        lc.TextOut(0, 0, QStringLiteral("7. turned"));
        lc.Pen.Color = 0x00FF00;
        lc.Brush.Style = bsHorizontal;
        lc.Rectangle(0, 0, 4, 2);
    }
    c.Draw(62, 44, label, 1);
    return d;
}

TEST(EmfWriterTest, HeaderCountsFrameAndEndRecordDescribeTheFile) {
    TFixedFontMetrics metrics;
    for (int upi : {96, 254}) {
        SCOPED_TRACE(upi);
        const TEmfWalker emf(WriteEmf(Fixture(metrics, upi), QStringLiteral("Tavelmorin")));
        ASSERT_FALSE(emf.Malformed);
        EXPECT_EQ(emf.Trailing, 0);
        ASSERT_GE(emf.Records.size(), 3u);
        const TEmfRecord& h = emf.Records.front();
        EXPECT_EQ(h.Type, Header);
        EXPECT_EQ(emf.U32(40), 0x464D4520u);
        EXPECT_EQ(emf.Field(h, 8), 0);
        EXPECT_EQ(emf.Field(h, 16), 119) << "bounds are inclusive";
        EXPECT_EQ(emf.Field(h, 20), 79);
        EXPECT_EQ(emf.Field(h, 32) + 1, (120 * 2540 + upi / 2) / upi) << "frame in 0.01 mm";
        EXPECT_EQ(emf.Field(h, 36) + 1, (80 * 2540 + upi / 2) / upi);
        EXPECT_EQ(emf.U32(48), static_cast<std::uint32_t>(emf.Bytes.size()));
        EXPECT_EQ(emf.U32(52), emf.Records.size());
        // Reference device: pixels over millimetres gives the drawing's resolution.
        EXPECT_NEAR(emf.Field(h, 72) * 25.4 / emf.Field(h, 80), upi, 0.5);
        const QString description = QStringLiteral("Tavelmorin");
        EXPECT_EQ(emf.U32(60), static_cast<std::uint32_t>(description.size() + 2));
        const TEmfRecord& eof = emf.Records.back();
        EXPECT_EQ(eof.Type, Eof);
        EXPECT_EQ(eof.Size, 20u);
        EXPECT_EQ(emf.U32(eof.Offset + 16), 20u);
    }
}

TEST(EmfWriterTest, ObjectsAreCreatedSelectedAndDeletedInBalance) {
    TFixedFontMetrics metrics;
    const TEmfWalker emf(WriteEmf(Fixture(metrics)));
    std::set<std::uint32_t> live, made;
    std::vector<std::map<int, std::uint32_t>> saved;
    std::map<int, std::uint32_t> selected; // object kind -> handle
    std::map<std::uint32_t, int> kind;
    int saves = 0;
    for (const TEmfRecord& r : emf.Records) {
        const std::uint32_t ih = emf.U32(r.Offset + 8);
        switch (r.Type) {
        case CreatePen:
        case ExtCreatePen:
        case CreateBrush:
        case CreateFont:
            EXPECT_TRUE(live.insert(ih).second) << "handle " << ih << " made twice";
            made.insert(ih);
            kind[ih] = r.Type == CreateBrush ? 1 : r.Type == CreateFont ? 2 : 0;
            EXPECT_LT(ih, emf.U32(56)) << "within the header's handle count";
            break;
        case SelectObject:
            if (ih & 0x80000000u) {
                selected[ih == 0x80000005u || ih == 0x80000000u ? 1 : ih == 0x8000000Du ? 2 : 0] = ih;
            } else {
                EXPECT_TRUE(live.count(ih)) << "selected before made: " << ih;
                selected[kind[ih]] = ih;
            }
            break;
        case DeleteObject:
            EXPECT_EQ(live.erase(ih), 1u) << "deleted twice or never made: " << ih;
            for (const auto& [k, h] : selected)
                EXPECT_NE(h, ih) << "deleted while selected";
            for (const auto& s : saved)
                for (const auto& [k, h] : s)
                    EXPECT_NE(h, ih) << "deleted while a saved state holds it";
            break;
        case SaveDc:
            ++saves;
            saved.push_back(selected);
            break;
        case RestoreDc:
            ASSERT_FALSE(saved.empty());
            EXPECT_EQ(emf.Field(r, 8), -1);
            selected = saved.back();
            saved.pop_back();
            break;
        default:
            break;
        }
    }
    EXPECT_TRUE(live.empty()) << live.size() << " objects never deleted";
    EXPECT_TRUE(saved.empty());
    EXPECT_GE(made.size(), 6u) << "pens, geometric pen, brushes, hatch, fonts";
    EXPECT_EQ(saves, 1) << "one clip";
    EXPECT_EQ(emf.OfType(IntersectClip).size(), 1u);
    EXPECT_EQ(emf.OfType(ExtCreatePen).size(), 1u);
    EXPECT_EQ(emf.U32(emf.OfType(ExtCreatePen)[0].Offset + 28) & 0x00010F00u, 0x00010100u)
        << "geometric pen with square caps";
}

TEST(EmfWriterTest, TextRoundTripsAsUtf16AndNestedDrawingsAreFlattened) {
    TFixedFontMetrics metrics;
    const TEmfWalker emf(WriteEmf(Fixture(metrics)));
    std::vector<QString> texts;
    std::map<QString, TEmfRecord> byText;
    for (const TEmfRecord& r : emf.OfType(TextOutW)) {
        texts.push_back(emf.Text(r));
        byText[emf.Text(r)] = r;
    }
    EXPECT_EQ(texts,
              (std::vector<QString>{QStringLiteral("12. (600 * 400)"), QStringLiteral("部品ラベル long"),
                                    QStringLiteral("①"), QStringLiteral("7. turned")}));
    // The font selected before each text carries its escapement.
    std::map<std::uint32_t, std::int32_t> escapement;
    std::uint32_t font = 0;
    std::map<QString, std::int32_t> textEscapement;
    for (const TEmfRecord& r : emf.Records) {
        if (r.Type == CreateFont) escapement[emf.U32(r.Offset + 8)] = emf.Field(r, 20);
        if (r.Type == SelectObject && escapement.count(emf.U32(r.Offset + 8))) font = emf.U32(r.Offset + 8);
        if (r.Type == TextOutW) textEscapement[emf.Text(r)] = escapement[font];
    }
    EXPECT_EQ(textEscapement[QStringLiteral("12. (600 * 400)")], 0);
    EXPECT_EQ(textEscapement[QStringLiteral("①")], 2700);
    EXPECT_EQ(textEscapement[QStringLiteral("7. turned")], 2700) << "a quarter-turn clockwise reads downward";
    // The turned label's top-left lands at the right edge of its 12 x 30 place.
    const TEmfRecord& turned = byText[QStringLiteral("7. turned")];
    EXPECT_EQ(emf.Field(turned, 36), 62 + 12);
    EXPECT_EQ(emf.Field(turned, 40), 44);
    // Its hatched box (0,0)-(4,2) turned: x from 74 - 2 to 74, y from 44 to 48.
    const auto rects = emf.OfType(Rectangle);
    ASSERT_EQ(rects.size(), 3u);
    const TEmfRecord& box = rects.back();
    EXPECT_EQ(emf.Field(box, 8), 72);
    EXPECT_EQ(emf.Field(box, 12), 44);
    EXPECT_EQ(emf.Field(box, 16), 74);
    EXPECT_EQ(emf.Field(box, 20), 48);
    // Advances add up to the measured width of the text.
    const std::uint32_t n = emf.U32(turned.Offset + 44), offDx = emf.U32(turned.Offset + 72);
    std::int64_t sum = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        sum += emf.I32(turned.Offset + offDx + 4 * i);
    EXPECT_EQ(sum,
              metrics.TextWidth(TDrawFont{QStringLiteral("DejaVu Sans"), 10}, QStringLiteral("7. turned")));
    EXPECT_EQ(emf.OfType(Polyline).size(), 1u);
    EXPECT_EQ(emf.OfType(Ellipse).size(), 1u);
    EXPECT_EQ(emf.OfType(RoundRect).size(), 1u);
}

TEST(EmfWriterTest, StretchedDrawingsAreFlattenedWithTheirScale) {
    TFixedFontMetrics metrics;
    auto screen = std::make_shared<TDrawing>(100, 50);
    {
        TCanvas c(*screen, &metrics, ClassicColors());
        c.Font.Height = -11;
        c.Rectangle(10, 10, 20, 30);
        c.Brush.Style = bsClear;
        c.TextOut(10, 10, QStringLiteral("A"));
    }
    TDrawing page(2100, 2970, 254);
    TCanvas c(page, &metrics, ClassicColors());
    ASSERT_TRUE(c.StretchDraw({100, 200, 400, 350}, screen)); // three times
    const TEmfWalker emf(WriteEmf(page));
    const auto rects = emf.OfType(Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(emf.Field(rects[0], 8), 130);
    EXPECT_EQ(emf.Field(rects[0], 12), 230);
    EXPECT_EQ(emf.Field(rects[0], 16), 160);
    EXPECT_EQ(emf.Field(rects[0], 20), 290);
    const auto fonts = emf.OfType(CreateFont);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(emf.Field(fonts[0], 12), -33) << "the font grows with the drawing";
}

TEST(EmfWriterTest, ImagesBecomeDeviceIndependentBitmaps) {
    TFixedFontMetrics metrics;
    TDrawing d(40, 30);
    TCanvas c(d, &metrics, ClassicColors());
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    c.StretchDraw({5, 6, 13, 10}, image);
    const TEmfWalker emf(WriteEmf(d));
    const auto bitmaps = emf.OfType(81); // EMR_STRETCHDIBITS
    ASSERT_EQ(bitmaps.size(), 1u);
    const TEmfRecord& b = bitmaps[0];
    EXPECT_EQ(emf.Field(b, 24), 5); // destination x, y
    EXPECT_EQ(emf.Field(b, 28), 6);
    EXPECT_EQ(emf.Field(b, 72), 8); // destination width, height
    EXPECT_EQ(emf.Field(b, 76), 4);
    const std::uint32_t offBits = emf.U32(b.Offset + 56);
    EXPECT_EQ(emf.U32(b.Offset + 60), 4u * 2u * 4u);
    // Rows run bottom-up: the top-left red pixel opens the second row.
    EXPECT_EQ(emf.U32(b.Offset + offBits + 16) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(emf.U32(b.Offset + offBits) & 0xFFFFFFu, 0x0A141Eu);
}

TEST(EmfWriterTest, AnOutsideReaderConvertsOurFilesWithTheirTexts) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (tool.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed (tools/install-deps.sh installs it)";
    test::TTempFolder folder;
    TFixedFontMetrics metrics;
    const QString emfName = QString::fromStdString((folder / "fixture.emf").string());
    const QString svgName = QString::fromStdString((folder / "fixture.svg").string());
    QString error;
    ASSERT_TRUE(SaveEmf(Fixture(metrics), emfName, &error)) << error.toStdString();
    QProcess p;
    p.start(tool, {QStringLiteral("-i"), emfName, QStringLiteral("-o"), svgName});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile svg(svgName);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(svg.readAll());
    for (const char* label : {"12. (600 * 400)", "部品ラベル long", "7. turned"})
        EXPECT_TRUE(content.contains(QString::fromUtf8(label))) << label;

    EXPECT_FALSE(
        SaveEmf(Fixture(metrics), QString::fromStdString((folder / "no/such/dir/x.emf").string()), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace tvm
