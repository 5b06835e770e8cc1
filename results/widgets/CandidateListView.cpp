/*
 * Shows a sheet's candidates as lines of a seven-column tree: column 0 is blank and carries the
 * candidate's address, columns 1 to 6 show a value and a rank for a criterion. Refresh drives the
 * work: it ranks the candidates, has the header built from the stored order, fills the lines, then
 * measures, sorts and fits the columns before it selects the shown result and sets the height. The
 * left-to-right order of the header is itself the comparison order, so a drag sorts again and is
 * stored, while a click makes one column the leading key. FBuilding is set while code rearranges
 * lines, so that the selection handler reports just the user's own choices.
 */
#include "results/widgets/CandidateListView.h"

#include "platform/SettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace tvm {

namespace {
// Set on column 0 of a line: the TRectPacking address as quintptr. The item does not own the
// candidate, and Sort and the popup dereference the address, so a line must not outlive its
// candidate.
constexpr int CandidateRole = Qt::UserRole + 1;
// Set on columns 1 to 6. Column 0 has no such data, which is how the delegate knows to draw no
// rank there.
constexpr int RankRole = Qt::UserRole + 2;
// The header's item data: the criterion of a column, -1 for none.
constexpr int CriterionRole = Qt::UserRole + 3;
const QString OrderSection = QStringLiteral("Option");
const QString OrderIdent = QStringLiteral("ListViewColumnsOrder");

// Left of the rank and right of it: 3 pixels, and a blank and a pixel; and a
// pixel for each of the two texts, whose widths are rounded.
int CellMargins(const QFontMetrics& m) {
    // The first three terms must equal what paint cuts off a cell, or a column of the computed
    // width would elide its widest text. With a blank 4 pixels wide the sum is 3 + 4 + 1 + 2 = 10.
    return 3 + m.horizontalAdvance(QLatin1Char(' ')) + 1 + 2;
}

// A cell: the current line in the highlight colours, the others on the button
// face; "[rank]" right-aligned, the value right-aligned left of the reserve.
class TCandidateCellDelegate : public QStyledItemDelegate {
public:
    // The list is also the QObject parent, so the delegate is deleted with it.
    TCandidateCellDelegate(TCandidateListView& list) : QStyledItemDelegate(&list), L(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QPalette& pal = option.palette;
        // Comparing rows is enough because the tree has no child items; the whole line is then
        // drawn as current, whichever of its cells holds the current index.
        const bool current = index.row() == L.currentIndex().row() && L.currentIndex().isValid();
        QColor back, text;
        if (current) {
            back = pal.color(QPalette::Highlight);
            text = pal.color(QPalette::HighlightedText);
        } else if (!(option.state & QStyle::State_Selected)) {
            back = pal.color(QPalette::Button);
            text = pal.color(QPalette::WindowText);
        } else {
            // A line that is selected without being current gets the base colour, which the test
            // below does not fill.
            back = pal.color(QPalette::Base);
            text = pal.color(QPalette::WindowText);
        }
        p->save();
        QRect cell = option.rect;
        if (back != pal.color(QPalette::Base))
            p->fillRect(L.header()->visualIndex(index.column()) == 0 ? cell.adjusted(3, 0, 0, 0) : cell,
                        back);
        const QFontMetrics& m = option.fontMetrics;
        // These two cuts are the margins that CellMargins counts; change them together.
        cell.setLeft(cell.left() + 3);
        cell.setRight(cell.right() - m.horizontalAdvance(QLatin1Char(' ')) - 1);
        p->setPen(text);
        p->setFont(option.font);
        const QString value = index.data(Qt::DisplayRole).toString();
        const QVariant rank = index.data(RankRole);
        if (rank.isValid()) {
            const QString r = QStringLiteral("[%1]").arg(rank.toInt());
            p->drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                        m.elidedText(r, Qt::ElideRight, std::max(cell.width(), 0)));
            // Cuts off the reserve of the whole column, not the width of this cell's rank, so the
            // values end at the same x in lines ranked "[3]" and "[12]".
            cell.setRight(cell.right() -
                          m.horizontalAdvance(RankReserveText(L.RankDigitsOf(index.column()))));
        }
        // In a narrow column the reserve can use up the cell; the value is then left out and the
        // rank alone remains.
        if (cell.width() > 0)
            p->drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                        m.elidedText(value, Qt::ElideRight, cell.width()));
        p->restore();
    }

private:
    TCandidateListView& L;
};

} // namespace

TCandidateListView::TCandidateListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    header()->setSectionsMovable(true);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    setItemDelegate(new TCandidateCellDelegate(*this));
    setMinimumHeight(FMinSize);
    connect(header(), &QHeaderView::sectionClicked, this, &TCandidateListView::ColumnClick);
    connect(header(), &QHeaderView::sectionMoved, this, [this] { ColumnMoved(); });
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { KeepColumnWidth(column, width); });
    // The handler reports a choice and leaves FSheet->RectPacking as it is; showing the candidate
    // is up to the receiver of CandidateChosen.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Lines taken out, added or selected by Refresh, ColumnClick and ColumnMoved change the
        // selection too, and must not pass for a choice.
        if (FBuilding || !FSheet) return;
        const QList<QTreeWidgetItem*> sel = selectedItems();
        if (sel.isEmpty()) return;
        auto* c = reinterpret_cast<TRectPacking*>(sel.front()->data(0, CandidateRole).value<quintptr>());
        // Selecting the line of the result already shown emits nothing.
        if (c && c != FSheet->RectPacking) emit CandidateChosen(c);
    });
}

// The default order is both the default handed to ReadString and the answer without a Store, so
// callers have a text to parse in either case.
QString TCandidateListView::StoredOrder() const {
    return Store ? Store->ReadString(OrderSection, OrderIdent,
                                     QString::fromStdString(ComparisonOrderText(DefaultCandidateOrder)))
                 : QString::fromStdString(ComparisonOrderText(DefaultCandidateOrder));
}

// Reads the criteria off the header from left to right, so that a drag changes the result at once,
// before anything is stored.
TComparisonOrder TCandidateListView::ComparisonOrder() const {
    // Before the columns exist the stored order is the user's.
    if (columnCount() != 7) return StrToRectCompType(StoredOrder().toStdString());
    // The blank column takes part with an empty entry, so seven entries are passed on for six
    // criteria.
    std::vector<std::optional<TRectCompType>> columns;
    for (int visual = 0; visual < 7; ++visual)
        columns.push_back(ColumnCriterion(header()->logicalIndex(visual)));
    return ColumnIdsToComparisonOrder(columns);
}

// Takes a logical column, not a position on screen. The -1 of the blank column and values outside
// 0 to 5 give no criterion, which keeps the cast within the six criteria.
std::optional<TRectCompType> TCandidateListView::ColumnCriterion(int column) const {
    if (column < 0 || column >= columnCount()) return std::nullopt;
    const QVariant v = headerItem()->data(column, CriterionRole);
    if (!v.isValid() || v.toInt() < 0 || v.toInt() > 5) return std::nullopt;
    return static_cast<TRectCompType>(v.toInt());
}

// 0 stands both for a line that does not exist and for a cell without a rank, such as those of
// column 0.
int TCandidateListView::Rank(int line, int column) const {
    const QTreeWidgetItem* it = topLevelItem(line);
    return it ? it->data(column, RankRole).toInt() : 0;
}

// Gives 0 until BuildColumns has sized FDigits, so painting and measuring may ask at any time.
int TCandidateListView::RankDigitsOf(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < FDigits.size()
               ? FDigits[static_cast<std::size_t>(column)]
               : 0;
}

void TCandidateListView::SetMinSize(int pixels) {
    // The floor of 1 also matters to RestoreView: a hidden list is stored with height 0, and that
    // must stay below the minimum to be ignored.
    FMinSize = std::max(pixels, 1);
    setMinimumHeight(FMinSize);
}

int TCandidateListView::SortMark(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < FMarks.size()
               ? FMarks[static_cast<std::size_t>(column)]
               : -1;
}

TRectPacking* TCandidateListView::Candidate(int line) const {
    const QTreeWidgetItem* it = topLevelItem(line);
    return it ? reinterpret_cast<TRectPacking*>(it->data(0, CandidateRole).value<quintptr>()) : nullptr;
}

void TCandidateListView::Clear() {
    // Emptying the tree changes the selection; with the signals blocked nobody hears of it.
    const QSignalBlocker block(this);
    clear();
    FSheet = nullptr;
}

// Gives logical column i the criterion at place i - 1 of the stored order and puts the sections
// back into logical order. If the user had dragged logical column 3 to the front, its criterion
// now leads the stored order and becomes column 1, so the columns look the same as before. The old
// lines are gone afterwards.
void TCandidateListView::BuildColumns(bool minimizeCost) {
    FColumnOrder = StrToRectCompType(StoredOrder().toStdString());
    clear();
    QStringList captions{QString()};
    for (TRectCompType c : FColumnOrder)
        captions << RectCompTypeToColumnCaption(c, minimizeCost);
    {
        // Without the block, the moveSection calls would run ColumnMoved, which sorts and would
        // store an order that is half restored.
        const QSignalBlocker block(header());
        setColumnCount(7);
        setHeaderLabels(captions);
        headerItem()->setData(0, CriterionRole, -1);
        for (int i = 1; i < 7; ++i)
            headerItem()->setData(i, CriterionRole, static_cast<int>(FColumnOrder[std::size_t(i - 1)]));
        // Visual order back to logical order after an earlier drag.
        for (int i = 0; i < 7; ++i)
            header()->moveSection(header()->visualIndex(i), i);
    }
    header()->resizeSection(0, 0);
    header()->setMinimumSectionSize(0);
    for (int i = 1; i < 7; ++i)
        headerItem()->setTextAlignment(i, Qt::AlignCenter);
    // The click marks are dropped, so a rebuilt list is sorted by its leftmost criterion in
    // natural order until the next click.
    FMarks.assign(7, -1);
    FDigits.assign(7, 0);
    // With no limits FitColumns does nothing, until ColumnLimits has measured the new lines.
    FLimits.clear();
    header()->setSortIndicatorShown(false);
}

// Needs the cell texts and FDigits, so it runs after the lines are filled. The entry for column c
// goes to FLimits[c - 1], as the blank column has none.
void TCandidateListView::ColumnLimits() {
    FLimits.clear();
    if (columnCount() != 7) return;
    // Each column between "WW" and its caption or its widest value with the ranks.
    const QFontMetrics m = fontMetrics();
    // Captions are drawn in the header's font, which may differ from the font of the cells.
    const QFontMetrics hm = header()->fontMetrics();
    const int ww = m.horizontalAdvance(QStringLiteral("WW"));
    for (int col = 1; col < 7; ++col) {
        int widest = 0;
        for (int i = 0; i < topLevelItemCount(); ++i)
            widest = std::max(widest, m.horizontalAdvance(topLevelItem(i)->text(col)));
        TColumnLimits l =
            CandidateColumnLimits(ww, hm.horizontalAdvance(headerItem()->text(col)), widest,
                                  m.horizontalAdvance(RankReserveText(RankDigitsOf(col))), CellMargins(m));
        // Raised to the width that KeepColumnWidth enforces; otherwise FitColumns could set a
        // narrower column and have it widened again at once. Limits of 30 to 40 with an "AAAA" of
        // 48 pixels become 48 to 48.
        l.Min = std::max(l.Min, ColumnMinWidth(col));
        l.Max = std::max(l.Max, l.Min);
        FLimits.push_back(l);
    }
}

int TCandidateListView::ColumnMinWidth(int column) const {
    if (column <= 0 || column >= columnCount()) return 0;
    return fontMetrics().horizontalAdvance(QStringLiteral("AAAA"));
}

// Runs on sectionResized, and its own resizeSection emits that signal again. The second call finds
// the width it has just set and stops: with a minimum of 48, a drag to 20 leads to a call with 20,
// then one with 48, which changes nothing.
void TCandidateListView::KeepColumnWidth(int column, int width) {
    if (columnCount() != 7) return;
    // The header has one minimum for all sections: the blank column stays closed and every
    // criterion column at least as wide as its own minimum.
    if (column == 0 && width != 0)
        header()->resizeSection(0, 0);
    else if (width < ColumnMinWidth(column))
        header()->resizeSection(column, ColumnMinWidth(column));
}

void TCandidateListView::changeEvent(QEvent* event) {
    QTreeWidget::changeEvent(event);
    // Another font: the columns make room for their texts in it.
    if (event->type() == QEvent::FontChange && !FLimits.empty()) {
        ColumnLimits();
        FitColumns();
    }
    // Runs without limits as well: a larger font raises the minimum widths, but by itself resizes
    // no section that would bring KeepColumnWidth into play.
    if (event->type() == QEvent::FontChange)
        for (int col = 0; col < columnCount(); ++col)
            KeepColumnWidth(col, header()->sectionSize(col));
}

// Works in visual order and maps back: if logical column 4 stands first, FLimits[3] is passed as
// the first limit and the first width goes to section 4. The blank column must be at visual place
// 0, else the index logical - 1 would be -1; ColumnMoved and BuildColumns see to that.
void TCandidateListView::FitColumns() {
    if (columnCount() != 7 || FLimits.size() != 6) return;
    header()->resizeSection(0, 0);
    std::vector<TColumnLimits> limits;
    for (int visual = 1; visual < 7; ++visual)
        limits.push_back(FLimits[static_cast<std::size_t>(header()->logicalIndex(visual) - 1)]);
    const std::vector<int> widths = FitCandidateColumns(viewport()->width(), limits);
    for (int visual = 1; visual < 7; ++visual)
        header()->resizeSection(header()->logicalIndex(visual), widths[static_cast<std::size_t>(visual - 1)]);
}

void TCandidateListView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    // Shares out the new width again, so a column width set by hand lasts until the list is next
    // resized.
    FitColumns();
}

// Works out a height from the lines, the pane and the height stored in the sheet, records it in
// the sheet and applies it.
void TCandidateListView::ApplyHeight(TSheet& sheet) {
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    // The first call that finds a splitter as the parent connects to it; the flag keeps later
    // calls from adding further connections.
    if (splitter && !FSplitterBound) {
        // A height the user gives the list belongs to the shown sheet.
        FSplitterBound = true;
        connect(splitter, &QSplitter::splitterMoved, this, [this] {
            if (FSheet && isVisible()) FSheet->ListViewHeight = std::max(height(), FMinSize);
        });
    }
    const int n = topLevelItemCount();
    if (n == 0) return;
    // The item's rectangle can be empty before the lines are laid out; the size hint then gives
    // the line height.
    const int h1 = std::max(visualItemRect(topLevelItem(0)).height(), sizeHintForRow(0));
    const int chrome = header()->sizeHint().height() + 2 * frameWidth() +
                       (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0);
    // A quarter line is added to the lines, and the cap is six lines and a quarter. With lines of
    // 20 pixels, 3 candidates need 65 and the cap is 125.
    const int lines = static_cast<int>(std::lround(h1 * (n + 0.25)));
    const int maxLines = static_cast<int>(std::lround(h1 * 6.25));
    // Without a splitter or a parent the pane counts as twice the lines, so that the half passed
    // on below is the lines themselves.
    const int pane = splitter ? splitter->height() : parentWidget() ? parentWidget()->height() : 2 * lines;
    const int quarter = QFontMetrics(window()->font()).height() / 4;
    const int h = CandidateListHeight(sheet.ListViewHeight, FMinSize, chrome, lines, maxLines,
                                      std::max(pane / 2, FMinSize), quarter);
    // QSplitter::setSizes does not emit splitterMoved, so the height has to be recorded here.
    sheet.ListViewHeight = h;
    SetListHeight(h);
}

void TCandidateListView::StoreView(TSheet& sheet) const {
    sheet.ListViewOrigin = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    // isHidden asks whether the list itself was hidden, so a list in a window that is not on
    // screen still stores its height.
    sheet.ListViewHeight = isHidden() ? 0 : std::max(height(), FMinSize);
}

void TCandidateListView::RestoreView(const TSheet& sheet) {
    // The height comes before the scroll values, because the vertical scroll range depends on it.
    if (!isHidden() && sheet.ListViewHeight >= FMinSize) SetListHeight(sheet.ListViewHeight);
    if (topLevelItemCount() > 0) {
        // Lines just rebuilt are laid out later; the scroll ranges must hold the origin now.
        executeDelayedItemsLayout();
        updateGeometries();
        horizontalScrollBar()->setValue(sheet.ListViewOrigin.x);
        verticalScrollBar()->setValue(sheet.ListViewOrigin.y);
    }
}

// As the first pane of a splitter the list takes h, the second pane gets the rest and further
// panes get 0. Sizes of 100 and 300 with h = 150 become 150 and 250.
void TCandidateListView::SetListHeight(int h) {
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (splitter && splitter->indexOf(this) == 0 && splitter->count() > 1) {
        QList<int> sizes = splitter->sizes();
        int total = 0;
        for (int v : sizes)
            total += v;
        // The sizes can add up to 0 before the splitter is laid out; its own height then serves as
        // the total.
        if (total <= 0) total = splitter->height();
        sizes[0] = h;
        sizes[1] = std::max(total - h, 0);
        for (int i = 2; i < sizes.size(); ++i)
            sizes[i] = 0;
        splitter->setSizes(sizes);
    } else {
        resize(width(), h);
    }
}

void TCandidateListView::Refresh(TSheet& sheet) {
    std::vector<TRectPacking*> list;
    for (const auto& c : sheet.RectPackingList)
        list.push_back(c.get());
    setVisible(list.size() > 1);
    // With one candidate or none there is nothing to choose from: the list is hidden and lets go
    // of the sheet.
    if (list.size() <= 1) {
        Clear();
        return;
    }
    FSheet = &sheet;
    const QList<QTreeWidgetItem*> sel = selectedItems();
    // The lines count as up to date when the selected one is the shown result and their number
    // fits. So after the user picks a candidate and the sheet shows it, the lines, their order and
    // the click marks stay.
    const bool current = topLevelItemCount() > 0 && !sel.isEmpty() &&
                         reinterpret_cast<TRectPacking*>(
                             sel.front()->data(0, CandidateRole).value<quintptr>()) == sheet.RectPacking &&
                         topLevelItemCount() == static_cast<int>(list.size());
    FBuilding = true;
    if (!current) {
        // Ranks come first, since the cells filled below copy them from the candidates.
        SetCandidateRanks(list);
        BuildColumns(sheet.RectPacking && sheet.RectPacking->Options.MinimizeCost);
        for (TRectPacking* c : list) {
            // Sort dereferences the candidate of each line, so a null entry must not get one.
            if (!c) continue;
            auto* it = new QTreeWidgetItem(this);
            it->setData(0, CandidateRole, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
            for (int col = 1; col < 7; ++col) {
                const TRectCompType k = FColumnOrder[static_cast<std::size_t>(col - 1)];
                // Ranks is indexed by criterion, not by column.
                const int rank = c->Ranks[static_cast<std::size_t>(k)];
                it->setText(col, CandidateValueText(*c, k, locale()));
                it->setData(col, RankRole, rank);
                it->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
                // Keeps the largest digit count met in the column so far, and at least 1; the rank
                // reserve is measured from it.
                FDigits[std::size_t(col)] = std::max({FDigits[std::size_t(col)], 1, RankDigits(rank)});
            }
        }
        // ColumnLimits needs the finished texts and digits, and FitColumns needs the limits, so
        // FitColumns comes last.
        ColumnLimits();
        Sort();
        FitColumns();
    }
    // Done for kept lines as well. If no line holds the shown result, the current line is left as
    // it is.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (Candidate(i) == sheet.RectPacking) {
            setCurrentItem(topLevelItem(i));
            break;
        }
    }
    FBuilding = false;
    ApplyHeight(sheet);
}

// Compares by the criteria from left to right, with the clicked column as leading key. The key is
// a place in that order: a mark on the column at visual place 3 gives key 2, and mark 1 reverses
// it. Without a mark the key is 0 in natural order.
void TCandidateListView::Sort() {
    if (columnCount() != 7) return;
    const TComparisonOrder order = ComparisonOrder();
    int key = 0;
    bool reversed = false;
    for (int visual = 1; visual < 7; ++visual) {
        const int logical = header()->logicalIndex(visual);
        if (SortMark(logical) >= 0) {
            key = visual - 1;
            reversed = SortMark(logical) == 1;
            break;
        }
    }
    // takeTopLevelItem hands the item over instead of deleting it, so its data survives. The
    // selection does not, which is why Refresh and ColumnClick set the current line afterwards.
    std::vector<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items.push_back(takeTopLevelItem(0));
    auto cand = [](QTreeWidgetItem* it) {
        return reinterpret_cast<TRectPacking*>(it->data(0, CandidateRole).value<quintptr>());
    };
    // Stable, so lines that compare equal keep their present order.
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return CompareCandidateLines(*cand(a), *cand(b), order, key, reversed) < 0;
    });
    for (QTreeWidgetItem* it : items)
        addTopLevelItem(it);
}

void TCandidateListView::ColumnClick(int column) {
    if (column <= 0 || columnCount() != 7) return;
    // Read before the marks are reset. A column goes from -1 to 0, then to 1 and back to 0; a
    // click on another column starts that one at 0, and just one mark is left for Sort to find.
    const int mark = SortMark(column);
    FMarks.assign(7, -1);
    FMarks[static_cast<std::size_t>(column)] = mark == 0 ? 1 : 0;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, mark == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Sorting loses the selection, so the line of the shown result is looked up again. Without a
    // sheet this is null, which matches no line.
    TRectPacking* shown = FSheet ? FSheet->RectPacking : nullptr;
    FBuilding = true;
    Sort();
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (Candidate(i) == shown) setCurrentItem(topLevelItem(i));
    FBuilding = false;
}

void TCandidateListView::ColumnMoved() {
    if (columnCount() != 7) return;
    // The blank column stays first.
    if (header()->visualIndex(0) != 0) {
        // Moving the blank column back would otherwise emit sectionMoved and enter this method
        // again.
        const QSignalBlocker block(header());
        header()->moveSection(header()->visualIndex(0), 0);
    }
    FBuilding = true;
    Sort();
    FBuilding = false;
    // Stored after the blank column is back in place; BuildColumns reads this text when it next
    // lays out the header.
    if (Store)
        Store->WriteString(OrderSection, OrderIdent,
                           QString::fromStdString(ComparisonOrderText(ComparisonOrder())));
}

void TCandidateListView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("コピー(&C)"));
    const QList<QTreeWidgetItem*> sel = selectedItems();
    TRectPacking* c =
        sel.isEmpty()
            ? nullptr
            : reinterpret_cast<TRectPacking*>(sel.front()->data(0, CandidateRole).value<quintptr>());
    copy->setEnabled(c != nullptr && Summary != nullptr);
    // exec returns null when the menu is dismissed, which differs from copy, so nothing reaches
    // the clipboard.
    if (menu.exec(event->globalPos()) == copy && c && Summary)
        QApplication::clipboard()->setText(Summary->SummaryText(*c));
}

} // namespace tvm
