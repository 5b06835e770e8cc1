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
    virtual QString SummaryText(TRectPacking& Candidate) const = 0;
};

class TCandidateListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TCandidateListView(QWidget* Parent = nullptr);

    // Where the column order is stored ("Option", "ListViewColumnsOrder").
    TSettingsIniFile* Store = nullptr;
    // The summary the popup copies (null: nothing to copy).
    const ICandidateSummary* Summary = nullptr;

    // Rebuilds the lines for the sheet's candidates unless they already show
    // the sheet's shown result; selects it. Hidden without several candidates.
    void Refresh(TSheet& Sheet);
    void Clear();
    // The criteria in the order the user sees; before the columns exist, the stored order.
    TComparisonOrder ComparisonOrder() const;
    // The candidate of a line.
    TRectPacking* Candidate(int Line) const;
    // Sorts by a column: natural order on the first click, reversed on the next.
    void ColumnClick(int Column);
    // The stored order text, for tests.
    QString StoredOrder() const;
    // The sort marks: -1 none, 0 natural, 1 reversed, per column.
    int SortMark(int Column) const;
    // The criterion of a column (none for the blank first column).
    std::optional<TRectCompType> ColumnCriterion(int Column) const;
    // A cell's rank, and the digits a column reserves for its ranks.
    int Rank(int Line, int Column) const;
    int RankDigitsOf(int Column) const;
    // The narrowest a column may be made: "AAAA" in the list's font, 0 for the blank first column.
    int ColumnMinWidth(int Column) const;
    // The smallest height of the list and of the pane below it (the splitter's minimum).
    void SetMinSize(int Pixels);
    int MinSize() const { return FMinSize; }
    // The view of the sheet being left goes into it: the scroll origin (in the scroll bars'
    // units) and the height, 0 while the list is hidden.
    void StoreView(TSheet& Sheet) const;
    // The sheet being shown gets its view back: the origin when there are lines, the stored
    // height when the list is shown and the height is at least the minimum.
    void RestoreView(const TSheet& Sheet);

signals:
    // The user chose another candidate.
    void CandidateChosen(TRectPacking* Candidate);

protected:
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void BuildColumns(bool MinimizeCost);
    void ColumnLimits();
    void FitColumns();
    void ApplyHeight(TSheet& Sheet);
    void SetListHeight(int Pixels);
    void KeepColumnWidth(int Column, int Width);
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
