/*
 * Manages the lifetime of a sheet's results and derives the names and titles shown for it. Four
 * members own results, while RectPacking merely points at the one shown, so whatever replaces or
 * frees an owner must keep that pointer in step.
 */
#include "sheets/Sheet.h"

#include "engine/LengthValue.h"
#include "engine/RectPacking.h"

#include <QCoreApplication>

namespace tvm {

// These are defaulted here, where TRectPacking is a complete type; the header only declares it,
// and unique_ptr needs the full type to delete it.
TSheet::TSheet() = default;
TSheet::~TSheet() = default;
TSheet::TSheet(TSheet&&) noexcept = default;
TSheet& TSheet::operator=(TSheet&&) noexcept = default;

void TSheet::SetSingleResult(std::unique_ptr<TRectPacking> result) {
    // Frees the earlier results first, since FreeResults also clears SingleResult and the shown
    // pointer.
    FreeResults();
    SingleResult = std::move(result);
    RectPacking = SingleResult.get();
}

std::vector<TRectPacking*> TSheet::Results() const {
    std::vector<TRectPacking*> r;
    // Going through the owners and not the shown pointer lists each result once without a search
    // for duplicates.
    for (TRectPacking* p :
         {SingleResult.get(), ProcessNumberPriorityRP.get(), RemnantsLengthPriorityRP.get()})
        if (p) r.push_back(p);
    for (const std::unique_ptr<TRectPacking>& p : RectPackingList)
        if (p) r.push_back(p.get());
    return r;
}

void TSheet::FreeResults() {
    // Cleared before the owners so that it does not dangle while they are destroyed.
    RectPacking = nullptr;
    RectPackingList.clear();
    ProcessNumberPriorityRP.reset();
    RemnantsLengthPriorityRP.reset();
    SingleResult.reset();
}

std::string GetSheetName(const TSheet* sheet) {
    if (sheet == nullptr) return {};
    if (sheet->Name2.empty()) return sheet->Name1;
    return sheet->Name1 + "_" + sheet->Name2;
}

std::string DefaultSheetName() {
    return QCoreApplication::translate("TMainForm", "Sheet").toStdString();
}

std::string RecalculationNeededText() {
    return QCoreApplication::translate("TSheet", "再計算が必要です.").toStdString();
}

std::string GetDescriptionTitle(const TSheet* sheet, int num) {
    if (sheet == nullptr) return {};
    std::string title;
    if (num >= 0 && static_cast<std::size_t>(num) < sheet->DescriptionTitle.size())
        title = TrimSpaces(sheet->DescriptionTitle[static_cast<std::size_t>(num)]);
    if (!title.empty()) return title;
    const std::string comment = QCoreApplication::translate("TSheet", "コメント").toStdString();
    if (sheet->DescriptionCount < 2) return comment;
    // num counts from zero, so column 1 is titled "コメント 2".
    return comment + " " + std::to_string(num + 1);
}

void ResetScrollPositions(TSheet& sheet) {
    sheet.VertScrollBarPosition = 0;
    sheet.HorzScrollBarPosition = 0;
    sheet.PP_VertScrollBarPosition = 0;
    sheet.PP_HorzScrollBarPosition = 0;
    sheet.RP_VertScrollBarPosition = 0;
    sheet.RP_HorzScrollBarPosition = 0;
}

} // namespace tvm
