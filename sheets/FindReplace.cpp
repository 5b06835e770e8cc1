#include "sheets/FindReplace.h"

#include "engine/LengthValue.h"
#include "platform/Regex.h"
#include "sheets/ListFrame.h"

#include <QString>
#include <cmath>
#include <optional>

namespace tvm {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Rows after (before) startRow in the search direction; none when startRow is at the end.
template <class F> TSearchHit VisitRows(int rowCount, int startRow, bool down, F&& test) {
    TSearchHit hit;
    if (rowCount <= 0) return hit;
    if (down) {
        if (startRow >= rowCount - 1) return hit;
        for (int r = std::max(startRow + 1, 0); r < rowCount; ++r) {
            const int col = test(r);
            if (col != -2) {
                hit.Row = r;
                hit.Col = col;
                return hit;
            }
        }
    } else {
        if (startRow <= 0) return hit;
        for (int r = std::min(startRow - 1, rowCount - 1); r >= 0; --r) {
            const int col = test(r);
            if (col != -2) {
                hit.Row = r;
                hit.Col = col;
                return hit;
            }
        }
    }
    hit.ReachedEnd = true;
    return hit;
}

} // namespace

TSearchHit CommentSearch(const TBoardSizeSetModel& frame, int startRow, const std::string& s, bool down,
                         bool caseSensitive, bool regularExpression) {
    if (s.empty()) return {};
    std::optional<TRegex> pattern;
    if (regularExpression) pattern.emplace(s, !caseSensitive, false);
    const QString needle = Q(s);
    const TGridModel& grid = frame.Grid;
    return VisitRows(grid.RowCount(), startRow, down, [&](int r) {
        for (const int c : frame.DataItemColNum.colDescription) {
            if (c < 0 || c >= grid.ColCount()) continue;
            const std::string& cell = grid.Cell(c, r);
            const bool match =
                pattern ? pattern->Matches(cell)
                        : Q(cell).contains(needle, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
            if (match) return c;
        }
        return -2;
    });
}

TSearchHit SizeSearch(const TBoardSizeSetModel& frame, const TRectPackingOptions& o, int startRow, TSize size,
                      std::int64_t tolerance, bool down) {
    const TDataItemColNum& map = frame.DataItemColNum;
    // A height column in grid column 0 is a height column too.
    const bool withHeight = map.colSizeY >= 0;
    if (map.colSizeX < 0 || size.cx == 0 || (withHeight && size.cy == 0)) return {};
    const TGridModel& grid = frame.Grid;
    const auto near = [&](int col, int r, std::int32_t wanted) {
        std::int32_t v = 0;
        if (col >= grid.ColCount() ||
            !TryStrToLengthValue(grid.Cell(col, r), o.LengthFormat, o.Precision, v, false))
            return false;
        return std::fabs(static_cast<float>(v) - static_cast<float>(wanted)) <= static_cast<float>(tolerance);
    };
    return VisitRows(grid.RowCount(), startRow, down, [&](int r) {
        if (!near(map.colSizeX, r, size.cx)) return -2;
        if (withHeight && !near(map.colSizeY, r, size.cy)) return -2;
        return -1;
    });
}

int CommentReplace(TBoardSizeSetModel& frame, const TGridRect& selection, const std::string& from,
                   const std::string& to, bool caseSensitive, bool regularExpression, bool replaceAll,
                   std::string* error) {
    if (from.empty() || frame.ReadOnly) return 0;
    TGridModel& grid = frame.Grid;
    std::optional<TRegex> pattern;
    if (regularExpression) pattern.emplace(from, !caseSensitive, true);
    int top = selection.Top;
    int bottom = selection.Top;
    if (replaceAll) {
        if (selection.RowCount() > 1) {
            bottom = selection.Bottom;
        } else {
            top = 0;
            bottom = grid.RowCount() - 1;
        }
    }
    // A selection of several cells, in one column or several, limits the change to its columns.
    const bool restrictCols = selection.ColCount() > 1 || selection.RowCount() > 1;
    int changed = 0;
    try {
        for (int r = std::max(top, 0); r <= bottom && r < grid.RowCount(); ++r) {
            for (const int c : frame.DataItemColNum.colDescription) {
                if (c < 0 || c >= grid.ColCount()) continue;
                if (restrictCols && (c < selection.Left || c > selection.Right)) continue;
                const std::string& cell = grid.Cell(c, r);
                std::string text;
                if (pattern) {
                    text = pattern->ReplaceAll(cell, to);
                } else {
                    QString q = Q(cell);
                    q.replace(Q(from), Q(to), caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
                    text = q.toStdString();
                }
                if (text != cell) {
                    grid.SetCell(c, r, text);
                    ++changed;
                }
            }
        }
    } catch (const ERegexError& e) {
        // The cells replaced before the failure stay replaced, and the caller learns how many.
        if (error == nullptr) throw;
        *error = e.what();
    }
    return changed;
}

int RowIntoViewTop(int row, int topRow, int visibleRows, int rowCount) {
    if (row >= topRow && row < topRow + visibleRows) return topRow;
    if (row > rowCount - visibleRows) return std::max(rowCount - visibleRows, 0);
    if (row < visibleRows / 2) return 0;
    return row - visibleRows / 2;
}

} // namespace tvm
