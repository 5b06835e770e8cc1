#include "app/ResultModels.h"

#include "app/OptionsModel.h"
#include "app/PrintPages.h"
#include "engine/RectPacking.h"
#include "sheets/SheetBook.h"

#include <cmath>

namespace tvm {

namespace {

TFontDesc OptionsFont(const TOptionsModel& o, const TFontDesc& Fallback) {
    TFontDesc f = Fallback;
    if (!o.FontName.isEmpty()) f.Name = o.FontName.toStdString();
    if (o.FontSize > 0) f.Height = -static_cast<std::int32_t>(std::lround(o.FontSize * 96.0 / 72.0));
    f.Style = o.FontStyle;
    return f;
}

} // namespace

TShownResultLists PutShownResult(TSheetBook& Book, TSheet& Sheet, const TOptionsModel* Options) {
    TRectPacking* rp = Sheet.RectPacking;
    if (!rp) return {};
    if (Options) {
        const TFontDesc font = OptionsFont(*Options, rp->TitleFont);
        rp->TitleFont = font;
        rp->PartsFont = font;
    }
    const TMinRemnantTexts texts = Options ? MinRemnantTexts(*Options) : TMinRemnantTexts{};
    // The remnant list only when the options show it.
    const bool remnantList = Options && Options->ViewSPListCheckBox;
    const std::vector<TResultGridRow> remnants =
        remnantList ? RemnantGridRows(*rp, Sheet.Options, GetMinRemnantSize(Sheet.Options, texts))
                    : std::vector<TResultGridRow>{};
    const auto unplaced = UnplacedPartsGridRows(*rp, Sheet.Options);
    PutResultGridRows(Book.SpaceSetFrame.Grid, Book.SpaceSetFrame.DataItemColNum, remnants);
    PutResultGridRows(Book.CanNotArrangementSetFrame.Grid, Book.CanNotArrangementSetFrame.DataItemColNum,
                      unplaced);
    PutUsedSourceRows(Book, Sheet);
    return {!remnants.empty(), !unplaced.empty()};
}

void PutUsedSourceRows(TSheetBook& Book, TSheet& Sheet) {
    const TRectPacking* rp = Sheet.RectPacking;
    std::vector<TResultGridRow> used;
    if (rp) used = UsedSourceGridRows(*rp, Sheet.Options, Book.UsedSourceBoardSizeSetFrame.DataItemColNum);
    PutResultGridRows(Book.UsedSourceBoardSizeSetFrame.Grid, Book.UsedSourceBoardSizeSetFrame.DataItemColNum,
                      used);
}

void ClearResultLists(TSheetBook& Book) {
    PutResultGridRows(Book.SpaceSetFrame.Grid, Book.SpaceSetFrame.DataItemColNum, {});
    PutResultGridRows(Book.CanNotArrangementSetFrame.Grid, Book.CanNotArrangementSetFrame.DataItemColNum, {});
    PutResultGridRows(Book.UsedSourceBoardSizeSetFrame.Grid, Book.UsedSourceBoardSizeSetFrame.DataItemColNum,
                      {});
}

} // namespace tvm
