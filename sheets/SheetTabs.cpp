#include "sheets/SheetTabs.h"

#include "sheets/ListFormats.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>

namespace tvm {

bool TabChangeAllowed(std::vector<PSheet>& tabSheets, int current, int target, const TRzTabMouse& press,
                      std::chrono::steady_clock::time_point now) {
    if (target < 0 || target >= static_cast<int>(tabSheets.size()) || tabSheets[target] == nullptr)
        return true;
    const bool recent = press.Pressed && std::chrono::abs(now - press.Time) < std::chrono::seconds(10);
    const bool ctrlOnly = press.LeftButton && press.Ctrl && !press.Shift && !press.Alt;
    const bool shiftOnly = press.LeftButton && press.Shift && !press.Ctrl && !press.Alt;
    if (recent && ctrlOnly) {
        tabSheets[target]->Selected = !tabSheets[target]->Selected;
        return false;
    }
    if (recent && shiftOnly) {
        const int lo = std::min(current, target);
        const int hi = std::max(current, target);
        for (int i = std::max(lo, 0); i <= hi; ++i)
            if (tabSheets[i] != nullptr) tabSheets[i]->Selected = true;
        return false;
    }
    const bool allSelected =
        std::all_of(tabSheets.begin(), tabSheets.end(), [](PSheet s) { return s == nullptr || s->Selected; });
    if (tabSheets[target]->Selected || target == current) {
        if (allSelected)
            for (PSheet s : tabSheets)
                if (s != nullptr) s->Selected = false;
    } else {
        for (PSheet s : tabSheets)
            if (s != nullptr) s->Selected = false;
    }
    return true;
}

TColor TabTextColor(TColor tabColor) {
    const double r = tabColor & 0xFF;
    const double g = (tabColor >> 8) & 0xFF;
    const double b = (tabColor >> 16) & 0xFF;
    return 0.298912 * r + 0.586611 * g + 0.114478 * b > 127 ? 0x000000 : 0xFFFFFF;
}

std::vector<int> TabsToDelete(const std::vector<PSheet>& tabSheets, int current) {
    std::vector<int> tabs;
    for (int i = 0; i < static_cast<int>(tabSheets.size()); ++i) {
        if (i == current || (tabSheets[i] != nullptr && tabSheets[i]->Selected)) tabs.push_back(i);
    }
    return tabs;
}

std::string DeleteSheetsQuestion(const std::vector<std::string>& captions) {
    QString list;
    for (const std::string& c : captions)
        list += QString::fromStdString(c) + QStringLiteral("\r\n");
    QString q = QCoreApplication::translate("TMainForm", "%1 を削除しますか？").arg(list) +
                QStringLiteral("\r\n") +
                QCoreApplication::translate("TMainForm", "元に戻すことはできません.");
    q.replace(QStringLiteral("\r\n "), QStringLiteral("\r\n"));
    return q.toStdString();
}

bool SameColumnSet(const TDataItemColNum& a, const TDataItemColNum& b) {
    for (int f = 0; f < kColumnFieldCount; ++f) {
        if ((ColumnField(a, f) >= 0) != (ColumnField(b, f) >= 0)) return false;
    }
    const auto present = [](const TDataItemColNum& m) {
        return std::count_if(m.colDescription.begin(), m.colDescription.end(), [](int c) { return c >= 0; });
    };
    return present(a) == present(b);
}

bool MoveColumnInRows(std::vector<std::string>& rows, int fromCol, int toCol) {
    if (rows.empty() || fromCol < 0 || toCol < 0 || fromCol == toCol) return false;
    if (static_cast<int>(GridRowSplit(rows.front()).size()) <= fromCol) return false;
    for (std::string& line : rows) {
        std::vector<std::string> cells = GridRowSplit(line);
        const int n = static_cast<int>(cells.size());
        if (n <= fromCol) continue;
        const int target = std::min(toCol, n - 1);
        std::string cell = std::move(cells[static_cast<std::size_t>(fromCol)]);
        cells.erase(cells.begin() + fromCol);
        cells.insert(cells.begin() + target, std::move(cell));
        line = GridRowJoin(cells);
    }
    return true;
}

void MoveStringGridColumn(TSheetBook& book, const TBoardSizeSetModel* frame, int fromCol, int toCol) {
    const TSheet* active = book.ActiveSheet;
    if (active == nullptr || frame == nullptr) return;
    for (const TSheetTab& tab : book.Tabs()) {
        PSheet s = tab.Sheet;
        if (s == nullptr || s == active) continue;
        // The sheet's map follows its moved rows, so that rows and map always agree.
        const auto move = [&](std::vector<std::string>& rows, TDataItemColNum& map) {
            if (MoveColumnInRows(rows, fromCol, toCol)) DataItemColMove(fromCol, toCol, map);
        };
        if (frame == &book.PartsBoardSizeSetFrame &&
            SameColumnSet(active->PartsGridItemColNum, s->PartsGridItemColNum))
            move(s->PartsGridData, s->PartsGridItemColNum);
        else if (frame == &book.SourceBoardSizeSetFrame &&
                 SameColumnSet(active->StocksGridItemColNum, s->StocksGridItemColNum))
            move(s->StocksGridData, s->StocksGridItemColNum);
        else if (frame == &book.StockBoardSizeSetFrame &&
                 SameColumnSet(active->FirstUsageStocksGridItemColNum, s->FirstUsageStocksGridItemColNum))
            move(s->FirstUsageStocksGridData, s->FirstUsageStocksGridItemColNum);
    }
}

} // namespace tvm
