// The layout drawing of the result views as the print pages use it.
#pragma once

#include "results/LayoutDrawing.h"
#include "results/PrintComposition.h"

namespace tvm {

// Draws layouts for print (display off, at the page's resolution) and keeps each layout's last
// rendering for its dimension lines and end marks.
class TLayoutPrintDrawer : public IPrintLayoutDrawer {
public:
    std::shared_ptr<const TDrawing> DrawWithFrame(TPanelSaw& layout, double scale, std::int32_t selNodeIndex,
                                                  const TLineStyle& frameStyle,
                                                  const IFontMetricsSource& metrics) override;
    void DrawAddLine(TPanelSaw& layout, std::int32_t x, std::int32_t y, TCanvas& canvas, double scale,
                     const TLineStyle& style, QStringList& dimensionTexts, bool circledNumbers, bool calc,
                     bool& topOut, bool& bottomOut) override;
    void DrawEdgeProcessing(TPanelSaw& layout, std::int32_t x, std::int32_t y, double scale, TCanvas& canvas,
                            std::int32_t selNodeIndex) override;

private:
    // The composition annotates each layout right after drawing it.
    const TPanelSaw* FLastLayout = nullptr;
    TLayoutRendering FLast;
    const TLayoutRendering& Last(const TPanelSaw& layout) const;
};

} // namespace tvm
