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

} // namespace tvm
