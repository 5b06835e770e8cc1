// The layout drawing of the result views as the print pages use it.
#pragma once

#include "results/LayoutDrawing.h"
#include "results/PrintComposition.h"

namespace tvm {

// Draws layouts for print (display off, at the page's resolution) and keeps each layout's last
// rendering for its dimension lines and end marks.
class TLayoutPrintDrawer : public IPrintLayoutDrawer {
public:
    std::shared_ptr<const TDrawing> DrawWithFrame(TPanelSaw& Layout, double Scale, std::int32_t SelNodeIndex,
                                                  const TLineStyle& FrameStyle,
                                                  const TFontMetricsSource& Metrics) override;
    void DrawAddLine(TPanelSaw& Layout, std::int32_t X, std::int32_t Y, TCanvas& Canvas, double Scale,
                     const TLineStyle& Style, QStringList& DimensionTexts, bool CircledNumbers, bool Calc,
                     bool& TopOut, bool& BottomOut) override;
    void DrawEdgeProcessing(TPanelSaw& Layout, std::int32_t X, std::int32_t Y, double Scale, TCanvas& Canvas,
                            std::int32_t SelNodeIndex) override;

private:
    // The composition annotates each layout right after drawing it.
    const TPanelSaw* FLastLayout = nullptr;
    TLayoutRendering FLast;
    const TLayoutRendering& Last(const TPanelSaw& Layout) const;
};

} // namespace tvm
