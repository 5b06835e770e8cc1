// The candidate list above the layout view: one line per candidate, one
// column per criterion in the user's order, each cell drawn as the value and,
// in a width reserved for the column's largest rank, "[rank]";
// sorted by column click, columns dragged into a stored order, the selected
// line's candidate shown, its summary copied.
#pragma once

#include "results/CandidateList.h"
#include "sheets/Sheet.h"

#include <QTreeWidget>
#include <optional>

class QMenu;

namespace tvm {

class TSettingsIniFile;

// How the program sums up a candidate.
class ICandidateSummary {
public:
    virtual ~ICandidateSummary() = default;
    // The summary text of a candidate for the clipboard.
    virtual QString SummaryText(TRectPacking& candidate) const = 0;
};

class TCandidateListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TCandidateListView(QWidget* parent = nullptr);

    // Where the column order is stored ("Option", "ListViewColumnsOrder").
    TSettingsIniFile* Store = nullptr;
    // The summary the popup copies (null: nothing to copy).
    const ICandidateSummary* Summary = nullptr;

    // Rebuilds the lines for the sheet's candidates unless they already show
    // the sheet's shown result; selects it. Hidden without several candidates.
    void Refresh(TSheet& sheet);
    void Clear();
    // The criteria in the order the user sees; before the columns exist, the stored order.
    TComparisonOrder ComparisonOrder() const;
    // The candidate of a line.
    TRectPacking* Candidate(int line) const;
    // Sorts by a column: natural order on the first click, reversed on the next.
    void ColumnClick(int column);
    // The stored order text, for tests.
    QString StoredOrder() const;
    // The sort marks: -1 none, 0 natural, 1 reversed, per column.
    int SortMark(int column) const;
    // The criterion of a column (none for the blank first column).
    std::optional<TRectCompType> ColumnCriterion(int column) const;
    // A cell's rank, and the digits a column reserves for its ranks.
    int Rank(int line, int column) const;
    int RankDigitsOf(int column) const;
    // The narrowest a column may be made: "AAAA" in the list's font, 0 for the blank first column.
    int ColumnMinWidth(int column) const;
    // The smallest height of the list and of the pane below it (the splitter's minimum).
    void SetMinSize(int pixels);
    int MinSize() const { return FMinSize; }
    // The view of the sheet being left goes into it: the scroll origin (in the scroll bars'
    // units) and the height, 0 while the list is hidden.
    void StoreView(TSheet& sheet) const;
    // The sheet being shown gets its view back: the origin when there are lines, the stored
    // height when the list is shown and the height is at least the minimum.
    void RestoreView(const TSheet& sheet);

signals:
    // The user chose another candidate.
    void CandidateChosen(TRectPacking* candidate);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildColumns(bool minimizeCost);
    void ColumnLimits();
    void FitColumns();
    void ApplyHeight(TSheet& sheet);
    void SetListHeight(int pixels);
    void KeepColumnWidth(int column, int width);
    void Sort();
    void ColumnMoved();
    TComparisonOrder FColumnOrder{}; // the criterion of each column 1..6 in logical order
    std::vector<int> FMarks;
    std::vector<int> FDigits;           // the rank digits reserved, per column
    std::vector<TColumnLimits> FLimits; // per criterion column 1..6
    int FMinSize = 30;
    bool FSplitterBound = false;
    bool FBuilding = false;
    TSheet* FSheet = nullptr;
};

} // namespace tvm
