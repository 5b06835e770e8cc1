// The candidate list above the layout view: one line per candidate, one
// column per criterion in the user's order, each cell the value and the rank;
// sorted by column click, columns dragged into a stored order, the selected
// line's candidate shown, its summary copied.
#pragma once

#include "results/CandidateList.h"
#include "sheets/Sheet.h"

#include <QTreeWidget>
#include <functional>

class QMenu;

namespace tvm {

class TSettingsIniFile;

class TCandidateListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TCandidateListView(QWidget* Parent = nullptr);

    // Where the column order is stored ("Option", "ListViewColumnsOrder").
    TSettingsIniFile* Store = nullptr;
    // The summary text of a candidate for the clipboard.
    std::function<QString(TRectPacking&)> SummaryText;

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

signals:
    // The user chose another candidate.
    void CandidateChosen(TRectPacking* Candidate);

protected:
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    void BuildColumns(bool MinimizeCost);
    void Sort();
    void ColumnMoved();
    TComparisonOrder FColumnOrder{}; // the criterion of each column 1..6 in logical order
    std::vector<int> FMarks;
    bool FBuilding = false;
    TSheet* FSheet = nullptr;
};

} // namespace tvm
