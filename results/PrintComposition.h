// Composing the printed pages of a sheet's result: recorded drawings in 0.1 mm (fonts at 254
// pixels per inch) with a heading block, the trims and memo, the stock, unplaced-parts and parts
// tables, and every cutting layout with its heading, drawing and own parts list, in one to four
// text columns per page.
#pragma once

#include "engine/Records.h"
#include "platform/Canvas.h"
#include "platform/Drawing.h"
#include "platform/FontMetrics.h"
#include "results/ResultGrids.h"
#include "results/ResultLists.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvm {

class TPanelSaw;
class TPrintSetUpModel;
struct TSheet;

inline constexpr std::int32_t kPrintUnitsPerInch = 254; // one unit is 0.1 mm

// The composed pages, as the print job sends them.
using TPrintPages = std::vector<std::shared_ptr<const TDrawing>>;

// How layouts are drawn on a page; the layout drawing of the result views serves it.
class IPrintLayoutDrawer {
public:
    virtual ~IPrintLayoutDrawer() = default;
    // The layout with its frame at scale (drawing units per length unit), its top-left at the
    // drawing's origin, in the result's part and title fonts. Records the parts whose labels
    // were shortened in the layout's AbbreviatedPartsList.
    virtual std::shared_ptr<const TDrawing> DrawWithFrame(TPanelSaw& layout, double scale,
                                                          std::int32_t selNodeIndex,
                                                          const TLineStyle& frameStyle,
                                                          const IFontMetricsSource& metrics) = 0;
    // Dimension lines of a layout drawn with its top-left at (x, y). With calc only reports
    // whether texts go above (topOut) and below (bottomOut) the drawing; otherwise draws and
    // appends the texts it could not place to dimensionTexts.
    virtual void DrawAddLine(TPanelSaw& layout, std::int32_t x, std::int32_t y, TCanvas& canvas, double scale,
                             const TLineStyle& style, QStringList& dimensionTexts, bool circledNumbers,
                             bool calc, bool& topOut, bool& bottomOut) = 0;
    // The marks of processed bar ends.
    virtual void DrawEdgeProcessing(TPanelSaw& layout, std::int32_t x, std::int32_t y, double scale,
                                    TCanvas& canvas, std::int32_t selNodeIndex) = 0;
};

// Progress of a whole print job, counted in layouts over every sheet composed.
class IPrintProgress {
public:
    virtual ~IPrintProgress() = default;
    virtual void Show(double fraction) = 0;
    // Lets the program handle pending events (a new page was opened).
    virtual void Pump() {}
};

struct TPrintProgressCounts {
    std::int32_t SumPanelSawCount = 0;
    std::int32_t ProcessedPanelSawCount = 0;
};

// The progress panels appear once a job has taken more than 200 ms while less than 70 % is done.
bool ShouldShowPrintProgress(std::uint64_t elapsedMs, double fraction);

// What the composition reads besides the sheet and the page setup.
struct TPrintComposeOptions {
    // Options dialog.
    bool AdditionalLine = true;  // dimension lines
    bool YieldPerStocks = false; // yield per layout
    TLineStyle AddLineStyle;
    TLineStyle FlameLineStyle;
    TResultTextOptions TextOptions; // width and height captions
    TMinRemnantTexts MinRemnant;
    std::string LangExt = "JPN";
    std::int32_t SelNodeIndex = -1;
    // Text measuring (the program's font engine when null) and colours (the classic colours when
    // empty: print does not follow the screen's style).
    const IFontMetricsSource* Metrics = nullptr;
    TColorResolver Colors;
    IPrintLayoutDrawer* Drawer = nullptr; // layouts are not drawn without one
    IPrintProgress* Progress = nullptr;
    TPrintProgressCounts* Counts = nullptr;
};

// Appends the pages of sheet to pages (lengths in 0.1 mm). Nothing is appended for a sheet
// without a result with layouts, not marked for printing, or for a paper of no size. Returns why
// the page setup cannot lay out a page (nothing appended then); empty otherwise. The part unit
// prices of the composed sheet are recomputed; the result's fonts are put back afterwards.
QString DrawPrintImage(TPrintPages& pages, std::int32_t topMargin, std::int32_t bottomMargin,
                       std::int32_t leftMargin, std::int32_t rightMargin, std::int32_t paperHeight,
                       std::int32_t paperWidth, TSheet* sheet, const TPrintSetUpModel& printSetUp,
                       const TPrintComposeOptions& options);

} // namespace tvm
