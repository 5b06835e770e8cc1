#include "results/widgets/CandidateListView.h"

#include "platform/SettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <algorithm>

namespace tvm {

namespace {
constexpr int CandidateRole = Qt::UserRole + 1;
const QString OrderSection = QStringLiteral("Option");
const QString OrderIdent = QStringLiteral("ListViewColumnsOrder");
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
    connect(header(), &QHeaderView::sectionClicked, this, &TCandidateListView::ColumnClick);
    connect(header(), &QHeaderView::sectionMoved, this, [this] { ColumnMoved(); });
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
    std::vector<QString> captions;
    for (int visual = 0; visual < 7; ++visual)
        captions.push_back(headerItem()->text(header()->logicalIndex(visual)));
    return ColumnsToComparisonOrder(captions);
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
        // Visual order back to logical order after an earlier drag.
        for (int i = 0; i < 7; ++i)
            header()->moveSection(header()->visualIndex(i), i);
    }
    header()->resizeSection(0, 0);
    header()->setMinimumSectionSize(0);
    for (int i = 1; i < 7; ++i)
        headerItem()->setTextAlignment(i, Qt::AlignCenter);
    FMarks.assign(7, -1);
    header()->setSortIndicatorShown(false);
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
        int maxRank = 1;
        for (TRectPacking* c : list) {
            if (!c) continue;
            auto* it = new QTreeWidgetItem(this);
            it->setData(0, CandidateRole, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
            for (int col = 1; col < 7; ++col) {
                const TRectCompType k = FColumnOrder[static_cast<std::size_t>(col - 1)];
                const int rank = c->Ranks[static_cast<std::size_t>(k)];
                maxRank = std::max(maxRank, rank);
                it->setText(col, CandidateValueText(*c, k, locale()) + QStringLiteral(" [%1]").arg(rank));
                it->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        Sort();
        const int min = fontMetrics().horizontalAdvance(QStringLiteral("AAAA"));
        for (int col = 1; col < 7; ++col) {
            resizeColumnToContents(col);
            if (columnWidth(col) < min) setColumnWidth(col, min);
        }
        setColumnWidth(0, 0);
    }
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (Candidate(i) == Sheet.RectPacking) {
            setCurrentItem(topLevelItem(i));
            break;
        }
    }
    FBuilding = false;
    // The height: the lines and a quarter more, at most seven and a quarter lines.
    const int h1 = std::max(sizeHintForRow(0), fontMetrics().height());
    const int lines = static_cast<int>(list.size());
    const int height = header()->sizeHint().height() + h1 * std::min(lines, 6) + h1 / 4 + 2 * frameWidth();
    setMinimumHeight(30);
    setMaximumHeight(std::max(height, 30));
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
    copy->setEnabled(c != nullptr && SummaryText != nullptr);
    if (menu.exec(Event->globalPos()) == copy && c && SummaryText)
        QApplication::clipboard()->setText(SummaryText(*c));
}

} // namespace tvm
