// The status-bar texts of a selected parts or stock row of a solved sheet.
#pragma once

#include <string>

namespace tvm {

class TBoardSizeSetModel;
class TSheetBook;

// "3. (600 * 400) 枚数: 2 Door,left 回転可"; empty without a shown result or when the row maps to
// no part of it.
std::string PartsRowStatus(const TSheetBook& book, int row);
// "1. (2440 * 1220) 枚数:5 先行使用資材 単価:1,200 Oak"; stockTitle names use-first stock.
std::string StockRowStatus(const TSheetBook& book, const TBoardSizeSetModel& frame, int row,
                           const std::string& stockTitle);

} // namespace tvm
