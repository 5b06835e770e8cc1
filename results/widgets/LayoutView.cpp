/*
 * Shows the layouts of a sheet's current result in a scroll area and lets the user zoom, select
 * parts and reorder layouts. Replan places the layouts for the sheet's zoom, and the box size,
 * painting and hit tests rest on that plan, so a new result goes through ResultChanged and a new
 * zoom through ApplyZoomRatio. PaintBand keeps pictures of the visible layouts in FCache, and
 * Hover uses the drawn lists stored there to find the node under the mouse. The paint box takes
 * the mouse events and drives the drag state held in the view. Zoom and scroll positions live in
 * the sheet, so they return with it.
 */
#include "results/widgets/LayoutView.h"

#include "engine/PanelSearch.h"
#include "platform/DrawingPlayer.h"
#include "platform/FontMetrics.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tvm {

TLayoutPaintBox::TLayoutPaintBox(TLayoutView& view) : QWidget(&view), V(view) {
    // Tracking delivers mouse moves without a pressed button, which Hover needs for the status
    // text.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void TLayoutPaintBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    V.PaintBand(p, event->rect());
}

void TLayoutPaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (V.FPressed && (event->buttons() & Qt::LeftButton)) {
        // A press turns into a drag once the mouse is 10 pixels away, counted across plus down: 6
        // and 4 are enough. Until then the moves still go to Hover, which keeps FPointed up to
        // date.
        if (V.FDragging < 0 && (at - V.FPressAt).manhattanLength() >= 10 && V.FPointed >= 0 && V.Idle()) {
            // The drag stands for the whole group of the pointed layout, held by the index of its
            // first member.
            V.FDragging =
                static_cast<std::int32_t>(GroupOf(*V.Result(), static_cast<std::size_t>(V.FPointed)).first);
            V.FBoundaries = DropBoundaries(*V.Result());
        }
        if (V.FDragging >= 0) {
            V.DragTo(at);
            return;
        }
    }
    V.Hover(at);
}

void TLayoutPaintBox::mousePressEvent(QMouseEvent* event) {
    // The box itself takes no focus; giving it to the view lets keyPressEvent scroll after a
    // click.
    V.setFocus();
    if (event->button() == Qt::LeftButton) {
        V.FPressed = true;
        V.FPressAt = event->position().toPoint();
    }
}

void TLayoutPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    V.FPressed = false;
    if (V.FDragging >= 0) V.Drop();
}

void TLayoutPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // DoubleClick acts on the node that Hover finds, so the position is looked up first.
    V.Hover(event->position().toPoint());
    V.DoubleClick();
}

void TLayoutPaintBox::leaveEvent(QEvent*) {
    // A drag goes on outside the box, so its state and the status text are left alone.
    if (V.FDragging >= 0) return;
    V.ResetPointed();
    V.SetStatus({});
}

void TLayoutPaintBox::contextMenuEvent(QContextMenuEvent* event) {
    V.Hover(event->pos());
    V.Popup(event->globalPos());
}

TLayoutView::TLayoutView(QWidget* parent) : QScrollArea(parent) {
    FBox = new TLayoutPaintBox(*this);
    FBox->setObjectName(QStringLiteral("PaintBox"));
    setWidget(FBox);
    // ApplyZoomRatio sets the size of the box from the plan, so the scroll area must not stretch
    // it.
    setWidgetResizable(false);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(50);
    FBox->resize(10, 10);
}

TRectPacking* TLayoutView::Result() const {
    TSheet* s = Sheet();
    return s ? s->RectPacking : nullptr;
}

// The gate for painting, pointing and reordering: a result with at least one layout, neither being
// solved nor part of an active run. Callers rely on it to dereference Result() without another
// test.
bool TLayoutView::Idle() const {
    const TRectPacking* r = Result();
    return r && !r->Solving() && !(FHost && FHost->RunActive()) && !r->PanelSawList.empty();
}

std::int32_t TLayoutView::TextHeight() const {
    const TRectPacking* r = Result();
    return r ? HeadingTextHeight(r->TitleFont, DefaultFontMetrics())
             : HeadingTextHeight(TFontDesc{}, DefaultFontMetrics());
}

TLayoutDrawEnv TLayoutView::Env() const {
    TLayoutDrawEnv e;
    e.Metrics = &DefaultFontMetrics();
    e.DisplayColors = PaletteColors(palette());
    return e;
}

void TLayoutView::SetSheet(TSheet* sheet) {
    // The old sheet's position must be saved while FSheet and the scroll bars still belong to it.
    if (FSheet && FSheet != sheet && this->Sheet()) StoreScrollPosition();
    FSheet = sheet;
    SelNodeIndex = -1;
    SelNode = nullptr;
    // Sizes the box for the new sheet first; restored before that, the scroll values would be cut
    // to the old sheet's range.
    ResultChanged();
    RestoreScrollPosition();
}

void TLayoutView::Replan() {
    TRectPacking* r = Result();
    if (!r || !FSheet || FSheet->ZoomRatio <= 0 || r->Solving()) {
        // An empty plan makes Hover find nothing and shrinks the box to its smallest size.
        FPlan = TSolutionPlan{};
        return;
    }
    FPlan = PlanSolution(*r, FSheet->ZoomRatio, TextHeight());
}

void TLayoutView::ResultChanged() {
    // The cache is keyed by layout address, and a new result may reuse an address.
    FCache.clear();
    ResetPointed();
    FDragging = -1;
    FDragingLine = -1;
    TRectPacking* r = Result();
    // Besides the fit mode, a sheet that has no zoom yet is fitted to the width once.
    if (r && FSheet && !r->PanelSawList.empty() && (FFitWidth || FSheet->ZoomRatio <= 0)) {
        DoFitWidth();
        // DoFitWidth leaves the zoom alone when it finds no usable width, so a start value is
        // needed here.
        if (FSheet->ZoomRatio <= 0) SetZoomRatio(1.0);
    }
    // Needed even after a fit: DoFitWidth returns early if the zoom is unchanged, and the plan
    // would still be that of the old layouts.
    ApplyZoomRatio();
}

// For changes of look that leave the places alone: the pictures are drawn again, the plan stays.
void TLayoutView::RedrawPictures() {
    FCache.clear();
    FBox->update();
}

void TLayoutView::ApplyZoomRatio() {
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    // Taken before the box is resized, because that changes the ranges and may cut the values.
    const int vPos = v->value(), vRange = v->maximum(), hPos = h->value(), hRange = h->maximum();
    const bool atBottom = vRange > 0 && vPos >= vRange;
    Replan();
    const int w = fontMetrics().horizontalAdvance(QStringLiteral("AAAA"));
    // The new scroll ranges follow from this size, so the positions are set after it. An empty
    // plan still leaves a box four letters wide and high.
    FBox->resize(std::max(FPlan.Size.cx, w), std::max(FPlan.Size.cy, w));
    v->setSingleStep(std::max(FPlan.TextHeight, 1));
    h->setSingleStep(std::max(FPlan.TextHeight, 1));
    v->setValue(KeepRelativePosition(vPos, vRange, v->maximum(), atBottom));
    h->setValue(KeepRelativePosition(hPos, hRange, h->maximum(), false));
    FBox->update();
    emit ZoomChanged();
}

// Stores the clamped zoom in the sheet and does no more; callers run ApplyZoomRatio afterwards to
// make it visible.
void TLayoutView::SetZoomRatio(double ratio) {
    TRectPacking* r = Result();
    if (!Sheet()) return;
    const TLengthFormat fmt = r ? r->Options.LengthFormat : FSheet->Options.LengthFormat;
    const std::int32_t prec = r ? r->Precision() : 0;
    const double ppi = logicalDpiX();
    // The value to fall back on is the last positive zoom, or 100 percent if there is none.
    const double fallback =
        FSheet->ZoomRatio > 0 ? FSheet->ZoomRatio : ZoomRatioOfPercent(100.0, fmt, prec, ppi);
    FSheet->ZoomRatio = ClampZoomRatio(ratio, fmt, prec, ppi, fallback);
}

void TLayoutView::SetFitWidth(bool on) {
    FFitWidth = on;
    if (on) DoFitWidth();
    // Emitted in any case, as DoFitWidth may return without a change while the mode itself has
    // changed.
    emit ZoomChanged();
}

void TLayoutView::DoFitWidth() {
    TRectPacking* r = Result();
    if (!r || !FSheet || r->PanelSawList.empty()) return;
    const std::int32_t widest = WidestLayout(*r);
    if (widest <= 0) return;
    const int a = fontMetrics().horizontalAdvance(QLatin1Char('A'));
    // The scroll bar and the text height each side of the layouts.
    const int margins = 4 * a + 2 * TextHeight() + verticalScrollBar()->sizeHint().width();
    const double z =
        FitWidthZoom(viewport()->width() + (verticalScrollBar()->isVisible() ? 0 : 0), margins, widest);
    if (z <= 0) return; // keep the last positive zoom
    // Stops the cycle in which a new zoom resizes the box, a scroll bar comes or goes, and the
    // resize event leads back here.
    if (std::abs(z - FSheet->ZoomRatio) <= 1e-12 * std::max(1.0, z)) return;
    SetZoomRatio(z);
    ApplyZoomRatio();
}

void TLayoutView::ZoomIn() {
    if (!Result()) return;
    // Left on, the fit mode would undo this zoom at the next resize.
    FFitWidth = false;
    SetZoomRatio(FSheet->ZoomRatio * 1.05);
    ApplyZoomRatio();
}

void TLayoutView::ZoomOut() {
    if (!Result()) return;
    FFitWidth = false;
    // Not the exact inverse of ZoomIn: one step in and one out give 1.05 * 0.95 = 0.9975 of the
    // old zoom.
    SetZoomRatio(FSheet->ZoomRatio * 0.95);
    ApplyZoomRatio();
}

double TLayoutView::ZoomPercent() const {
    const TRectPacking* r = Result();
    if (!r || FSheet->ZoomRatio <= 0) return 0;
    return tvm::ZoomPercent(FSheet->ZoomRatio, r->Options.LengthFormat, r->Precision(), logicalDpiX());
}

QString TLayoutView::ZoomCaptionText() const {
    if (!Result() || FSheet->ZoomRatio <= 0) return {};
    return ZoomCaption(ZoomPercent(), locale());
}

void TLayoutView::SetZoomPercent(double percent) {
    const TRectPacking* r = Result();
    if (!r) return;
    // Zero or less is the request for fit to width, not a zoom.
    if (percent <= 0) {
        SetFitWidth(true);
        return;
    }
    FFitWidth = false;
    SetZoomRatio(ZoomRatioOfPercent(percent, r->Options.LengthFormat, r->Precision(), logicalDpiX()));
    ApplyZoomRatio();
}

// Picks the pair of fields, vertical first, that remembers the position for the sheet's current
// result. In line mode the result held by RemnantsLengthPriorityRP and the other one have separate
// pairs, so switching between them keeps both positions. The pointers lead into s.
std::pair<std::int32_t*, std::int32_t*> TLayoutView::ScrollSlot(TSheet& s) {
    const TRectPacking* r = s.RectPacking;
    if (r && r->LineMode()) {
        if (r == s.RemnantsLengthPriorityRP.get())
            return {&s.RP_VertScrollBarPosition, &s.RP_HorzScrollBarPosition};
        return {&s.PP_VertScrollBarPosition, &s.PP_HorzScrollBarPosition};
    }
    return {&s.VertScrollBarPosition, &s.HorzScrollBarPosition};
}

// The slot depends on the sheet's RectPacking, so this must run before another result is put
// there.
void TLayoutView::StoreScrollPosition() {
    if (!Sheet()) return;
    auto [v, h] = ScrollSlot(*FSheet);
    *v = verticalScrollBar()->value();
    *h = horizontalScrollBar()->value();
}

void TLayoutView::RestoreScrollPosition() {
    if (!Sheet()) return;
    auto [v, h] = ScrollSlot(*FSheet);
    // Values beyond the scroll range are cut by the scroll bar, so the box must have its size by
    // now.
    verticalScrollBar()->setValue(*v);
    horizontalScrollBar()->setValue(*h);
}

TLayoutView::TPicture* TLayoutView::Picture(std::size_t i, const TSolutionStyle& shown) {
    TRectPacking& r = *Result();
    const TPanelSaw* L = r.PanelSawList[i].get();
    auto it = FCache.find(L);
    // A picture serves as long as zoom and selected part are the same. The drag line is not
    // compared, so a drag does not draw the layouts anew.
    if (it != FCache.end() && it->second.Scale == FPlan.Scale && it->second.Sel == shown.SelNodeIndex)
        return &it->second;
    // Runs just before a layout is really drawn, not for one found in the cache. A std::exception
    // thrown here ends in PaintBand's placeholder.
    if (BeforeBlock) BeforeBlock(i);
    TLayoutBlock b = DrawLayoutBlock(r, i, FPlan, shown, Env());
    TPicture pic;
    pic.Scale = FPlan.Scale;
    pic.Sel = shown.SelNodeIndex;
    pic.Origin = QPoint(b.Origin.x, b.Origin.y);
    // Kept with the picture because Hover tests the mouse against it.
    pic.DrawnList = std::move(b.DrawnList);
    if (b.Drawing) {
        QImage img(b.Drawing->Width, b.Drawing->Height, QImage::Format_ARGB32_Premultiplied);
        // An image that could not be allocated leaves a null pixmap, which PaintBand passes over.
        if (!img.isNull()) {
            img.fill(Qt::transparent);
            QPainter p(&img);
            PlayDrawing(p, *b.Drawing);
            p.end();
            pic.Pixmap = QPixmap::fromImage(img);
        }
    }
    // The pointer leads into FCache and holds until the entry is erased or the map replaced;
    // PaintBand moves the picture out before it does that.
    return &(FCache[L] = std::move(pic));
}

void TLayoutView::PaintBand(QPainter& p, const QRect& clip) {
    FPlaceholders = 0;
    if (!Idle()) return;
    // Catches a plan that no longer fits the number of layouts or the sheet's zoom, before its
    // places are used as indices.
    if (FPlan.Places.size() != Result()->PanelSawList.size() || FPlan.Scale != FSheet->ZoomRatio)
        ApplyZoomRatio();
    TRectPacking& r = *Result();
    TSolutionStyle style = FHost ? FHost->Style() : TSolutionStyle{};
    // Selection and drag line belong to this view and replace whatever the host's style holds.
    style.SelNodeIndex = SelNodeIndex;
    style.DragingLine = FDragingLine;
    const int top = verticalScrollBar()->value();
    const int extent = viewport()->height();
    const std::vector<std::size_t> visible = VisibleLayouts(FPlan, top, extent);
    // The picture cache holds the visible band only.
    std::unordered_map<const TPanelSaw*, TPicture> keep;
    for (std::size_t i : visible) {
        if (!r.PanelSawList[i]) continue;
        const TLayoutPlace& place = FPlan.Places[i];
        // Right and Bottom are part of the area, hence the + 1: from 10 to 19 is 10 pixels.
        const QRect area(place.D.Left, place.D.Top, place.D.Right - place.D.Left + 1,
                         place.D.Bottom - place.D.Top + 1);
        // Such a place gets no picture and so no cache entry; Hover finds no node in it.
        if (place.RemnantOnly) continue;
        try {
            TPicture* pic = Picture(i, style);
            // Origin is where the area begins inside the picture, which may reach out to the left
            // and above. An area at (100, 50) with origin (8, 12) puts the picture at (92, 38).
            const QPoint at = area.topLeft() - pic->Origin;
            if (!pic->Pixmap.isNull() && clip.intersects(QRect(at, pic->Pixmap.size())))
                p.drawPixmap(at, pic->Pixmap);
            // Kept even if the clip did not touch it, since it is in the visible band and Hover
            // may need it.
            keep[r.PanelSawList[i].get()] = std::move(*pic);
        } catch (const std::exception&) {
            // This layout alone becomes a placeholder; the others still paint.
            ++FPlaceholders;
            p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(area.adjusted(0, 0, -1, -1));
            p.drawLine(area.topLeft(), area.bottomRight());
            p.drawLine(area.topRight(), area.bottomLeft());
        }
    }
    // Pictures scrolled out of the band are freed here, and a layout that failed has no entry, so
    // the next paint tries it again.
    FCache = std::move(keep);
    // Headings, notices and separators of the band, over the full paint box.
    TDrawing headings(FPlan.Size.cx, FPlan.Size.cy, 96);
    {
        // The canvas is finished and gone at the end of this block, before the drawing is played.
        TCanvas c(headings, &DefaultFontMetrics(), PaletteColors(palette()));
        c.Font.Name = QString::fromStdString(r.TitleFont.Name);
        c.Font.Height = r.TitleFont.Height;
        c.Font.Style = r.TitleFont.Style;
        c.Font.Color = clWindowText;
        DrawHeadings(r, FPlan, c, top, extent, style, locale());
        c.Finish();
    }
    // Played after the pictures, so headings and separators lie on top of them.
    PlayDrawing(p, headings);
}

void TLayoutView::SetStatus(const QString& text) {
    // Mouse moves call this again and again with the same text; the signal goes out just for a new
    // one.
    if (text == FStatus) return;
    FStatus = text;
    emit StatusTextChanged(text);
}

void TLayoutView::ResetPointed() {
    FPointed = -1;
    FPointNode = nullptr;
}

void TLayoutView::Hover(QPoint at) {
    if (!Idle() || FPlan.Places.empty()) {
        ResetPointed();
        return;
    }
    TRectPacking& r = *Result();
    const TPoint pt{at.x(), at.y()};
    FPointed = LayoutAt(r, pt);
    if (FPointed < 0) {
        FPointNode = nullptr;
        SetStatus({});
        return;
    }
    // A layout without a cached picture gives an empty hit: it still counts as pointed for the
    // popup, but no node is found.
    const auto it = FCache.find(r.PanelSawList[static_cast<std::size_t>(FPointed)].get());
    const TLayoutHit hit = it == FCache.end()
                               ? TLayoutHit{}
                               : HitTest(FPlan, static_cast<std::size_t>(FPointed), it->second.DrawnList, pt);
    // Just a parts block can be selected by double click; the status text below describes other
    // nodes too.
    FPointNode = hit.Node && hit.Node->IsPartsBlock() ? hit.Node : nullptr;
    SetStatus(HoverText(r, hit.Node));
}

void TLayoutView::DoubleClick() {
    if (!Idle() || !FPointNode) return;
    SelNode = FPointNode;
    // The changed index no longer matches the cached pictures, so the repaint draws the visible
    // layouts with the new selection.
    SelNodeIndex = FPointNode->PartsIndex;
    FBox->update();
    emit PartSelected(SelNodeIndex);
}

// Emits no PartSelected, so a receiver of that signal can call it without a loop. SelNode is
// cleared because an index names no particular node.
void TLayoutView::SelectPart(std::int32_t partsIndex) {
    SelNodeIndex = partsIndex;
    SelNode = nullptr;
    FBox->update();
}

void TLayoutView::ShowPart(std::int32_t partsIndex) {
    SelectPart(partsIndex);
    TRectPacking* r = Result();
    if (!Idle() || partsIndex < 0) return;
    // Searches downwards from the very top, unlike SearchNextFigure, which goes on from the
    // current position.
    std::int32_t pos = 0;
    if (const TPanelSaw* found = r->SearchSelNode(partsIndex, pos, true))
        verticalScrollBar()->setValue(found->DrawnRect.Top - 2 * fontMetrics().height());
}

bool TLayoutView::SearchNextFigure(bool down) {
    TRectPacking* r = Result();
    if (!Idle() || SelNodeIndex < 0) return false;
    std::int32_t pos = verticalScrollBar()->value();
    const TPanelSaw* found = r->SearchSelNode(SelNodeIndex, pos, down);
    // The search may change pos; it is applied as it comes back, whether or not a figure was
    // found.
    verticalScrollBar()->setValue(pos);
    return found != nullptr;
}

// The position is in box coordinates, so the scroll value is subtracted to get the place in the
// view. Within 30 pixels of an edge, a mouse move scrolls by 28: at y = 215 with a scroll value of
// 200 the distance is 15, and the value becomes 172. The distance is then taken anew for the lower
// edge.
void TLayoutView::DragTo(QPoint at) {
    QScrollBar* v = verticalScrollBar();
    int d = at.y() - v->value();
    if (d < 30) v->setValue(v->value() - 28);
    d = at.y() - v->value();
    if (d > viewport()->height() - 30) v->setValue(v->value() + 28);
    const int th = fontMetrics().height();
    FDropTarget = DropTargetAt(*Result(), FBoundaries, at.y(), FBox->height(), th);
    // PaintBand hands this line to the drawing of the headings, so the update shows where the
    // group would land.
    FDragingLine = FDropTarget.Line;
    FBox->update();
}

void TLayoutView::Drop() {
    const std::int32_t dragged = FDragging;
    // The drag ends before anything is moved, so that a repaint shows no drop line.
    FDragging = -1;
    FDragingLine = -1;
    // FDropTarget is set by now: the mouse move that starts a drag calls DragTo as well.
    if (Idle() && dragged >= 0 &&
        DropGroup(*Result(), static_cast<std::size_t>(dragged), FDropTarget.AfterIndex)) {
        ResultChanged();
        emit LayoutsMoved();
    }
    FBox->update();
}

void TLayoutView::MoveTop(std::size_t i) {
    if (Idle() && MovePanelSaw(*Result(), i, 0)) {
        ResultChanged();
        emit LayoutsMoved();
    }
}

void TLayoutView::MoveBottom(std::size_t i) {
    // Idle guarantees at least one layout, so the size minus one cannot wrap around.
    if (Idle() && MovePanelSaw(*Result(), i, Result()->PanelSawList.size() - 1)) {
        ResultChanged();
        emit LayoutsMoved();
    }
}

void TLayoutView::MoveUp(std::size_t i) {
    if (!Idle() || i >= Result()->PanelSawList.size()) return;
    // Starts from the first layout of the group, whichever member was pointed at. With a start of
    // 1 the target is 0; with a start of 0 nothing moves.
    const std::size_t start = GroupOf(*Result(), i).first;
    if (start > 0 && MovePanelSaw(*Result(), start, start - 1)) {
        ResultChanged();
        emit LayoutsMoved();
    }
}

void TLayoutView::MoveDown(std::size_t i) {
    if (!Idle() || i >= Result()->PanelSawList.size()) return;
    const std::size_t e = GroupOf(*Result(), i).second;
    // With 5 layouts and e = 4 the test reads 5 < 5, so the last group stays where it is.
    if (e + 1 < Result()->PanelSawList.size() && MovePanelSaw(*Result(), i, e + 1)) {
        ResultChanged();
        emit LayoutsMoved();
    }
}

bool TLayoutView::ReCalc(std::size_t i) {
    TRectPacking* r = Result();
    if (!Idle() || r->LineMode() || i >= r->PanelSawList.size() || !r->PanelSawList[i]) return false;
    TPanelSaw& L = *r->PanelSawList[i];
    // The qualifier picks the free function; the plain name would find this method.
    tvm::ReCalc(L);
    // Its figures and the result's follow the new tree.
    L.ResetFigures();
    r->ResetFigures();
    // Drops the layout's stored bitmap, which shows the tree as it was before.
    L.Bitmap.reset();
    FCache.erase(&L);
    ResultChanged();
    return true;
}

void TLayoutView::Popup(QPoint global) {
    if (!Idle()) return;
    // A copy, because exec runs an event loop in which mouse moves may change FPointed. The move
    // methods and ReCalc test Idle and the list again for the same reason.
    const std::int32_t i = FPointed;
    QMenu menu(this);
    const bool on = i >= 0;
    if (FHost) {
        TRectPacking* rp = Result();
        TPanelSaw* pointed = on && rp && static_cast<std::size_t>(i) < rp->PanelSawList.size()
                                 ? rp->PanelSawList[std::size_t(i)].get()
                                 : nullptr;
        FHost->ExtendPopup(menu, pointed);
        menu.addSeparator();
    }
    QAction* top = menu.addAction(tr("一番上に配置図を移動(&T)"));
    QAction* up = menu.addAction(tr("ひとつ上に(&U)"));
    QAction* down = menu.addAction(tr("ひとつ下に(&D)"));
    QAction* bottom = menu.addAction(tr("一番下に(&B)"));
    for (QAction* a : {top, up, down, bottom})
        a->setEnabled(on);
    const bool reCalc = ReCalcAction && ReCalcAction->isVisible();
    if (reCalc) {
        ReCalcAction->setEnabled(on && !Result()->LineMode());
        menu.addAction(ReCalcAction);
    }
    QAction* chosen = menu.exec(global);
    // A dismissed menu returns null. An action added by the host matches none of the tests below.
    if (!chosen || !on) return;
    const auto idx = static_cast<std::size_t>(i);
    if (chosen == top) MoveTop(idx);
    if (chosen == up) MoveUp(idx);
    if (chosen == down) MoveDown(idx);
    if (chosen == bottom) MoveBottom(idx);
    if (reCalc && chosen == ReCalcAction) ReCalc(idx);
}

// Mouse clicks on the box go to the box's own handler; this one gets the menu key, as the view
// holds the focus, and clicks beside the box. The point is mapped to the viewport first, then to
// the box, whose coordinates Hover expects.
void TLayoutView::contextMenuEvent(QContextMenuEvent* event) {
    // From the menu key: for the layout in the middle of the view.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? viewport()->rect().center()
                          : viewport()->mapFrom(this, event->pos());
    Hover(FBox->mapFrom(viewport(), at));
    Popup(viewport()->mapToGlobal(at));
    event->accept();
}

void TLayoutView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (FFitWidth && Result()) DoFitWidth();
}

void TLayoutView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            ZoomIn();
        else if (event->angleDelta().y() < 0)
            ZoomOut();
    } else {
        // The wheel's angle is used as pixels: a usual notch of 120 scrolls by 120.
        verticalScrollBar()->setValue(verticalScrollBar()->value() - event->angleDelta().y());
    }
    event->accept();
}

void TLayoutView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    // The arrow keys move by one text height, and by 1 when the plan is empty.
    const int t = std::max(FPlan.TextHeight, 1);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
        v->setValue(v->value() - viewport()->height());
        break;
    case Qt::Key_PageDown:
        v->setValue(v->value() + viewport()->height());
        break;
    case Qt::Key_End:
        // End and Home move sideways; with Ctrl they go to the bottom and the top.
        ctrl ? v->setValue(v->maximum()) : h->setValue(h->maximum());
        break;
    case Qt::Key_Home:
        ctrl ? v->setValue(0) : h->setValue(0);
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - t);
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + t);
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - t);
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + t);
        break;
    default:
        QScrollArea::keyPressEvent(event);
        // Leaves without the accept below, so the base class decides what becomes of the key.
        return;
    }
    event->accept();
}

} // namespace tvm
