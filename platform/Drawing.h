// A recorded drawing: a display list of pens, brushes, fonts and shapes with
// text already broken, shortened and measured, so that every player (a
// painter, the metafile writer) draws the same thing without laying out text
// again. Coordinates are whole units of the drawing's reference resolution
// (screen pixels, or 254 per inch for print pages, i.e. 0.1 mm).
#pragma once

#include "engine/Records.h"

#include <QImage>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace tvm {

// A colour after system colours were resolved; alpha 0 means "none".
using TDrawColor = QRgb;

struct TDrawPen {
    TPenStyle Style = psSolid;
    std::int32_t Width = 1;
    TDrawColor Color = 0xFF000000u;
    bool Geometric = false; // square caps only apply to geometric pens
    bool SquareCap = false;
    friend bool operator==(const TDrawPen&, const TDrawPen&) = default;
};

// bsSolid fills with Color; a hatch draws its lines in Color over Back (alpha
// 0: the hatch alone, the background showing through).
struct TDrawBrush {
    TBrushStyle Style = bsSolid;
    TDrawColor Color = 0xFFFFFFFFu;
    TDrawColor Back = 0;
    friend bool operator==(const TDrawBrush&, const TDrawBrush&) = default;
};

struct TDrawFont {
    QString Family;
    std::int32_t PixelHeight = 11; // character (em) height in drawing units, > 0
    std::int32_t Weight = 400;     // 400 normal, 700 bold
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    friend bool operator==(const TDrawFont&, const TDrawFont&) = default;
};

enum class TDrawOp : std::uint8_t {
    Rectangle, // Rect with the right and bottom edges excluded; Pen and Brush may be -1
    FillRect,  // Rect filled with Brush, no outline
    Polyline,  // Count points from Points[Index] with Pen
    Ellipse,   // inside Rect
    RoundRect, // Rect with corner ellipse A x B
    Text,      // Texts[Index] with its top-left at Rect's, turned by A tenths of degrees
    PushClip,  // intersects the clip with Rect until the matching PopClip
    PopClip,
    Drawing, // Children[Index] turned A quarter-turns clockwise and stretched into Rect
    Image,   // Images[Index] stretched into Rect
};

struct TDrawItem {
    TDrawOp Op = TDrawOp::Rectangle;
    std::int32_t Pen = -1;   // into Pens; -1: no outline
    std::int32_t Brush = -1; // into Brushes; -1: hollow
    std::int32_t Font = -1;  // into Fonts (text)
    TRect Rect;              // text: the line's cell (Right - Left is its measured width)
    std::int32_t A = 0;      // escapement, quarter-turns or corner width (see TDrawOp)
    std::int32_t B = 0;      // text: ascent (baseline below the top); round rectangle: corner height
    std::int32_t Index = 0;
    std::int32_t Count = 0;
    TDrawColor Color = 0; // text colour
    TDrawColor Back = 0;  // text background (alpha 0: transparent)
};

class TDrawing {
public:
    // Nesting deeper than this is refused when recorded.
    static constexpr int MaxDepth = 8;

    TDrawing() = default;
    TDrawing(std::int32_t width, std::int32_t height, std::int32_t unitsPerInch = 96)
        : Width(width), Height(height), UnitsPerInch(unitsPerInch) {}

    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t UnitsPerInch = 96;

    std::vector<TDrawItem> Items;
    std::vector<TDrawPen> Pens;
    std::vector<TDrawBrush> Brushes;
    std::vector<TDrawFont> Fonts;
    std::vector<QString> Texts;
    std::vector<TPoint> Points;
    std::vector<std::shared_ptr<const TDrawing>> Children;
    std::vector<QImage> Images;

    // 1 for a drawing without nested drawings.
    int Depth() const { return FDepth; }
    bool Empty() const { return Items.empty(); }
    void Clear();

    // Table indices of equal entries are shared.
    std::int32_t InternPen(const TDrawPen& pen);
    std::int32_t InternBrush(const TDrawBrush& brush);
    std::int32_t InternFont(const TDrawFont& font);

    // Appends a nested drawing; false (and nothing added) when it would nest
    // deeper than MaxDepth or is not a whole number of quarter-turns.
    bool AddDrawing(std::shared_ptr<const TDrawing> child, std::int32_t x, std::int32_t y, int quarterTurns);
    // The same, stretched into target (a page placing a screen drawing).
    bool AddDrawing(std::shared_ptr<const TDrawing> child, const TRect& target, int quarterTurns);
    void AddImage(const QImage& image, const TRect& target);

    // Every text of the drawing and its nested drawings, in drawing order.
    std::vector<QString> AllTexts() const;

private:
    int FDepth = 1;
};

// The extent of what a drawing's own items cover (nested drawings by their target, turned texts
// by their turned cell); empty for a drawing without items.
struct TDrawingBounds {
    std::int32_t Left = INT32_MAX, Top = INT32_MAX, Right = INT32_MIN, Bottom = INT32_MIN;
    void Add(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b);
    bool Empty() const { return Left > Right; }
};
TDrawingBounds DrawingBounds(const TDrawing& d);

// Where a point (x, y) of a w x h drawing lands after `turns` quarter-turns
// clockwise, relative to the turned drawing's top-left.
TPoint TurnPoint(TPoint p, std::int32_t w, std::int32_t h, int turns);

} // namespace tvm
