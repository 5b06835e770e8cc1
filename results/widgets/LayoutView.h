// The layout view: every layout of the active sheet's shown result one below
// the other, only the visible band painted, each visible layout's picture
// cached while it stays in the band; hover text, double-click selection,
// dragging whole split groups, the moves of the context menu, keys, wheel
// and zoom.
#pragma once

#include "results/SolutionDrawing.h"
#include "sheets/Sheet.h"

#include <QPixmap>
#include <QScrollArea>
#include <functional>
#include <unordered_map>

class QAction;
class QMenu;

namespace tvm {

class TLayoutView;

// What the layout view needs of the program.
class ILayoutViewHost {
public:
    virtual ~ILayoutViewHost() = default;
    // Whether a sheet still exists (the book replaces its sheets when a project opens).
    virtual bool SheetAlive(const TSheet* sheet) const = 0;
    // Nothing is drawn or handled while a run is active.
    virtual bool RunActive() const = 0;
    // The styles of the options; read on every paint.
    virtual TSolutionStyle Style() const = 0;
    // Adds the window's commands to the popup menu, given the layout under the mouse (null: none).
    virtual void ExtendPopup(QMenu& menu, TPanelSaw* layout) = 0;
};

// The paint box inside the view.
class TLayoutPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TLayoutPaintBox(TLayoutView& view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TLayoutView& V;
};

class TLayoutView : public QScrollArea {
    Q_OBJECT
public:
    explicit TLayoutView(QWidget* parent = nullptr);

    // The sheet whose shown result is drawn (null: none).
    void SetSheet(TSheet* sheet);
    // The sheet, or null once it no longer exists.
    TSheet* Sheet() const { return FSheet && (!FHost || FHost->SheetAlive(FSheet)) ? FSheet : nullptr; }
    TRectPacking* Result() const;
    // Without a host every sheet set lives, no run is active, the styles are the defaults and the
    // popup holds the moves only.
    void SetHost(ILayoutViewHost* host) { FHost = host; }
    ILayoutViewHost* Host() const { return FHost; }

    // Re-plans the layouts after the result, its order or the fonts changed.
    void ResultChanged();
    // Draws the layouts' pictures anew after their texts or looks changed.
    void RedrawPictures();

    // ---- Zoom ----
    bool FitWidth() const { return FFitWidth; }
    void SetFitWidth(bool on);
    void ZoomIn();
    void ZoomOut();
    // Sets the sheet's zoom (held in the fixed range) and keeps the relative position.
    void SetZoomRatio(double ratio);
    void ApplyZoomRatio();
    void DoFitWidth();
    double ZoomPercent() const;
    // The percent caption; empty without a result.
    QString ZoomCaptionText() const;
    // 0: fit width; else the percent.
    void SetZoomPercent(double percent);

    // ---- Scroll positions of the sheet's shown result ----
    void StoreScrollPosition();
    void RestoreScrollPosition();
    // The slot of the sheet's shown result: 2D, fewest processes or longest remnants.
    static std::pair<std::int32_t*, std::int32_t*> ScrollSlot(TSheet& sheet);

    // ---- Selection and search ----
    std::int32_t SelNodeIndex = -1;
    PBoardNode SelNode = nullptr;
    void SelectPart(std::int32_t partsIndex);
    // Selects the part and scrolls to the first layout that holds it.
    void ShowPart(std::int32_t partsIndex);
    // Scrolls to the next layout with the selected part (F4).
    bool SearchNextFigure(bool down);

    // ---- Debug recalculation ----
    // The popup's recalculation item ("DebugMode" only): offered while visible.
    QAction* ReCalcAction = nullptr;
    // Re-solves a 2D layout's own parts on its stock, keeps the better tree,
    // fills what is left and draws it anew; false when nothing could run.
    bool ReCalc(std::size_t i);

    // ---- Moves ----
    void MoveTop(std::size_t i);
    void MoveUp(std::size_t i);
    void MoveDown(std::size_t i);
    void MoveBottom(std::size_t i);

    // For tests and benchmarks: the plan of the last paint and the cache size.
    const TSolutionPlan& Plan() const { return FPlan; }
    std::size_t CachedPictures() const { return FCache.size(); }
    std::int32_t PointedLayout() const { return FPointed; }
    QString StatusText() const { return FStatus; }
    std::int32_t DragingLine() const { return FDragingLine; }
    TLayoutPaintBox* PaintBox() const { return FBox; }
    int PlaceholderCount() const { return FPlaceholders; }
    // Test hook: throws while the layout's block is drawn.
    std::function<void(std::size_t)> BeforeBlock;

signals:
    void StatusTextChanged(const QString& text);
    // A part was double-clicked (its part index).
    void PartSelected(std::int32_t partsIndex);
    void ZoomChanged();
    // The layout order changed.
    void LayoutsMoved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class TLayoutPaintBox;
    struct TPicture {
        QPixmap Pixmap;
        QPoint Origin; // where the layout's top-left lies in the pixmap
        std::vector<TDrawn> DrawnList;
        double Scale = 0;
        std::int32_t Sel = -1;
    };
    bool Idle() const;
    std::int32_t TextHeight() const;
    TLayoutDrawEnv Env() const;
    TPicture* Picture(std::size_t i, const TSolutionStyle& shown);
    void PaintBand(QPainter& p, const QRect& clip);
    void Hover(QPoint at);
    void ResetPointed();
    void DoubleClick();
    void DragTo(QPoint at);
    void Drop();
    void Popup(QPoint global);
    void SetStatus(const QString& text);
    void Replan();

    TLayoutPaintBox* FBox = nullptr;
    ILayoutViewHost* FHost = nullptr;
    TSheet* FSheet = nullptr;
    bool FFitWidth = true;
    TSolutionPlan FPlan;
    std::unordered_map<const TPanelSaw*, TPicture> FCache;
    std::int32_t FPointed = -1;
    PBoardNode FPointNode = nullptr;
    QString FStatus;
    QPoint FPressAt;
    bool FPressed = false;
    std::int32_t FDragging = -1;
    std::int32_t FDragingLine = -1;
    TLayoutDropTarget FDropTarget;
    TDropBoundaries FBoundaries;
    int FPlaceholders = 0;
};

} // namespace tvm
