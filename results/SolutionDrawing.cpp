#include "results/SolutionDrawing.h"

#include "results/ResultTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tvm {

namespace {

std::int32_t RoundInt(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

bool IsRemnantOnly(const TPanelSaw& L) {
    return !L.RootNode || L.RootNode->Category == cgSpace;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QString Tr(const char* Source) {
    return QCoreApplication::translate("SolutionDrawing", Source);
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
bool SeparatorBelow(const TRectPacking& R, std::size_t i) {
    const auto& list = R.PanelSawList;
    const std::size_t n = list.size();
    const TPanelSaw& L = *list[i];
    if (i + 1 >= n) return false;
    if (i > 0 && L.PartitionID == 0 && list[i + 1] && list[i + 1]->PartitionID > 0 && i + 2 < n) return true;
    return L.PartitionCount > 0 && L.PartitionIndex == L.PartitionCount - 1;
}

} // namespace

std::int32_t HeadingTextHeight(const TFontDesc& TitleFont, const TFontMetricsSource& Metrics) {
    TDrawing scratch(1, 1, 96);
    TCanvas c(scratch, &Metrics);
    c.Font = CanvasFontOf(TitleFont);
    std::int32_t th = c.TextHeight(QStringLiteral(" "));
    const std::int32_t h = std::abs(TitleFont.Height);
    if (th < h) th = RoundInt(h * 1.3);
    return std::max(th, 1);
}

std::int32_t WidestLayout(const TRectPacking& Result) {
    std::int32_t widest = 0;
    for (const auto& L : Result.PanelSawList) {
        if (!L) continue;
        std::int32_t w = L->FrameSize().cx;
        if (L->PartitionCount > 0 && IsRemnantOnly(*L) && Result.Options.MaxCutLength > 0)
            w = std::min(w, Result.Options.MaxCutLength);
        widest = std::max(widest, w);
    }
    return widest;
}

TSolutionPlan PlanSolution(TRectPacking& R, double Scale, std::int32_t th) {
    TSolutionPlan plan;
    plan.Scale = Scale;
    plan.TextHeight = th;
    R.PaintedScale = Scale;
    const auto& list = R.PanelSawList;
    if (list.empty()) return plan;
    const bool lineMode = R.LineMode();
    const std::int32_t barHeight =
        RoundInt(std::abs(R.PartsFont.Height) * std::max(R.Options.LineHeightCount, 1) * 1.45);
    std::int32_t y = -th;
    plan.UnplacedNotice = R.RemainingSumParts.load() > 0;
    if (plan.UnplacedNotice) y = 0;
    plan.Places.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        TLayoutPlace& p = plan.Places[i];
        if (!list[i]) continue;
        TPanelSaw& L = *list[i];
        const TSize fs = L.FrameSize();
        if (lineMode) {
            y += 2 * th;
            p.D = TRect{0, y, R.ReviseX(fs.cx), y + barHeight};
            p.HeadingTop = p.D.Top - th;
        } else {
            y += 5 * th;
            if (i == 0) y -= RoundInt(1.5 * th);
            p.RemnantOnly = IsRemnantOnly(L);
            p.D = TRect{th, y, th + R.ReviseX(fs.cx), y + (p.RemnantOnly ? 2 * th : R.ReviseY(fs.cy))};
            p.HeadingTop = p.D.Top - 2 * th;
        }
        y = p.D.Bottom;
        L.DrawnRect = TRect{p.D.Left, p.D.Top, p.D.Right + 1, p.D.Bottom + 1};
        if (SeparatorBelow(R, i)) {
            p.SeparatorY = y + 2 * th;
            y += th;
        }
    }
    // Width: the widest layout and a text height each side; height: the
    // running position with the last layout's margin below it.
    const std::int32_t width = RoundInt(WidestLayout(R) * Scale) + 2 * th;
    const std::int32_t height = y + (lineMode ? th : 2 * th);
    plan.Size = TSize{std::max(width, 10) + 5, std::max(height, 10) + 5};
    return plan;
}

TSize GetPaintBoxSize(TRectPacking& Result, double Scale, std::int32_t TextHeight) {
    return PlanSolution(Result, Scale, TextHeight).Size;
}

std::vector<std::size_t> VisibleLayouts(const TSolutionPlan& Plan, std::int32_t Position,
                                        std::int32_t Extent) {
    std::vector<std::size_t> out;
    const std::int32_t m = 4 * Plan.TextHeight;
    // Places are ordered by top: skip to the band by binary search.
    auto first =
        std::lower_bound(Plan.Places.begin(), Plan.Places.end(), Position,
                         [m](const TLayoutPlace& p, std::int32_t pos) { return p.D.Bottom + m <= pos; });
    for (auto it = first; it != Plan.Places.end(); ++it) {
        if (it->D.Top - m >= Position + Extent) break;
        if (Position < it->D.Bottom + m) out.push_back(static_cast<std::size_t>(it - Plan.Places.begin()));
    }
    return out;
}

THeadingTexts HeadingTexts(const TRectPacking& R, std::size_t i, bool ShowRatio, const QLocale& Locale) {
    THeadingTexts t;
    TPanelSaw& L = *R.PanelSawList[i];
    t.Size = Q(R.TvmpSizeToStr(L.FrameSize(), R.Precision(), -1));
    const auto& src = R.SourceList();
    const auto si = static_cast<std::size_t>(L.SourceIndex);
    if (L.SourceIndex >= 0 && si < src.size()) t.Comment = JoinComments(src[si].Comment);
    const std::string& pattern = R.LineMode() ? R.Options.Classifier1D : R.Options.Classifier2D;
    const QString count = Q(ClassifierText(pattern, L.Count));
    if (L.PartitionCount > 0) {
        if (L.SourceIndex >= 0 && si < src.size())
            t.Size += QStringLiteral(" [") + Q(R.TvmpSizeToStr(src[si].Size, R.Precision(), L.SourceIndex)) +
                      QStringLiteral("]");
        t.Tag = (Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "分割")) + QStringLiteral(" %1/%2 [%3] "))
                    .arg(L.PartitionIndex + 1)
                    .arg(L.PartitionCount)
                    .arg(count);
    } else {
        t.Tag = QStringLiteral("[") + count + QStringLiteral("]");
    }
    if (ShowRatio)
        t.Tag = Locale.toString(L.GetVRatio(R.Options.YieldIncSawTrimming) * 100.0, 'f', 2) +
                QStringLiteral("% ") + t.Tag;
    return t;
}

void DrawHeadings(TRectPacking& R, const TSolutionPlan& Plan, TCanvas& C, std::int32_t Position,
                  std::int32_t Extent, const TSolutionStyle& Style, const QLocale& Locale) {
    const std::int32_t th = Plan.TextHeight;
    const std::int32_t pw = Plan.Size.cx;
    const TCanvasFont normal = C.Font;
    C.Brush.Style = bsClear;
    if (Plan.UnplacedNotice && Position < th * 2) {
        C.Font.Style |= fsBold;
        C.Font.Color = Style.CannotConvertNumberColor;
        C.TextOut(0, 0, Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "配置不可能部材があります.")));
        C.Font = normal;
    }
    for (std::size_t i : VisibleLayouts(Plan, Position, Extent)) {
        const TLayoutPlace& p = Plan.Places[i];
        if (!R.PanelSawList[i]) continue;
        const TPanelSaw& L = *R.PanelSawList[i];
        const THeadingTexts t = HeadingTexts(R, i, Style.ShowRatio, Locale);
        C.Font.Color = clWindowText;
        C.TextOut(0, p.HeadingTop, t.Size);
        const std::int32_t tagWidth = C.TextWidth(t.Tag);
        C.TextOut(pw - th - tagWidth, p.HeadingTop, t.Tag);
        if (!t.Comment.isEmpty()) {
            const std::int32_t left = C.TextWidth(t.Size + QStringLiteral(" "));
            const std::int32_t right = R.LineMode() ? p.D.Left + pw - th - tagWidth
                                                    : p.D.Left + R.ReviseX(L.FrameSize().cx) - tagWidth;
            TRect rc{left, p.HeadingTop, right, p.HeadingTop + th};
            if (rc.Right > rc.Left)
                C.DrawText(t.Comment, rc, tfSingleLine | tfEditControl | tfEndEllipsis | tfNoPrefix);
        }
        if (p.RemnantOnly)
            C.TextOut(0, p.D.Top - th / 2,
                      Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "残材のみのため図を省略")));
        if (p.SeparatorY >= 0) {
            C.Pen = TCanvasPen{clWindowText, 1, psSolid};
            C.MoveTo(0, p.SeparatorY);
            C.LineTo(pw, p.SeparatorY);
        }
    }
    if (Style.DragingLine > 0) {
        C.Pen = TCanvasPen{clHighlight, 6, psSolid};
        C.MoveTo(0, Style.DragingLine);
        C.LineTo(pw, Style.DragingLine);
    }
}

TLayoutBlock DrawLayoutBlock(TRectPacking& packing, std::size_t i, const TSolutionPlan& Plan,
                             const TSolutionStyle& Style, const TLayoutDrawEnv& Env) {
    TLayoutBlock b;
    TPanelSaw& L = *packing.PanelSawList[i];
    const TLayoutPlace& p = Plan.Places[i];
    if (p.RemnantOnly) return b;
    const double scale = Plan.Scale;
    TLayoutRendering r = DrawWithFrame(L, scale, -1, Style.SelNodeIndex, Style.FlameLineStyle, true, Env);
    if (!r.Drawing) return b;
    const std::int32_t th = Plan.TextHeight;
    // Footnotes go to the right of the layout; measure them first.
    QStringList notes;
    bool topOut = false, bottomOut = false;
    TCanvasFont titleFont = CanvasFontOf(packing.TitleFont);
    {
        TDrawing scratch(1, 1, Env.UnitsPerInch);
        TCanvas m(scratch, Env.Metrics, Env.DisplayColors);
        m.Font = titleFont;
        if (!packing.LineMode())
            DrawAddLine(L, r, 0, 0, m, scale, Style.AddLineStyle, notes, titleFont, Style.MaruNum, topOut,
                        bottomOut, true);
    }
    std::int32_t notesWidth = 0;
    {
        TDrawing scratch(1, 1, Env.UnitsPerInch);
        TCanvas m(scratch, Env.Metrics, Env.DisplayColors);
        m.Font = titleFont;
        for (const QString& n : notes)
            notesWidth = std::max(notesWidth, m.TextWidth(n));
    }
    const std::int32_t w =
        std::max(r.Drawing->Width, p.D.Right - p.D.Left + 1) + (notes.isEmpty() ? 0 : 2 * th + notesWidth);
    const std::int32_t h =
        std::max({r.Drawing->Height, p.D.Bottom - p.D.Top + 1, static_cast<std::int32_t>(notes.size()) * th});
    std::int32_t edgeX = 0;
    if (packing.Options.ShowTrimming && L.XTrim() > 0 &&
        (packing.PartsAlignment() == paUpperRight || packing.PartsAlignment() == paLowerRight))
        edgeX = packing.ReviseX(L.LeftTrim());
    const std::int32_t notesX = p.D.Right - p.D.Left + 1 + 2 * th;
    // The layout with its annotations, its top-left at (X, Y).
    auto record = [&](TCanvas& c, std::int32_t X, std::int32_t Y) {
        c.Font = titleFont;
        c.Draw(X, Y, r.Drawing);
        QStringList list;
        if (!packing.LineMode())
            DrawAddLine(L, r, X, Y, c, scale, Style.AddLineStyle, list, titleFont, Style.MaruNum, topOut,
                        bottomOut, false);
        DrawEdgeProcessing(L, r, X + edgeX, Y, scale, c, Style.SelNodeIndex);
        c.Font = titleFont;
        c.Brush.Style = bsClear;
        for (int j = 0; j < list.size(); ++j)
            c.TextOut(X + notesX, Y + j * th, list[j]);
    };
    // Size texts, run-on lines and end marks reach above and left of the layout too: the block
    // takes the room they cover, with half a blank to spare, as a picture of the layout does.
    TDrawing probe(w, h, Env.UnitsPerInch);
    {
        TCanvas c(probe, Env.Metrics, Env.DisplayColors);
        record(c, 0, 0);
        c.Finish();
    }
    const TDrawingBounds bounds = DrawingBounds(probe);
    const std::int32_t slack = std::max(1, th / 2);
    std::int32_t left = 0, top = 0, right = w, bottom = h;
    if (!bounds.Empty()) {
        left = bounds.Left < 0 ? slack - bounds.Left : 0;
        top = bounds.Top < 0 ? slack - bounds.Top : 0;
        right = std::max(right, bounds.Right + slack);
        bottom = std::max(bottom, bounds.Bottom + slack);
    }
    b.Origin = TPoint{left, top};
    b.Drawing = std::make_shared<TDrawing>(left + right, top + bottom, Env.UnitsPerInch);
    TCanvas c(*b.Drawing, Env.Metrics, Env.DisplayColors);
    record(c, left, top);
    c.Finish();
    b.DrawnList = r.DrawnList;
    for (TDrawn& d : b.DrawnList) {
        d.Rect.Left += r.LayoutOffset.x;
        d.Rect.Right += r.LayoutOffset.x;
        d.Rect.Top += r.LayoutOffset.y;
        d.Rect.Bottom += r.LayoutOffset.y;
    }
    return b;
}

TLayoutHit HitTest(const TSolutionPlan& Plan, std::size_t Layout, const std::vector<TDrawn>& BlockDrawn,
                   TPoint Point) {
    TLayoutHit hit;
    if (Layout >= Plan.Places.size()) return hit;
    const TRect& D = Plan.Places[Layout].D;
    hit.Layout = static_cast<std::int32_t>(Layout);
    for (const TDrawn& d : BlockDrawn) {
        const TRect r{d.Rect.Left + D.Left, d.Rect.Top + D.Top, d.Rect.Right + D.Left, d.Rect.Bottom + D.Top};
        if (Point.x >= r.Left && Point.x < r.Right && Point.y >= r.Top && Point.y < r.Bottom) {
            hit.Node = d.BoardNode;
            hit.Rect = r;
            return hit;
        }
    }
    return hit;
}

std::int32_t LayoutAt(const TRectPacking& Result, TPoint Point) {
    const auto& list = Result.PanelSawList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        const TRect& r = list[i]->DrawnRect;
        if (Point.x >= r.Left && Point.x < r.Right && Point.y >= r.Top && Point.y < r.Bottom)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

QString HoverText(const TRectPacking& R, PBoardNode Node) {
    if (!Node) return {};
    if (Node->Category == cgSpace)
        return Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "残材")) + QLatin1Char(' ') +
               Q(R.TvmpSizeToStr(Node->Size, R.Precision(), -1));
    if (!Node->IsPartsBlock()) return {};
    const auto& parts = R.PartsList();
    const auto p = static_cast<std::size_t>(Node->PartsIndex);
    if (Node->PartsIndex < 0 || p >= parts.size()) return {};
    const TBoard& part = parts[p];
    QString s;
    if (!R.LineMode()) {
        const bool asListed = Node->Category == cgPartsSide;
        s = (asListed ? Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "横置き"))
                      : Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "縦置き"))) +
            QLatin1Char(' ');
    }
    s += QString::number(Node->PartsIndex + 1) + QStringLiteral(". ") +
         Q(R.TvmpSizeToStr(part.Size, R.Precision(), -1)) + QStringLiteral(" ");
    s += (R.LineMode() ? Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "本数"))
                       : Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "枚数"))) +
         QStringLiteral(": ") + QString::number(part.Count) + QStringLiteral(" ") +
         JoinComments(part.Comment);
    if (!R.LineMode())
        s += QStringLiteral(" [") +
             (part.CanRotate ? Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "回転可"))
                             : Tr(QT_TRANSLATE_NOOP("SolutionDrawing", "回転不可"))) +
             QLatin1Char(']');
    return s;
}

std::vector<TTreeLine> DrawTreeView(const TRectPacking& R) {
    std::vector<TTreeLine> lines;
    const auto size = [&R](const TSize& s) { return Q(R.TvmpSizeToStr(s, R.Precision(), -1)); };
    for (const auto& L : R.PanelSawList) {
        if (!L || !L->RootNode) continue;
        const PBoardNode root = L->RootNode.get();
        lines.push_back(
            {-1,
             QStringLiteral("(") + size(root->Size) + QStringLiteral("):") + QString::number(L->SourceIndex),
             root, root->Category});
        // Iterative pre-order: first child before second.
        std::vector<std::pair<PBoardNode, std::int32_t>> stack;
        const auto parentLine = static_cast<std::int32_t>(lines.size() - 1);
        for (int c = 1; c >= 0; --c)
            if (root->Child[c]) stack.emplace_back(root->Child[c].get(), parentLine);
        while (!stack.empty()) {
            const auto [node, parent] = stack.back();
            stack.pop_back();
            QString text;
            if (node->IsPartsBlock()) {
                const auto& parts = R.PartsList();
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

std::pair<std::size_t, std::size_t> GroupOf(const TRectPacking& R, std::size_t i) {
    const auto& list = R.PanelSawList;
    std::size_t a = i, b = i;
    const std::int32_t id = list[i] ? list[i]->PartitionID : 0;
    if (id <= 0) return {i, i};
    while (a > 0 && list[a - 1] && list[a - 1]->PartitionID == id)
        --a;
    while (b + 1 < list.size() && list[b + 1] && list[b + 1]->PartitionID == id)
        ++b;
    return {a, b};
}

bool MovePanelSaw(TRectPacking& R, std::size_t FromIndex, std::size_t ToIndex) {
    auto& list = R.PanelSawList;
    if (FromIndex >= list.size() || ToIndex >= list.size()) return false;
    const auto [fa, fb] = GroupOf(R, FromIndex);
    const auto [ta, tb] = GroupOf(R, ToIndex);
    if (fa == ta) return false;
    auto first = list.begin() + static_cast<std::ptrdiff_t>(fa);
    auto last = list.begin() + static_cast<std::ptrdiff_t>(fb + 1);
    if (ta < fa)
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(ta), first, last);
    else
        std::rotate(first, last, list.begin() + static_cast<std::ptrdiff_t>(tb + 1));
    return true;
}

TDropBoundaries DropBoundaries(const TRectPacking& R) {
    TDropBoundaries b;
    b.Y.push_back(0);
    b.Index.push_back(-1);
    const auto& list = R.PanelSawList;
    for (std::size_t i = 0; i < list.size();) {
        const std::size_t e = GroupOf(R, i).second;
        if (e + 1 >= list.size()) break;
        b.Y.push_back((list[e]->DrawnRect.Bottom + list[e + 1]->DrawnRect.Top) / 2);
        b.Index.push_back(static_cast<std::int32_t>(e));
        i = e + 1;
    }
    return b;
}

TLayoutDropTarget DropTargetAt(const TRectPacking& R, const TDropBoundaries& B, std::int32_t Y,
                               std::int32_t PaintBoxHeight, std::int32_t TextHeightH) {
    TLayoutDropTarget t;
    if (R.PanelSawList.empty() || B.Y.empty()) return t;
    const auto k = static_cast<std::size_t>(std::lower_bound(B.Y.begin(), B.Y.end(), Y) - B.Y.begin());
    if (k == 0) { // at or above the top
        t.Line = 3;
        t.AfterIndex = -1;
    } else if (k < B.Y.size()) {
        const bool nearer = Y - B.Y[k - 1] < B.Y[k] - Y;
        const std::size_t j = nearer ? k - 1 : k;
        t.Line = j == 0 ? 3 : B.Y[j];
        t.AfterIndex = B.Index[j];
    } else {
        const std::size_t j = B.Y.size() - 1;
        if (Y - B.Y[j] < PaintBoxHeight - Y) {
            t.Line = j == 0 ? 3 : B.Y[j];
            t.AfterIndex = B.Index[j];
        } else {
            t.Line = R.PanelSawList.back()->DrawnRect.Bottom + 2 * TextHeightH;
            t.AfterIndex = static_cast<std::int32_t>(R.PanelSawList.size()) - 1;
        }
    }
    return t;
}

bool DropGroup(TRectPacking& R, std::size_t Dragged, std::int32_t AfterIndex) {
    auto& list = R.PanelSawList;
    if (Dragged >= list.size()) return false;
    const auto [fa, fb] = GroupOf(R, Dragged);
    if (AfterIndex >= static_cast<std::int32_t>(fa) - 1 && AfterIndex <= static_cast<std::int32_t>(fb))
        return false;
    if (AfterIndex < 0) return MovePanelSaw(R, fa, 0);
    const auto after = static_cast<std::size_t>(AfterIndex);
    if (after < fa) return MovePanelSaw(R, fa, after + 1);
    return MovePanelSaw(R, fa, after);
}

namespace {
double PercentFactor(TLengthFormat Format, std::int32_t P, double Ppi) {
    const double tenP = static_cast<double>(static_cast<float>(std::pow(10.0f, static_cast<float>(P))));
    switch (Format) {
    case ftDecimals:
        return 100.0 * tenP;
    case ftFeetDecimalInches:
        return 100.0 * tenP / Ppi;
    case ftFractionalInches:
    case ftFeetFractionalInches:
        return 100.0 * std::max(P, 1) / Ppi;
    }
    return 100.0 * tenP;
}
} // namespace

double ZoomPercent(double ZoomRatio, TLengthFormat Format, std::int32_t Precision, double PixelsPerInch) {
    return ZoomRatio * PercentFactor(Format, Precision, PixelsPerInch > 0 ? PixelsPerInch : 96.0);
}

double ZoomRatioOfPercent(double Percent, TLengthFormat Format, std::int32_t Precision,
                          double PixelsPerInch) {
    return Percent / PercentFactor(Format, Precision, PixelsPerInch > 0 ? PixelsPerInch : 96.0);
}

double ClampZoomRatio(double ZoomRatio, TLengthFormat Format, std::int32_t Precision, double PixelsPerInch,
                      double Fallback) {
    if (!std::isfinite(ZoomRatio) || ZoomRatio <= 0) return Fallback;
    const double lo = ZoomRatioOfPercent(MinZoomPercent, Format, Precision, PixelsPerInch);
    const double hi = ZoomRatioOfPercent(MaxZoomPercent, Format, Precision, PixelsPerInch);
    return std::clamp(ZoomRatio, lo, hi);
}

QString ZoomCaption(double Percent, const QLocale& Locale) {
    QString s = Locale.toString(Percent, 'f', 2);
    const QChar dp = Locale.decimalPoint().at(0);
    if (s.contains(dp)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(dp)) s.chop(1);
    }
    return s + QLatin1Char('%');
}

double FitWidthZoom(std::int32_t ClientWidth, std::int32_t Margins, std::int32_t Widest) {
    if (Widest <= 0) return 0.0;
    const double z = static_cast<double>(ClientWidth - Margins) / Widest;
    return z > 0 ? z : 0.0;
}

std::int32_t KeepRelativePosition(std::int32_t OldPos, std::int32_t OldRange, std::int32_t NewRange,
                                  bool AtBottom) {
    if (AtBottom) return NewRange;
    if (OldRange <= 0) return 0;
    return RoundInt(static_cast<double>(NewRange) * OldPos / OldRange);
}

} // namespace tvm
