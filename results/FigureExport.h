// Pictures of one layout: the framed layout with its dimension lines as a recorded drawing,
// saved as EMF, BMP or PNG or offered on the clipboard; and the DXF drawing of a layout.
#pragma once

#include "engine/CutTree.h"
#include "results/DxfExporter.h"
#include "results/LayoutDrawing.h"

#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

class QMimeData;

namespace tvm {

class TRectPacking;

// A picture or DXF file that could not be made; the message names the file or layout.
class EFigureExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the exports read of the options.
struct TFigureExportOptions {
    TLayoutDrawEnv Env;
    TLineStyle FrameLineStyle;  // the trim frame
    bool AdditionalLine = true; // dimension lines around the layout
    TLineStyle AddLineStyle;
    TCanvasFont ViewFont;        // the layout view's font: size texts and the margin
    bool MaruNum = true;         // circled digits (Japanese user interface)
    double DxfTextHeight = 10.0; // millimetres; 0: from each rectangle
    bool DxfSpaceDraw = false;   // free spaces are written too
    int DxfEncoding = 2;         // 0 UTF-8, 1 UTF-8 with byte-order mark, 2 ANSI
    bool YieldPerStocks = false; // the heading shows the layout's yield
};

// The kinds of picture file, by extension (case ignored).
enum class TFigureFileKind { None, Emf, Bmp, Png, Dxf };
TFigureFileKind FigureFileKind(const QString& fileName);

// The framed layout at scale pixels per length unit; with AdditionalLine surrounded by its
// dimension lines and size texts, with a margin that holds all of them (at least the height
// of a blank in ViewFont on every side).
std::shared_ptr<TDrawing> MakeLayoutPicture(const TPanelSaw& layout, double scale,
                                            const TFigureExportOptions& options);

// Writes the picture as a bitmap of its own size; PNG over white. Throws EFigureExportError.
void SaveDrawingAsBitmap(const TDrawing& picture, const QString& fileName);
void SaveDrawingAsPng(const TDrawing& picture, const QString& fileName);

// Writes one layout to fileName by its extension (EMF, BMP, PNG or DXF); the file is
// replaced only by a complete one. Throws EFigureExportError (also for another extension).
void SaveLayoutFigure(TPanelSaw& layout, const QString& fileName, double scale,
                      const TFigureExportOptions& options);

// The file of layout index in a series: the chosen name without its extension, "_", the
// index with at least three digits, the extension in upper case.
QString SeriesFileName(const QString& chosenName, int index);

// Every layout of the result to its series file. Returns one message per layout that failed
// (the others are written); throws EFigureExportError for an unsupported extension before
// anything is written.
QStringList ExportLayoutSeries(TRectPacking& result, const QString& chosenName, double scale,
                               const TFigureExportOptions& options);

// The picture for the clipboard: the metafile as "image/x-emf" and the image (PNG) in one.
QMimeData* LayoutPictureMimeData(const TDrawing& picture);

// ---- DXF ----

// The bar height of 1D rectangles in internal units: 1.45 times the text height (10 mm, or
// its inch equivalent, when the text size is automatic), at least 1.
std::int32_t DxfBarHeight(TLengthFormat lengthFormat, int precision, double textHeight);

// The rectangles of a cut tree: pieces of every part block and, with spaceDraw, the free
// spaces; depth-first, Child[0]'s subtree, then Child[1]'s, then the node.
void CollectPartsRects(const TPanelSaw& layout, const TBoardNode* node, std::vector<TPartsRect>& rects,
                       bool spaceDraw, std::int32_t barHeight);

// The layout's heading: its size, then the stock comments with its count tag.
QString GetFigureCaption(TPanelSaw& layout, bool yieldPerStocks);

// The DXF text of one layout as file bytes in the chosen encoding. Throws EFigureExportError,
// naming the character, when a text has none in ANSI.
QByteArray MakeFigureDxf(TPanelSaw& layout, const TFigureExportOptions& options);
void SaveFigureAsDxf(TPanelSaw& layout, const QString& fileName, const TFigureExportOptions& options);

} // namespace tvm
