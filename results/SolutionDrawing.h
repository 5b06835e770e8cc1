// All layouts of one result one below the other: where each layout and its
// heading lie at a scale, the size the view needs, the recording of the
// headings and separators of a visible band, one layout's block (frame,
// dimension lines, end marks, footnotes), hit tests and the hover texts, the
// moves of layouts and split groups, and the zoom arithmetic. No widgets.
#pragma once

#include "engine/CutTree.h"
#include "engine/Records.h"
#include "engine/RectPacking.h"
#include "platform/Canvas.h"
#include "platform/Drawing.h"
#include "results/LayoutDrawing.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace tvm {

// What the arrangement reads besides the result.
struct TSolutionStyle {
    TLineStyle AddLineStyle;
    TLineStyle FlameLineStyle{psSolid, clBlack, 1, 0};
    TColor CannotConvertNumberColor = 0x0000FF; // red (BGR)
    bool ShowRatio = false;
    bool MaruNum = true;
    std::int32_t SelNodeIndex = -1;
    std::int32_t DragingLine = -1; // y of the insertion line; 0 or less: none
};

// Where one layout lies on the view.
struct TLayoutPlace {
    TRect D;                      // the layout's drawing rectangle
    std::int32_t HeadingTop = 0;  // top of its heading line
    std::int32_t SeparatorY = -1; // y of the separator below it, -1 none
    bool RemnantOnly = false;     // its tree is one free space
};

// The arrangement of a result at one scale.
struct TSolutionPlan {
    double Scale = 0.0;
    std::int32_t TextHeight = 0; // th, the heading line's height
    TSize Size;                  // the paint box
    bool UnplacedNotice = false;
    std::vector<TLayoutPlace> Places; // one per layout, in list order
};

// The heading line height of a title font: TextHeight(" "), at least |height| x 1.3.
std::int32_t HeadingTextHeight(const TFontDesc& titleFont, const IFontMetricsSource& metrics);

// The widest layout in length units (a split piece of free space counts at most MaxCutLength).
std::int32_t WidestLayout(const TRectPacking& result);

// Places every layout at scale and stores each DrawnRect (right and bottom
// one beyond the rectangle); separators of split groups take their text
// height for every layout, so the places do not depend on the visible band.
TSolutionPlan PlanSolution(TRectPacking& result, double scale, std::int32_t textHeight);
// The paint box size of the plan; empty without layouts.
TSize GetPaintBoxSize(TRectPacking& result, double scale, std::int32_t textHeight);

// Indices of the layouts that come within 4 text heights of the band [position, position + extent).
std::vector<std::size_t> VisibleLayouts(const TSolutionPlan& plan, std::int32_t position,
                                        std::int32_t extent);

// The heading texts of layout i.
struct THeadingTexts {
    QString Size;
    QString Comment;
    QString Tag;
};
THeadingTexts HeadingTexts(const TRectPacking& result, std::size_t i, bool showRatio, const QLocale& locale);

// Records the headings, notices, separators and the insertion line of the
// layouts visible in the band, over the full paint box.
void DrawHeadings(TRectPacking& result, const TSolutionPlan& plan, TCanvas& canvas, std::int32_t position,
                  std::int32_t extent, const TSolutionStyle& style, const QLocale& locale);

// One layout's block: the framed rendering with its dimension lines, end
// marks and footnotes, with room for all of them on every side; D's top-left
// lies at Origin in the drawing.
struct TLayoutBlock {
    std::shared_ptr<TDrawing> Drawing;
    TPoint Origin;
    std::vector<TDrawn> DrawnList; // relative to D's top-left
};
TLayoutBlock DrawLayoutBlock(TRectPacking& result, std::size_t i, const TSolutionPlan& plan,
                             const TSolutionStyle& style, const TLayoutDrawEnv& env);

// A hit on a layout.
struct TLayoutHit {
    std::int32_t Layout = -1; // list index, -1 none
    PBoardNode Node = nullptr;
    TRect Rect; // on the paint box
};
// Hit data of a block are relative to its layout's D top-left.
TLayoutHit HitTest(const TSolutionPlan& plan, std::size_t layout, const std::vector<TDrawn>& blockDrawn,
                   TPoint point);
// The layout whose DrawnRect holds point, -1 none.
std::int32_t LayoutAt(const TRectPacking& result, TPoint point);
// The status text of a hit piece; empty without one.
QString HoverText(const TRectPacking& result, PBoardNode node);

// ---- The debug tree ----
// One node of the debug tree in pre-order: each layout, then its tree's
// first and second children below it.
struct TTreeLine {
    std::int32_t Parent = -1; // index of the parent line, -1 for a layout's line
    QString Text;
    PBoardNode Node = nullptr;
    TNodeCategory Category = cgSpace;
};
// "(size):stock row" per layout, "comments [cols-rows] (size)" per part block and " (size)" per other node.
std::vector<TTreeLine> DrawTreeView(const TRectPacking& result);

// ---- Layouts and split groups ----
// [first, last] list indices of the group holding i.
std::pair<std::size_t, std::size_t> GroupOf(const TRectPacking& result, std::size_t i);
// Moves the group of fromIndex before (up) or after (down) the group of toIndex.
// Returns whether the list changed.
bool MovePanelSaw(TRectPacking& result, std::size_t fromIndex, std::size_t toIndex);

// The insertion boundaries of a drag: y and the last list index above (-1 top).
struct TDropBoundaries {
    std::vector<std::int32_t> Y;
    std::vector<std::int32_t> Index;
};
TDropBoundaries DropBoundaries(const TRectPacking& result);
// The insertion line and the list index the dragged group's first piece goes
// to (as a MovePanelSaw target) for a reference y.
struct TLayoutDropTarget {
    std::int32_t Line = -1;
    std::int32_t AfterIndex = -1; // the group goes after this index; -1: to the top
};
TLayoutDropTarget DropTargetAt(const TRectPacking& result, const TDropBoundaries& b, std::int32_t y,
                               std::int32_t paintBoxHeight, std::int32_t textHeightH);
// Moves the group of dragged so that it lies after list index afterIndex (-1: top).
bool DropGroup(TRectPacking& result, std::size_t dragged, std::int32_t afterIndex);

// ---- Zoom ----
inline constexpr double MinZoomPercent = 5.0;    // the track bar's minimum
inline constexpr double MaxZoomPercent = 1000.0; // the custom zoom dialog's maximum
// Percent of a zoom ratio for a length format, precision and screen resolution.
double ZoomPercent(double zoomRatio, TLengthFormat format, std::int32_t precision, double pixelsPerInch);
// The zoom ratio of a percent (the inverse).
double ZoomRatioOfPercent(double percent, TLengthFormat format, std::int32_t precision, double pixelsPerInch);
// A zoom ratio held inside [MinZoomPercent, MaxZoomPercent]; a non-positive or
// non-finite ratio gives fallback.
double ClampZoomRatio(double zoomRatio, TLengthFormat format, std::int32_t precision, double pixelsPerInch,
                      double fallback);
// The caption of a percent: at most two decimals and "%".
QString ZoomCaption(double percent, const QLocale& locale);
// Fit width: the zoom that makes widest fill clientWidth less the margins, or 0.
double FitWidthZoom(std::int32_t clientWidth, std::int32_t margins, std::int32_t widest);
// A scroll position after a range change, keeping the relative position (or the bottom).
std::int32_t KeepRelativePosition(std::int32_t oldPos, std::int32_t oldRange, std::int32_t newRange,
                                  bool atBottom);

} // namespace tvm
