#pragma once
// What confirming the options does to the sheets and their results, without
// widgets: display settings into every sheet's option record, alignments,
// re-sorting when a layout order changed, and discarding 2D results when the
// split drawing was switched.

#include "app/OptionsModel.h"
#include "sheets/Sheet.h"

#include <QString>
#include <functional>

namespace tvm {

class TSettingsIniFile;
class TSheetBook;
class TRectPacking;

// The options as the dialog was shown, against which OK decides what must be
// re-sorted or discarded.
struct TReCalcOptions {
    bool ropSplitDrawing = false;
    QString ropLangExt;
    bool ropMultiCandi = false;       // reserved
    int ropPPYieldUpDownPosition = 0; // reserved
    int ropFigureSortOrder1DComboBoxItemIndex = 0;
    int ropFigureSortOrder2DComboBoxItemIndex = 0;

    static TReCalcOptions Of(const TOptionsModel& options, const QString& langExt);
};

// Re-sorts the layouts of every stored result by the two layout orders: a 1D
// sheet its two 1D results (else its shown one), a 2D sheet every candidate
// (else its shown result).
void SortAllRectPacking(TSheetBook& book, const TOptionsModel& options);

// The sheet side of OK. storedSwapXy is the stored size order (a changed switch
// acts only after the next start). Returns whether any result was discarded.
bool ApplyOptionsToSheets(TSheetBook& book, const TOptionsModel& options, const TReCalcOptions& shown,
                          bool storedSwapXy);

// The first part of OK on the models: the line styles of the options and the comment titles of the
// book's active sheet (no book: the options alone).
void PrepareOptions(TSheetBook* book, TOptionsModel& options);
// The rest of OK on the models: the options into the store (if any), the list frames' column sets
// from the active sheet (setFrameMode) and the options into the sheets (ApplyOptionsToSheets, with
// the stored size order).
void CommitOptions(TSheetBook* book, TSettingsIniFile* ri, const TOptionsModel& options,
                   const TReCalcOptions& shown, const std::function<void(PSheet)>& setFrameMode);

// The state captions of the size-order switch: "H-V" off, "V-H" on, where H and
// V are the trimmed size captions or, when empty, "横" and "縦".
QString SizeOrderCaption(const TOptionsModel& options, bool on);

} // namespace tvm
