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
    // The layout with its frame at Scale (drawing units per length unit), its top-left at the
    // drawing's origin, in the result's part and title fonts. Records the parts whose labels
    // were shortened in the layout's AbbreviatedPartsList.
    virtual std::shared_ptr<const TDrawing> DrawWithFrame(TPanelSaw& Layout, double Scale,
                                                          std::int32_t SelNodeIndex,
                                                          const TLineStyle& FrameStyle,
                                                          const TFontMetricsSource& Metrics) = 0;
    // Dimension lines of a layout drawn with its top-left at (X, Y). With Calc only reports
    // whether texts go above (TopOut) and below (BottomOut) the drawing; otherwise draws and
    // appends the texts it could not place to DimensionTexts.
    virtual void DrawAddLine(TPanelSaw& Layout, std::int32_t X, std::int32_t Y, TCanvas& Canvas, double Scale,
                             const TLineStyle& Style, QStringList& DimensionTexts, bool CircledNumbers,
                             bool Calc, bool& TopOut, bool& BottomOut) = 0;
    // The marks of processed bar ends.
    virtual void DrawEdgeProcessing(TPanelSaw& Layout, std::int32_t X, std::int32_t Y, double Scale,
                                    TCanvas& Canvas, std::int32_t SelNodeIndex) = 0;
};

// Progress of a whole print job, counted in layouts over every sheet composed.
class IPrintProgress {
public:
    virtual ~IPrintProgress() = default;
    virtual void Show(double Fraction) = 0;
    // Lets the program handle pending events (a new page was opened).
    virtual void Pump() {}
};

struct TPrintProgressCounts {
    std::int32_t SumPanelSawCount = 0;
    std::int32_t ProcessedPanelSawCount = 0;
};

// The progress panels appear once a job has taken more than 200 ms while less than 70 % is done.
bool ShouldShowPrintProgress(std::uint64_t ElapsedMs, double Fraction);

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
    const TFontMetricsSource* Metrics = nullptr;
    TColorResolver Colors;
    IPrintLayoutDrawer* Drawer = nullptr; // layouts are not drawn without one
    IPrintProgress* Progress = nullptr;
    TPrintProgressCounts* Counts = nullptr;
};

// Appends the pages of Sheet to Pages (lengths in 0.1 mm). Nothing is appended for a sheet
// without a result with layouts, not marked for printing, or for a paper of no size. Returns why
// the page setup cannot lay out a page (nothing appended then); empty otherwise. The part unit
// prices of the composed sheet are recomputed; the result's fonts are put back afterwards.
QString DrawPrintImage(TPrintPages& Pages, std::int32_t TopMargin, std::int32_t BottomMargin,
                       std::int32_t LeftMargin, std::int32_t RightMargin, std::int32_t PaperHeight,
                       std::int32_t PaperWidth, TSheet* Sheet, const TPrintSetUpModel& PrintSetUp,
                       const TPrintComposeOptions& Options);

} // namespace tvm
