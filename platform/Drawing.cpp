#include "platform/Drawing.h"

#include <algorithm>

namespace tvm {

namespace {

template <class T> std::int32_t Intern(std::vector<T>& table, const T& value) {
    // Tables stay small (a handful of pens and fonts per layout); search from
    // the end, where the last used entries are.
    for (std::size_t i = table.size(); i-- > 0;)
        if (table[i] == value) return static_cast<std::int32_t>(i);
    table.push_back(value);
    return static_cast<std::int32_t>(table.size() - 1);
}

} // namespace

void TDrawing::Clear() {
    Items.clear();
    Pens.clear();
    Brushes.clear();
    Fonts.clear();
    Texts.clear();
    Points.clear();
    Children.clear();
    Images.clear();
    FDepth = 1;
}

std::int32_t TDrawing::InternPen(const TDrawPen& pen) {
    return Intern(Pens, pen);
}

std::int32_t TDrawing::InternBrush(const TDrawBrush& brush) {
    return Intern(Brushes, brush);
}

std::int32_t TDrawing::InternFont(const TDrawFont& font) {
    return Intern(Fonts, font);
}

bool TDrawing::AddDrawing(std::shared_ptr<const TDrawing> child, std::int32_t x, std::int32_t y,
                          int quarterTurns) {
    if (!child) return false;
    const bool across = quarterTurns % 2 == 1;
    const TRect target{x, y, x + (across ? child->Height : child->Width),
                       y + (across ? child->Width : child->Height)};
    return AddDrawing(std::move(child), target, quarterTurns);
}

bool TDrawing::AddDrawing(std::shared_ptr<const TDrawing> child, const TRect& target, int quarterTurns) {
    if (!child || child.get() == this || quarterTurns < 0 || quarterTurns > 3) return false;
    if (child->Depth() + 1 > MaxDepth || child->Width <= 0 || child->Height <= 0) return false;
    TDrawItem item;
    item.Op = TDrawOp::Drawing;
    item.Rect = target;
    item.A = quarterTurns;
    item.Index = static_cast<std::int32_t>(Children.size());
    FDepth = std::max(FDepth, child->Depth() + 1);
    Children.push_back(std::move(child));
    Items.push_back(item);
    return true;
}

void TDrawing::AddImage(const QImage& image, const TRect& target) {
    if (image.isNull()) return;
    TDrawItem item;
    item.Op = TDrawOp::Image;
    item.Rect = target;
    item.Index = static_cast<std::int32_t>(Images.size());
    Images.push_back(image);
    Items.push_back(item);
}

std::vector<QString> TDrawing::AllTexts() const {
    std::vector<QString> out;
    for (const TDrawItem& item : Items) {
        if (item.Op == TDrawOp::Text) {
            out.push_back(Texts[static_cast<std::size_t>(item.Index)]);
        } else if (item.Op == TDrawOp::Drawing) {
            std::vector<QString> inner = Children[static_cast<std::size_t>(item.Index)]->AllTexts();
            out.insert(out.end(), inner.begin(), inner.end());
        }
    }
    return out;
}

TPoint TurnPoint(TPoint p, std::int32_t w, std::int32_t h, int turns) {
    switch (turns & 3) {
    case 1:
        return {h - p.y, p.x};
    case 2:
        return {w - p.x, h - p.y};
    case 3:
        return {p.y, w - p.x};
    default:
        return p;
    }
}

void TDrawingBounds::Add(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    Left = std::min({Left, l, r});
    Right = std::max({Right, l, r});
    Top = std::min({Top, t, b});
    Bottom = std::max({Bottom, t, b});
}

TDrawingBounds DrawingBounds(const TDrawing& d) {
    TDrawingBounds b;
    for (const TDrawItem& item : d.Items) {
        const TRect& r = item.Rect;
        switch (item.Op) {
        case TDrawOp::Polyline: {
            const std::int32_t half =
                item.Pen >= 0 && std::size_t(item.Pen) < d.Pens.size() ? d.Pens[item.Pen].Width / 2 + 1 : 1;
            for (std::int32_t i = 0; i < item.Count; ++i) {
                const std::size_t k = std::size_t(item.Index) + std::size_t(i);
                if (k >= d.Points.size()) break;
                const TPoint p = d.Points[k];
                b.Add(p.x - half, p.y - half, p.x + half, p.y + half);
            }
            break;
        }
        case TDrawOp::Text: {
            const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
            const int angle = ((item.A % 3600) + 3600) % 3600;
            if (angle == 2700)
                b.Add(r.Left - h, r.Top, r.Left, r.Top + w);
            else if (angle == 900)
                b.Add(r.Left, r.Top - w, r.Left + h, r.Top);
            else if (angle == 1800)
                b.Add(r.Left - w, r.Top - h, r.Left, r.Top);
            else
                b.Add(r.Left, r.Top, r.Right, r.Bottom);
            break;
        }
        case TDrawOp::PushClip:
        case TDrawOp::PopClip:
            break;
        default:
            b.Add(r.Left, r.Top, r.Right, r.Bottom);
        }
    }
    return b;
}

} // namespace tvm
