// Drawing of one cutting layout (a stock panel or bar with its cut tree) into
// a recorded drawing: part pieces with fitted labels, free spaces with their
// sizes, the trim frame, dimension lines, cutting-process numbers and the
// marks of processed bar ends. Nothing here touches a widget; every rendering
// returns its own hit data.
#pragma once

#include "engine/CutTree.h"
#include "engine/RectPacking.h"
#include "platform/Canvas.h"
#include "platform/Drawing.h"

#include <QPixmap>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace tvm {

// What a rendering draws with: font metrics, the colours for the screen (the
// display flag on) and the drawing's resolution.
struct TLayoutDrawEnv {
    const IFontMetricsSource* Metrics = nullptr; // DefaultFontMetrics() when null
    TColorResolver DisplayColors;                // ScreenColors() when empty
    std::int32_t UnitsPerInch = 96;
};

// One rendering of a layout and what it found while drawing.
struct TLayoutRendering {
    std::shared_ptr<TDrawing> Drawing;
    // Every drawn piece and free space, relative to the layout's own rendering.
    std::vector<TDrawn> DrawnList;
    // Parts whose label was shortened (display off only), ascending, each once.
    std::vector<std::int32_t> AbbreviatedPartsList;
    std::int32_t DrawPartsCount = 0;
    // Where the layout's own rendering lies in Drawing (the trim offset of a framed one).
    TPoint LayoutOffset;
};

// The cut tree at scale pixels per length unit. selNodeIndex is the part drawn
// highlighted (display on only; -1 for none). pointNodeIndex changes nothing.
TLayoutRendering InDraw(const TPanelSaw& layout, double scale, std::int32_t pointNodeIndex,
                        std::int32_t selNodeIndex, bool display, const TLayoutDrawEnv& env = {});

// The layout inside its trims, with the frame line in lineStyle.
TLayoutRendering DrawWithFrame(const TPanelSaw& layout, double scale, std::int32_t pointNodeIndex,
                               std::int32_t selNodeIndex, const TLineStyle& lineStyle, bool display,
                               const TLayoutDrawEnv& env = {});

// The screen picture of a layout, kept with the layout and drawn again only
// when something that changes the picture changed.
class TLayoutScreenImage : public TLayoutBitmap {
public:
    QPixmap Pixmap;
    std::vector<TDrawn> DrawnList; // hit data of this picture
    std::int32_t DrawPartsCount = 0;
    std::uint64_t Key = 0;
    int Renderings = 0; // times the picture was drawn
};

// ADraw for the screen: the cached picture of InDraw with the display flag on,
// over the button face colour. The cache lives in layout.Bitmap.
const TLayoutScreenImage& ADraw(TPanelSaw& layout, double scale, std::int32_t pointNodeIndex,
                                std::int32_t selNodeIndex, const TLayoutDrawEnv& env = {});
// ADraw with the display flag off: a rendering for print; the screen cache is freed.
TLayoutRendering ADrawOff(TPanelSaw& layout, double scale, std::int32_t pointNodeIndex,
                          std::int32_t selNodeIndex, const TLayoutDrawEnv& env = {});

// ---- Annotations, drawn over a rendered layout on the target canvas ----

// Dimension lines along the main cuts and the sizes of the blocks between
// them, then the process numbers. (x, y) is the framed layout's top-left on
// canvas; `last` the layout's rendering these annotate. With dtCalc nothing
// is drawn but stringList and the out-flags are filled as in drawing.
void DrawAddLine(const TPanelSaw& layout, const TLayoutRendering& last, std::int32_t x, std::int32_t y,
                 TCanvas& canvas, double scale, const TLineStyle& addLineStyle, QStringList& stringList,
                 const TCanvasFont& aFont, bool maruNum, bool& topOut, bool& bottomOut, bool dtCalc);

// The cutting-process number at each cut up to numberLimit.
void DrawRotationsNumber(const TPanelSaw& layout, std::int32_t x, std::int32_t y, TCanvas& canvas,
                         double scale, const TLineStyle& addLineStyle, const TCanvasFont& aFont, bool maruNum,
                         std::int32_t numberLimit);

// Marks at the processed ends of a bar; (x, y) is where its own rendering lies.
void DrawEdgeProcessing(const TPanelSaw& layout, const TLayoutRendering& last, std::int32_t x, std::int32_t y,
                        double aScale, TCanvas& aCanvas, std::int32_t selNodeIndex);

// The circled digit of 1 to 50; empty outside.
QString CircledNumber(int n);

// A colour darkened (negative) or lightened by a luminance change on a scale of 240.
TColor GetShadowColor(TColor color, int luminance, const TColorResolver& colors);

} // namespace tvm
