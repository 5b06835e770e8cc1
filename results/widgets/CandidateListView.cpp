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
constexpr int CandidateRole = Qt::UserRole + 1;
constexpr int RankRole = Qt::UserRole + 2;
// The header's item data: the criterion of a column, -1 for none.
constexpr int CriterionRole = Qt::UserRole + 3;
const QString OrderSection = QStringLiteral("Option");
const QString OrderIdent = QStringLiteral("ListViewColumnsOrder");

// Left of the rank and right of it: 3 pixels, and a blank and a pixel; and a
// pixel for each of the two texts, whose widths are rounded.
int CellMargins(const QFontMetrics& M) {
    return 3 + M.horizontalAdvance(QLatin1Char(' ')) + 1 + 2;
}

// A cell: the current line in the highlight colours, the others on the button
// face; "[rank]" right-aligned, the value right-aligned left of the reserve.
class TCandidateCellDelegate : public QStyledItemDelegate {
public:
    TCandidateCellDelegate(TCandidateListView& List) : QStyledItemDelegate(&List), L(List) {}

    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        const QPalette& pal = Option.palette;
        const bool current = Index.row() == L.currentIndex().row() && L.currentIndex().isValid();
        QColor back, text;
        if (current) {
            back = pal.color(QPalette::Highlight);
            text = pal.color(QPalette::HighlightedText);
        } else if (!(Option.state & QStyle::State_Selected)) {
            back = pal.color(QPalette::Button);
            text = pal.color(QPalette::WindowText);
        } else {
            back = pal.color(QPalette::Base);
            text = pal.color(QPalette::WindowText);
        }
        P->save();
        QRect cell = Option.rect;
        if (back != pal.color(QPalette::Base))
            P->fillRect(L.header()->visualIndex(Index.column()) == 0 ? cell.adjusted(3, 0, 0, 0) : cell,
                        back);
        const QFontMetrics& m = Option.fontMetrics;
        cell.setLeft(cell.left() + 3);
        cell.setRight(cell.right() - m.horizontalAdvance(QLatin1Char(' ')) - 1);
        P->setPen(text);
        P->setFont(Option.font);
        const QString value = Index.data(Qt::DisplayRole).toString();
        const QVariant rank = Index.data(RankRole);
        if (rank.isValid()) {
            const QString r = QStringLiteral("[%1]").arg(rank.toInt());
            P->drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                        m.elidedText(r, Qt::ElideRight, std::max(cell.width(), 0)));
            cell.setRight(cell.right() -
                          m.horizontalAdvance(RankReserveText(L.RankDigitsOf(Index.column()))));
        }
        if (cell.width() > 0)
            P->drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                        m.elidedText(value, Qt::ElideRight, cell.width()));
        P->restore();
    }

private:
    TCandidateListView& L;
};

} // namespace

TCandidateListView::TCandidateListView(QWidget* Parent) : QTreeWidget(Parent) {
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
            [this](int Column, int, int Width) { KeepColumnWidth(Column, Width); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (FBuilding || !FSheet) return;
        const QList<QTreeWidgetItem*> sel = selectedItems();
        if (sel.isEmpty()) return;
        auto* c = reinterpret_cast<TRectPacking*>(sel.front()->data(0, CandidateRole).value<quintptr>());
        if (c && c != FSheet->RectPacking) emit CandidateChosen(c);
    });
}

QString TCandidateListView::StoredOrder() const {
    return Store ? Store->ReadString(OrderSection, OrderIdent,
                                     QString::fromStdString(ComparisonOrderText(DefaultCandidateOrder)))
                 : QString::fromStdString(ComparisonOrderText(DefaultCandidateOrder));
}

TComparisonOrder TCandidateListView::ComparisonOrder() const {
    // Before the columns exist the stored order is the user's.
    if (columnCount() != 7) return StrToRectCompType(StoredOrder().toStdString());
    std::vector<std::optional<TRectCompType>> columns;
    for (int visual = 0; visual < 7; ++visual)
        columns.push_back(ColumnCriterion(header()->logicalIndex(visual)));
    return ColumnIdsToComparisonOrder(columns);
}

std::optional<TRectCompType> TCandidateListView::ColumnCriterion(int Column) const {
    if (Column < 0 || Column >= columnCount()) return std::nullopt;
    const QVariant v = headerItem()->data(Column, CriterionRole);
    if (!v.isValid() || v.toInt() < 0 || v.toInt() > 5) return std::nullopt;
    return static_cast<TRectCompType>(v.toInt());
}

int TCandidateListView::Rank(int Line, int Column) const {
    const QTreeWidgetItem* it = topLevelItem(Line);
    return it ? it->data(Column, RankRole).toInt() : 0;
}

int TCandidateListView::RankDigitsOf(int Column) const {
    return Column >= 0 && static_cast<std::size_t>(Column) < FDigits.size()
               ? FDigits[static_cast<std::size_t>(Column)]
               : 0;
}

void TCandidateListView::SetMinSize(int Pixels) {
    FMinSize = std::max(Pixels, 1);
    setMinimumHeight(FMinSize);
}

int TCandidateListView::SortMark(int Column) const {
    return Column >= 0 && static_cast<std::size_t>(Column) < FMarks.size()
               ? FMarks[static_cast<std::size_t>(Column)]
               : -1;
}

TRectPacking* TCandidateListView::Candidate(int Line) const {
    const QTreeWidgetItem* it = topLevelItem(Line);
    return it ? reinterpret_cast<TRectPacking*>(it->data(0, CandidateRole).value<quintptr>()) : nullptr;
}

void TCandidateListView::Clear() {
    const QSignalBlocker block(this);
    clear();
    FSheet = nullptr;
}

void TCandidateListView::BuildColumns(bool MinimizeCost) {
    FColumnOrder = StrToRectCompType(StoredOrder().toStdString());
    clear();
    QStringList captions{QString()};
    for (TRectCompType c : FColumnOrder)
        captions << RectCompTypeToColumnCaption(c, MinimizeCost);
    {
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
    FMarks.assign(7, -1);
    FDigits.assign(7, 0);
    FLimits.clear();
    header()->setSortIndicatorShown(false);
}

void TCandidateListView::ColumnLimits() {
    FLimits.clear();
    if (columnCount() != 7) return;
    // Each column between "WW" and its caption or its widest value with the ranks.
    const QFontMetrics m = fontMetrics();
    const QFontMetrics hm = header()->fontMetrics();
    const int ww = m.horizontalAdvance(QStringLiteral("WW"));
    for (int col = 1; col < 7; ++col) {
        int widest = 0;
        for (int i = 0; i < topLevelItemCount(); ++i)
            widest = std::max(widest, m.horizontalAdvance(topLevelItem(i)->text(col)));
        TColumnLimits l =
            CandidateColumnLimits(ww, hm.horizontalAdvance(headerItem()->text(col)), widest,
                                  m.horizontalAdvance(RankReserveText(RankDigitsOf(col))), CellMargins(m));
        l.Min = std::max(l.Min, ColumnMinWidth(col));
        l.Max = std::max(l.Max, l.Min);
        FLimits.push_back(l);
    }
}

int TCandidateListView::ColumnMinWidth(int Column) const {
    if (Column <= 0 || Column >= columnCount()) return 0;
    return fontMetrics().horizontalAdvance(QStringLiteral("AAAA"));
}

void TCandidateListView::KeepColumnWidth(int Column, int Width) {
    if (columnCount() != 7) return;
    // The header has one minimum for all sections: the blank column stays closed and every
    // criterion column at least as wide as its own minimum.
    if (Column == 0 && Width != 0)
        header()->resizeSection(0, 0);
    else if (Width < ColumnMinWidth(Column))
        header()->resizeSection(Column, ColumnMinWidth(Column));
}

void TCandidateListView::changeEvent(QEvent* Event) {
    QTreeWidget::changeEvent(Event);
    // Another font: the columns make room for their texts in it.
    if (Event->type() == QEvent::FontChange && !FLimits.empty()) {
        ColumnLimits();
        FitColumns();
    }
    if (Event->type() == QEvent::FontChange)
        for (int col = 0; col < columnCount(); ++col)
            KeepColumnWidth(col, header()->sectionSize(col));
}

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

void TCandidateListView::resizeEvent(QResizeEvent* Event) {
    QTreeWidget::resizeEvent(Event);
    FitColumns();
}

void TCandidateListView::ApplyHeight(TSheet& Sheet) {
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (splitter && !FSplitterBound) {
        // A height the user gives the list belongs to the shown sheet.
        FSplitterBound = true;
        connect(splitter, &QSplitter::splitterMoved, this, [this] {
            if (FSheet && isVisible()) FSheet->ListViewHeight = std::max(height(), FMinSize);
        });
    }
    const int n = topLevelItemCount();
    if (n == 0) return;
    const int h1 = std::max(visualItemRect(topLevelItem(0)).height(), sizeHintForRow(0));
    const int chrome = header()->sizeHint().height() + 2 * frameWidth() +
                       (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0);
    const int lines = static_cast<int>(std::lround(h1 * (n + 0.25)));
    const int maxLines = static_cast<int>(std::lround(h1 * 6.25));
    const int pane = splitter ? splitter->height() : parentWidget() ? parentWidget()->height() : 2 * lines;
    const int quarter = QFontMetrics(window()->font()).height() / 4;
    const int h = CandidateListHeight(Sheet.ListViewHeight, FMinSize, chrome, lines, maxLines,
                                      std::max(pane / 2, FMinSize), quarter);
    Sheet.ListViewHeight = h;
    SetListHeight(h);
}

void TCandidateListView::StoreView(TSheet& Sheet) const {
    Sheet.ListViewOrigin = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    Sheet.ListViewHeight = isHidden() ? 0 : std::max(height(), FMinSize);
}

void TCandidateListView::RestoreView(const TSheet& Sheet) {
    if (!isHidden() && Sheet.ListViewHeight >= FMinSize) SetListHeight(Sheet.ListViewHeight);
    if (topLevelItemCount() > 0) {
        // Lines just rebuilt are laid out later; the scroll ranges must hold the origin now.
        executeDelayedItemsLayout();
        updateGeometries();
        horizontalScrollBar()->setValue(Sheet.ListViewOrigin.x);
        verticalScrollBar()->setValue(Sheet.ListViewOrigin.y);
    }
}

void TCandidateListView::SetListHeight(int h) {
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (splitter && splitter->indexOf(this) == 0 && splitter->count() > 1) {
        QList<int> sizes = splitter->sizes();
        int total = 0;
        for (int v : sizes)
            total += v;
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

void TCandidateListView::Refresh(TSheet& Sheet) {
    std::vector<TRectPacking*> list;
    for (const auto& c : Sheet.RectPackingList)
        list.push_back(c.get());
    setVisible(list.size() > 1);
    if (list.size() <= 1) {
        Clear();
        return;
    }
    FSheet = &Sheet;
    const QList<QTreeWidgetItem*> sel = selectedItems();
    const bool current = topLevelItemCount() > 0 && !sel.isEmpty() &&
                         reinterpret_cast<TRectPacking*>(
                             sel.front()->data(0, CandidateRole).value<quintptr>()) == Sheet.RectPacking &&
                         topLevelItemCount() == static_cast<int>(list.size());
    FBuilding = true;
    if (!current) {
        SetCandidateRanks(list);
        BuildColumns(Sheet.RectPacking && Sheet.RectPacking->Options.MinimizeCost);
        for (TRectPacking* c : list) {
            if (!c) continue;
            auto* it = new QTreeWidgetItem(this);
            it->setData(0, CandidateRole, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
            for (int col = 1; col < 7; ++col) {
                const TRectCompType k = FColumnOrder[static_cast<std::size_t>(col - 1)];
                const int rank = c->Ranks[static_cast<std::size_t>(k)];
                it->setText(col, CandidateValueText(*c, k, locale()));
                it->setData(col, RankRole, rank);
                it->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
                FDigits[std::size_t(col)] = std::max({FDigits[std::size_t(col)], 1, RankDigits(rank)});
            }
        }
        ColumnLimits();
        Sort();
        FitColumns();
    }
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (Candidate(i) == Sheet.RectPacking) {
            setCurrentItem(topLevelItem(i));
            break;
        }
    }
    FBuilding = false;
    ApplyHeight(Sheet);
}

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
    std::vector<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items.push_back(takeTopLevelItem(0));
    auto cand = [](QTreeWidgetItem* it) {
        return reinterpret_cast<TRectPacking*>(it->data(0, CandidateRole).value<quintptr>());
    };
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return CompareCandidateLines(*cand(a), *cand(b), order, key, reversed) < 0;
    });
    for (QTreeWidgetItem* it : items)
        addTopLevelItem(it);
}

void TCandidateListView::ColumnClick(int Column) {
    if (Column <= 0 || columnCount() != 7) return;
    const int mark = SortMark(Column);
    FMarks.assign(7, -1);
    FMarks[static_cast<std::size_t>(Column)] = mark == 0 ? 1 : 0;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(Column, mark == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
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
        const QSignalBlocker block(header());
        header()->moveSection(header()->visualIndex(0), 0);
    }
    FBuilding = true;
    Sort();
    FBuilding = false;
    if (Store)
        Store->WriteString(OrderSection, OrderIdent,
                           QString::fromStdString(ComparisonOrderText(ComparisonOrder())));
}

void TCandidateListView::contextMenuEvent(QContextMenuEvent* Event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("コピー(&C)"));
    const QList<QTreeWidgetItem*> sel = selectedItems();
    TRectPacking* c =
        sel.isEmpty()
            ? nullptr
            : reinterpret_cast<TRectPacking*>(sel.front()->data(0, CandidateRole).value<quintptr>());
    copy->setEnabled(c != nullptr && Summary != nullptr);
    if (menu.exec(Event->globalPos()) == copy && c && Summary)
        QApplication::clipboard()->setText(Summary->SummaryText(*c));
}

} // namespace tvm
