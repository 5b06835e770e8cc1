#include "sheets/Sheet.h"

#include "engine/LengthValue.h"

namespace tvm {

std::string GetSheetName(const TSheet* sheet) {
    if (sheet == nullptr) return {};
    if (sheet->Name2.empty()) return sheet->Name1;
    return sheet->Name1 + "_" + sheet->Name2;
}

std::string GetDescriptionTitle(const TSheet* sheet, int num) {
    if (sheet == nullptr) return {};
    std::string title;
    if (num >= 0 && static_cast<std::size_t>(num) < sheet->DescriptionTitle.size())
        title = TrimSpaces(sheet->DescriptionTitle[static_cast<std::size_t>(num)]);
    if (!title.empty()) return title;
    if (sheet->DescriptionCount < 2) return "コメント";
    return "コメント " + std::to_string(num + 1);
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
