#include "results/PrintLayoutDrawer.h"

namespace tvm {

std::shared_ptr<const TDrawing> TLayoutPrintDrawer::DrawWithFrame(TPanelSaw& Layout, double Scale,
                                                                  std::int32_t SelNodeIndex,
                                                                  const TLineStyle& FrameStyle,
                                                                  const TFontMetricsSource& Metrics) {
    TLayoutDrawEnv env;
    env.Metrics = &Metrics;
    env.DisplayColors = ClassicColors();
    env.UnitsPerInch = kPrintUnitsPerInch;
    TLayoutRendering r = tvm::DrawWithFrame(Layout, Scale, -1, SelNodeIndex, FrameStyle, false, env);
    Layout.AbbreviatedPartsList = r.AbbreviatedPartsList;
    FLastLayout = &Layout;
    FLast = std::move(r);
    return FLast.Drawing;
}

const TLayoutRendering& TLayoutPrintDrawer::Last(const TPanelSaw& Layout) const {
    static const TLayoutRendering none;
    return FLastLayout == &Layout ? FLast : none;
}

void TLayoutPrintDrawer::DrawAddLine(TPanelSaw& Layout, std::int32_t X, std::int32_t Y, TCanvas& Canvas,
                                     double Scale, const TLineStyle& Style, QStringList& DimensionTexts,
                                     bool CircledNumbers, bool Calc, bool& TopOut, bool& BottomOut) {
    tvm::DrawAddLine(Layout, Last(Layout), X, Y, Canvas, Scale, Style, DimensionTexts, Canvas.Font,
                     CircledNumbers, TopOut, BottomOut, Calc);
}

void TLayoutPrintDrawer::DrawEdgeProcessing(TPanelSaw& Layout, std::int32_t X, std::int32_t Y, double Scale,
                                            TCanvas& Canvas, std::int32_t SelNodeIndex) {
    tvm::DrawEdgeProcessing(Layout, Last(Layout), X, Y, Scale, Canvas, SelNodeIndex);
}

} // namespace tvm
