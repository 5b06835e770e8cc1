// The rules of the sheet tab bar that need no widget: multi-selection by Ctrl and Shift clicks,
// tab text colours, the delete question, and moving a list column in the other sheets' lists.
#pragma once

#include "engine/Records.h"
#include "sheets/ColumnMap.h"
#include "sheets/Sheet.h"

#include <chrono>
#include <string>
#include <vector>

namespace tvm {

class TSheetBook;
class TBoardSizeSetModel;

// The last mouse press on the tab bar.
struct TRzTabMouse {
    bool Pressed = false;
    bool LeftButton = false;
    bool Ctrl = false;
    bool Shift = false;
    bool Alt = false;
    std::chrono::steady_clock::time_point Time{};
};

// The decision before the current tab changes from current to target (tab positions). Updates
// the sheets' Selected marks; true when the change goes ahead. The caller zeroes the press.
bool TabChangeAllowed(std::vector<PSheet>& tabSheets, int current, int target, const TRzTabMouse& press,
                      std::chrono::steady_clock::time_point now);

// Black text on light tab colours, white on dark ones (colour as 0x00BBGGRR).
TColor TabTextColor(TColor tabColor);

// The captions to delete: the current tab and every tab whose sheet is marked, in tab order.
std::vector<int> TabsToDelete(const std::vector<PSheet>& tabSheets, int current);
// The question that lists them, one per line.
std::string DeleteSheetsQuestion(const std::vector<std::string>& captions);

// Two column maps with the same columns present and as many comment columns.
bool SameColumnSet(const TDataItemColNum& a, const TDataItemColNum& b);
// Moves cell fromCol of every line to toCol (or the line's last cell) in grid-row text; false when
// nothing moved (no rows, or a first line without that cell).
bool MoveColumnInRows(std::vector<std::string>& rows, int fromCol, int toCol);
// A column was dragged in one of the active sheet's list frames: the same move in the stored
// lists of every other sheet whose list has the same columns, whose maps follow.
void MoveStringGridColumn(TSheetBook& book, const TBoardSizeSetModel* frame, int fromCol, int toCol);

} // namespace tvm
