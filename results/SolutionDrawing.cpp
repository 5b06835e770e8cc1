/*
 * Places the layouts of a packing result below one another in one tall picture, draws them with
 * headings, and answers mouse, reordering and zoom questions about that picture. PlanSolution
 * comes first: it computes the places that the drawing and hit testing read, and it writes
 * PaintedScale and the layouts' DrawnRect into the result. LayoutAt and the drop functions read
 * DrawnRect back, so the plan must be made again after a change of scale or order before they are
 * asked. Layouts split into partitions are kept together as a group when they are moved.
 */
#include "results/SolutionDrawing.h"

#include "results/ResultTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tvm {

namespace {

// Halves round away from zero, so 22.5 becomes 23 and -22.5 becomes -23.
std::int32_t RoundInt(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// A layout without a tree counts as remnant too, so callers need no null check on RootNode after
// this returns false.
bool IsRemnantOnly(const TPanelSaw& l) {
    return !l.RootNode || l.RootNode->Category == cgSpace;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QString Tr(const char* source) {
    return QCoreApplication::translate("SolutionDrawing", source);
}

QString JoinComments(const std::vector<std::string>& c) {
    QStringList parts;
    for (const std::string& s : c)
        parts << Q(s);
    return parts.join(QLatin1Char(','));
}

TCanvasFont CanvasFontOf(const TFontDesc& f) {
    TCanvasFont c;
    c.Name = Q(f.Name);
    c.Height = f.Height;
    c.Style = f.Style;
    c.Color = clWindowText;
    return c;
}

// The separator rules of split groups below layout i.
bool SeparatorBelow(const TRectPacking& r, std::size_t i) {
    const auto& list = r.PanelSawList;
    const std::size_t n = list.size();
    // Layout i must not be null; PlanSolution skips null entries before it asks.
    const TPanelSaw& L = *list[i];
    if (i + 1 >= n) return false;
    // An unsplit layout gets a line when a split group follows, but not when it is the first
    // layout or when the layout after it is the last one. With three layouts and i = 1, i + 2 is
    // 3, so there is no line.
    if (i > 0 && L.PartitionID == 0 && list[i + 1] && list[i + 1]->PartitionID > 0 && i + 2 < n) return true;
    // PartitionIndex counts from 0: in a group of three, the member with index 2 closes the group
    // and gets the line.
    return L.PartitionCount > 0 && L.PartitionIndex == L.PartitionCount - 1;
}

} // namespace

// Measures a blank on a throwaway one-pixel drawing. When the metrics give less than the font's
// own height, 1.3 times that height is used instead: a Height of -12 measured as 0 gives 15.6,
// rounded to 16. The result is at least 1, because the plan's distances are multiples of it.
std::int32_t HeadingTextHeight(const TFontDesc& titleFont, const IFontMetricsSource& metrics) {
    TDrawing scratch(1, 1, 96);
    TCanvas c(scratch, &metrics);
    c.Font = CanvasFontOf(titleFont);
    std::int32_t th = c.TextHeight(QStringLiteral(" "));
    const std::int32_t h = std::abs(titleFont.Height);
    if (th < h) th = RoundInt(h * 1.3);
    return std::max(th, 1);
}

// The width is unscaled, in the units of FrameSize. A split layout holding nothing but remnant
// counts with at most MaxCutLength, when that limit is set, so that a long leftover piece does not
// widen the picture. An empty result gives 0.
std::int32_t WidestLayout(const TRectPacking& result) {
    std::int32_t widest = 0;
    for (const auto& L : result.PanelSawList) {
        if (!L) continue;
        std::int32_t w = L->FrameSize().cx;
        if (L->PartitionCount > 0 && IsRemnantOnly(*L) && result.Options.MaxCutLength > 0)
            w = std::min(w, result.Options.MaxCutLength);
        widest = std::max(widest, w);
    }
    return widest;
}

// Walks down the list with y as the bottom of what has been placed so far. For th = 20 in a 2D
// result without the notice, y goes from -20 to 80, then back by 30 to 50: the first layout starts
// at 50 and its heading at 10. The result is changed too, through PaintedScale and DrawnRect.
TSolutionPlan PlanSolution(TRectPacking& r, double scale, std::int32_t th) {
    TSolutionPlan plan;
    plan.Scale = scale;
    plan.TextHeight = th;
    r.PaintedScale = scale;
    const auto& list = r.PanelSawList;
    if (list.empty()) return plan;
    const bool lineMode = r.LineMode();
    // The height of a bar in line mode follows the text in it and not the scale: a font height of
    // 12 and two lines give 34.8, rounded to 35.
    const std::int32_t barHeight =
        RoundInt(std::abs(r.PartsFont.Height) * std::max(r.Options.LineHeightCount, 1) * 1.45);
    std::int32_t y = -th;
    // Parts that could not be placed start the walk one text height lower, which frees the top
    // line for the notice that DrawHeadings writes there.
    plan.UnplacedNotice = r.RemainingSumParts.load() > 0;
    if (plan.UnplacedNotice) y = 0;
    plan.Places.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        TLayoutPlace& p = plan.Places[i];
        // A null entry keeps its default place, so that the indexes of Places and PanelSawList
        // stay the same.
        if (!list[i]) continue;
        TPanelSaw& L = *list[i];
        const TSize fs = L.FrameSize();
        if (lineMode) {
            y += 2 * th;
            p.D = TRect{0, y, r.ReviseX(fs.cx), y + barHeight};
            p.HeadingTop = p.D.Top - th;
        } else {
            // Five text heights separate 2D layouts: the heading takes the two directly above the
            // layout, the rest is room for what is drawn around the layouts. The first one needs
            // less room above it.
            y += 5 * th;
            if (i == 0) y -= RoundInt(1.5 * th);
            p.RemnantOnly = IsRemnantOnly(L);
            // A layout of pure remnant is not drawn; it gets a strip two text heights high, in
            // which DrawHeadings puts a short text.
            p.D = TRect{th, y, th + r.ReviseX(fs.cx), y + (p.RemnantOnly ? 2 * th : r.ReviseY(fs.cy))};
            p.HeadingTop = p.D.Top - 2 * th;
        }
        y = p.D.Bottom;
        // The hit tests leave out the right and bottom edge of a rectangle, so one is added to
        // keep the last column and row of the layout inside.
        L.DrawnRect = TRect{p.D.Left, p.D.Top, p.D.Right + 1, p.D.Bottom + 1};
        // The line goes two text heights below the layout, and the next layout moves down by one
        // more, so its heading does not cross the line. In 2D with a bottom of 200 and th = 20,
        // the line is at 240 and the next heading at 280.
        if (SeparatorBelow(r, i)) {
            p.SeparatorY = y + 2 * th;
            y += th;
        }
    }
    // Width: the widest layout and a text height each side; height: the
    // running position with the last layout's margin below it.
    const std::int32_t width = RoundInt(WidestLayout(r) * scale) + 2 * th;
    const std::int32_t height = y + (lineMode ? th : 2 * th);
    plan.Size = TSize{std::max(width, 10) + 5, std::max(height, 10) + 5};
    return plan;
}

// Makes a whole plan for the size alone, so it also overwrites PaintedScale and the DrawnRect of
// the layouts with values for this scale.
TSize GetPaintBoxSize(TRectPacking& result, double scale, std::int32_t textHeight) {
    return PlanSolution(result, scale, textHeight).Size;
}

std::vector<std::size_t> VisibleLayouts(const TSolutionPlan& plan, std::int32_t position,
                                        std::int32_t extent) {
    std::vector<std::size_t> out;
    // Headings, notes and separators lie outside a layout's rectangle; the margin keeps a layout
    // in the list while they may still show. With th = 20 and a band starting at 500, a layout
    // ending at 421 is kept and one ending at 420 is skipped.
    const std::int32_t m = 4 * plan.TextHeight;
    // Places are ordered by top: skip to the band by binary search.
    auto first =
        std::lower_bound(plan.Places.begin(), plan.Places.end(), position,
                         [m](const TLayoutPlace& p, std::int32_t pos) { return p.D.Bottom + m <= pos; });
    for (auto it = first; it != plan.Places.end(); ++it) {
        // Later places lie further down, so the first one that starts beyond the band and its
        // margin ends the search.
        if (it->D.Top - m >= position + extent) break;
        if (position < it->D.Bottom + m) out.push_back(static_cast<std::size_t>(it - plan.Places.begin()));
    }
    return out;
}

// Layout i must exist and not be null. The source index is checked before use, and a layout
// without a valid source simply has no comment and no source size.
THeadingTexts HeadingTexts(const TRectPacking& r, std::size_t i, bool showRatio, const QLocale& locale) {
    THeadingTexts t;
    TPanelSaw& L = *r.PanelSawList[i];
    t.Size = Q(r.TvmpSizeToStr(L.FrameSize(), r.Precision(), -1));
    const auto& src = r.SourceList();
    const auto si = static_cast<std::size_t>(L.SourceIndex);
    if (L.SourceIndex >= 0 && si < src.size()) t.Comment = JoinComments(src[si].Comment);
    const std::string& pattern = r.LineMode() ? r.Options.Classifier1D : r.Options.Classifier2D;
    const QString count = Q(ClassifierText(pattern, L.Count));
    // A part of a split sheet shows the size of the whole source in brackets after its own. Its
    // tag counts from 1: PartitionIndex 0 of 3 reads 1/3, followed by the count.
    if (L.PartitionCount > 0) {
        if (L.SourceIndex >= 0 && si < src.size())
            t.Size += QStringLiteral(" [") + Q(r.TvmpSizeToStr(src[si].Size, r.Precision(), L.SourceIndex)) +
                      QStringLiteral("]");
        t.Tag = (Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "分割")) + QStringLiteral(" %1/%2 [%3] "))
                    .arg(L.PartitionIndex + 1)
                    .arg(L.PartitionCount)
                    .arg(count);
    } else {
        t.Tag = QStringLiteral("[") + count + QStringLiteral("]");
    }
    // The ratio is a fraction, shown as a percentage in the locale's format and put before the
    // tag: 0.9234 gives 92.34%.
    if (showRatio)
        t.Tag = locale.toString(L.GetVRatio(r.Options.YieldIncSawTrimming) * 100.0, 'f', 2) +
                QStringLiteral("% ") + t.Tag;
    return t;
}

// Draws the texts and lines between the layouts for the band from position on, in coordinates of
// the whole picture. The layouts themselves come from DrawLayoutBlock.
void DrawHeadings(TRectPacking& r, const TSolutionPlan& plan, TCanvas& c, std::int32_t position,
                  std::int32_t extent, const TSolutionStyle& style, const QLocale& locale) {
    const std::int32_t th = plan.TextHeight;
    const std::int32_t pw = plan.Size.cx;
    const TCanvasFont normal = c.Font;
    c.Brush.Style = bsClear;
    // The notice stands at the very top, so it is skipped once the band starts two text heights
    // down. The font is put back afterwards, or the headings would be bold as well.
    if (plan.UnplacedNotice && position < th * 2) {
        c.Font.Style |= fsBold;
        c.Font.Color = style.CannotConvertNumberColor;
        c.TextOut(0, 0, Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "配置不可能部材があります.")));
        c.Font = normal;
    }
    for (std::size_t i : VisibleLayouts(plan, position, extent)) {
        const TLayoutPlace& p = plan.Places[i];
        if (!r.PanelSawList[i]) continue;
        const TPanelSaw& L = *r.PanelSawList[i];
        const THeadingTexts t = HeadingTexts(r, i, style.ShowRatio, locale);
        c.Font.Color = clWindowText;
        c.TextOut(0, p.HeadingTop, t.Size);
        const std::int32_t tagWidth = c.TextWidth(t.Tag);
        // The tag ends one text height before the right edge of the picture, so its left end
        // depends on its measured width.
        c.TextOut(pw - th - tagWidth, p.HeadingTop, t.Tag);
        if (!t.Comment.isEmpty()) {
            const std::int32_t left = c.TextWidth(t.Size + QStringLiteral(" "));
            // The comment gets the room between the size text and the tag and is cut with an
            // ellipsis there. In 2D its right limit is taken from the layout's own width, so on a
            // narrow layout there may be no room and the comment is left out.
            const std::int32_t right = r.LineMode() ? p.D.Left + pw - th - tagWidth
                                                    : p.D.Left + r.ReviseX(L.FrameSize().cx) - tagWidth;
            TRect rc{left, p.HeadingTop, right, p.HeadingTop + th};
            if (rc.Right > rc.Left)
                c.DrawText(t.Comment, rc, tfSingleLine | tfEditControl | tfEndEllipsis | tfNoPrefix);
        }
        if (p.RemnantOnly)
            c.TextOut(0, p.D.Top - th / 2,
                      Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "残材のみのため図を省略")));
        if (p.SeparatorY >= 0) {
            c.Pen = TCanvasPen{clWindowText, 1, psSolid};
            c.MoveTo(0, p.SeparatorY);
            c.LineTo(pw, p.SeparatorY);
        }
    }
    // A line at 0 counts as no line; for this reason DropTargetAt gives 3 for the top of the list.
    if (style.DragingLine > 0) {
        c.Pen = TCanvasPen{clHighlight, 6, psSolid};
        c.MoveTo(0, style.DragingLine);
        c.LineTo(pw, style.DragingLine);
    }
}

// Renders one layout with its annotations into a drawing of its own. It records everything twice:
// first into a probe to learn how far the annotations reach, then into a block large enough for
// them. The block stays without a drawing for a remnant-only layout or when the rendering gives
// none.
TLayoutBlock DrawLayoutBlock(TRectPacking& packing, std::size_t i, const TSolutionPlan& plan,
                             const TSolutionStyle& style, const TLayoutDrawEnv& env) {
    TLayoutBlock b;
    TPanelSaw& L = *packing.PanelSawList[i];
    const TLayoutPlace& p = plan.Places[i];
    if (p.RemnantOnly) return b;
    const double scale = plan.Scale;
    TLayoutRendering r = DrawWithFrame(L, scale, -1, style.SelNodeIndex, style.FlameLineStyle, true, env);
    if (!r.Drawing) return b;
    const std::int32_t th = plan.TextHeight;
    // Footnotes go to the right of the layout; measure them first.
    QStringList notes;
    bool topOut = false, bottomOut = false;
    TCanvasFont titleFont = CanvasFontOf(packing.TitleFont);
    {
        TDrawing scratch(1, 1, env.UnitsPerInch);
        TCanvas m(scratch, env.Metrics, env.DisplayColors);
        m.Font = titleFont;
        // This pass collects the footnotes, whose number and width decide the size of the block
        // before anything is recorded.
        if (!packing.LineMode())
            DrawAddLine(L, r, 0, 0, m, scale, style.AddLineStyle, notes, titleFont, style.MaruNum, topOut,
                        bottomOut, true);
    }
    std::int32_t notesWidth = 0;
    {
        TDrawing scratch(1, 1, env.UnitsPerInch);
        TCanvas m(scratch, env.Metrics, env.DisplayColors);
        m.Font = titleFont;
        for (const QString& n : notes)
            notesWidth = std::max(notesWidth, m.TextWidth(n));
    }
    // Footnotes start two text heights right of the layout. With a layout 201 wide, th = 20 and
    // notes 60 wide, they start at 241 and the width is 301, which just holds them. The height
    // grows when the notes need more rows than the layout offers.
    const std::int32_t w =
        std::max(r.Drawing->Width, p.D.Right - p.D.Left + 1) + (notes.isEmpty() ? 0 : 2 * th + notesWidth);
    const std::int32_t h =
        std::max({r.Drawing->Height, p.D.Bottom - p.D.Top + 1, static_cast<std::int32_t>(notes.size()) * th});
    std::int32_t edgeX = 0;
    // With trimming shown and the parts aligned to the right, the edge marks move right by the
    // scaled left trim to stay on the parts.
    if (packing.Options.ShowTrimming && L.XTrim() > 0 &&
        (packing.PartsAlignment() == paUpperRight || packing.PartsAlignment() == paLowerRight))
        edgeX = packing.ReviseX(L.LeftTrim());
    const std::int32_t notesX = p.D.Right - p.D.Left + 1 + 2 * th;
    // The layout with its annotations, its top-left at (x, y).
    auto record = [&](TCanvas& c, std::int32_t x, std::int32_t y) {
        c.Font = titleFont;
        c.Draw(x, y, r.Drawing);
        QStringList list;
        if (!packing.LineMode())
            DrawAddLine(L, r, x, y, c, scale, style.AddLineStyle, list, titleFont, style.MaruNum, topOut,
                        bottomOut, false);
        DrawEdgeProcessing(L, r, x + edgeX, y, scale, c, style.SelNodeIndex);
        // The calls above draw on the same canvas and may leave another font, so the notes set
        // theirs again.
        c.Font = titleFont;
        c.Brush.Style = bsClear;
        for (int j = 0; j < list.size(); ++j)
            c.TextOut(x + notesX, y + j * th, list[j]);
    };
    // Size texts, run-on lines and end marks reach above and left of the layout too: the block
    // takes the room they cover, with half a blank to spare, as a picture of the layout does.
    TDrawing probe(w, h, env.UnitsPerInch);
    {
        TCanvas c(probe, env.Metrics, env.DisplayColors);
        record(c, 0, 0);
        c.Finish();
    }
    const TDrawingBounds bounds = DrawingBounds(probe);
    const std::int32_t slack = std::max(1, th / 2);
    std::int32_t left = 0, top = 0, right = w, bottom = h;
    if (!bounds.Empty()) {
        // Room is added on the left and top only where the drawing goes below zero: with th = 20
        // and a bound of -7, left is 10 + 7 = 17. Right and bottom are measured from the layout's
        // corner, so the block's full width is left + right.
        left = bounds.Left < 0 ? slack - bounds.Left : 0;
        top = bounds.Top < 0 ? slack - bounds.Top : 0;
        right = std::max(right, bounds.Right + slack);
        bottom = std::max(bottom, bounds.Bottom + slack);
    }
    // Origin is where the layout's own corner lies inside the block; a block painted at the
    // layout's place must be moved back by it.
    b.Origin = TPoint{left, top};
    b.Drawing = std::make_shared<TDrawing>(left + right, top + bottom, env.UnitsPerInch);
    TCanvas c(*b.Drawing, env.Metrics, env.DisplayColors);
    record(c, left, top);
    c.Finish();
    b.DrawnList = r.DrawnList;
    // The rectangles are shifted by the rendering's offset but not by Origin, so they stay
    // relative to the layout's corner. HitTest relies on this when it adds the layout's place.
    for (TDrawn& d : b.DrawnList) {
        d.Rect.Left += r.LayoutOffset.x;
        d.Rect.Right += r.LayoutOffset.x;
        d.Rect.Top += r.LayoutOffset.y;
        d.Rect.Bottom += r.LayoutOffset.y;
    }
    return b;
}

// The caller names the layout; it is reported even if no piece of it is under the point, and then
// the node stays unset. The first matching rectangle wins. A piece at 10 to 60 in a layout placed
// at 20 covers x from 30 up to, but not including, 80.
TLayoutHit HitTest(const TSolutionPlan& plan, std::size_t layout, const std::vector<TDrawn>& blockDrawn,
                   TPoint point) {
    TLayoutHit hit;
    if (layout >= plan.Places.size()) return hit;
    const TRect& D = plan.Places[layout].D;
    hit.Layout = static_cast<std::int32_t>(layout);
    for (const TDrawn& d : blockDrawn) {
        const TRect r{d.Rect.Left + D.Left, d.Rect.Top + D.Top, d.Rect.Right + D.Left, d.Rect.Bottom + D.Top};
        if (point.x >= r.Left && point.x < r.Right && point.y >= r.Top && point.y < r.Bottom) {
            hit.Node = d.BoardNode;
            hit.Rect = r;
            return hit;
        }
    }
    return hit;
}

// Answers from the rectangles of the last plan; -1 means that the point is on no layout.
std::int32_t LayoutAt(const TRectPacking& result, TPoint point) {
    const auto& list = result.PanelSawList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        const TRect& r = list[i]->DrawnRect;
        if (point.x >= r.Left && point.x < r.Right && point.y >= r.Top && point.y < r.Bottom)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

QString HoverText(const TRectPacking& r, PBoardNode node) {
    if (!node) return {};
    // Remnants show their size alone; nodes that are neither remnant nor parts, or whose parts
    // index is out of range, give an empty text.
    if (node->Category == cgSpace)
        return Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "残材")) + QLatin1Char(' ') +
               Q(r.TvmpSizeToStr(node->Size, r.Precision(), -1));
    if (!node->IsPartsBlock()) return {};
    const auto& parts = r.PartsList();
    const auto p = static_cast<std::size_t>(node->PartsIndex);
    if (node->PartsIndex < 0 || p >= parts.size()) return {};
    const TBoard& part = parts[p];
    QString s;
    if (!r.LineMode()) {
        const bool asListed = node->Category == cgPartsSide;
        s = (asListed ? Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "横置き"))
                      : Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "縦置き"))) +
            QLatin1Char(' ');
    }
    // Parts are numbered from 1 for the user, so PartsIndex 2 shows as 3.
    s += QString::number(node->PartsIndex + 1) + QStringLiteral(". ") +
         Q(r.TvmpSizeToStr(part.Size, r.Precision(), -1)) + QStringLiteral(" ");
    s += (r.LineMode() ? Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "本数"))
                       : Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "枚数"))) +
         QStringLiteral(": ") + QString::number(part.Count) + QStringLiteral(" ") +
         JoinComments(part.Comment);
    if (!r.LineMode())
        s += QStringLiteral(" [") +
             (part.CanRotate ? Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "回転可"))
                             : Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "回転不可"))) +
             QLatin1Char(']');
    return s;
}

// Flattens the trees into lines, each naming its parent by line index, with -1 for a root. A
// parent precedes its children, so the lines can be added in order. The lines hold raw node
// pointers and must not be used after the layouts' trees are gone.
std::vector<TTreeLine> DrawTreeView(const TRectPacking& r) {
    std::vector<TTreeLine> lines;
    const auto size = [&r](const TSize& s) { return Q(r.TvmpSizeToStr(s, r.Precision(), -1)); };
    for (const auto& L : r.PanelSawList) {
        if (!L || !L->RootNode) continue;
        const PBoardNode root = L->RootNode.get();
        lines.push_back(
            {-1,
             QStringLiteral("(") + size(root->Size) + QStringLiteral("):") + QString::number(L->SourceIndex),
             root, root->Category});
        // Iterative pre-order: first child before second.
        std::vector<std::pair<PBoardNode, std::int32_t>> stack;
        const auto parentLine = static_cast<std::int32_t>(lines.size() - 1);
        // The second child is pushed first, so the first one is popped first. A root with children
        // A and B, where A has a child C, gives root, A, C, B with the parents -1, 0, 1, 0.
        for (int c = 1; c >= 0; --c)
            if (root->Child[c]) stack.emplace_back(root->Child[c].get(), parentLine);
        while (!stack.empty()) {
            const auto [node, parent] = stack.back();
            stack.pop_back();
            QString text;
            if (node->IsPartsBlock()) {
                const auto& parts = r.PartsList();
                const auto p = static_cast<std::size_t>(node->PartsIndex);
                if (node->PartsIndex >= 0 && p < parts.size()) text = JoinComments(parts[p].Comment);
                text += QStringLiteral(" [%1-%2]").arg(node->colCount).arg(node->RowCount);
            }
            text += QStringLiteral(" (") + size(node->Size) + QStringLiteral(")");
            lines.push_back({parent, text, node, node->Category});
            const auto me = static_cast<std::int32_t>(lines.size() - 1);
            for (int c = 1; c >= 0; --c)
                if (node->Child[c]) stack.emplace_back(node->Child[c].get(), me);
        }
    }
    return lines;
}

// The first and last index of the run of neighbours with the same positive PartitionID; anything
// else is a group of its own. For the IDs 0, 5, 5, 5, 7, index 2 gives 1 to 3. Index i must be in
// range.
std::pair<std::size_t, std::size_t> GroupOf(const TRectPacking& r, std::size_t i) {
    const auto& list = r.PanelSawList;
    std::size_t a = i, b = i;
    const std::int32_t id = list[i] ? list[i]->PartitionID : 0;
    if (id <= 0) return {i, i};
    while (a > 0 && list[a - 1] && list[a - 1]->PartitionID == id)
        --a;
    while (b + 1 < list.size() && list[b + 1] && list[b + 1]->PartitionID == id)
        ++b;
    return {a, b};
}

// Moves the whole group of one layout to the place of another's, keeping the order inside both.
// Moving up puts it before the target group, moving down puts it after. In A B B C, moving A to C
// gives B B C A, and moving C to the first B gives A C B B.
bool MovePanelSaw(TRectPacking& r, std::size_t fromIndex, std::size_t toIndex) {
    auto& list = r.PanelSawList;
    if (fromIndex >= list.size() || toIndex >= list.size()) return false;
    const auto [fa, fb] = GroupOf(r, fromIndex);
    const auto [ta, tb] = GroupOf(r, toIndex);
    if (fa == ta) return false;
    auto first = list.begin() + static_cast<std::ptrdiff_t>(fa);
    auto last = list.begin() + static_cast<std::ptrdiff_t>(fb + 1);
    if (ta < fa)
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(ta), first, last);
    else
        std::rotate(first, last, list.begin() + static_cast<std::ptrdiff_t>(tb + 1));
    return true;
}

// The places where a dragged group may be dropped: the top, then halfway between neighbouring
// groups, never inside one. Y and Index run in parallel, and Index names the layout above the
// boundary. A bottom of 200 and a next top of 300 give 250. The end of the list has no entry;
// DropTargetAt handles it.
TDropBoundaries DropBoundaries(const TRectPacking& r) {
    TDropBoundaries b;
    b.Y.push_back(0);
    b.Index.push_back(-1);
    const auto& list = r.PanelSawList;
    for (std::size_t i = 0; i < list.size();) {
        const std::size_t e = GroupOf(r, i).second;
        if (e + 1 >= list.size()) break;
        b.Y.push_back((list[e]->DrawnRect.Bottom + list[e + 1]->DrawnRect.Top) / 2);
        b.Index.push_back(static_cast<std::int32_t>(e));
        i = e + 1;
    }
    return b;
}

TLayoutDropTarget DropTargetAt(const TRectPacking& r, const TDropBoundaries& b, std::int32_t y,
                               std::int32_t paintBoxHeight, std::int32_t textHeightH) {
    TLayoutDropTarget t;
    if (r.PanelSawList.empty() || b.Y.empty()) return t;
    // The binary search needs Y in ascending order, which holds when DrawnRect comes from a plan
    // of the current order.
    const auto k = static_cast<std::size_t>(std::lower_bound(b.Y.begin(), b.Y.end(), y) - b.Y.begin());
    if (k == 0) { // at or above the top
        t.Line = 3;
        t.AfterIndex = -1;
    } else if (k < b.Y.size()) {
        // The nearer boundary wins, and a tie goes to the lower one. For boundaries at 250 and
        // 600, y = 300 picks 250.
        const bool nearer = y - b.Y[k - 1] < b.Y[k] - y;
        const std::size_t j = nearer ? k - 1 : k;
        t.Line = j == 0 ? 3 : b.Y[j];
        t.AfterIndex = b.Index[j];
    } else {
        const std::size_t j = b.Y.size() - 1;
        // Below the last boundary the choice is between it and the end of the list, judged by the
        // distance to the bottom of the paint box. With the boundary at 600 and a height of 1000,
        // y = 750 picks the boundary and y = 850 the end.
        if (y - b.Y[j] < paintBoxHeight - y) {
            t.Line = j == 0 ? 3 : b.Y[j];
            t.AfterIndex = b.Index[j];
        } else {
            t.Line = r.PanelSawList.back()->DrawnRect.Bottom + 2 * textHeightH;
            t.AfterIndex = static_cast<std::int32_t>(r.PanelSawList.size()) - 1;
        }
    }
    return t;
}

bool DropGroup(TRectPacking& r, std::size_t dragged, std::int32_t afterIndex) {
    auto& list = r.PanelSawList;
    if (dragged >= list.size()) return false;
    const auto [fa, fb] = GroupOf(r, dragged);
    // The gaps directly before, inside and directly after the dragged group leave it where it is:
    // for a group at 1 to 3 these are the values 0 to 3.
    if (afterIndex >= static_cast<std::int32_t>(fa) - 1 && afterIndex <= static_cast<std::int32_t>(fb))
        return false;
    if (afterIndex < 0) return MovePanelSaw(r, fa, 0);
    const auto after = static_cast<std::size_t>(afterIndex);
    // MovePanelSaw lands before the target when moving up, so the target is the layout after the
    // gap; moving down it lands behind, so it is the layout before the gap. Dragging layout 3 to
    // after 0 targets 1; dragging 0 to after 2 targets 2.
    if (after < fa) return MovePanelSaw(r, fa, after + 1);
    return MovePanelSaw(r, fa, after);
}

namespace {
// The percentage that a zoom ratio of 1 stands for. In decimals with precision 1 it is 1000, so a
// ratio of 0.1 is 100%. In fractional inches p is the denominator: with 16 and 96 pixels per inch,
// a ratio of 6 is 100%. The lower bound of 1 keeps the factor from becoming 0, by which
// ZoomRatioOfPercent would divide.
double PercentFactor(TLengthFormat format, std::int32_t p, double ppi) {
    const double tenP = static_cast<double>(static_cast<float>(std::pow(10.0f, static_cast<float>(p))));
    switch (format) {
    case ftDecimals:
        return 100.0 * tenP;
    case ftFeetDecimalInches:
        return 100.0 * tenP / ppi;
    case ftFractionalInches:
    case ftFeetFractionalInches:
        return 100.0 * std::max(p, 1) / ppi;
    }
    return 100.0 * tenP;
}
} // namespace

double ZoomPercent(double zoomRatio, TLengthFormat format, std::int32_t precision, double pixelsPerInch) {
    return zoomRatio * PercentFactor(format, precision, pixelsPerInch > 0 ? pixelsPerInch : 96.0);
}

// The inverse of ZoomPercent; both need the same replacement of 96 for a missing resolution, or a
// value would change on its way there and back.
double ZoomRatioOfPercent(double percent, TLengthFormat format, std::int32_t precision,
                          double pixelsPerInch) {
    return percent / PercentFactor(format, precision, pixelsPerInch > 0 ? pixelsPerInch : 96.0);
}

double ClampZoomRatio(double zoomRatio, TLengthFormat format, std::int32_t precision, double pixelsPerInch,
                      double fallback) {
    // A ratio that is not a positive finite number gives the fallback as it is, without limiting
    // it.
    if (!std::isfinite(zoomRatio) || zoomRatio <= 0) return fallback;
    // The limits are percentages, so the ratios they allow change with the length format and
    // precision.
    const double lo = ZoomRatioOfPercent(MinZoomPercent, format, precision, pixelsPerInch);
    const double hi = ZoomRatioOfPercent(MaxZoomPercent, format, precision, pixelsPerInch);
    return std::clamp(zoomRatio, lo, hi);
}

QString ZoomCaption(double percent, const QLocale& locale) {
    QString s = locale.toString(percent, 'f', 2);
    const QChar dp = locale.decimalPoint().at(0);
    // Zeros are removed only behind a decimal point, since otherwise 100 would lose its own.
    // 125.00 becomes 125% and 62.50 becomes 62.5%.
    if (s.contains(dp)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(dp)) s.chop(1);
    }
    return s + QLatin1Char('%');
}

// The widest layout is unscaled: a client width of 820 with margins of 20 and a layout 1600 wide
// give 0.5. A result of 0 means that no zoom fits.
double FitWidthZoom(std::int32_t clientWidth, std::int32_t margins, std::int32_t widest) {
    if (widest <= 0) return 0.0;
    const double z = static_cast<double>(clientWidth - margins) / widest;
    return z > 0 ? z : 0.0;
}

// A view at the bottom stays there; otherwise the position keeps its share of the range: 300 of
// 1200 becomes 500 of 2000. The product is formed in floating point, since it could overflow 32
// bits.
std::int32_t KeepRelativePosition(std::int32_t oldPos, std::int32_t oldRange, std::int32_t newRange,
                                  bool atBottom) {
    if (atBottom) return newRange;
    if (oldRange <= 0) return 0;
    return RoundInt(static_cast<double>(newRange) * oldPos / oldRange);
}

} // namespace tvm
