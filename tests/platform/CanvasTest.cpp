#include "platform/Canvas.h"

#include "GuiApplication.h"
#include "platform/DrawingPlayer.h"
#include "platform/FontMetrics.h"

#include <QFile>
#include <QFontMetrics>
#include <QPageSize>
#include <QPalette>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tvm {
namespace {

// Texts of the drawing's text items with their cells.
struct TTextItem {
    QString Text;
    TRect Rect;
};
std::vector<TTextItem> TextItems(const TDrawing& d) {
    std::vector<TTextItem> out;
    for (const TDrawItem& item : d.Items)
        if (item.Op == TDrawOp::Text)
            out.push_back({d.Texts[static_cast<std::size_t>(item.Index)], item.Rect});
    return out;
}

class CanvasTest : public ::testing::Test {
protected:
    TFixedFontMetrics Metrics;
    TDrawing Drawing{200, 100};
    TCanvas Canvas{Drawing, &Metrics, ClassicColors()};
    void SetUp() override { Canvas.Font.Height = -10; } // fixed model: narrow 5, wide 10, height 12
};

TEST_F(CanvasTest, MeasuresWithTheFontOfTheMomentAndConvertsPointsAtTheDrawingsResolution) {
    EXPECT_EQ(Canvas.TextWidth(QStringLiteral("ab")), 10);
    EXPECT_EQ(Canvas.TextWidth(QStringLiteral("部品")), 20);
    EXPECT_EQ(Canvas.TextHeight(QStringLiteral("x")), 12);
    Canvas.Font.Style = fsBold;
    EXPECT_EQ(Canvas.TextWidth(QStringLiteral("ab")), 12);
    Canvas.Font.Style = 0;
    // A positive height is the cell height: the character height is smaller.
    Canvas.Font.Height = 24;
    EXPECT_EQ(Canvas.TextHeight({}), 24);
    EXPECT_EQ(Canvas.CurrentFont().PixelHeight, 20);

    Canvas.SetFontSize(9);
    EXPECT_EQ(Canvas.Font.Height, -12); // 9 pt at 96 units per inch
    EXPECT_EQ(Canvas.FontSize(), 9);
    TDrawing page(2100, 2970, 254);
    TCanvas print(page, &Metrics, ClassicColors());
    print.SetFontSize(10);
    EXPECT_EQ(print.Font.Height, -35); // 10 pt in 0.1 mm
    EXPECT_EQ(print.FontSize(), 10);
}

TEST_F(CanvasTest, TextOutRecordsTheMeasuredCellEscapementColourAndOpaqueBackground) {
    Canvas.Font.Orientation = 2700;
    Canvas.Font.Color = 0x0000FF; // red in 0x00BBGGRR
    Canvas.Brush.Style = bsClear;
    Canvas.TextOut(7, 9, QStringLiteral("12"));
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = clBtnFace;
    Canvas.Font.Orientation = 0;
    Canvas.TextOut(0, 0, QStringLiteral("x"));
    ASSERT_EQ(Drawing.Items.size(), 2u);
    const TDrawItem& turned = Drawing.Items[0];
    EXPECT_EQ(turned.Op, TDrawOp::Text);
    EXPECT_EQ(turned.Rect, (TRect{7, 9, 17, 21}));
    EXPECT_EQ(turned.A, 2700);
    EXPECT_EQ(turned.B, 10);
    EXPECT_EQ(turned.Color, 0xFFFF0000u);
    EXPECT_EQ(qAlpha(turned.Back), 0);
    EXPECT_EQ(Drawing.Items[1].Back, 0xFFF0F0F0u);
    EXPECT_EQ(Drawing.Fonts.size(), 1u) << "one font shared by both texts";
    EXPECT_EQ(Drawing.Fonts[0].PixelHeight, 10);
}

TEST_F(CanvasTest, DrawTextLaysOutBreaksAndShortensWhenRecorded) {
    struct TCase {
        const char* Name;
        QString Text;
        TRect Rect;
        TTextFormats Format;
        QStringList Lines;
        std::vector<TPoint> At;
        std::int32_t Height;
    };
    const TTextFormats wrap = tfWordBreak | tfEditControl | tfNoPrefix;
    const std::vector<TCase> cases = {
        {"fits on one line", QStringLiteral("ab cd"), {0, 0, 100, 50}, wrap, {"ab cd"}, {{0, 0}}, 12},
        {"breaks at the blank",
         QStringLiteral("abcd efgh"),
         {0, 0, 30, 50},
         wrap,
         {"abcd", "efgh"},
         {{0, 0}, {0, 12}},
         24},
        {"breaks inside a word too long for its line",
         QStringLiteral("abcdefgh"),
         {0, 0, 20, 50},
         wrap,
         {"abcd", "efgh"},
         {{0, 0}, {0, 12}},
         24},
        {"breaks between wide characters",
         QStringLiteral("部品名称"),
         {0, 0, 25, 50},
         wrap,
         {"部品", "名称"},
         {{0, 0}, {0, 12}},
         24},
        {"no line starts with a closing mark",
         QStringLiteral("部品名」"),
         {0, 0, 35, 50},
         wrap,
         {"部品", "名」"},
         {{0, 0}, {0, 12}},
         24},
        {"hard line breaks",
         QStringLiteral("a\r\nb"),
         {0, 0, 100, 50},
         wrap,
         {"a", "b"},
         {{0, 0}, {0, 12}},
         24},
        {"no partly visible last line, ellipsis on the last shown",
         QStringLiteral("abcd efgh ijkl"),
         {0, 0, 30, 30},
         wrap | tfEndEllipsis,
         {"abcd", "efg..."},
         {{0, 0}, {0, 12}},
         24},
        {"single line with end ellipsis",
         QStringLiteral("abcdefgh"),
         {0, 0, 30, 12},
         tfSingleLine | tfEndEllipsis | tfNoPrefix,
         {"abc..."},
         {{0, 0}},
         12},
        {"centred vertically and horizontally",
         QStringLiteral("ab"),
         {10, 10, 50, 30},
         tfSingleLine | tfCenter | tfVerticalCenter,
         {"ab"},
         {{25, 14}},
         12},
        {"right and bottom",
         QStringLiteral("ab"),
         {10, 10, 50, 30},
         tfSingleLine | tfRight | tfBottom,
         {"ab"},
         {{40, 18}},
         12},
        {"prefix characters",
         QStringLiteral("&File && more"),
         {0, 0, 200, 20},
         tfSingleLine,
         {"File & more"},
         {{0, 0}},
         12},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Drawing.Clear();
        TRect rect = c.Rect;
        QString shown;
        EXPECT_EQ(Canvas.DrawText(c.Text, rect, c.Format, &shown), c.Height);
        EXPECT_EQ(rect, c.Rect) << "only tfCalcRect changes the rectangle";
        const auto texts = TextItems(Drawing);
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(c.Lines.size()));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].Text, c.Lines[static_cast<qsizetype>(i)]);
            EXPECT_EQ(texts[i].Rect.Left, c.At[i].x);
            EXPECT_EQ(texts[i].Rect.Top, c.At[i].y);
            EXPECT_LE(texts[i].Rect.Right - texts[i].Rect.Left, c.Rect.Right - c.Rect.Left);
        }
        EXPECT_EQ(shown, c.Lines.join(u'\n'));
    }
}

TEST_F(CanvasTest, DrawTextCalcRectMeasuresWithoutDrawingAndClipsOnlyWhatOverflows) {
    TRect rect{5, 5, 35, 6};
    EXPECT_EQ(Canvas.DrawText(QStringLiteral("abcd efgh ijkl"), rect,
                              tfCalcRect | tfWordBreak | tfEditControl | tfNoPrefix),
              36);
    EXPECT_EQ(rect, (TRect{5, 5, 35, 41}));
    TRect single{5, 5, 6, 6};
    Canvas.DrawText(QStringLiteral("abc"), single, tfCalcRect | tfSingleLine);
    EXPECT_EQ(single, (TRect{5, 5, 20, 17}));
    EXPECT_TRUE(Drawing.Items.empty());

    TRect fits{0, 0, 100, 20};
    Canvas.DrawText(QStringLiteral("abc"), fits, tfSingleLine);
    EXPECT_EQ(Drawing.Items.size(), 1u) << "no clip around text that fits";
    TRect narrow{0, 0, 10, 20};
    Canvas.DrawText(QStringLiteral("abc"), narrow, tfSingleLine);
    ASSERT_EQ(Drawing.Items.size(), 4u);
    EXPECT_EQ(Drawing.Items[1].Op, TDrawOp::PushClip);
    EXPECT_EQ(Drawing.Items[1].Rect, narrow);
    EXPECT_EQ(Drawing.Items[3].Op, TDrawOp::PopClip);
    Canvas.DrawText(QStringLiteral("abc"), narrow, tfSingleLine | tfNoClip);
    EXPECT_EQ(Drawing.Items.size(), 5u);
}

// Word breaking by its definition: grow the run one character at a time,
// measuring the whole run, and break at the last opportunity before the first
// character that makes it overflow (texts of letters, blanks and wide
// characters only, where an opportunity is after a blank or beside a wide
// character).
QStringList ReferenceLines(const IFontMetricsSource& metrics, const TDrawFont& font, const QString& par,
                           std::int32_t width, bool breakWords) {
    const auto wide = [](QChar c) { return c.unicode() >= 0x1100; };
    const auto canBreak = [&](QChar a, QChar b) {
        if (a == u' ') return b != u' ';
        return wide(a) || wide(b);
    };
    QStringList lines;
    const qsizetype n = par.size();
    qsizetype start = 0;
    bool continued = false;
    while (start < n) {
        if (continued)
            while (start < n && par[start] == u' ')
                ++start;
        continued = true;
        if (start >= n) break;
        qsizetype lastBreak = -1, end = n, i = start;
        for (; i < n; ++i) {
            if (i > start && canBreak(par[i - 1], par[i])) lastBreak = i;
            if (par[i] == u' ') continue;
            if (metrics.TextWidth(font, QStringView(par).mid(start, i - start + 1)) <= width) continue;
            if (lastBreak > start)
                end = lastBreak;
            else if (breakWords)
                end = std::max(i, start + 1);
            else
                continue;
            break;
        }
        if (i >= n) end = n;
        QString line = par.mid(start, end - start);
        while (line.endsWith(u' '))
            line.chop(1);
        lines << line;
        start = end;
    }
    return lines;
}

// Every line the canvas breaks the text into, as recorded (one text item a
// non-empty line), against the reference.
void ExpectBreaksLikeTheReference(const IFontMetricsSource& metrics, std::int32_t pixelHeight, int cases) {
    const QString alphabet = QStringLiteral("aaaabbWW   漢字");
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int c = 0; c < cases; ++c) {
        QString text;
        const std::uint32_t length = next(60);
        for (std::uint32_t k = 0; k < length; ++k)
            text += alphabet[static_cast<qsizetype>(next(static_cast<std::uint32_t>(alphabet.size())))];
        const std::int32_t width =
            static_cast<std::int32_t>(next(12 * static_cast<std::uint32_t>(pixelHeight)));
        const bool breakWords = next(2) == 0;
        TDrawing drawing(1000, 100000);
        TCanvas canvas(drawing, &metrics, ClassicColors());
        canvas.Font.Height = -pixelHeight;
        TRect rect{0, 0, width, 100000};
        canvas.DrawText(text, rect,
                        tfWordBreak | tfNoPrefix | tfNoClip |
                            (breakWords ? TTextFormats{tfEditControl} : TTextFormats{0}));
        QStringList expected;
        for (const QString& line : ReferenceLines(metrics, canvas.CurrentFont(), text, width, breakWords))
            if (!line.isEmpty()) expected << line;
        QStringList recorded;
        for (const TTextItem& item : TextItems(drawing)) {
            recorded << item.Text;
            EXPECT_EQ(item.Rect.Right - item.Rect.Left, metrics.TextWidth(canvas.CurrentFont(), item.Text));
        }
        ASSERT_EQ(recorded, expected) << "text \"" << text.toStdString() << "\" width " << width
                                      << (breakWords ? " breaking words" : "");
    }
}

// Runs of two or more characters measure num/den of their characters' widths
// plus extra: still never narrower when longer, but no longer the sum of the
// characters, as with kerning and rounding.
class TScaledRunMetrics : public TFixedFontMetrics {
public:
    TScaledRunMetrics(std::int32_t num, std::int32_t den, std::int32_t extra)
        : FNum(num), FDen(den), FExtra(extra) {}
    std::int32_t TextWidth(const TDrawFont& font, QStringView text) const override {
        const std::int32_t w = TFixedFontMetrics::TextWidth(font, text);
        return text.size() < 2 ? w : w * FNum / FDen + FExtra;
    }

private:
    std::int32_t FNum, FDen, FExtra;
};

TEST_F(CanvasTest, WordBreakingFindsTheLinesOfGrowingTheRunCharacterByCharacter) {
    ExpectBreaksLikeTheReference(Metrics, 10, 3000);
    ExpectBreaksLikeTheReference(TScaledRunMetrics(3, 2, 3), 10, 1500); // runs wider than their characters
    ExpectBreaksLikeTheReference(TScaledRunMetrics(2, 3, 0), 10, 1500); // runs narrower
    Canvas.Font.Style = fsBold; // 6 and 11 wide: widths no multiple of the narrow width
    TRect rect{0, 0, 23, 100};
    Canvas.DrawText(QStringLiteral("abcdefgh"), rect, tfWordBreak | tfEditControl | tfNoPrefix);
    const std::vector<TTextItem> lines = TextItems(Drawing);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Text, QStringLiteral("abc"));
    EXPECT_EQ(lines[2].Text, QStringLiteral("gh"));
}

TEST(CanvasQtMetricsTest, WordBreakingWithTheFontEngineMatchesTheReference) {
    test::GuiApplication();
    TQtFontMetrics metrics;
    ExpectBreaksLikeTheReference(metrics, 13, 800);
}

TEST(CanvasQtMetricsTest, RememberedWidthsBelongToTheirFontAndText) {
    test::GuiApplication();
    TQtFontMetrics metrics;
    std::vector<TDrawFont> fonts(4);
    fonts[1].PixelHeight = 30;
    fonts[2].Weight = 700;
    fonts[3].PixelHeight = 30;
    fonts[3].Italic = true;
    const QStringList texts = {QStringLiteral("WWWW"), QStringLiteral("iiii"), QStringLiteral("部品 12"), {}};
    for (int round = 0; round < 2; ++round)
        for (const TDrawFont& font : fonts)
            for (const QString& text : texts)
                EXPECT_EQ(metrics.TextWidth(font, text), QFontMetrics(ToQFont(font)).horizontalAdvance(text))
                    << text.toStdString() << " at " << font.PixelHeight << " round " << round;
    // A view into a longer text is measured as its own characters.
    const QString longer = QStringLiteral("WWWWiiii");
    EXPECT_EQ(metrics.TextWidth(fonts[0], QStringView(longer).mid(4)), metrics.TextWidth(fonts[0], texts[1]));
    EXPECT_NE(metrics.TextWidth(fonts[0], texts[0]), metrics.TextWidth(fonts[0], texts[1]));
    EXPECT_NE(metrics.TextWidth(fonts[0], texts[0]), metrics.TextWidth(fonts[1], texts[0]));

    // Long texts and the texts measured after the remembered ones were let go.
    const QString page = QString(QStringLiteral("WiW ")).repeated(100);
    EXPECT_EQ(metrics.TextWidth(fonts[1], page), QFontMetrics(ToQFont(fonts[1])).horizontalAdvance(page));
    for (int i = 0; i < 70000; ++i)
        metrics.TextWidth(fonts[static_cast<std::size_t>(i % 2)], QString::number(i));
    for (const TDrawFont& font : fonts)
        for (const QString& text : texts)
            EXPECT_EQ(metrics.TextWidth(font, text), QFontMetrics(ToQFont(font)).horizontalAdvance(text));
}

TEST_F(CanvasTest, LinesJoinIntoPolylinesAndClearToolsRecordNothing) {
    Canvas.MoveTo(0, 0);
    Canvas.LineTo(10, 0);
    Canvas.LineTo(10, 10);
    Canvas.Pen.Color = 0x00FF00;
    Canvas.LineTo(0, 10); // a new pen starts a new polyline at the pen position
    Canvas.MoveTo(50, 50);
    Canvas.LineTo(60, 60);
    ASSERT_EQ(Drawing.Items.size(), 3u);
    EXPECT_EQ(Drawing.Items[0].Count, 3);
    EXPECT_EQ(Drawing.Points[static_cast<std::size_t>(Drawing.Items[1].Index)], (TPoint{10, 10}));
    EXPECT_EQ(Drawing.Items[2].Count, 2);
    EXPECT_EQ(Canvas.PenPos(), (TPoint{60, 60}));

    Canvas.Pen.Style = psClear;
    Canvas.Brush.Style = bsClear;
    Canvas.Rectangle(0, 0, 5, 5);
    Canvas.LineTo(0, 0);
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = clNone;
    Canvas.FillRect({0, 0, 5, 5});
    EXPECT_EQ(Drawing.Items.size(), 3u);
}

TEST_F(CanvasTest, SystemColoursFollowThePaletteGivenWhenRecorded) {
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Button, QColor(4, 5, 6));
    palette.setColor(QPalette::Base, QColor(7, 8, 9));
    palette.setColor(QPalette::Text, QColor(10, 11, 12));
    const TColorResolver screen = PaletteColors(palette);
    EXPECT_EQ(screen(clHighlight), qRgb(1, 2, 3));
    EXPECT_EQ(screen(clBtnFace), qRgb(4, 5, 6));
    EXPECT_EQ(screen(clWindow), qRgb(7, 8, 9));
    EXPECT_EQ(screen(clWindowText), qRgb(10, 11, 12));
    EXPECT_EQ(screen(0x00332211), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(qAlpha(screen(clNone)), 0);
    EXPECT_EQ(ClassicColors()(clBtnFace), qRgb(240, 240, 240));
}

TEST_F(CanvasTest, NestingIsRefusedBeyondTheDepthLimit) {
    auto inner = std::make_shared<TDrawing>(10, 4);
    TCanvas(*inner, &Metrics, ClassicColors()).Rectangle(0, 0, 10, 4);
    std::shared_ptr<const TDrawing> chain = inner;
    for (int depth = 2; depth <= TDrawing::MaxDepth; ++depth) {
        auto outer = std::make_shared<TDrawing>(10, 10);
        ASSERT_TRUE(TCanvas(*outer, &Metrics).Draw(0, 0, chain));
        EXPECT_EQ(outer->Depth(), depth);
        chain = outer;
    }
    TDrawing top(10, 10);
    TCanvas canvas(top, &Metrics);
    EXPECT_FALSE(canvas.Draw(0, 0, chain));
    EXPECT_FALSE(canvas.Draw(0, 0, inner, 4));
    EXPECT_TRUE(top.Items.empty());
    EXPECT_TRUE(canvas.Draw(3, 2, inner, 1));
    EXPECT_EQ(top.Items[0].Rect, (TRect{3, 2, 7, 12})) << "a quarter-turn swaps width and height";
}

// ---- Playing onto an image ----

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override { test::GuiApplication(); }
    TFixedFontMetrics Metrics;
};

TEST_F(PlayerTest, RectanglesKeepTheWindowsEdgesAndHatchesLieOverTheirBackground) {
    TDrawing d(20, 20);
    TCanvas c(d, &Metrics, ClassicColors());
    c.Pen.Color = clBlack;
    c.Brush.Color = 0x0000FF;
    c.Rectangle(2, 2, 8, 8); // outline on 2..7, fill inside
    c.Pen.Style = psClear;
    c.Brush.Style = bsSolid;
    c.Brush.Color = 0xFF0000;
    c.FillRect({10, 10, 18, 18});
    c.Brush.Color = 0xFFFFFF;
    c.Brush.Style = bsCross;
    c.Rectangle(10, 10, 18, 18); // white hatch over the blue fill
    const QImage img = RenderToImage(d, Qt::gray);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(7, 7), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(8, 8), QColor(Qt::gray).rgb()) << "right and bottom edges excluded";
    EXPECT_EQ(img.pixel(4, 4), qRgb(255, 0, 0));
    int white = 0, blue = 0;
    for (int y = 10; y < 18; ++y)
        for (int x = 10; x < 18; ++x) {
            white += img.pixel(x, y) == qRgb(255, 255, 255);
            blue += img.pixel(x, y) == qRgb(0, 0, 255);
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(white + blue, 64);
    EXPECT_EQ(img.pixel(18, 18), QColor(Qt::gray).rgb());

    // The same in one call: a hatch over its own background.
    TDrawing one(20, 20);
    TCanvas oc(one, &Metrics, ClassicColors());
    oc.Pen.Style = psClear;
    oc.Brush.Color = 0xFFFFFF;
    oc.Brush.Style = bsCross;
    oc.Brush.Background = 0xFF0000;
    oc.Rectangle(10, 10, 18, 18);
    const QImage oimg = RenderToImage(one, Qt::gray);
    for (int y = 10; y < 18; ++y)
        for (int x = 10; x < 18; ++x)
            EXPECT_EQ(oimg.pixel(x, y), img.pixel(x, y)) << x << ',' << y;
}

TEST_F(PlayerTest, QuarterTurnedDrawingsAndTextLandWhereRecorded) {
    auto label = std::make_shared<TDrawing>(10, 4);
    {
        TCanvas c(*label, &Metrics, ClassicColors());
        c.Pen.Style = psClear;
        c.Brush.Color = clBlack;
        c.FillRect({0, 0, 2, 4}); // the left end of a 10 x 4 strip
    }
    TDrawing d(30, 30);
    TCanvas c(d, &Metrics, ClassicColors());
    ASSERT_TRUE(c.Draw(5, 5, label, 1));
    const QImage img = RenderToImage(d);
    // Turned clockwise, the strip is 4 wide and 10 high; its left end is at the top.
    EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(8, 6), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(6, 8), qRgb(255, 255, 255));
    EXPECT_EQ(TurnPoint({1, 3}, 10, 4, 1), (TPoint{1, 1}));

    // Real glyphs: dark pixels only inside the recorded cell of a downward text.
    TDrawing t(60, 80);
    TCanvas tc(t, nullptr, ClassicColors());
    tc.Font.Name = QStringLiteral("DejaVu Sans");
    tc.Font.Height = -14;
    tc.Font.Orientation = 2700;
    tc.Brush.Style = bsClear;
    tc.TextOut(30, 5, QStringLiteral("WWWW"));
    const TDrawItem& item = t.Items.at(0);
    const int w = item.Rect.Right - item.Rect.Left, h = item.Rect.Bottom - item.Rect.Top;
    ASSERT_GT(w, 20);
    const QImage timg = RenderToImage(t);
    int inside = 0, outside = 0;
    for (int y = 0; y < timg.height(); ++y)
        for (int x = 0; x < timg.width(); ++x) {
            if (qGray(timg.pixel(x, y)) > 128) continue;
            // The cell turned clockwise about (30, 5): x in [30 - h, 30], y in [5, 5 + w].
            (x >= 30 - h - 1 && x <= 31 && y >= 4 && y <= 6 + w ? inside : outside)++;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(PlayerTest, StretchedDrawingsScaleWithTheirTarget) {
    auto strip = std::make_shared<TDrawing>(10, 4);
    {
        TCanvas c(*strip, &Metrics, ClassicColors());
        c.Pen.Style = psClear;
        c.Brush.Color = clBlack;
        c.FillRect({0, 0, 2, 4});
    }
    TDrawing page(60, 60, 254);
    TCanvas c(page, &Metrics, ClassicColors());
    ASSERT_TRUE(c.StretchDraw({10, 10, 50, 26}, strip)); // four times as large
    EXPECT_FALSE(c.StretchDraw({0, 0, 5, 5}, std::make_shared<TDrawing>(0, 4))) << "an empty drawing";
    const QImage img = RenderToImage(page);
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(17, 25), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(18, 20), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(17, 26), qRgb(255, 255, 255));
}

TEST_F(PlayerTest, PagesInTenthsOfMillimetresPlayOntoAPdfWriter) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed (tools/install-deps.sh installs it)";
    TDrawing page(2100, 2970, 254); // A4 in 0.1 mm
    TCanvas c(page, nullptr, ClassicColors());
    c.Font.Name = QStringLiteral("DejaVu Sans");
    c.SetFontSize(12);
    c.Brush.Style = bsClear;
    c.Rectangle(100, 100, 2000, 2870);
    c.TextOut(200, 200, QStringLiteral("Tavelmorin 部品リスト"));
    c.Finish();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter pdf(name);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins({0, 0, 0, 0});
        pdf.setResolution(300);
        QPainter painter(&pdf);
        PlayDrawing(painter, page, QRectF(0, 0, pdf.width(), pdf.height()));
    }
    QProcess p;
    p.start(pdftotext, {name, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Tavelmorin")));
}

TEST_F(PlayerTest, OversizedOrEmptyDrawingsGiveNoImage) {
    EXPECT_TRUE(RenderToImage(TDrawing(0, 10)).isNull());
    EXPECT_TRUE(RenderToImage(TDrawing(100000, 100000)).isNull());
    TDrawing d(10, 10);
    TCanvas c(d, nullptr);
    c.Font.Name = QStringLiteral("No Such Family 12345");
    c.TextOut(0, 0, QStringLiteral("x"));
    EXPECT_FALSE(RenderToImage(d).isNull());
}

} // namespace
} // namespace tvm
