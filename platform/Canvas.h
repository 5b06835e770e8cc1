// The drawing canvas: a pen, a brush and a font with the drawing calls of a
// classic Windows canvas (TextOut, DrawText, Rectangle, MoveTo/LineTo, ...),
// recording into a TDrawing. Colours are Windows colour values (0x00BBGGRR,
// system colours 0xFF0000nn) and are resolved when recorded.
#pragma once

#include "engine/Records.h"
#include "platform/Drawing.h"
#include "platform/FontMetrics.h"

#include <QPalette>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace tvm {

// Windows colour values used by the drawing code.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0xFF000000u | static_cast<std::uint32_t>(index));
}
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr bool IsSystemColor(TColor c) {
    return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0xFF000000u;
}

// Resolves a Windows colour value to a drawing colour.
using TColorResolver = std::function<TDrawColor(TColor)>;
// System colours of the given palette (highlight, button face, window,
// window text, ...); plain colours as they are; clNone transparent.
TColorResolver PaletteColors(const QPalette& palette);
// System colours as the classic Windows defaults, for output that must not
// follow the screen's style (print, stored colours).
TColorResolver ClassicColors();
// The application's palette when a GUI application runs, else ClassicColors.
TColorResolver ScreenColors();
// 0x00BBGGRR to an opaque drawing colour.
inline TDrawColor RgbColor(TColor c) {
    const auto v = static_cast<std::uint32_t>(c);
    return 0xFF000000u | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

// Text formats of DrawText (the Windows DT_ flags under their canvas names).
enum TTextFormat : std::uint32_t {
    tfLeft = 0,
    tfTop = 0,
    tfCenter = 1u << 0,
    tfRight = 1u << 1,
    tfVerticalCenter = 1u << 2,
    tfBottom = 1u << 3,
    tfWordBreak = 1u << 4,
    tfSingleLine = 1u << 5,
    tfNoClip = 1u << 6,
    tfExternalLeading = 1u << 7,
    tfCalcRect = 1u << 8,
    tfNoPrefix = 1u << 9,
    tfEditControl = 1u << 10,
    tfEndEllipsis = 1u << 11,
    tfModifyString = 1u << 12,
    tfWordEllipsis = 1u << 13,
};
using TTextFormats = std::uint32_t;

struct TCanvasPen {
    TColor Color = clBlack;
    std::int32_t Width = 1;
    TPenStyle Style = psSolid;
    bool Geometric = false;
    bool SquareCap = false;
};

struct TCanvasBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    // Fills under a hatch (clNone: the hatch alone, as a hatched brush draws).
    TColor Background = clNone;
};

struct TCanvasFont {
    QString Name = QStringLiteral("Tahoma");
    // Negative: character height in units; positive: cell height; 0: default.
    std::int32_t Height = -11;
    TColor Color = clBlack;
    std::uint32_t Style = 0;      // TFontStyle bits
    std::int32_t Orientation = 0; // escapement in tenths of degrees, counter-clockwise
};

class TCanvas {
public:
    // Records into `target` (which must outlive the canvas), measuring text
    // with `metrics` (DefaultFontMetrics() when null) at the drawing's resolution.
    explicit TCanvas(TDrawing& target, const IFontMetricsSource* metrics = nullptr,
                     TColorResolver colors = {});
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TCanvasPen Pen;
    TCanvasBrush Brush;
    TCanvasFont Font;

    TDrawing& Drawing() { return FDrawing; }
    const IFontMetricsSource& Metrics() const { return *FMetrics; }
    const TColorResolver& Colors() const { return FColors; }
    std::int32_t UnitsPerInch() const { return FDrawing.UnitsPerInch; }

    // Font size in points, from and to the height at the drawing's resolution.
    std::int32_t FontSize() const;
    void SetFontSize(std::int32_t points);
    // The recorded form of the current font and its metrics.
    TDrawFont CurrentFont() const;
    TFontMetricsValues FontMetrics() const;

    std::int32_t TextWidth(const QString& text) const;
    std::int32_t TextHeight(const QString& text) const;

    // Text with its top-left at (x, y), turned by Font.Orientation; the
    // background is filled with the brush unless the brush is clear.
    void TextOut(std::int32_t x, std::int32_t y, const QString& text);
    // TextOut clipped to rect.
    void TextRect(const TRect& rect, std::int32_t x, std::int32_t y, const QString& text);
    // Lays text out into rect; with tfCalcRect draws nothing and sets rect to
    // the extent the text needs. Returns the height of the text. `shown`
    // receives the text as drawn (shortened, ellipsis included) when given.
    std::int32_t DrawText(const QString& text, TRect& rect, TTextFormats format, QString* shown = nullptr);

    void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);
    void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void RoundRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   std::int32_t w, std::int32_t h);
    void MoveTo(std::int32_t x, std::int32_t y);
    void LineTo(std::int32_t x, std::int32_t y);
    TPoint PenPos() const { return FPenPos; }
    void Polyline(const std::vector<TPoint>& points);

    // Clipping: intersect until the matching RestoreClip.
    void IntersectClip(const TRect& rect);
    void RestoreClip();

    // A recorded drawing with its top-left at (x, y), turned by quarter-turns
    // clockwise; false when refused (nested too deep).
    bool Draw(std::int32_t x, std::int32_t y, std::shared_ptr<const TDrawing> drawing, int quarterTurns = 0);
    bool StretchDraw(const TRect& rect, std::shared_ptr<const TDrawing> drawing, int quarterTurns = 0);
    void StretchDraw(const TRect& rect, const QImage& image);

    // Closes open clips; the canvas records nothing afterwards.
    void Finish();

private:
    struct TLine {
        QString Text;
        std::int32_t Width = 0;
    };
    std::int32_t PenIndex();
    std::int32_t BrushIndex();
    std::int32_t FontIndex();
    void FlushPolyline();
    void AddText(std::int32_t x, std::int32_t y, const QString& text, std::int32_t width, std::int32_t angle);
    std::vector<TLine> BreakLines(const QString& text, std::int32_t width, TTextFormats format) const;
    QString Ellipsize(const QString& text, std::int32_t width) const;

    TDrawing& FDrawing;
    const IFontMetricsSource* FMetrics;
    TColorResolver FColors;
    TPoint FPenPos;
    std::int32_t FOpenLine = -1; // item of the polyline LineTo extends
    int FClipDepth = 0;
    bool FFinished = false;
};

} // namespace tvm
