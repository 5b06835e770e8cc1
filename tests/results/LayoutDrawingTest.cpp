/*
 * Checks how cutting layouts for panels and bars become drawings: pieces, labels, colours, frames,
 * dimension lines, process numbers, hit data, the cached screen picture and metafiles. Two
 * fixtures build small cutting trees by hand, and a third adds a canvas to the panel one for
 * annotations. Tests render a fixture at a fixed scale and inspect the recorded items of the
 * resulting drawing, mostly through helpers that flatten its texts or filter its items by
 * operation. Most measure text with fixed font metrics, so positions can be compared to the pixel
 * without depending on installed fonts. Annotation calls take the rendering made before them,
 * because they read its piece count or piece rectangles.
 */
#include "results/LayoutDrawing.h"

#include "EmfWalker.h"
#include "GuiApplication.h"
#include "TempFolder.h"
#include "platform/EmfWriter.h"
#include "result_fixtures.h"

#include <QFile>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <limits>

namespace tvm {
namespace {

using test::MakeBlock;

// A text of a drawing in its top-level coordinates, nested drawings flattened.
struct TFlatText {
    QString Text;
    TPoint At;
    // Tenths of a degree in the range 0 to 3599; 2700 is text reading downward.
    std::int32_t Angle = 0;
    TDrawColor Color = 0;
    // Colour is left out, so a test can look up a text by content, place and angle alone; the
    // colour test reads the field separately.
    friend bool operator==(const TFlatText& a, const TFlatText& b) {
        return a.Text == b.Text && a.At == b.At && a.Angle == b.Angle;
    }
};
// Walks the items in drawing order and calls itself for nested drawings, carrying the offset of
// the drawing's top-left corner and its quarter-turns so far. Positions are turned within the
// drawing's own width and height before the offset is added, so turning and shifting must stay in
// this order.
void Flatten(const TDrawing& d, TPoint offset, int turns, std::vector<TFlatText>& out) {
    for (const TDrawItem& item : d.Items) {
        if (item.Op == TDrawOp::Text) {
            const TPoint p = TurnPoint({item.Rect.Left, item.Rect.Top}, d.Width, d.Height, turns);
            // Index selects the string in Texts here, but the child in Children for a nested
            // drawing. A quarter-turn takes 900 off the angle, and the added 3600 keeps the
            // remainder positive: angle 0 under one turn gives -900 and so 2700.
            out.push_back({d.Texts[static_cast<std::size_t>(item.Index)],
                           {p.x + offset.x, p.y + offset.y},
                           ((item.A - 900 * turns) % 3600 + 3600) % 3600,
                           item.Color});
        } else if (item.Op == TDrawOp::Drawing) {
            // For a nested drawing A counts quarter-turns rather than tenths of a degree. They add
            // up modulo 4, so three turns holding two more end as one.
            const TPoint p = TurnPoint({item.Rect.Left, item.Rect.Top}, d.Width, d.Height, turns);
            // Only quarter-turns without stretching occur in layouts.
            Flatten(*d.Children[static_cast<std::size_t>(item.Index)], {p.x + offset.x, p.y + offset.y},
                    (turns + item.A) & 3, out);
        }
    }
}
std::vector<TFlatText> Texts(const TDrawing& d) {
    std::vector<TFlatText> out;
    Flatten(d, {0, 0}, 0, out);
    return out;
}
// Found by googletest when a comparison fails, so the message shows the text and its place instead
// of raw bytes. It has to stay in the namespace of TFlatText for that lookup.
std::ostream& operator<<(std::ostream& os, const TFlatText& t) {
    return os << '"' << t.Text.toStdString() << "\" at " << t.At.x << ',' << t.At.y << " angle " << t.Angle;
}

// Looks at the drawing's own items only and does not enter nested drawings. The frame test relies
// on this: it counts one rectangle although the layout nested inside has many.
std::vector<TDrawItem> ItemsOf(const TDrawing& d, TDrawOp op) {
    std::vector<TDrawItem> out;
    for (const TDrawItem& item : d.Items)
        if (item.Op == op) out.push_back(item);
    return out;
}

// Fixes the two colours the tests do not vary, leaving background, label colour and pattern to the
// caller.
TPartsBrushStyle Style(TColor back, TColor font, TBrushStyle style = bsClear) {
    return {back, 0x808080, font, clBlack, style};
}

// A 2000 x 1000 panel, drawn at 0.2 pixels per unit (400 x 200):
//   top 2000 x 600:  part 0 (400 x 300, 3 x 2) | part 1 turned (300 x 200 -> 200 x 300, 3 x 2)
//                    | 200 x 600: part 2 (50 x 5) and 150 x 5 free above 200 x 595 free
//   bottom 2000 x 400: part 3 (500 x 400, 2 x 1) | 1000 x 400 free
// Cutting processes: root 1, top 2, right part 2, its right strip 3, the strip's top 4, bottom 2.
struct Panel2D {
    // layout points into s and env.Metrics at the metrics member below, so a copied fixture would
    // still refer to the original. Use it in place.
    test::ResultSheet s;
    TPanelSaw* layout = nullptr;
    test::ScopedFormatSettings format{TFormatSettings{}};
    TFixedFontMetrics metrics;
    TLayoutDrawEnv env;

    // Options() is static because it runs here before the members exist. The cuts then go from the
    // root downward, since a cut creates the two children that the next cut or block is put into.
    Panel2D() : s(Options()) {
        TRectPacking& rp = *s.rp;
        rp.PartsFont = {"DejaVu Sans", -10, 0};
        // One style per part row, in row order. Only the first uses clWindowText, which makes it
        // the one whose label colour can show the effect of the palette.
        rp.PartsBrushStyleList = {Style(0xC0FFC0, clWindowText), Style(0xFFC0C0, clBlack),
                                  Style(0xC0C0FF, clBlack), Style(0xFFFFC0, clBlack)};
        rp.NotUsed = {clWhite, 0xC0C0C0, clWindowText, clBlack, bsBDiagonal};
        layout = &s.AddLayout(0, 1);
        TPanelSaw& l = *layout;
        PBoardNode root = l.RootNode.get();
        // Child[0] is the near side of a cut, above or left, with the given size; Child[1] gets
        // the rest. Here that is 600 of the height above and 400 below.
        l.HCut(root, 600);
        PBoardNode top = root->Child[0].get(), bottom = root->Child[1].get();
        l.VCut(top, 1200);
        s.Block(l, top->Child[0].get(), 0, 3, 2);
        PBoardNode right = top->Child[1].get();
        l.VCut(right, 600);
        // The last argument turns the pieces, so three columns of 200 fill the 600 width and two
        // rows of 300 fill the height.
        MakeBlock(l, right->Child[0].get(), 1, 3, 2, true);
        PBoardNode strip = right->Child[1].get();
        l.HCut(strip, 5);
        PBoardNode stripTop = strip->Child[0].get();
        l.VCut(stripTop, 50);
        s.Block(l, stripTop->Child[0].get(), 2, 1, 1);
        l.VCut(bottom, 1000);
        s.Block(l, bottom->Child[0].get(), 3, 2, 1);
        // The process numbers are set by hand, so the expected ones do not depend on any numbering
        // code. They grow along a branch but repeat between branches: right and bottom are both 2.
        root->RotationsNumber = 1;
        top->RotationsNumber = 2;
        right->RotationsNumber = 2;
        strip->RotationsNumber = 3;
        stripTop->RotationsNumber = 4;
        bottom->RotationsNumber = 2;
        env.Metrics = &metrics;
        env.DisplayColors = PaletteColors(Palette());
    }
    // Highlight, highlighted text and plain text get distinct colours, so a test can tell from a
    // colour which palette role was used.
    static QPalette Palette() {
        QPalette p;
        p.setColor(QPalette::Highlight, QColor(0, 0, 128));
        p.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
        p.setColor(QPalette::Text, QColor(200, 0, 0)); // window text shows red on the screen
        p.setColor(QPalette::Button, QColor(212, 208, 200));
        return p;
    }
    // Part 0 and part 3 carry comments and part 2 is only 5 high, so that wrapped, plain and
    // left-out labels occur in one layout. Part 1 is the only row that may be turned.
    static TRectPackingOptions Options() {
        TRectPackingOptions o =
            test::Job({test::WithComment(test::Row(400, 300, 6, false), {"棚"}), test::Row(300, 200, 6, true),
                       test::Row(50, 5, 1, false), test::WithComment(test::Row(500, 400, 2, false), {"脚"})},
                      {test::Stock(2000, 1000, 5, 0.0, false, "")}, 0);
        // No decimals: sizes read "400" and the expected labels stay short.
        o.Precision = 0;
        o.QuantityIndication = qiFigure;
        // The %d is replaced by a number, so a count of 6 gives "×6枚"; the label puts brackets
        // around it.
        o.Classifier2D = "×%d枚";
        o.ShowTrimming = true;
        // Lets the numbers 1, 2 and 3 through and stops before the strip's top, which has 4.
        o.DrawRotationsNumberLimit = 3;
        return o;
    }
    TRectPackingOptions& Opt() { return s.rp->Options; }
    // Expected size texts come from the program's own formatter, so the tests check where a size
    // is drawn and not how it is written.
    QString Size(std::int32_t cx, std::int32_t cy) const {
        return QString::fromStdString(s.rp->TvmpSizeToStr({cx, cy}, 0, -1));
    }
};

TEST(LayoutDrawingTest, PanelPiecesLabelsAndHitDataOfOneRendering) {
    Panel2D f;
    const TLayoutRendering r = InDraw(*f.layout, 0.2, -1, -1, false, f.env);
    EXPECT_EQ(r.Drawing->Width, 400);
    EXPECT_EQ(r.Drawing->Height, 200);
    EXPECT_EQ(r.DrawPartsCount, 15);
    // 15 pieces and 3 free spaces, each with its rectangle; free spaces have no row or column.
    ASSERT_EQ(r.DrawnList.size(), 18u);
    int spaces = 0;
    bool sawPiece = false;
    for (const TDrawn& d : r.DrawnList) {
        if (d.BoardNode->Category == cgSpace) {
            ++spaces;
            EXPECT_EQ(d.dRow, -1);
            EXPECT_EQ(d.dCol, -1);
        }
        // Column 2 starts at 2 x 400 units and row 1 at 300 units; at 0.2 that is x 160 and y 60,
        // for a piece of 80 x 60 pixels. Rows and columns count from 0.
        if (d.BoardNode->PartsIndex == 0 && d.BoardNode->IsPartsBlock() && d.dRow == 1 && d.dCol == 2) {
            EXPECT_EQ(d.Rect, (TRect{160, 60, 240, 120}));
            sawPiece = true;
        }
        // The block starts at 1200 units, so its second column starts at 1400 units, or 280
        // pixels.
        if (d.BoardNode->Category == cgPartsLength && d.dRow == 0 && d.dCol == 1) {
            EXPECT_EQ(d.Rect, (TRect{280, 0, 320, 60})) << "turned pieces are 200 wide and 300 high";
        }
    }
    EXPECT_EQ(spaces, 3);
    EXPECT_TRUE(sawPiece);
    // The tiny part (10 x 1 pixels) gets no label: no font of height 0, only the mark of a shortened label.
    EXPECT_EQ(r.AbbreviatedPartsList, std::vector<std::int32_t>{2});

    const std::vector<TFlatText> texts = Texts(*r.Drawing);
    // Searches for an exact match, so a text that is off by one pixel or wrapped at another place
    // counts as missing.
    auto has = [&](const QString& text, TPoint at, std::int32_t angle = 0) {
        return std::find(texts.begin(), texts.end(), TFlatText{text, at, angle}) != texts.end();
    };
    // The first piece of a block carries comment and tag, wrapped into its piece; the others do not.
    EXPECT_TRUE(has(QStringLiteral("1. (400 * 300)"), {2, 0}));
    // Text is 5 pixels per narrow character and 12 per line. The 14 characters "1. (400 * 300)"
    // take 70 of the piece's 80 pixels, so the comment moves to the next line at y 12. Part 3's
    // piece is 100 wide and keeps its comment on the first line.
    EXPECT_TRUE(has(QStringLiteral("棚 [×6枚]"), {2, 12}));
    EXPECT_TRUE(has(QStringLiteral("1. (400 * 300)"), {82, 0}));
    EXPECT_TRUE(has(QStringLiteral("4. (500 * 400) 脚"), {2, 120}));
    EXPECT_TRUE(has(QStringLiteral("[×2枚]"), {2, 132}));
    EXPECT_TRUE(has(QStringLiteral("4. (500 * 400)"), {102, 120}));
    // Turned labels read downward from the piece's top-right corner, sized in the list's orientation.
    EXPECT_TRUE(has(QStringLiteral("2. (300 *"), {280, 2}, 2700));
    // Lines of turned text step to the left, 12 pixels each: 280, 268, 256. The line length is the
    // 60 pixels of the 300 side, so "2. (300 * 200)" with its 70 pixels has to break.
    EXPECT_TRUE(has(QStringLiteral("200)  [×6"), {268, 2}, 2700));
    EXPECT_TRUE(has(QStringLiteral("枚]"), {256, 2}, 2700)) << "no line starts with a closing bracket";
    EXPECT_TRUE(has(QStringLiteral("200)"), {308, 2}, 2700)) << "the second piece has no tag";
    // Labels number the part rows from 1, so the tiny part with index 2 would start with "3.".
    for (const TFlatText& t : texts)
        EXPECT_FALSE(t.Text.startsWith(QStringLiteral("3."))) << t;
    // Remnant sizes: across when they fit, turned in the tall strip, none in the 1-pixel one.
    EXPECT_TRUE(has(f.Size(1000, 400), {202, 120}));
    EXPECT_TRUE(has(f.Size(200, 595), {402, 3}, 2700));
    for (const TFlatText& t : texts)
        EXPECT_NE(t.Text, f.Size(150, 5));
    // Free space: a solid background, then the hatch over it.
    int hatched = 0;
    // A brush index of -1 means an unfilled rectangle and must be ruled out before it is used as
    // an index. Three hatched rectangles match the three free spaces.
    for (const TDrawItem& item : ItemsOf(*r.Drawing, TDrawOp::Rectangle))
        if (item.Brush >= 0 && r.Drawing->Brushes[static_cast<std::size_t>(item.Brush)].Style == bsBDiagonal)
            ++hatched;
    EXPECT_EQ(hatched, 3);
}

TEST(LayoutDrawingTest, DisplayFlagDecidesHighlightColoursAndShortenedList) {
    Panel2D f;
    // The fourth argument selects part row 0, and the fifth tells a screen rendering from a print
    // one. Nothing else differs between the two calls.
    const TLayoutRendering screen = InDraw(*f.layout, 0.2, -1, 0, true, f.env);
    const TLayoutRendering print = InDraw(*f.layout, 0.2, -1, 0, false, f.env);
    EXPECT_TRUE(screen.AbbreviatedPartsList.empty()) << "listed for print only";
    EXPECT_EQ(print.AbbreviatedPartsList, std::vector<std::int32_t>{2});
    // Finds the first piece by its rectangle, 400 x 300 units at 0.2. If it is not there, the
    // result is 0, whose alpha of 0 matches neither expected colour.
    auto backOfFirstPiece = [](const TLayoutRendering& r) {
        for (const TDrawItem& item : ItemsOf(*r.Drawing, TDrawOp::Rectangle))
            if (item.Rect == TRect{0, 0, 80, 60})
                return r.Drawing->Brushes[static_cast<std::size_t>(item.Brush)].Color;
        return TDrawColor{0};
    };
    EXPECT_EQ(backOfFirstPiece(screen), qRgb(0, 0, 128)) << "the selected part in the screen's highlight";
    EXPECT_EQ(backOfFirstPiece(print), RgbColor(0xC0FFC0)) << "never highlighted in print";
    // Label colours of part styles follow the screen's palette; remnant text colours stay as stored.
    auto colourOf = [](const TLayoutRendering& r, const QString& text) {
        for (const TFlatText& t : Texts(*r.Drawing))
            if (t.Text == text) return t.Color;
        return TDrawColor{0};
    };
    const TLayoutRendering plain = InDraw(*f.layout, 0.2, -1, -1, true, f.env);
    EXPECT_EQ(colourOf(plain, QStringLiteral("1. (400 * 300)")), qRgb(200, 0, 0));
    EXPECT_EQ(colourOf(screen, QStringLiteral("1. (400 * 300)")), qRgb(255, 255, 0));
    // The remnant style also stores clWindowText, yet its text is black here, while the same value
    // in a part style turned red with the palette.
    EXPECT_EQ(colourOf(plain, f.Size(1000, 400)), qRgb(0, 0, 0));
}

TEST(LayoutDrawingTest, RemnantMarginIsPixelsWhateverTheZoom) {
    Panel2D f;
    // A margin that scaled with the zoom would be 2 pixels at one scale at most, so the range from
    // 0.2 to 2.5 shows that it is fixed.
    for (double scale : {0.2, 0.4, 1.0, 2.5}) {
        SCOPED_TRACE(scale);
        const TLayoutRendering r = InDraw(*f.layout, scale, -1, -1, false, f.env);
        const auto texts = Texts(*r.Drawing);
        auto it = std::find_if(texts.begin(), texts.end(),
                               [&](const TFlatText& t) { return t.Text == f.Size(1000, 400); });
        ASSERT_NE(it, texts.end());
        EXPECT_EQ(it->At.x - static_cast<std::int32_t>(std::nearbyint(1000 * scale)), 2)
            << "half a blank of 5 pixels";
    }
}

TEST(LayoutDrawingTest, FrameSizeOffsetAndOpenEdgesOfSplitLayouts) {
    Panel2D f;
    // Each trim is 50 units, or 10 pixels at 0.2: the drawing grows from 400 x 200 to 420 x 220,
    // and the layout moves by 10 in both directions.
    f.Opt().LeftTrimSize = f.Opt().RightTrimSize = f.Opt().TopTrimSize = f.Opt().BottomTrimSize = 50;
    // Stored colours keep red in the lowest byte, so 0x0000FF is expected as qRgb(255, 0, 0)
    // below.
    TLineStyle frame{psSolid, 0x0000FF, 2, 0};
    const TLayoutRendering whole = DrawWithFrame(*f.layout, 0.2, -1, -1, frame, false, f.env);
    EXPECT_EQ(whole.Drawing->Width, 420);
    EXPECT_EQ(whole.Drawing->Height, 220);
    EXPECT_EQ(whole.LayoutOffset, (TPoint{10, 10}));
    const auto rects = ItemsOf(*whole.Drawing, TDrawOp::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].Rect, (TRect{0, 0, 420, 220}));
    EXPECT_EQ(rects[0].Brush, -1);
    const TDrawPen& pen = whole.Drawing->Pens[static_cast<std::size_t>(rects[0].Pen)];
    EXPECT_TRUE(pen.Geometric && pen.SquareCap);
    EXPECT_EQ(pen.Width, 2);
    EXPECT_EQ(pen.Color, qRgb(255, 0, 0));
    const auto nested = ItemsOf(*whole.Drawing, TDrawOp::Drawing);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].Rect.Left, 10);
    EXPECT_EQ(nested[0].Rect.Top, 10);
    EXPECT_EQ(whole.DrawnList.size(), 18u) << "hit data stays relative to the layout's own rendering";

    // Expected corner points for one part of a split layout. The points of successive polylines
    // are joined into one list, so the order of the lines matters but not where one ends.
    struct TCase {
        std::int32_t Index, Count;
        std::vector<TPoint> Points;
    };
    // The first part leaves its right edge open, the last its left edge, and the middle one both,
    // drawing only the top and bottom lines.
    const std::vector<TCase> cases = {
        {0, 3, {{0, 0}, {420, 0}, {0, 0}, {0, 220}, {420, 220}}},
        {2, 3, {{0, 0}, {420, 0}, {420, 220}, {0, 220}}},
        {1, 3, {{0, 0}, {420, 0}, {0, 220}, {420, 220}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Index);
        f.layout->PartitionIndex = c.Index;
        f.layout->PartitionCount = c.Count;
        const TLayoutRendering r = DrawWithFrame(*f.layout, 0.2, -1, -1, frame, false, f.env);
        std::vector<TPoint> points;
        for (const TDrawItem& item : ItemsOf(*r.Drawing, TDrawOp::Polyline))
            for (std::int32_t k = 0; k < item.Count; ++k)
                points.push_back(r.Drawing->Points[static_cast<std::size_t>(item.Index + k)]);
        EXPECT_EQ(points, c.Points);
    }

    // Trims not shown: the untrimmed layout stretched to the framed width, no frame.
    f.layout->PartitionCount = 0;
    f.Opt().ShowTrimming = false;
    const TLayoutRendering bare = DrawWithFrame(*f.layout, 0.2, -1, -1, frame, false, f.env);
    EXPECT_EQ(bare.Drawing->Width, 420);
    // The height follows the width: 200 x 420 / 400 = 210.
    EXPECT_EQ(bare.Drawing->Height, 210);
    EXPECT_EQ(bare.LayoutOffset, (TPoint{0, 0}));
    EXPECT_TRUE(ItemsOf(*bare.Drawing, TDrawOp::Rectangle).empty());
}

// ---- Annotations ----

struct Annotated : Panel2D {
    // The order of these members matters: the canvas is built on target and must come after it.
    // The metrics it also uses belong to the base and exist already.
    TDrawing target{600, 400};
    TCanvas canvas{target, &metrics, ClassicColors()};
    TCanvasFont sizeFont;
    TLineStyle lines{psSolid, 0x000080, 1, 2};
    Annotated() {
        canvas.Font.Height = -10;
        sizeFont.Name = QStringLiteral("DejaVu Sans");
    }
};

TEST(LayoutDrawingTest, DimensionLinesRunOnByPixelsAndSizesGoIntoMarginsOrFootnotes) {
    Annotated f;
    const TLayoutRendering r = InDraw(*f.layout, 0.2, -1, -1, false, f.env);
    f.sizeFont.Height = -40; // 20 pixels per narrow character: the 800 wide block's size does not fit
    QStringList notes;
    bool top = false, bottom = false;
    // The panel's corner is put at (100, 80), so the panel covers 100 to 500 and 80 to 280. The
    // last argument switches between drawing and measuring.
    DrawAddLine(*f.layout, r, 100, 80, f.canvas, 0.2, f.lines, notes, f.sizeFont, true, top, bottom, false);
    // The block is 160 pixels wide at this scale. Its size goes to the notes, and the circled
    // number that refers to it takes its place above the panel.
    EXPECT_EQ(notes, QStringList{CircledNumber(1) + f.Size(800, 600)});
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
    const auto polylines = ItemsOf(f.target, TDrawOp::Polyline);
    ASSERT_EQ(polylines.size(), 2u) << "the root cut and the top cut; deeper cuts are beyond the level";
    auto ends = [&](const TDrawItem& item) {
        return std::make_pair(f.target.Points[static_cast<std::size_t>(item.Index)],
                              f.target.Points[static_cast<std::size_t>(item.Index + 1)]);
    };
    // 10 pixels (the font height) beyond the panel's edges, whatever the scale.
    EXPECT_EQ(ends(polylines[0]), std::make_pair(TPoint{90, 200}, TPoint{510, 200}));
    // The top cut lies at 100 + 1200 x 0.2 = 340. It is lengthened only above the panel; its lower
    // end stops at the root cut.
    EXPECT_EQ(ends(polylines[1]), std::make_pair(TPoint{340, 70}, TPoint{340, 200}));
    const auto texts = Texts(f.target);
    auto has = [&](const QString& t, TPoint at) {
        return std::find(texts.begin(), texts.end(), TFlatText{t, at, 0}) != texts.end();
    };
    EXPECT_TRUE(has(f.Size(1200, 600), {101, 32})) << "above the panel: 80 less the text height 48";
    EXPECT_TRUE(has(CircledNumber(1), {341, 32}));
    EXPECT_TRUE(has(f.Size(2000, 400), {101, 280})) << "below the panel";
    // Then the process numbers up to the limit 3, in the size font.
    EXPECT_EQ(ItemsOf(f.target, TDrawOp::Ellipse).size(), 5u);

    // Measuring draws nothing but finds the same footnotes and sides.
    TDrawing quiet(600, 400);
    TCanvas qc(quiet, &f.metrics, ClassicColors());
    qc.Font.Height = -10;
    QStringList measured;
    bool mt = false, mb = false;
    // Notes and side flags have to agree with the drawing pass, so that space reserved from a
    // measuring pass fits what is drawn later.
    DrawAddLine(*f.layout, r, 100, 80, qc, 0.2, f.lines, measured, f.sizeFont, true, mt, mb, true);
    EXPECT_EQ(measured, notes);
    EXPECT_EQ(mt, top);
    EXPECT_EQ(mb, bottom);
    EXPECT_TRUE(quiet.Items.empty());
}

TEST(LayoutDrawingTest, DimensionLinesNeedFivePiecesAndFollowTheLevel) {
    Annotated f;
    TLayoutRendering r = InDraw(*f.layout, 0.2, -1, -1, false, f.env);
    struct TCase {
        const char* Name;
        std::int32_t Pieces, Level;
        std::size_t Lines;
        bool Numbers;
    };
    // The top cut has 6 and 7 pieces at its sides and the root cut 13 and 2. The bottom cut has 2
    // and 0 and the right part's 6 and 1, so even level 9 gives two lines.
    for (const TCase& c :
         {TCase{"four pieces", 4, 2, 0, false}, TCase{"level 0", 15, 0, 0, true},
          TCase{"level 1", 15, 1, 1, true}, TCase{"deeper cuts lack two pieces on a side", 15, 9, 2, true}}) {
        SCOPED_TRACE(c.Name);
        f.target.Clear();
        // The count is read from the rendering, so changing it here is enough to go below the
        // threshold; the layout itself keeps its 15 pieces.
        r.DrawPartsCount = c.Pieces;
        f.lines.Level = c.Level;
        f.sizeFont.Height = -10;
        QStringList notes;
        bool top = false, bottom = false;
        DrawAddLine(*f.layout, r, 0, 0, f.canvas, 0.2, f.lines, notes, f.sizeFont, false, top, bottom, false);
        EXPECT_EQ(ItemsOf(f.target, TDrawOp::Polyline).size(), c.Lines);
        EXPECT_EQ(!ItemsOf(f.target, TDrawOp::RoundRect).empty(), c.Numbers) << "(n) plates";
    }
}

TEST(LayoutDrawingTest, ProcessNumbersStopAtTheLimitAlongEachBranch) {
    Annotated f;
    f.sizeFont.Height = -20; // circled digits 20 wide, 24 high
    struct TCase {
        const char* Name;
        std::int32_t Limit;
        bool Maru;
        std::vector<TFlatText> Texts;
    };
    // Numbers are centred on the middle of their cut. The root cut's middle is (200, 120); a text
    // of 20 x 24 pixels therefore starts at (190, 108), and "(1)" with 30 pixels at 185.
    const QString c1 = CircledNumber(1), c2 = CircledNumber(2), c3 = CircledNumber(3), c4 = CircledNumber(4);
    // The texts come in tree order: a node, the whole branch of its first child, then the second
    // child. That is why the bottom's 2 follows the strip's 3. A limit of 0 draws no numbers at
    // all.
    const std::vector<TCase> cases = {
        {"limit 3",
         3,
         true,
         {{c1, {190, 108}}, {c2, {230, 48}}, {c2, {350, 48}}, {c3, {370, -11}}, {c2, {190, 148}}}},
        {"limit 1", 1, true, {{c1, {190, 108}}}},
        {"limit 4 reaches the strip's top",
         4,
         true,
         {{c1, {190, 108}},
          {c2, {230, 48}},
          {c2, {350, 48}},
          {c3, {370, -11}},
          {c4, {360, -12}},
          {c2, {190, 148}}}},
        {"no circled digits", 1, false, {{QStringLiteral("(1)"), {185, 108}}}},
        {"no limit", 0, true, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        f.target.Clear();
        DrawRotationsNumber(*f.layout, 0, 0, f.canvas, 0.2, f.lines, f.sizeFont, c.Maru, c.Limit);
        EXPECT_EQ(Texts(f.target), c.Texts);
    }
    // One character: a round plate of its width; more: a rounded box of its extent.
    f.target.Clear();
    DrawRotationsNumber(*f.layout, 0, 0, f.canvas, 0.2, f.lines, f.sizeFont, true, 1);
    const auto plates = ItemsOf(f.target, TDrawOp::Ellipse);
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0].Rect, (TRect{190, 111, 210, 131}));
    // There is no circled digit for 51, so it falls back to "(51)" although circled digits are
    // asked for. The limit of 60 is needed to let it through, and the other numbers stay circled,
    // leaving one rounded box.
    f.layout->RootNode->RotationsNumber = 51;
    f.target.Clear();
    DrawRotationsNumber(*f.layout, 0, 0, f.canvas, 0.2, f.lines, f.sizeFont, true, 60);
    ASSERT_FALSE(Texts(f.target).empty());
    EXPECT_EQ(Texts(f.target)[0].Text, QStringLiteral("(51)"));
    EXPECT_EQ(ItemsOf(f.target, TDrawOp::RoundRect).size(), 1u);
}

// ---- Bars ----

// A bar of 6000 at 0.05 pixels per unit: part 0 (1200, processed end) once at the aligned
// end and twice further on, part 1 (800) once, 1600 left over.
struct Bar1D {
    test::ResultSheet s;
    TPanelSaw* layout = nullptr;
    test::ScopedFormatSettings format{TFormatSettings{}};
    TFixedFontMetrics metrics;
    TLayoutDrawEnv env;
    Bar1D() : s(Options()) {
        TRectPacking& rp = *s.rp;
        rp.PartsFont = {"DejaVu Sans", -10, 0};
        rp.PartsBrushStyleList = {Style(0x80C0FF, clBlack), Style(0xC0FFC0, clBlack)};
        rp.NotUsed = {clWhite, 0, clBlack, clBlack, bsClear};
        layout = &s.AddLayout(0, 1);
        TPanelSaw& l = *layout;
        PBoardNode c = l.RootNode.get();
        // Each cut takes the next section off the front of what is left, and c moves on to the
        // rest: 1200, 2400 and 800, leaving 1600.
        l.VCut(c, 1200);
        s.Block(l, c->Child[0].get(), 0, 1, 1);
        c = c->Child[1].get();
        l.VCut(c, 2400);
        s.Block(l, c->Child[0].get(), 0, 2, 1);
        c = c->Child[1].get();
        l.VCut(c, 800);
        s.Block(l, c->Child[0].get(), 1, 1, 1);
        env.Metrics = &metrics;
        env.DisplayColors = ClassicColors();
    }
    static TRectPackingOptions Options() {
        TRectPackingOptions o =
            test::Job({test::WithComment(test::Bar(1200, 3, 0, true), {"A"}), test::Bar(800, 1, 0)},
                      {test::WithComment(test::Bar(6000, 10, 0), {"鋼管"})}, 0, true);
        o.Precision = 0;
        o.EdgeProcessing = true;
        // The length marked at a processed end: 100 units are 5 pixels at 0.05.
        o.ProcessedPartLength = 100;
        return o;
    }
};

TEST(LayoutDrawingTest, BarsTakeOneRowAndMarkTheirProcessedEnds) {
    Bar1D f;
    const TLayoutRendering r = InDraw(*f.layout, 0.05, -1, -1, false, f.env);
    EXPECT_EQ(r.Drawing->Width, 300);
    EXPECT_EQ(r.Drawing->Height, 14) << "10 x 1.45 rounds half to even";
    f.s.rp->Options.LineHeightCount = 3;
    // Three rows give 43.5, which rounds to the even 44, as 14.5 rounded to 14 for one.
    EXPECT_EQ(InDraw(*f.layout, 0.05, -1, -1, false, f.env).Drawing->Height, 44);
    f.s.rp->Options.LineHeightCount = 1;
    std::vector<TRect> processed;
    for (const TDrawn& d : r.DrawnList)
        if (d.BoardNode->IsPartsBlock() && d.BoardNode->PartsIndex == 0) processed.push_back(d.Rect);
    // The single piece and the block of two give three rectangles of 60 pixels, in order along the
    // bar.
    EXPECT_EQ(processed, (std::vector<TRect>{{0, 0, 60, 14}, {60, 0, 120, 14}, {120, 0, 180, 14}}));
    // The label starts after the processed length (5 pixels) and half a blank.
    const auto texts = Texts(*r.Drawing);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].At, (TPoint{7, 0}));
    EXPECT_TRUE(texts[0].Text.endsWith(QStringLiteral("..."))) << texts[0];
    // Each part is listed once, although part 0 has three pieces with shortened labels.
    EXPECT_EQ(r.AbbreviatedPartsList, (std::vector<std::int32_t>{0, 1})) << "both labels need two lines";

    TDrawing target(400, 100);
    TCanvas canvas(target, &f.metrics, ClassicColors());
    canvas.Font.Height = -10;
    // The marks take their places from the rectangles in the rendering, shifted by (20, 30);
    // pieces at 0, 60 and 120 get marks at 20, 80 and 140.
    DrawEdgeProcessing(*f.layout, r, 20, 30, 0.05, canvas, -1);
    const auto marks = ItemsOf(target, TDrawOp::Rectangle);
    ASSERT_EQ(marks.size(), 3u) << "one per processed piece; the free end is not at the aligned end";
    // An eighth of a row above and below the bar: top -2, height 18.
    EXPECT_EQ(marks[0].Rect, (TRect{20, 28, 25, 46}));
    EXPECT_EQ(marks[1].Rect, (TRect{80, 28, 85, 46}));
    EXPECT_EQ(marks[2].Rect, (TRect{140, 28, 145, 46}));
    const TDrawColor shade = target.Brushes[static_cast<std::size_t>(marks[0].Brush)].Color;
    EXPECT_LT(qGray(shade), qGray(RgbColor(0x80C0FF))) << "part colours darken in the marks";

    f.s.rp->Options.EdgeProcessing = false;
    target.Clear();
    DrawEdgeProcessing(*f.layout, r, 20, 30, 0.05, canvas, -1);
    EXPECT_TRUE(target.Items.empty());
}

// ---- The screen picture and bad input ----

TEST(LayoutDrawingTest, ScreenPictureIsRedrawnOnlyWhenThePictureChanges) {
    // Qt needs a GUI application object before a QPixmap can be made.
    test::GuiApplication();
    Panel2D f;
    TPanelSaw& l = *f.layout;
    const TLayoutScreenImage& first = ADraw(l, 0.2, -1, -1, f.env);
    // Renderings counts how often the picture was really drawn, so an unchanged count means that
    // the kept one was returned.
    EXPECT_EQ(first.Renderings, 1);
    EXPECT_EQ(first.Pixmap.width(), 400);
    EXPECT_EQ(first.DrawnList.size(), 18u);
    EXPECT_EQ(ADraw(l, 0.2, 5, -1, f.env).Renderings, 1) << "the pointed part changes nothing";
    EXPECT_EQ(ADraw(l, 0.2, -1, 1, f.env).Renderings, 2);
    EXPECT_EQ(ADraw(l, 0.4, -1, 1, f.env).Renderings, 3);
    // The style is changed directly and nothing is told to redraw, so the next call has to notice
    // the new colour by itself.
    f.s.rp->PartsBrushStyleList[0].Back = 0x123456;
    EXPECT_EQ(ADraw(l, 0.4, -1, 1, f.env).Renderings, 4) << "a part colour changes the picture";
    // An export or print rendering keeps the screen's hit data as it was.
    const std::vector<TDrawn> hits = ADraw(l, 0.4, -1, 1, f.env).DrawnList;
    const TLayoutRendering exported = InDraw(l, 1.0, -1, -1, true, f.env);
    EXPECT_NE(exported.DrawnList[0].Rect, hits[0].Rect);
    EXPECT_EQ(ADraw(l, 0.4, -1, 1, f.env).DrawnList[0].Rect, hits[0].Rect);
    ADrawOff(l, 0.4, -1, 1, f.env);
    EXPECT_EQ(l.Bitmap, nullptr);
}

TEST(LayoutDrawingTest, BadInputIsDrawnOrRefusedWithoutCrashing) {
    Panel2D f;
    TPanelSaw& l = *f.layout;
    // Unusable scales draw nothing.
    for (double scale :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(InDraw(l, scale, -1, -1, false, f.env).Drawing->Width, 0);
    // A block far too large for its panel and one of size 0.
    PBoardNode zero = l.RootNode->Child[1]->Child[1].get();
    MakeBlock(l, zero, 0, 1, 1);
    // Multiplying these two counts exceeds 32 bits, and drawing that many pieces would not finish
    // in reasonable time.
    zero->colCount = zero->RowCount = 1'000'000'000;
    const TLayoutRendering r = InDraw(l, 0.2, -1, -1, false, f.env);
    // The top half alone holds 6 + 6 + 1 = 13 pieces.
    EXPECT_GE(r.DrawPartsCount, 13) << "the oversized block is left out";
    zero->colCount = zero->RowCount = 1;
    zero->Size = {0, 0};
    EXPECT_NO_THROW(InDraw(l, 0.2, -1, -1, false, f.env));
    zero->PartsIndex = 99; // no such part row
    EXPECT_NO_THROW(InDraw(l, 0.2, -1, -1, false, f.env));
    // A font that does not exist, measured by the real font engine.
    test::GuiApplication();
    f.s.rp->PartsFont.Name = "No Such Font 4711";
    TLayoutDrawEnv real;
    EXPECT_FALSE(InDraw(l, 0.2, -1, -1, false, real).Drawing->Empty());
    // Classifier patterns replace one "%d" and copy the rest as typed.
    f.Opt().Classifier2D = "%s×%d%d%n枚";
    // Gives the node a valid part row again after the 99 above.
    f.layout->RootNode->Child[1]->Child[1]->PartsIndex = 3;
    bool tagged = false;
    // Texts returns its own copies, so the loop does not depend on the temporary rendering, which
    // is gone once the range has been evaluated.
    for (const TFlatText& t : Texts(*InDraw(l, 0.2, -1, -1, false, f.env).Drawing))
        tagged = tagged || t.Text == QStringLiteral("[%s×2%d%n枚]");
    EXPECT_TRUE(tagged);
    // A layout without pieces: its free space alone, and no annotations.
    TPanelSaw& empty = f.s.AddLayout(0, 1);
    const TLayoutRendering bare = InDraw(empty, 0.2, -1, -1, false, f.env);
    EXPECT_EQ(bare.DrawnList.size(), 1u);
    EXPECT_EQ(bare.DrawPartsCount, 0);
    EXPECT_EQ(Texts(*bare.Drawing).size(), 1u) << "the remnant size";
    // A layout without a tree.
    l.RootNode.reset();
    EXPECT_EQ(InDraw(l, 0.2, -1, -1, false, f.env).Drawing->Width, 0);
    EXPECT_EQ(DrawWithFrame(l, 0.2, -1, -1, {}, false, f.env).Drawing->Width, 0);
    QStringList notes;
    bool top = false, bottom = false;
    TDrawing d(10, 10);
    TCanvas c(d, &f.metrics);
    TLayoutRendering many;
    // Enough pieces to pass the minimum for dimension lines, so it is the absent tree that has to
    // stop the drawing.
    many.DrawPartsCount = 99;
    DrawAddLine(l, many, 0, 0, c, 0.2, {}, notes, {}, true, top, bottom, false);
    EXPECT_TRUE(d.Items.empty());
}

TEST(LayoutDrawingTest, LayoutsWrittenAsMetafilesKeepTheirLabels) {
    Panel2D f;
    f.Opt().LeftTrimSize = f.Opt().TopTrimSize = 50;
    const TLayoutRendering r = DrawWithFrame(*f.layout, 0.2, -1, -1, {psSolid, 0, 1, 0}, false, f.env);
    const QByteArray bytes = WriteEmf(*r.Drawing);
    const test::TEmfWalker emf(bytes);
    ASSERT_FALSE(emf.Malformed);
    QStringList written;
    // Text is read only from the records of this type, and a label wrapped into several lines is
    // several texts; that is why the list below holds "2. (300 *" and not the full label.
    for (const test::TEmfRecord& rec : emf.OfType(84))
        written << emf.Text(rec);
    for (const QString& label : {QStringLiteral("1. (400 * 300)"), QStringLiteral("棚 [×6枚]"),
                                 QStringLiteral("2. (300 *"), f.Size(200, 595)})
        EXPECT_TRUE(written.contains(label)) << label.toStdString();

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    // The checks above have already run by now. Without the converter only the conversion is left
    // out, and the test is reported as skipped.
    if (tool.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed (tools/install-deps.sh installs it)";
    test::TTempFolder folder;
    const QString emfName = QString::fromStdString((folder / "layout.emf").string());
    const QString svgName = QString::fromStdString((folder / "layout.svg").string());
    ASSERT_TRUE(SaveEmf(*r.Drawing, emfName));
    QProcess p;
    // The arguments go to the program as a list without a shell, so paths with spaces need no
    // quoting.
    p.start(tool, {QStringLiteral("-i"), emfName, QStringLiteral("-o"), svgName});
    // Also false if the program cannot be started, so neither a failed start nor a hang gets as
    // far as the exit code.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    QFile svg(svgName);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(svg.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("1. (400 * 300)")));
    EXPECT_TRUE(content.contains(f.Size(1000, 400)));
}

TEST(LayoutDrawingTest, CircledNumbersCoverOneToFifty) {
    // Unicode holds these digits in three separate runs, and the test takes both ends of each: 1
    // to 20 from 0x2460, 21 to 35 from 0x3251, 36 to 50 from 0x32B1. For example, 35 is 0x3251 +
    // 14 = 0x325F.
    EXPECT_EQ(CircledNumber(1), QString(QChar(0x2460)));
    EXPECT_EQ(CircledNumber(20), QString(QChar(0x2473)));
    EXPECT_EQ(CircledNumber(21), QString(QChar(0x3251)));
    EXPECT_EQ(CircledNumber(35), QString(QChar(0x325F)));
    EXPECT_EQ(CircledNumber(36), QString(QChar(0x32B1)));
    EXPECT_EQ(CircledNumber(50), QString(QChar(0x32BF)));
    // Outside 1 to 50 the result is empty, which callers can use to choose another form such as
    // "(51)".
    EXPECT_TRUE(CircledNumber(0).isEmpty());
    EXPECT_TRUE(CircledNumber(51).isEmpty());
}

} // namespace
} // namespace tvm
