// The print preview without its window: the document of composed pages with the sheet each
// page belongs to, the header and footer macros, and the zoom and placement of the shown page.
#pragma once

#include "results/PrintJob.h"
#include "results/PrintSetUpModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace tvm {

struct TSheet;

// The pages of one sheet, counted from 1 over the whole document; 0 and 0 (and no sheet) for a
// sheet without pages.
struct TSheetPage {
    const TSheet* Sheet = nullptr;
    int FirstPageNum = 0;
    int LastPageNum = 0;
};

// What the header and footer macros stand for on one page.
struct THeaderFooterValues {
    QString FileName; // with its folder; empty for an untitled project
    QString Date;     // the user's short date
    QString Time;     // the user's long time
    int Page = 0;     // from 1
    int PageCount = 0;
    // The page's sheet; without one the sheet macros stay as typed.
    const TSheetPage* Sheet = nullptr;
};

// Replaces &f (file name without folder), &F (with folder), &d, &t, &p, &P, &sn1, &sn2, &sp
// (page within the sheet) and &sP (pages of the sheet), letter case significant. The text is
// read once from left to right, so what a macro puts in is never read as a macro.
QString ExpandHeaderFooterMacros(const QString& text, const THeaderFooterValues& values);

// The sheet of page page (from 1) in the list; null when none holds it.
const TSheetPage* SheetOfPage(const std::vector<TSheetPage>& list, int page);

// The composed document.
struct TPrintDocument {
    TPrintPages Pages;
    std::vector<TSheetPage> SheetPageList; // one entry per tab, in tab order
};

// Composes one sheet's pages.
using TComposeSheetPages = std::function<TPrintPages(const TSheet& sheet)>;

struct TPrintSheetEntry {
    const TSheet* Sheet = nullptr;
    bool Printable = false; // marked for printing and holding a result with layouts
};

// What a print document is composed from: the printer, the page setup in force, the sheets and
// the composition of one sheet.
class IPrintDocumentSource {
public:
    virtual ~IPrintDocumentSource() = default;
    virtual IPrinter& ThePrinter() = 0;
    // The page setup in force.
    virtual const TPrintSetUpModel& SetUp() = 0;
    // The tabs in tab order, each with whether it is printable.
    virtual std::vector<TPrintSheetEntry> Sheets() = 0;
    // One sheet's pages for the page setup on a paper of the given size (0.1 mm).
    virtual TPrintPages ComposeSheet(const TSheet& sheet, const TPrintSetUpModel& setUp, QSize paper) = 0;
    // The project's file name for &f and &F.
    virtual QString FileName() = 0;
};

// Composes the printable sheets in tab order and numbers their pages.
TPrintDocument ComposeDocument(const std::vector<TPrintSheetEntry>& sheets,
                               const TComposeSheetPages& compose);

// The document the preview shows and the print commands send: source's printable sheets among
// sheets composed for setUp on the paper of device, numbered, with the headers and footers of
// setUp for source's project file at now. No pages when the device values are unusable.
TPrintDocument ComposePrintDocument(IPrintDocumentSource& source, const TPrintSetUpModel& setUp,
                                    const std::vector<TPrintSheetEntry>& sheets,
                                    const TPrinterDeviceData& device, const QDateTime& now);

// What a composition depends on: the page setup, the printer's page and each sheet's choice and
// result. Pages composed under another key are out of date.
QByteArray CompositionKey(const TPrintSetUpModel& model, const TPrinterDeviceData& device,
                          const std::vector<TPrintSheetEntry>& sheets);

// Writes the six header and footer texts of model onto every page of document, expanded for
// the page, in the print font (black, no background). Anchors follow the margins on a paper
// of paperWidth x paperHeight tenths of a millimetre. base gives the file name, date and time.
void DrawHeadersAndFooters(TPrintDocument& document, const TPrintSetUpModel& model, int paperWidth,
                           int paperHeight, const THeaderFooterValues& base);

// The paper in tenths of a millimetre; empty when the device values are unusable.
QSize PaperSizeTenthMm(const TPrinterDeviceData& device);

// The preview's zoom modes and the placement of the page image.
enum class TPageView { pvCustom, pvWhole, pvWidth };

struct TPreviewPlacement {
    double Ratio = 0; // screen pixels per printer pixel
    QRect Image;      // in the scroll area
    QRect Shadow;
};

// The smallest ratio shows the longer page side as 8 x halfA pixels (halfA: half the width
// of "A" in the window's font); ratio below it is raised to it. The page is centred when
// narrower than the client area.
TPreviewPlacement PlacePreviewPage(double ratio, QSize page, QSize client, int halfA);
// The ratio that shows the whole page, or the page's width, within the client area, with a
// border of twice the width of "A" (aWidth).
double WholePageRatio(QSize page, QSize client, int aWidth);
double PageWidthRatio(QSize page, QSize client, int aWidth);
inline constexpr double kZoomStep = 1.1; // "拡大" multiplies, "縮小" takes 0.9 of the ratio

// The page shown after navigation, kept within the document; -1 when there are no pages.
int KeepPageInDocument(int viewPage, int pageCount);
// The preview window's title, "印刷プレビュー".
QString PreviewTitle();
// "印刷プレビュー 2 / 5 Page", or the bare title without pages.
QString PreviewCaption(const QString& title, int viewPage, int pageCount);

} // namespace tvm
