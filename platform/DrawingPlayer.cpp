#include "platform/DrawingPlayer.h"

#include "platform/FontMetrics.h"
#include "platform/QtColor.h"

#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tvm {

namespace {

QColor Color(TDrawColor c) {
    return QColor::fromRgba(c);
}

// The hatch of a rectangle as lines 8 units apart, aligned to the drawing's
// origin: a pattern brush costs a blend of every pixel, lines only their own.
void HatchRect(QPainter& p, const TRect& r, TBrushStyle style, const QColor& color) {
    constexpr int Step = 8;
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    // Pixel centres of the rectangle's first and last columns and rows.
    const double l = r.Left + 0.5, t = r.Top + 0.5, rt = r.Right - 0.5, b = r.Bottom - 0.5;
    auto firstAtOrAbove = [](double v) { return std::ceil(v / Step) * Step; };
    QVector<QLineF> lines;
    const bool horizontal = style == bsHorizontal || style == bsCross;
    const bool vertical = style == bsVertical || style == bsCross;
    const bool down = style == bsFDiagonal || style == bsDiagCross; // "\\": x - y constant
    const bool up = style == bsBDiagonal || style == bsDiagCross;   // "/": x + y constant
    if (horizontal)
        for (double y = firstAtOrAbove(r.Top) + 0.5; y <= b; y += Step)
            lines << QLineF(l, y, rt, y);
    if (vertical)
        for (double x = firstAtOrAbove(r.Left) + 0.5; x <= rt; x += Step)
            lines << QLineF(x, t, x, b);
    if (down)
        for (double c = firstAtOrAbove(l - b); c <= rt - t; c += Step) {
            const double x0 = std::max(l, t + c), x1 = std::min(rt, b + c);
            if (x0 <= x1) lines << QLineF(x0, x0 - c, x1, x1 - c);
        }
    if (up)
        for (double c = firstAtOrAbove(l + t); c <= rt + b; c += Step) {
            const double x0 = std::max(l, c - b), x1 = std::min(rt, c - t);
            if (x0 <= x1) lines << QLineF(x0, c - x0, x1, c - x1);
        }
    // Drawn within a clip: Qt's clipped cosmetic lines are the fast ones.
    p.save();
    p.setClipRect(QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), Qt::IntersectClip);
    p.setPen(QPen(color, 0));
    p.drawLines(lines);
    p.restore();
}

class TPlayer {
public:
    explicit TPlayer(QPainter& painter) : P(painter) {}

    void Play(const TDrawing& d, int depth) {
        if (depth > TDrawing::MaxDepth) return;
        std::vector<QPen> pens;
        pens.reserve(d.Pens.size());
        for (const TDrawPen& p : d.Pens) {
            QPen pen(Color(p.Color), std::max(1, p.Width), QtPenStyle(p.Style),
                     p.SquareCap ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
            pens.push_back(pen);
        }
        std::vector<QFont> fonts;
        fonts.reserve(d.Fonts.size());
        for (const TDrawFont& f : d.Fonts)
            fonts.push_back(ToQFont(f));

        const QTransform base = P.worldTransform();
        std::int32_t curPen = -2, curBrush = -2, curFont = -2;
        auto usePen = [&](std::int32_t i) {
            if (i == curPen) return;
            curPen = i;
            if (i < 0)
                P.setPen(Qt::NoPen);
            else
                P.setPen(pens[static_cast<std::size_t>(i)]);
        };
        // A hatch over a background takes two passes: the background, then the pattern.
        auto fillWith = [&](std::int32_t i, const auto& shape) {
            if (i < 0) return;
            const TDrawBrush& b = d.Brushes[static_cast<std::size_t>(i)];
            const Qt::BrushStyle style = QtBrushStyle(b.Style);
            P.setPen(Qt::NoPen);
            curPen = -2;
            curBrush = -2;
            if (style != Qt::SolidPattern && qAlpha(b.Back) != 0) {
                P.setBrush(Color(b.Back));
                shape();
            }
            P.setBrush(QBrush(Color(b.Color), style));
            shape();
        };

        for (const TDrawItem& item : d.Items) {
            const TRect& r = item.Rect;
            const double w = r.Right - r.Left, h = r.Bottom - r.Top;
            switch (item.Op) {
            case TDrawOp::Rectangle:
            case TDrawOp::FillRect: {
                const TDrawBrush* hatch =
                    item.Brush >= 0 ? &d.Brushes[static_cast<std::size_t>(item.Brush)] : nullptr;
                if (hatch && hatch->Style != bsSolid) {
                    if (qAlpha(hatch->Back) != 0) P.fillRect(QRectF(r.Left, r.Top, w, h), Color(hatch->Back));
                    HatchRect(P, r, hatch->Style, Color(hatch->Color));
                    curPen = curBrush = curFont = -2;
                } else {
                    fillWith(item.Brush, [&] { P.drawRect(QRectF(r.Left, r.Top, w, h)); });
                }
                if (item.Op == TDrawOp::Rectangle && item.Pen >= 0 && w > 0 && h > 0) {
                    usePen(item.Pen);
                    if (curBrush != -1) {
                        P.setBrush(Qt::NoBrush);
                        curBrush = -1;
                    }
                    P.drawRect(QRectF(r.Left + 0.5, r.Top + 0.5, w - 1, h - 1));
                }
                break;
            }
            case TDrawOp::Ellipse:
            case TDrawOp::RoundRect: {
                const QRectF box(r.Left + 0.5, r.Top + 0.5, w - 1, h - 1);
                auto shape = [&] {
                    if (item.Op == TDrawOp::Ellipse)
                        P.drawEllipse(box);
                    else
                        P.drawRoundedRect(box, item.A / 2.0, item.B / 2.0);
                };
                fillWith(item.Brush, shape);
                if (item.Pen >= 0) {
                    usePen(item.Pen);
                    P.setBrush(Qt::NoBrush);
                    curBrush = -1;
                    shape();
                }
                break;
            }
            case TDrawOp::Polyline: {
                if (item.Pen < 0 || item.Count < 2) break;
                usePen(item.Pen);
                QPolygonF poly;
                poly.reserve(item.Count);
                for (std::int32_t k = 0; k < item.Count; ++k) {
                    const TPoint& pt = d.Points[static_cast<std::size_t>(item.Index + k)];
                    poly << QPointF(pt.x + 0.5, pt.y + 0.5);
                }
                P.drawPolyline(poly);
                break;
            }
            case TDrawOp::Text: {
                QTransform t = base;
                t.translate(r.Left, r.Top);
                if (item.A != 0) t.rotate(-item.A / 10.0);
                P.setWorldTransform(t);
                if (qAlpha(item.Back) != 0) P.fillRect(QRectF(0, 0, w, h), Color(item.Back));
                if (item.Font != curFont) {
                    P.setFont(fonts[static_cast<std::size_t>(item.Font)]);
                    curFont = item.Font;
                }
                P.setPen(Color(item.Color));
                curPen = -2;
                P.drawText(QPointF(0, item.B), d.Texts[static_cast<std::size_t>(item.Index)]);
                P.setWorldTransform(base);
                break;
            }
            case TDrawOp::PushClip:
                P.save();
                P.setClipRect(QRectF(r.Left, r.Top, w, h),
                              P.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
                break;
            case TDrawOp::PopClip:
                P.restore();
                curPen = curBrush = curFont = -2;
                break;
            case TDrawOp::Drawing: {
                const TDrawing& child = *d.Children[static_cast<std::size_t>(item.Index)];
                P.save();
                QTransform t = base;
                t.translate(r.Left, r.Top);
                const bool across = (item.A & 1) != 0;
                t.scale(w / (across ? child.Height : child.Width), h / (across ? child.Width : child.Height));
                switch (item.A & 3) {
                case 1:
                    t.translate(child.Height, 0);
                    t.rotate(90);
                    break;
                case 2:
                    t.translate(child.Width, child.Height);
                    t.rotate(180);
                    break;
                case 3:
                    t.translate(0, child.Width);
                    t.rotate(270);
                    break;
                default:
                    break;
                }
                P.setWorldTransform(t);
                Play(child, depth + 1);
                P.restore();
                curPen = curBrush = curFont = -2;
                break;
            }
            case TDrawOp::Image:
                P.drawImage(QRectF(r.Left, r.Top, w, h), d.Images[static_cast<std::size_t>(item.Index)]);
                break;
            }
        }
    }

private:
    QPainter& P;
};

} // namespace

void PlayDrawing(QPainter& painter, const TDrawing& drawing) {
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    TPlayer(painter).Play(drawing, 1);
    painter.restore();
}

void PlayDrawing(QPainter& painter, const TDrawing& drawing, const QRectF& target) {
    if (drawing.Width <= 0 || drawing.Height <= 0) return;
    const double s = std::min(target.width() / drawing.Width, target.height() / drawing.Height);
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(s, s);
    PlayDrawing(painter, drawing);
    painter.restore();
}

QImage RenderToImage(const TDrawing& drawing, const QColor& background) {
    constexpr std::int64_t MaxPixels = 1LL << 26;
    if (drawing.Width <= 0 || drawing.Height <= 0 ||
        std::int64_t{drawing.Width} * std::int64_t{drawing.Height} > MaxPixels)
        return {};
    QImage image(drawing.Width, drawing.Height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(background);
    QPainter painter(&image);
    PlayDrawing(painter, drawing);
    painter.end();
    return image;
}

} // namespace tvm
