/*
 * Draws layouts for print by passing each call to the shared layout drawing functions, with
 * classic colours and print units. DrawWithFrame keeps its latest rendering, which the dimension
 * lines and edge marks need, so it must run first for the same layout.
 */
#include "results/PrintLayoutDrawer.h"

namespace tvm {

std::shared_ptr<const TDrawing> TLayoutPrintDrawer::DrawWithFrame(TPanelSaw& layout, double scale,
                                                                  std::int32_t selNodeIndex,
                                                                  const TLineStyle& frameStyle,
                                                                  const IFontMetricsSource& metrics) {
    TLayoutDrawEnv env;
    env.Metrics = &metrics;
    env.DisplayColors = ClassicColors();
    env.UnitsPerInch = kPrintUnitsPerInch;
    TLayoutRendering r = tvm::DrawWithFrame(layout, scale, -1, selNodeIndex, frameStyle, false, env);
    // Has to be copied before r is moved into FLast below.
    layout.AbbreviatedPartsList = r.AbbreviatedPartsList;
    FLastLayout = &layout;
    FLast = std::move(r);
    return FLast.Drawing;
}

// Matches by address and holds one rendering only; a different layout gets an empty one. The
// returned reference to FLast changes content with the next DrawWithFrame.
const TLayoutRendering& TLayoutPrintDrawer::Last(const TPanelSaw& layout) const {
    static const TLayoutRendering none;
    return FLastLayout == &layout ? FLast : none;
}

void TLayoutPrintDrawer::DrawAddLine(TPanelSaw& layout, std::int32_t x, std::int32_t y, TCanvas& canvas,
                                     double scale, const TLineStyle& style, QStringList& dimensionTexts,
                                     bool circledNumbers, bool calc, bool& topOut, bool& bottomOut) {
    // Dimension texts take whatever font the canvas holds at the call, so the caller sets it
    // beforehand.
    tvm::DrawAddLine(layout, Last(layout), x, y, canvas, scale, style, dimensionTexts, canvas.Font,
                     circledNumbers, topOut, bottomOut, calc);
}

void TLayoutPrintDrawer::DrawEdgeProcessing(TPanelSaw& layout, std::int32_t x, std::int32_t y, double scale,
                                            TCanvas& canvas, std::int32_t selNodeIndex) {
    tvm::DrawEdgeProcessing(layout, Last(layout), x, y, scale, canvas, selNodeIndex);
}

} // namespace tvm
