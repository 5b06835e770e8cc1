/*
 * Renders a cut layout tree into a vector drawing, a framed picture or a cached screen pixmap, and
 * adds cut lines, sizes, rotation numbers and end marks. InDraw does the base work: a painter
 * walks the tree, fills each remnant and piece, fits labels and records the rectangles it drew.
 * DrawWithFrame wraps that result and reports how far it was shifted, while ADraw keeps it as a
 * pixmap under a hash key and ADrawOff drops that pixmap. DrawAddLine and DrawEdgeProcessing take
 * an earlier rendering as input, so the layout must be rendered first and its tree left alone in
 * between.
 */
#include "results/LayoutDrawing.h"

#include "platform/DrawingPlayer.h"
#include "results/ResultTexts.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace tvm {

namespace {

// Pieces of one block drawn at most; a stored tree cannot make drawing endless.
constexpr std::int64_t MaxPiecesPerBlock = 1'000'000;
// Nesting of cut steps followed by the dimension lines.
constexpr std::int32_t MaxLineDepth = 4096;

// The limit keeps the cast defined and leaves room for one addition: 1e9 + 1e9 still fits in 32
// bits, which sums such as X(origin) + X(size) rely on. NaN and infinities become 0.
std::int32_t ClampPixels(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(v, -1e9, 1e9));
}
// Nearest integer, halves to even.
std::int32_t Round(double v) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return ClampPixels(std::nearbyint(v));
}
std::int32_t Ceil(double v) {
    return ClampPixels(std::ceil(v));
}
std::int32_t Trunc(double v) {
    return ClampPixels(std::trunc(v));
}

// Tells at which end of a linear layout the processed end lies: at the left for these two
// alignments, at the right otherwise.
bool AlignedLeft(TPartsAlignment a) {
    return a == paUpperLeft || a == paLowerLeft;
}

QString Utf8(const std::string& s) {
    return QString::fromStdString(s);
}

// The bsClear style makes StyledRect and DrawEdgeProcessing skip their pattern pass, so a selected
// part is one plain fill.
TPartsBrushStyle HighlightStyle() {
    TPartsBrushStyle s;
    s.Back = clHighlight;
    s.BrushColor = clNone;
    s.FontColor = clHighlightText;
    s.PenColor = clWindowText;
    s.Style = bsClear;
    return s;
}

// A drawing colour back to a Windows colour value.
TColor ToTColor(TDrawColor c) {
    // Red goes into the low byte and alpha is dropped: red FF, green 80, blue 00 becomes 0x0080FF.
    return static_cast<TColor>(static_cast<std::uint32_t>(qRed(c)) |
                               (static_cast<std::uint32_t>(qGreen(c)) << 8) |
                               (static_cast<std::uint32_t>(qBlue(c)) << 16));
}

// Colour and orientation are left as they were; ResetFont depends on this and handles those two
// itself.
void SetFont(TCanvasFont& f, const TFontDesc& d) {
    f.Name = Utf8(d.Name);
    f.Height = d.Height;
    f.Style = d.Style;
}

// The rendering of one TPanelSaw: the state InDraw (below) and its helpers share while they draw it.
class TLayoutPainter {
public:
    // Only references to the layout and env are kept, so both must outlive the painter.
    // RectPacking is dereferenced at once; InDraw checks it for null beforehand.
    TLayoutPainter(const TPanelSaw& layout, double scale, std::int32_t sel, bool display,
                   const TLayoutDrawEnv& env)
        : L(layout), RP(*layout.RectPacking), O(layout.RectPacking->Options), FScale(scale), FSel(sel),
          FDisplay(display), FEnv(env) {
        FMetrics = env.Metrics ? env.Metrics : &DefaultFontMetrics();
        // Off-screen output uses the classic colours even when env brings display colours.
        FColors = display ? (env.DisplayColors ? env.DisplayColors : ScreenColors()) : ClassicColors();
        FLine = RP.LineMode();
        FRootW = L.RootNode ? L.RootNode->Size.cx : 0;
        // Row height of a linear layout, independent of the scale: a font height of -12 and 2
        // lines give 12 * 1.45 * 2 = 34.8, so 35 pixels.
        FRow = Round(std::abs(double(RP.PartsFont.Height)) * 1.45 * O.LineHeightCount);
    }

    // Sets up the canvas, walks the tree and hands over the result. A missing root or a scale that
    // is not finite and positive yields an empty 0 by 0 drawing instead of a failure.
    TLayoutRendering Render() {
        TLayoutRendering out;
        out.Drawing = std::make_shared<TDrawing>(0, 0, FEnv.UnitsPerInch);
        if (!L.RootNode || !std::isfinite(FScale) || FScale <= 0) return out;
        const TBoardNode& root = *L.RootNode;
        // Rounded up, so a fraction of a pixel at the right or bottom still lies inside the
        // drawing.
        out.Drawing->Width = std::max(0, Ceil(root.Size.cx * FScale));
        out.Drawing->Height = FLine ? std::max(0, FRow) : std::max(0, Ceil(root.Size.cy * FScale));
        TCanvas canvas(*out.Drawing, FMetrics, FColors);
        C = &canvas;
        SetFont(canvas.Font, RP.PartsFont);
        FOut = &out;
        // Children before their node, without recursion.
        std::vector<std::pair<const TBoardNode*, bool>> stack{{&root, false}};
        while (!stack.empty()) {
            // A node is seen twice: first it is pushed back as expanded below its children, then
            // it is drawn. Child 1 is pushed before child 0, so the whole subtree of child 0 is
            // drawn first. The explicit stack keeps a deep tree from exhausting the call stack.
            auto [node, expanded] = stack.back();
            stack.pop_back();
            if (expanded) {
                DrawNode(*node);
                continue;
            }
            stack.push_back({node, true});
            if (node->Child[1]) stack.push_back({node->Child[1].get(), false});
            if (node->Child[0]) stack.push_back({node->Child[0].get(), false});
        }
        canvas.Finish();
        // Shortened adds parts in drawing order and only when not drawing for display, so only
        // then is there something to sort.
        if (!FDisplay) std::sort(out.AbbreviatedPartsList.begin(), out.AbbreviatedPartsList.end());
        // Both pointers refer to locals of this method and must not outlive it.
        C = nullptr;
        FOut = nullptr;
        return out;
    }

private:
    std::int32_t X(double v) const { return Round(v * FScale); }
    // In line mode the vertical measure is ignored: each bar is one row high and starts at 0, see
    // Top.
    std::int32_t Y(double v) const { return FLine ? FRow : Round(v * FScale); }
    std::int32_t Top(double v) const { return FLine ? 0 : Round(v * FScale); }

    // Brings back the configured font, since label fitting may have changed its height. The colour
    // is kept.
    void ResetFont() {
        const TColor color = C->Font.Color;
        SetFont(C->Font, RP.PartsFont);
        C->Font.Color = color;
        C->Font.Orientation = 0;
    }

    // Fills with the back colour first and lays the pattern over it in a second pass. Each call
    // also adds an entry to DrawnList, which DrawEdgeProcessing reads later; remnants are entered
    // with row and column -1.
    void StyledRect(const TRect& r, const TPartsBrushStyle& style, const TBoardNode& node, std::int32_t row,
                    std::int32_t col) {
        C->Pen = TCanvasPen{};
        C->Pen.Color = style.PenColor;
        C->Brush.Color = style.Back;
        C->Brush.Style = bsSolid;
        C->Rectangle(r);
        if (style.Style != bsClear) {
            C->Brush.Color = style.BrushColor;
            C->Brush.Style = style.Style;
            C->Rectangle(r);
        }
        FOut->DrawnList.push_back({const_cast<PBoardNode>(&node), row, col, r});
    }

    // Parts beyond the style list share the general style, so the list may be shorter than the
    // parts list.
    const TPartsBrushStyle& StyleOf(std::int32_t p) const {
        if (p >= 0 && static_cast<std::size_t>(p) < RP.PartsBrushStyleList.size())
            return RP.PartsBrushStyleList[static_cast<std::size_t>(p)];
        return RP.GeneralParts;
    }

    void DrawNode(const TBoardNode& n) {
        // Position and size are rounded separately, so equal sizes get equal pixel widths wherever
        // they start. With scale 0.5, origin 3 and width 3, the left is 2 and the right 2 + 2 = 4,
        // where rounding the sum would give 3.
        const TRect r{X(n.Origin.x), Top(n.Origin.y), X(n.Origin.x) + X(n.Size.cx),
                      Top(n.Origin.y) + Y(n.Size.cy)};
        // Must come before the margin is measured, as the previous node may have left a smaller
        // font behind.
        ResetFont();
        FMargin = C->TextWidth(QStringLiteral(" ")) / 2;
        if (n.Category == cgSpace) {
            StyledRect(r, RP.NotUsed, n, -1, -1);
            RemnantText(n, r);
        } else if (n.IsPartsBlock()) {
            PartBlock(n);
        }
    }

    // Prepares the label texts and style once for the block, then draws its grid of rows by
    // columns. A part index outside the parts list draws nothing.
    void PartBlock(const TBoardNode& n) {
        const std::int32_t p = n.PartsIndex;
        if (p < 0 || static_cast<std::size_t>(p) >= L.PartsList().size()) return;
        const TBoard& part = L.PartsList()[static_cast<std::size_t>(p)];
        TSize s = part.Size;
        const bool turned = n.Category == cgPartsLength;
        // Swaps the local copy only; the size text below still shows the part as entered. A 600 x
        // 300 part is drawn 300 wide and 600 high but labelled 600 first.
        if (turned) std::swap(s.cx, s.cy);
        const TPartsBrushStyle style = FDisplay && p == FSel ? HighlightStyle() : StyleOf(p);

        FNumber = QString::number(p + 1) + u'.';
        FSize = u'(' + Utf8(RP.TvmpSizeToStr(part.Size, RP.Precision(), -1)) + u')';
        QStringList cells;
        for (const std::string& c : part.Comment)
            cells << Utf8(c);
        FComment = cells.join(u',');
        FTag.clear();
        if (O.QuantityIndication != qiNone) {
            std::int64_t count = part.Count;
            // With qiFigure the count comes from this layout's own quantity table, and a part
            // missing there counts as 0; otherwise it is the part's total count.
            if (O.QuantityIndication == qiFigure) {
                auto it = L.PartsQtyList.find(p);
                count = it == L.PartsQtyList.end() ? 0 : it->second;
            }
            FTag = u'[' + Utf8(ClassifierText(FLine ? O.Classifier1D : O.Classifier2D, count)) + u']';
        }
        FPart = p;
        FProcessed = FLine && O.EdgeProcessing && part.ProcessedEnd;
        const std::int32_t kerf = L.KerfSize();
        // Left alignment asks whether the block starts at the panel's origin, other alignments
        // whether it ends at the panel's width.
        const bool atAlignedEnd =
            AlignedLeft(RP.PartsAlignment()) ? n.Origin.x <= 0 : n.Origin.x + n.Size.cx >= FRootW;
        const bool processedPiece = FProcessed && !atAlignedEnd;
        // The limits keep the 64-bit product below from overflowing. A block over
        // MaxPiecesPerBlock is left out entirely, neither drawn nor counted.
        const std::int32_t rows = std::clamp(n.RowCount, 0, 1 << 20);
        const std::int32_t cols = std::clamp(n.colCount, 0, 1 << 20);
        if (std::int64_t{rows} * cols > MaxPiecesPerBlock) return;
        for (std::int32_t i = 0; i < rows; ++i) {
            // Each piece is placed from the block's origin, not from its neighbour, so rounding
            // does not add up. With height 100, kerf 4 and scale 1 the rows start at 0, 104 and
            // 208.
            const std::int32_t top =
                FLine ? 0 : Round((double(s.cy) + kerf) * i * FScale + n.Origin.y * FScale);
            const std::int32_t bottom = top + Y(s.cy);
            for (std::int32_t j = 0; j < cols; ++j) {
                std::int32_t left, right;
                if (processedPiece) {
                    // Away from the aligned end, processed pieces repeat at the part's Length,
                    // with the kerf taken out of the width. Length 504 and kerf 4 give pieces 500
                    // wide starting at 0, 504 and 1008 from the block's origin.
                    left = Round((double(n.Origin.x) + double(part.Length) * j) * FScale);
                    right = left + Round((double(part.Length) - kerf) * FScale);
                } else {
                    left = X((double(s.cx) + kerf) * j + n.Origin.x);
                    right = left + X(s.cx);
                }
                const TRect piece{left, top, right, bottom};
                StyledRect(piece, style, n, i, j);
                // Only the first piece of the block carries the comment and quantity, and only it
                // can report a shortened label.
                FitPartsLabel(piece, turned, i == 0 && j == 0, style);
            }
        }
        // The product fits in 32 bits because larger blocks returned above. DrawAddLine uses the
        // total to decide whether annotations are worth drawing.
        FOut->DrawPartsCount += rows * cols;
    }

    // Notes a part whose full label did not fit, once per part however many blocks it has. Screen
    // drawing does not collect this list.
    void Shortened(bool first) {
        if (FDisplay || !first) return;
        auto& list = FOut->AbbreviatedPartsList;
        if (std::find(list.begin(), list.end(), FPart) == list.end()) list.push_back(FPart);
    }

    // Tries ever shorter forms: the whole label on one line, wrapped, cut with an ellipsis, the
    // number alone, then the number in smaller type. Without rotation the font height set here
    // stays for the block's next pieces until DrawNode resets it; with rotation only the temporary
    // canvas changes.
    void FitPartsLabel(const TRect& p, bool rotated, bool first, const TPartsBrushStyle& style) {
        std::shared_ptr<TDrawing> temp;
        std::unique_ptr<TCanvas> tempCanvas;
        TCanvas* c = C;
        TRect W = p;
        if (rotated) {
            // The label is laid out as horizontal text on a drawing with the piece's sides
            // swapped: a piece 40 wide and 200 high gets one 200 wide and 40 high. It is placed on
            // the piece at the end.
            temp = std::make_shared<TDrawing>(p.Bottom - p.Top, p.Right - p.Left, FEnv.UnitsPerInch);
            tempCanvas = std::make_unique<TCanvas>(*temp, FMetrics, FColors);
            tempCanvas->Font = C->Font;
            // No background is filled, so the piece already painted below stays visible around the
            // text.
            tempCanvas->Brush.Style = bsClear;
            c = tempCanvas.get();
            W = {0, 0, p.Bottom - p.Top, p.Right - p.Left};
        }
        if (FProcessed) {
            // The strip kept free for the processed end is at least one blank wide and at most the
            // panel's width. If the length scales to 2 pixels and a blank takes 4, it is 4.
            const std::int32_t e =
                std::min(X(FRootW), std::max(X(O.ProcessedPartLength), c->TextWidth(QStringLiteral(" "))));
            if (AlignedLeft(RP.PartsAlignment()))
                W.Left += e;
            else
                W.Right -= e;
        }
        c->Font.Color = style.FontColor;
        c->Brush.Style = bsClear;
        const std::int32_t m = FMargin;
        const std::int32_t wWidth = W.Right - W.Left, wHeight = W.Bottom - W.Top;
        bool drawn = true;
        // Line mode skips this because its row height already derives from the font.
        if (!FLine && c->TextHeight(FNumber) >= wHeight) {
            // Height 0 would mean the default size: a piece this low gets no label.
            if (wHeight - 1 < 1) {
                Shortened(first);
                drawn = false;
            } else {
                c->Font.Height = wHeight - 1;
            }
        }
        if (drawn) {
            const QString tail = first ? u' ' + FComment + u' ' + FTag : QString();
            // The dots and blank demand some room beyond the bare number; without it a size text
            // would be cut down to almost nothing.
            if (c->TextWidth(FNumber + QStringLiteral(".... ")) <= wWidth - 2 * m) {
                QString label = (O.ShowPanelNumber ? FNumber + u' ' + FSize : FSize) + tail;
                TRect T{W.Left + m, W.Top, W.Right - m, W.Bottom};
                if (c->TextWidth(label) <= T.Right - T.Left) {
                    c->TextOut(T.Left, T.Top, label);
                } else {
                    // Measured on a copy, since tfCalcRect changes the rectangle and T is still
                    // needed for the comparison and the fallback.
                    TRect calc = T;
                    c->DrawText(label, calc,
                                tfCalcRect | tfEditControl | tfEndEllipsis | tfModifyString | tfNoPrefix |
                                    tfWordBreak);
                    if (calc.Bottom - calc.Top <= T.Bottom - T.Top) {
                        c->DrawText(label, calc,
                                    tfEditControl | tfEndEllipsis | tfModifyString | tfNoClip | tfNoPrefix |
                                        tfWordBreak);
                    } else {
                        // The number is included here even when ShowPanelNumber is off, so a label
                        // cut by the ellipsis still identifies the part.
                        label = FNumber + u' ' + FSize + tail;
                        c->DrawText(label, T, tfEditControl | tfEndEllipsis | tfNoPrefix | tfWordBreak);
                        Shortened(first);
                    }
                }
            } else {
                Shortened(first);
                const std::int32_t nw = c->TextWidth(FNumber);
                // The number keeps its margins if it can, then gives them up, and only then
                // shrinks.
                if (nw <= wWidth - 2 * m) {
                    c->TextOut(W.Left + m, W.Top, FNumber);
                } else if (nw <= wWidth) {
                    c->TextOut(W.Left, W.Top, FNumber);
                } else if (nw > 0 && wWidth > 0) {
                    // Scales the type by available over needed width, rounding towards zero so
                    // that it does not come out too wide: 10 of 25 pixels at height -20 gives -8.
                    // A result of 0 would select the default size, so nothing is written then.
                    const std::int32_t h = Trunc(double(wWidth) / nw * c->Font.Height);
                    if (h != 0) {
                        c->Font.Height = h;
                        if (c->FontSize() > 4) c->TextOut(W.Left, W.Top, FNumber);
                    }
                }
            }
        }
        if (rotated) {
            // Finished before it is placed, so the temporary drawing is complete when C takes it.
            tempCanvas->Finish();
            C->Draw(p.Left, p.Top, temp, 1);
        }
    }

    // Writes the size of an unused area on it, turned when the area is taller than wide and the
    // text does not fit across. Unlike part labels it is never reported as shortened.
    void RemnantText(const TBoardNode& n, const TRect& r) {
        const QString text = Utf8(RP.TvmpSizeToStr(n.Size, RP.Precision(), -1)).trimmed();
        const std::int32_t m = FMargin;
        const bool rotated = n.Size.cx < n.Size.cy && C->TextWidth(text) > X(n.Size.cx) - m;
        // The margin is in pixels: added after scaling, so it does not grow with the zoom.
        const TRect A{X(n.Origin.x) + m, r.Top, X(n.Origin.x) + m + X(n.Size.cx), r.Top + Y(n.Size.cy)};
        std::shared_ptr<TDrawing> temp;
        std::unique_ptr<TCanvas> tempCanvas;
        TCanvas* c = C;
        TRect T = A;
        if (rotated) {
            temp = std::make_shared<TDrawing>(A.Bottom - A.Top, A.Right - A.Left, FEnv.UnitsPerInch);
            tempCanvas = std::make_unique<TCanvas>(*temp, FMetrics, FColors);
            tempCanvas->Brush.Style = bsClear;
            c = tempCanvas.get();
            // The swapped box gets the margin anew along its own horizontal axis, which is the
            // remnant's height.
            T = {m, 0, m + (A.Bottom - A.Top), A.Right - A.Left};
        }
        // A fresh temporary canvas does not yet have the parts font; without rotation this assigns
        // the font to itself.
        c->Font = C->Font;
        c->Font.Orientation = 0;
        c->Font.Color = ToTColor(ClassicColors()(RP.NotUsed.FontColor)); // as stored, whatever the display
        c->Brush.Style = bsClear;
        // SourceIndex may be negative or beyond the list, so it is checked before the stock's flag
        // is read.
        const bool processedStock = FLine && O.EdgeProcessing && L.SourceIndex >= 0 &&
                                    static_cast<std::size_t>(L.SourceIndex) < L.SourceList().size() &&
                                    L.SourceList()[static_cast<std::size_t>(L.SourceIndex)].ProcessedEnd;
        if (processedStock) {
            const bool touches =
                AlignedLeft(RP.PartsAlignment()) ? n.Origin.x == 0 : n.Origin.x + n.Size.cx == FRootW;
            // Only the remnant at the aligned end gives up room; elsewhere the processed stock end
            // is not part of it.
            if (touches) {
                // Pixels against pixels: the length is scaled, the blank's width is not.
                const std::int32_t e = std::min(
                    X(n.Size.cx), std::max(X(O.ProcessedPartLength), c->TextWidth(QStringLiteral(" "))));
                if (AlignedLeft(RP.PartsAlignment()))
                    T.Left += e;
                else
                    T.Right -= e;
            }
        }
        const std::int32_t tw = c->TextWidth(text);
        // Height is not tested in line mode, where the row height follows from the font.
        if (tw < T.Right - T.Left - m && (FLine || c->TextHeight(text) <= T.Bottom - T.Top)) {
            c->DrawText(text, T, tfNoPrefix | tfSingleLine);
        } else {
            // For negative heights the larger value is the smaller type: height -20 in a box 15
            // high gives max(-20, -12) = -12, while a box 40 high gives -32 and keeps -20.
            const std::int32_t h = std::max(c->Font.Height, -Round(0.8 * (T.Bottom - T.Top)));
            if (h != 0) { // 0 would be the default size, not a smaller one
                c->Font.Height = h;
                if (c->FontSize() > 4)
                    c->DrawText(text, T,
                                tfEditControl | tfEndEllipsis | tfModifyString | tfNoPrefix | tfWordBreak);
            }
        }
        if (rotated) {
            tempCanvas->Finish();
            C->Draw(A.Left, A.Top, temp, 1);
        }
    }

    const TPanelSaw& L;
    const TRectPacking& RP;
    const TRectPackingOptions& O;
    double FScale;
    // Compared with part indexes in PartBlock, so all pieces of the selected part are highlighted.
    std::int32_t FSel;
    bool FDisplay;
    const TLayoutDrawEnv& FEnv;
    const IFontMetricsSource* FMetrics = nullptr;
    TColorResolver FColors;
    bool FLine = false;
    std::int32_t FRootW = 0;
    std::int32_t FRow = 0;
    // Set only while Render runs; the drawing helpers must not be called outside it.
    TCanvas* C = nullptr;
    TLayoutRendering* FOut = nullptr;
    // Half a blank of the parts font in pixels, measured again for each node.
    std::int32_t FMargin = 0;
    // The block being drawn.
    std::int32_t FPart = 0;
    // This flag and the texts below are set by PartBlock and read by FitPartsLabel for each piece.
    bool FProcessed = false;
    QString FNumber, FSize, FComment, FTag;
};

// Trims and scale of the annotations: the options' trims when they are shown,
// else none and the untrimmed layout stretched to the framed width.
struct TAnnotationFrame {
    // Pixels per layout unit; the trims beside it are in layout units and still have to be scaled.
    double S = 0;
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
TAnnotationFrame FrameOf(const TPanelSaw& layout, double scale) {
    const TRectPackingOptions& o = layout.RectPacking->Options;
    TAnnotationFrame f;
    if (o.ShowTrimming) {
        f.S = scale;
        f.Left = o.LeftTrimSize;
        f.Top = o.TopTrimSize;
        f.Right = o.RightTrimSize;
        f.Bottom = o.BottomTrimSize;
    } else {
        const std::int32_t rootW = layout.RootNode ? layout.RootNode->Size.cx : 0;
        // The same stretch as in DrawWithFrame, so annotations land on the framed picture. Frame
        // width 1000, root width 980 and scale 0.5 give 0.5102, and the root again fills 500
        // pixels. A zero root width keeps the scale and avoids the division.
        f.S = rootW > 0 ? scale * layout.FrameSize().cx / rootW : scale;
    }
    return f;
}

// The result depends on the order of the values, so two fields that swap contents normally give
// another key. Unsigned overflow simply wraps.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

} // namespace

// The circled digits lie in three separate Unicode ranges, so 25 becomes U+3251 + 4 = U+3255.
// Outside 1 to 50 the result is empty, and callers switch to "(n)" there.
QString CircledNumber(int n) {
    if (n >= 1 && n <= 20) return QChar(char16_t(0x2460 + n - 1));
    if (n >= 21 && n <= 35) return QChar(char16_t(0x3251 + n - 21));
    if (n >= 36 && n <= 50) return QChar(char16_t(0x32B1 + n - 36));
    return {};
}

// The luminance change is on a scale of 240 and is converted to Qt's 255: -25 becomes -26 after
// integer division. Clamping keeps very dark or light colours valid.
TColor GetShadowColor(TColor color, int luminance, const TColorResolver& colors) {
    QColor c = QColor::fromRgb(colors(color));
    int h, s, l;
    c.getHsl(&h, &s, &l);
    l = std::clamp(l + luminance * 255 / 240, 0, 255);
    c.setHsl(h, s, l);
    return ToTColor(c.rgb());
}

// The unnamed index is accepted but has no effect on the picture. Despite its name selNodeIndex is
// compared with part indexes.
TLayoutRendering InDraw(const TPanelSaw& layout, double scale, std::int32_t, std::int32_t selNodeIndex,
                        bool display, const TLayoutDrawEnv& env) {
    if (!layout.RectPacking) return {std::make_shared<TDrawing>(0, 0, env.UnitsPerInch), {}, {}, 0, {}};
    return TLayoutPainter(layout, scale, selNodeIndex, display, env).Render();
}

// Draws the layout inside its trims, or stretched to the same width when trims are hidden. The
// rectangles in DrawnList stay relative to the inner drawing, so a caller has to add LayoutOffset
// to find them in the framed one.
TLayoutRendering DrawWithFrame(const TPanelSaw& layout, double scale, std::int32_t pointNodeIndex,
                               std::int32_t selNodeIndex, const TLineStyle& lineStyle, bool display,
                               const TLayoutDrawEnv& env) {
    if (!layout.RectPacking || !layout.RootNode)
        return {std::make_shared<TDrawing>(0, 0, env.UnitsPerInch), {}, {}, 0, {}};
    const TRectPacking& rp = *layout.RectPacking;
    const TRectPackingOptions& o = rp.Options;
    const bool line = rp.LineMode();
    const std::int32_t rootW = layout.RootNode->Size.cx;
    const std::int32_t row = Round(std::abs(double(rp.PartsFont.Height)) * 1.45 * o.LineHeightCount);
    double s = scale;
    std::int32_t w, h;
    if (o.ShowTrimming) {
        w = Round(layout.FrameSize().cx * s);
        h = line ? row : Round(layout.FrameSize().cy * s);
    } else {
        // Changes the scale so that the bare root takes the width of the whole frame; the inner
        // drawing below must use this value too.
        if (rootW > 0) s = scale * layout.FrameSize().cx / rootW;
        w = Round(rootW * s);
        h = line ? row : Round(layout.RootNode->Size.cy * s);
    }
    TLayoutRendering inner = InDraw(layout, s, pointNodeIndex, selNodeIndex, display, env);
    auto framed = std::make_shared<TDrawing>(std::max(0, w), std::max(0, h), env.UnitsPerInch);
    TCanvas c(*framed, env.Metrics,
              display ? (env.DisplayColors ? env.DisplayColors : ScreenColors()) : ClassicColors());
    // Without trims the frame would coincide with the panel's own edges, so it is left out.
    if (o.ShowTrimming && layout.XTrim() + o.TopTrimSize + o.BottomTrimSize > 0) {
        c.Pen.Style = lineStyle.Style;
        c.Pen.Width = lineStyle.Width;
        c.Pen.Geometric = true;
        c.Pen.SquareCap = true;
        c.Pen.Color = ToTColor(c.Colors()(lineStyle.Color));
        if (layout.PartitionCount == 0) {
            c.Brush.Style = bsClear;
            c.Rectangle(0, 0, w, h);
        } else if (layout.PartitionIndex == 0) {
            // First partition: the right side stays open. The pen goes back along the top so that
            // the outline remains one connected path.
            c.MoveTo(0, 0);
            c.LineTo(w, 0);
            c.LineTo(0, 0);
            c.LineTo(0, h);
            c.LineTo(w, h);
        } else if (layout.PartitionIndex == layout.PartitionCount - 1) {
            // Last partition: the left side stays open.
            c.MoveTo(0, 0);
            c.LineTo(w, 0);
            c.LineTo(w, h);
            c.LineTo(0, h);
        } else {
            // Partitions in between get only the top and bottom lines.
            c.MoveTo(0, 0);
            c.LineTo(w, 0);
            c.MoveTo(0, h);
            c.LineTo(w, h);
        }
    }
    TPoint offset;
    if (o.ShowTrimming) offset = {Round(layout.LeftTrim() * s), line ? 0 : Round(o.TopTrimSize * s)};
    // An empty inner drawing has nothing to place.
    if (inner.Drawing->Width > 0 && inner.Drawing->Height > 0) c.Draw(offset.x, offset.y, inner.Drawing);
    c.Finish();
    inner.Drawing = framed;
    inner.LayoutOffset = offset;
    return inner;
}

namespace {

// Hashes the inputs of a screen rendering into one number. A setting newly used in drawing must be
// mixed in here as well, or ADraw keeps returning the old pixmap after it changes. RectPacking
// must not be null.
std::uint64_t PictureKey(const TPanelSaw& layout, double scale, std::int32_t sel, const TLayoutDrawEnv& env) {
    const TRectPacking& rp = *layout.RectPacking;
    const TRectPackingOptions& o = rp.Options;
    std::uint64_t h = std::hash<double>{}(scale);
    h = Mix(h, static_cast<std::uint64_t>(sel));
    h = Mix(h, std::hash<std::string>{}(rp.PartsFont.Name));
    h = Mix(h, static_cast<std::uint64_t>(rp.PartsFont.Height) ^ (std::uint64_t{rp.PartsFont.Style} << 32));
    auto style = [&](const TPartsBrushStyle& s) {
        h = Mix(h, static_cast<std::uint32_t>(s.Back));
        h = Mix(h, static_cast<std::uint32_t>(s.BrushColor));
        h = Mix(h, static_cast<std::uint32_t>(s.FontColor));
        h = Mix(h, static_cast<std::uint32_t>(s.PenColor));
        h = Mix(h, static_cast<std::uint32_t>(s.Style));
    };
    for (const TPartsBrushStyle& s : rp.PartsBrushStyleList)
        style(s);
    style(rp.NotUsed);
    style(rp.GeneralParts);
    for (std::int64_t v :
         {std::int64_t{o.ShowPanelNumber}, std::int64_t{o.QuantityIndication}, std::int64_t{o.EdgeProcessing},
          std::int64_t{o.ProcessedPartLength}, std::int64_t{o.LineHeightCount},
          std::int64_t{rp.PartsAlignment()}, std::int64_t{rp.Precision()}, std::int64_t{o.LengthFormat},
          std::int64_t{o.SwapXY}})
        h = Mix(h, static_cast<std::uint64_t>(v));
    // The separator keeps the pair apart: "ab" with "c" and "a" with "bc" would otherwise hash
    // alike.
    h = Mix(h, std::hash<std::string>{}(o.Classifier1D + '\n' + o.Classifier2D));
    // The metrics source counts by address, so a different object forces a redraw even if it
    // measures the same.
    h = Mix(h, reinterpret_cast<std::uintptr_t>(env.Metrics));
    // Screen colours can follow the palette, so a theme change must give a new key. Without an
    // application object there is no palette to ask.
    if (QGuiApplication::instance())
        h = Mix(h, static_cast<std::uint64_t>(QGuiApplication::palette().cacheKey()));
    WalkPreOrder(layout.RootNode.get(), [&](const TBoardNode* n) {
        h = Mix(h, static_cast<std::uint64_t>(n->Category));
        // The inner cast stops sign extension: a y of -1 would otherwise set the upper 32 bits and
        // wipe out x.
        h = Mix(h, (std::uint64_t(std::uint32_t(n->Origin.x)) << 32) | std::uint32_t(n->Origin.y));
        h = Mix(h, (std::uint64_t(std::uint32_t(n->Size.cx)) << 32) | std::uint32_t(n->Size.cy));
        h = Mix(h, (std::uint64_t(std::uint32_t(n->colCount)) << 32) | std::uint32_t(n->RowCount));
        h = Mix(h, static_cast<std::uint32_t>(n->PartsIndex));
    });
    return h;
}

} // namespace

// Returns the layout's cached picture and renders only when the key differs or no pixmap exists.
// The reference belongs to layout.Bitmap, so it ends when ADrawOff resets that or the layout goes
// away.
const TLayoutScreenImage& ADraw(TPanelSaw& layout, double scale, std::int32_t pointNodeIndex,
                                std::int32_t selNodeIndex, const TLayoutDrawEnv& env) {
    // Bitmap may be empty or hold another kind of object; in both cases a new cache takes its
    // place.
    auto* cache = dynamic_cast<TLayoutScreenImage*>(layout.Bitmap.get());
    if (!cache) {
        layout.Bitmap = std::make_unique<TLayoutScreenImage>();
        cache = static_cast<TLayoutScreenImage*>(layout.Bitmap.get());
    }
    if (!layout.RectPacking) return *cache;
    const std::uint64_t key = PictureKey(layout, scale, selNodeIndex, env);
    if (!cache->Pixmap.isNull() && cache->Pixmap.height() > 0 && cache->Key == key) return *cache;
    TLayoutRendering r = InDraw(layout, scale, pointNodeIndex, selNodeIndex, true, env);
    cache->Key = key;
    cache->DrawnList = std::move(r.DrawnList);
    cache->DrawPartsCount = r.DrawPartsCount;
    // Counts actual renderings, not calls, which shows whether the cache is hit.
    ++cache->Renderings;
    // Cleared first, so that if no image can be made the old picture does not survive under the
    // new key, and the next call tries again.
    cache->Pixmap = QPixmap();
    const QColor face = QColor::fromRgba((env.DisplayColors ? env.DisplayColors : ScreenColors())(clBtnFace));
    const QImage image = RenderToImage(*r.Drawing, face);
    // QPixmap needs a running QGuiApplication; without one only the list and counts are filled.
    if (!image.isNull() && QGuiApplication::instance()) cache->Pixmap = QPixmap::fromImage(image);
    return *cache;
}

// Renders for output other than the screen: classic colours, no highlight, and the list of
// shortened parts filled. References obtained from ADraw are invalid afterwards.
TLayoutRendering ADrawOff(TPanelSaw& layout, double scale, std::int32_t pointNodeIndex,
                          std::int32_t selNodeIndex, const TLayoutDrawEnv& env) {
    layout.Bitmap.reset();
    return InDraw(layout, scale, pointNodeIndex, selNodeIndex, false, env);
}

// ---- Annotations ----

namespace {

// Draws the upper cut lines and writes the sizes of the pieces they separate around the panel.
// With Calc nothing is painted, but notes are still appended and the top and bottom flags still
// set, so a measuring pass and a drawing pass on one list would enter the notes twice.
class TAnnotator {
public:
    TAnnotator(const TPanelSaw& layout, TCanvas& canvas, const TLineStyle& style, QStringList& notes,
               const TCanvasFont& font, bool maruNum, bool calc)
        : L(layout), RP(*layout.RectPacking), C(canvas), Style(style), Notes(notes), Font(font),
          MaruNum(maruNum), Calc(calc) {}

    void Run(std::int32_t x, std::int32_t y, double scale, bool& topOut, bool& bottomOut) {
        F = FrameOf(L, scale);
        const TBoardNode& root = *L.RootNode;
        // The panel in canvas pixels without trims; positions inside it add the trims before
        // scaling.
        P = {x, y, x + Round(root.Size.cx * F.S), y + Round(root.Size.cy * F.S)};
        H0 = Font.Height;
        Counter = 0;
        CutStep(root, 0);
        topOut = TopOut;
        bottomOut = BottomOut;
    }

private:
    std::int32_t Px(double v) const { return Round(v * F.S) + P.Left; }
    std::int32_t Py(double v) const { return Round(v * F.S) + P.Top; }

    // Returns true if this node got its own line. On false the parent writes the node's size
    // instead, so sizes appear only where the lines stop dividing.
    bool CutStep(const TBoardNode& n, std::int32_t depth) {
        // Set anew at each step because SizeText replaces the pen between two cuts.
        C.Pen = TCanvasPen{};
        C.Pen.Style = Style.Style;
        C.Pen.Width = Style.Width;
        C.Pen.Geometric = true;
        C.Pen.SquareCap = true;
        C.Pen.Color = static_cast<TColor>(static_cast<std::uint32_t>(Style.Color) & 0xFFFFFFu);
        const std::int32_t th = C.TextHeight(QStringLiteral("H"));
        if (depth >= Style.Level || depth >= MaxLineDepth || !n.IsCut()) return false;
        // Both sides need at least two parts; a cut that splits off a single part gets no line.
        if (!n.Child[0] || !n.Child[1] || NodePartsCount(n.Child[0].get()) < 2 ||
            NodePartsCount(n.Child[1].get()) < 2)
            return false;
        const std::int32_t fh = std::abs(C.Font.Height);
        const TBoardNode& first = *n.Child[0];
        const TBoardNode& root = *L.RootNode;
        const std::int32_t half = L.KerfSize() / 2;
        std::int32_t x1, y1, x2, y2;
        // A line that reaches the panel's edge runs on by the font height, in pixels after scaling.
        if (n.Category == cgVCut) {
            // The line runs in the middle of the kerf: origin 0, first child 500, trim 10 and kerf
            // 4 give 512 before scaling.
            x1 = x2 = Px(double(n.Origin.x) + first.Size.cx + F.Left + half);
            y1 = n.Origin.y == 0 ? P.Top - fh : Py(double(n.Origin.y) + F.Top);
            const bool bottom = n.Origin.y + n.Size.cy == root.Size.cy;
            // At the panel's lower edge the line also crosses the bottom trim before it runs on.
            y2 = Py(double(n.Origin.y) + n.Size.cy + F.Top + (bottom ? F.Bottom : 0)) + (bottom ? fh : 0);
        } else {
            y1 = y2 = Py(double(n.Origin.y) + first.Size.cy + F.Top + half);
            x1 = n.Origin.x == 0 ? P.Left - fh : Px(double(n.Origin.x) + F.Left);
            const bool right = n.Origin.x + n.Size.cx == root.Size.cx;
            x2 = Px(double(n.Origin.x) + n.Size.cx + F.Left + (right ? F.Right : 0)) + (right ? fh : 0);
        }
        if (!Calc) {
            C.MoveTo(x1, y1);
            C.LineTo(x2, y2);
        }
        // Recursion is bounded by both the style's level and MaxLineDepth, whichever is lower.
        for (int k = 0; k < 2; ++k) {
            const TBoardNode& child = *n.Child[k];
            if (!CutStep(child, depth + 1)) SizeText(child, th);
        }
        return true;
    }

    // Replaces a size that does not fit by a running number and puts number and size into the
    // notes. After 50, or without circled digits, the form is "(51)".
    QString Marker(const QString& size) {
        ++Counter;
        if (MaruNum && Counter <= 50) {
            Notes << CircledNumber(Counter) + size;
            return CircledNumber(Counter);
        }
        const QString m = u'(' + QString::number(Counter) + u')';
        Notes << m + size;
        return m;
    }

    // Goes down one unit at a time and stops at 1, so the height never becomes 0 and the loop ends
    // even if the text still does not fit. The first step makes the height positive.
    void Shrink(const QString& text, std::int32_t limit) {
        while (std::abs(C.Font.Height) > 1 && C.TextWidth(text) > limit)
            C.Font.Height = std::abs(C.Font.Height) - 1;
    }

    void Write(std::int32_t x, std::int32_t y, const QString& text) {
        C.Brush.Style = bsClear;
        if (!Calc) C.TextOut(x, y, text);
    }

    void Box(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
        if (!Calc) C.Rectangle(left, top, left + width, top + height);
    }

    // Places a size beside the panel or above or below it, depending on which edges the piece
    // touches and where the text fits. If it fits nowhere, a marker stands in for it.
    void SizeText(const TBoardNode& ch, std::int32_t th) {
        C.Font.Name = Font.Name;
        // Undoes what Shrink did to the previous text.
        C.Font.Height = H0;
        C.Font.Color = Style.Color;
        C.Font.Style = 0;
        C.Font.Orientation = 0;
        C.Pen = TCanvasPen{};
        C.Pen.Color = static_cast<TColor>(static_cast<std::uint32_t>(Style.Color) & 0xFFFFFFu);
        QString T = Utf8(RP.TvmpSizeToStr(ch.Size, RP.Precision(), -1));
        const TBoardNode& root = *L.RootNode;
        const std::int32_t W = C.TextWidth(T);
        const std::int32_t cw = Round(ch.Size.cx * F.S), chh = Round(ch.Size.cy * F.S);
        const std::int32_t half = th / 2, q = th / 4, e = th / 8;
        const bool lr = ch.Origin.x == 0 || ch.Origin.x + ch.Size.cx == root.Size.cx;
        const bool tb = ch.Origin.y == 0 || ch.Origin.y + ch.Size.cy == root.Size.cy;
        // Beside the panel if the piece reaches neither top nor bottom, or if it lies at a side
        // and only its height has room. With th 16, width 40, height 120 and text 60: 60 > 32 and
        // 60 <= 112, so it goes to the side.
        const bool side = (lr && W > cw - half && W <= chh - half) || !tb;
        if (side) {
            if (W <= chh - half) {
                std::int32_t y = Round(ch.Origin.y * F.S) + P.Top + q;
                if (ch.Origin.y > 0) y += Round(F.Top * F.S);
                const std::int32_t x =
                    ch.Origin.x == 0 ? P.Left : P.Right + th + Round((double(F.Left) + F.Right) * F.S);
                // The text runs downwards, so x is the box's right side and the box starts th to
                // its left; its height comes from the text's width.
                Box(x - th, y - q, C.TextHeight(T), W + half);
                // In tenths of a degree, so 270 degrees.
                C.Font.Orientation = 2700;
                Write(x + e, y, T);
            } else {
                T = Marker(T);
                Shrink(T, chh);
                const std::int32_t x = ch.Origin.x == 0 ? P.Left - C.TextWidth(T) - q
                                                        : P.Right + Round((double(F.Left) + F.Right) * F.S);
                const std::int32_t y = Round(ch.Origin.y * F.S) + P.Top + Round(F.Top * F.S);
                C.Font.Orientation = 0;
                Write(x + e, y, T);
            }
            return;
        }
        std::int32_t x = ch.Origin.x == 0 ? P.Left : Round((double(ch.Origin.x) + F.Left) * F.S) + P.Left;
        std::int32_t y;
        // A piece that touches both edges is labelled above. The flags tell the caller on which
        // sides text was placed.
        if (ch.Origin.y == 0) {
            y = P.Top - C.TextHeight(T);
            TopOut = true;
        } else {
            y = P.Bottom + Round((double(F.Top) + F.Bottom) * F.S);
            BottomOut = true;
        }
        if (W <= cw - half) {
            Box(x, y, W + q, C.TextHeight(T));
            Write(x + e, y, T);
        } else {
            if (ch.Origin.x == 0) x = P.Left - th;
            T = Marker(T);
            // Only markers of pieces away from the left and right edges are shrunk; at an edge
            // they keep their size.
            if (!lr) Shrink(T, cw);
            Write(x + e, y, T);
        }
    }

    const TPanelSaw& L;
    const TRectPacking& RP;
    TCanvas& C;
    // This and the references around it belong to the caller and must last until Run returns.
    const TLineStyle& Style;
    QStringList& Notes;
    const TCanvasFont& Font;
    bool MaruNum;
    bool Calc;
    TAnnotationFrame F;
    TRect P;
    // The font height at the start, to which each size text returns.
    std::int32_t H0 = 0;
    int Counter = 0;
    bool TopOut = false, BottomOut = false;
};

} // namespace

// Adds nothing to a layout with fewer than five drawn pieces, but both flags are still set to
// false. The rotation numbers come last so that they lie over the cut lines.
void DrawAddLine(const TPanelSaw& layout, const TLayoutRendering& last, std::int32_t x, std::int32_t y,
                 TCanvas& canvas, double scale, const TLineStyle& addLineStyle, QStringList& stringList,
                 const TCanvasFont& aFontGiven, bool maruNum, bool& topOut, bool& bottomOut, bool dtCalc) {
    const TCanvasFont aFont = aFontGiven; // it may be the canvas's own font, which the texts change
    topOut = bottomOut = false;
    if (last.DrawPartsCount < 5 || !layout.RectPacking || !layout.RootNode || !std::isfinite(scale)) return;
    TAnnotator(layout, canvas, addLineStyle, stringList, aFont, maruNum, dtCalc)
        .Run(x, y, scale, topOut, bottomOut);
    // The last size text may have been vertical, and the canvas belongs to the caller.
    canvas.Font.Orientation = 0;
    if (!dtCalc)
        DrawRotationsNumber(layout, x, y, canvas, scale, addLineStyle, aFont, maruNum,
                            layout.RectPacking->Options.DrawRotationsNumberLimit);
}

// Writes each cut's rotation number on the middle of its line. Linear layouts and a limit of 0 or
// less get none.
void DrawRotationsNumber(const TPanelSaw& layout, std::int32_t x, std::int32_t y, TCanvas& canvas,
                         double scale, const TLineStyle& addLineStyle, const TCanvasFont& aFontGiven,
                         bool maruNum, std::int32_t numberLimit) {
    const TCanvasFont aFont = aFontGiven;
    if (!layout.RectPacking || !layout.RootNode || layout.RectPacking->LineMode() || numberLimit <= 0) return;
    const TAnnotationFrame f = FrameOf(layout, scale);
    canvas.Font = aFont;
    const TBoardNode& root = *layout.RootNode;
    const std::int32_t half = layout.KerfSize() / 2;
    auto px = [&](double v) { return Round(v * f.S) + x; };
    auto py = [&](double v) { return Round(v * f.S) + y; };
    std::vector<const TBoardNode*> stack{&root};
    while (!stack.empty()) {
        const TBoardNode* n = stack.back();
        stack.pop_back();
        // Skips the whole subtree, so cuts below one that exceeds the limit are not visited even
        // if their own numbers are lower.
        if (!n->IsCut() || n->RotationsNumber > numberLimit || !n->Child[0]) continue;
        const TBoardNode& first = *n->Child[0];
        std::int32_t x1, y1, x2, y2;
        if (n->Category == cgVCut) {
            x1 = x2 = px(double(n->Origin.x) + first.Size.cx + f.Left + half);
            // Starts at the frame's edge without the run-on that CutStep adds, so the number is
            // centred on the cut itself.
            y1 = py(n->Origin.y == 0 ? 0.0 : double(n->Origin.y) + f.Top);
            const bool bottom = n->Origin.y + n->Size.cy == root.Size.cy;
            y2 = py(double(n->Origin.y) + n->Size.cy + f.Top + (bottom ? f.Bottom : 0));
        } else {
            y1 = y2 = py(double(n->Origin.y) + first.Size.cy + f.Top + half);
            x1 = px(n->Origin.x == 0 ? 0.0 : double(n->Origin.x) + f.Left);
            const bool right = n->Origin.x + n->Size.cx == root.Size.cx;
            x2 = px(double(n->Origin.x) + n->Size.cx + f.Left + (right ? f.Right : 0));
        }
        const TPoint anchor =
            n->Category == cgVCut ? TPoint{x1, y1 + (y2 - y1) / 2} : TPoint{x1 + (x2 - x1) / 2, y1};
        const std::int32_t number = n->RotationsNumber;
        const QString text = maruNum && number >= 1 && number <= 50 ? CircledNumber(number)
                                                                    : u'(' + QString::number(number) + u')';
        // Restored for each label before measuring, since the colour is changed further down.
        canvas.Font = aFont;
        const std::int32_t tw = canvas.TextWidth(text), th = canvas.TextHeight(text);
        const std::int32_t left = anchor.x - tw / 2, top = anchor.y - th / 2;
        canvas.Pen = TCanvasPen{};
        // Pen and brush in the window colour blank out the line behind the number.
        canvas.Pen.Color = clWindow;
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = clWindow;
        // A circled digit is one character and gets a round patch as wide as the text; "(7)" gets
        // a rounded box. With th 20 and tw 14, d is 4, so the circle spans 4 to 18 below the top.
        if (text.size() == 1) {
            const std::int32_t d = (th - tw) / 2 + 1;
            canvas.Ellipse(left, top + d, left + tw, top + tw + d);
        } else {
            canvas.RoundRect(left, top, left + tw, top + th, th, th);
        }
        canvas.Brush.Style = bsClear;
        canvas.Font.Color = addLineStyle.Color;
        canvas.TextOut(left, top, text);
        if (n->Child[1]) stack.push_back(n->Child[1].get());
        stack.push_back(n->Child[0].get());
    }
}

// Marks processed ends over an existing linear drawing, using the rectangles in last.DrawnList.
// Their node pointers lead into the layout's tree, so that tree must not have been rebuilt since
// the rendering.
void DrawEdgeProcessing(const TPanelSaw& layout, const TLayoutRendering& last, std::int32_t x, std::int32_t y,
                        double aScale, TCanvas& aCanvas, std::int32_t selNodeIndex) {
    if (!layout.RectPacking || !layout.RootNode) return;
    const TRectPacking& rp = *layout.RectPacking;
    const TRectPackingOptions& o = rp.Options;
    if (!rp.LineMode() || !o.EdgeProcessing) return;
    const double h = std::abs(double(rp.PartsFont.Height)) * 1.45 * o.LineHeightCount;
    const std::int32_t w =
        std::max(Round(o.ProcessedPartLength * aScale), aCanvas.TextWidth(QStringLiteral(" ")));
    // The mark stands out by an eighth of the row above and below: a row 40 high gives a top of -5
    // and a height of 50.
    const std::int32_t markTop = Round(-0.125 * h), markHeight = Round(1.25 * h);
    const bool left = AlignedLeft(rp.PartsAlignment());
    const std::int32_t rootW = layout.RootNode->Size.cx;
    for (const TDrawn& d : last.DrawnList) {
        const TBoardNode* n = d.BoardNode;
        if (!n) continue;
        TPartsBrushStyle style;
        bool part = false;
        if (n->Category == cgSpace) {
            // A remnant is marked only if it reaches the aligned end of the panel.
            if (!(left ? n->Origin.x == 0 : n->Origin.x + n->Size.cx == rootW)) continue;
            style = rp.NotUsed;
        } else if (n->Category == cgPartsSide && n->PartsIndex >= 0 &&
                   static_cast<std::size_t>(n->PartsIndex) < layout.PartsList().size() &&
                   layout.PartsList()[static_cast<std::size_t>(n->PartsIndex)].ProcessedEnd) {
            part = true;
            const std::int32_t p = n->PartsIndex;
            if (p == selNodeIndex && selNodeIndex >= 0)
                style = HighlightStyle();
            else if (static_cast<std::size_t>(p) < rp.PartsBrushStyleList.size())
                style = rp.PartsBrushStyleList[static_cast<std::size_t>(p)];
            else
                style = rp.GeneralParts;
        } else {
            continue;
        }
        // Never wider than the piece itself. For right alignment a piece from 100 to 160 with a 20
        // wide mark gets it at 140, plus x.
        const std::int32_t mw = std::min(w, d.Rect.Right - d.Rect.Left);
        const std::int32_t mx = (left ? d.Rect.Left : d.Rect.Right - mw) + x;
        const TRect mark{mx, markTop + y, mx + mw, markTop + y + markHeight};
        aCanvas.Pen = TCanvasPen{};
        aCanvas.Pen.Color = style.PenColor;
        aCanvas.Brush.Style = bsSolid;
        // On a part the mark is a darker shade of the part's own colour so that it stands out; a
        // remnant keeps its back colour.
        aCanvas.Brush.Color = part ? GetShadowColor(style.Back, -25, aCanvas.Colors()) : style.Back;
        aCanvas.Rectangle(mark);
        if (style.Style != bsClear) {
            aCanvas.Brush.Color = style.BrushColor;
            aCanvas.Brush.Style = style.Style;
            aCanvas.Rectangle(mark);
        }
        aCanvas.Brush.Style = bsClear;
    }
}

} // namespace tvm
