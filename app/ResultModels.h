#pragma once
// What a shown result puts into the sheet book, window or not: the result's fonts from the options
// and the rows of the remnant, unplaced-parts and used-stock lists.

#include "results/ResultGrids.h"

namespace tvm {

class TOptionsModel;
class TSheetBook;
struct TSheet;

// Which result lists a shown result fills.
struct TShownResultLists {
    bool Remnants = false;
    bool Unplaced = false;
};

// The fonts and the result lists of the sheet's shown result (none: nothing changes). options: the
// options in force, none before they exist.
TShownResultLists PutShownResult(TSheetBook& book, TSheet& sheet, const TOptionsModel* options);
// The used-stock rows of the sheet's shown result, or none.
void PutUsedSourceRows(TSheetBook& book, TSheet& sheet);
// Every result list emptied.
void ClearResultLists(TSheetBook& book);

} // namespace tvm
