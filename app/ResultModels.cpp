/*
 * Gives a sheet's result the font of the options and turns the result into rows for the book's
 * three result grids. PutShownResult sets the fonts, fills the remnant and unplaced grids and
 * leaves the used-stock grid to PutUsedSourceRows. Without a result it returns before touching a
 * grid, whereas PutUsedSourceRows then puts an empty list.
 */
#include "app/ResultModels.h"

#include "app/OptionsModel.h"
#include "app/PrintPages.h"
#include "engine/RectPacking.h"
#include "sheets/SheetBook.h"

#include <cmath>

namespace tvm {

namespace {

// Starts from the result's own font, so an empty name or a size of 0 in the options keeps that
// part of it; the style is taken over regardless. Points become pixels at 96 dpi with a negative
// sign: 9 points give 9 * 96 / 72 = 12, stored as -12.
TFontDesc OptionsFont(const TOptionsModel& o, const TFontDesc& fallback) {
    TFontDesc f = fallback;
    if (!o.FontName.isEmpty()) f.Name = o.FontName.toStdString();
    if (o.FontSize > 0) f.Height = -static_cast<std::int32_t>(std::lround(o.FontSize * 96.0 / 72.0));
    f.Style = o.FontStyle;
    return f;
}

} // namespace

TShownResultLists PutShownResult(TSheetBook& book, TSheet& sheet, const TOptionsModel* options) {
    TRectPacking* rp = sheet.RectPacking;
    if (!rp) return {};
    if (options) {
        const TFontDesc font = OptionsFont(*options, rp->TitleFont);
        rp->TitleFont = font;
        rp->PartsFont = font;
    }
    const TMinRemnantTexts texts = options ? MinRemnantTexts(*options) : TMinRemnantTexts{};
    // The remnant list only when the options show it.
    const bool remnantList = options && options->ViewSPListCheckBox;
    const std::vector<TResultGridRow> remnants =
        remnantList ? RemnantGridRows(*rp, sheet.Options, GetMinRemnantSize(sheet.Options, texts))
                    : std::vector<TResultGridRow>{};
    const auto unplaced = UnplacedPartsGridRows(*rp, sheet.Options);
    PutResultGridRows(book.SpaceSetFrame.Grid, book.SpaceSetFrame.DataItemColNum, remnants);
    PutResultGridRows(book.CanNotArrangementSetFrame.Grid, book.CanNotArrangementSetFrame.DataItemColNum,
                      unplaced);
    PutUsedSourceRows(book, sheet);
    // The used-stock list is not reported, only the two lists whose rows were counted here.
    return {!remnants.empty(), !unplaced.empty()};
}

void PutUsedSourceRows(TSheetBook& book, TSheet& sheet) {
    const TRectPacking* rp = sheet.RectPacking;
    std::vector<TResultGridRow> used;
    if (rp) used = UsedSourceGridRows(*rp, sheet.Options, book.UsedSourceBoardSizeSetFrame.DataItemColNum);
    PutResultGridRows(book.UsedSourceBoardSizeSetFrame.Grid, book.UsedSourceBoardSizeSetFrame.DataItemColNum,
                      used);
}

void ClearResultLists(TSheetBook& book) {
    PutResultGridRows(book.SpaceSetFrame.Grid, book.SpaceSetFrame.DataItemColNum, {});
    PutResultGridRows(book.CanNotArrangementSetFrame.Grid, book.CanNotArrangementSetFrame.DataItemColNum, {});
    PutResultGridRows(book.UsedSourceBoardSizeSetFrame.Grid, book.UsedSourceBoardSizeSetFrame.DataItemColNum,
                      {});
}

} // namespace tvm
