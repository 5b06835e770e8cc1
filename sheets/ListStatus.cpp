/*
 * Builds a one-line description of the board behind a grid row. Both entry points let the sheet
 * book turn the row into an index into the active sheet's shown result, then read the board from
 * that result's Options, so the text gives the solved data and not the cells. Without a result or
 * a matching board they return an empty string. The local helpers supply translated words, the
 * count and the comments.
 */
#include "sheets/ListStatus.h"

#include "engine/LengthValue.h"
#include "engine/NumberFormat.h"
#include "engine/RectPacking.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>

namespace tvm {

namespace {

std::string Tr(const char* text) {
    return QCoreApplication::translate("TMainForm", text).toStdString();
}

// Empty comments keep their comma, so the position of each one stays readable: "Door", "" and
// "left" give "Door,,left".
std::string Comments(const TBoard& b) {
    std::string s;
    for (std::size_t i = 0; i < b.Comment.size(); ++i)
        s += (i ? "," : "") + b.Comment[i];
    return s;
}

// UnlimitedCount is tested first so that the marker value is not printed as a number. Both forms
// end in a space, which callers rely on when they append the next item.
std::string CountText(const TBoard& b, const char* separator) {
    if (b.Count == UnlimitedCount) return Tr(QT_TRANSLATE_NOOP("TMainForm", "枚数無制限")) + " ";
    return Tr(QT_TRANSLATE_NOOP("TMainForm", "枚数")) + separator + std::to_string(b.Count) + " ";
}

} // namespace

std::string PartsRowStatus(const TSheetBook& book, int row) {
    const TSheet* sheet = book.ActiveSheet;
    if (sheet == nullptr || sheet->RectPacking == nullptr) return {};
    const TRectPacking& rp = *sheet->RectPacking;
    const std::int32_t index = book.GetPartsIndexOfRow(row);
    // The index may be -1, and the row was matched against FParts while the board is read from
    // Options.Parts, so the bound is checked on the list actually indexed.
    if (index < 0 || static_cast<std::size_t>(index) >= rp.Options.Parts.size()) return {};
    const TBoard& b = rp.Options.Parts[static_cast<std::size_t>(index)];
    return std::to_string(index + 1) + ". (" + rp.TvmpSizeToStr(b.Size, rp.Options.Precision, -1) + ") " +
           CountText(b, ": ") + Comments(b) + " " +
           (b.CanRotate ? Tr(QT_TRANSLATE_NOOP("TMainForm", "回転可"))
                        : Tr(QT_TRANSLATE_NOOP("TMainForm", "回転不可")));
}

std::string StockRowStatus(const TSheetBook& book, const TBoardSizeSetModel& frame, int row,
                           const std::string& stockTitle) {
    const TSheet* sheet = book.ActiveSheet;
    if (sheet == nullptr || sheet->RectPacking == nullptr) return {};
    const TRectPacking& rp = *sheet->RectPacking;
    const std::int32_t index = book.GetStockIndexOfRow(row, frame);
    if (index < 0 || static_cast<std::size_t>(index) >= rp.Options.Source.size()) return {};
    const TBoard& b = rp.Options.Source[static_cast<std::size_t>(index)];
    std::string s = std::to_string(index + 1) + ". (" +
                    rp.TvmpSizeToStr(b.Size, rp.Options.Precision, index) + ") " + CountText(b, ":");
    if (b.Priority) s += stockTitle + " ";
    if (b.Cost > 0)
        s += Tr(QT_TRANSLATE_NOOP("TMainForm", "単価")) + ":" +
             FormatFloat("#,##0.##", b.Cost, GlobalFormatSettings());
    return s + " " + Comments(b);
}

} // namespace tvm
