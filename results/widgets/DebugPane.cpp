/*
 * Builds a pane split into a cut-tree view on the left and an error log with a test button on the
 * right, and fills the tree from a result. The button's click is passed on as the pane's own
 * signal, so its effect is up to the receiver.
 */
#include "results/widgets/DebugPane.h"

#include "results/SolutionDrawing.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

namespace tvm {

TDebugPane::TDebugPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DebugPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("DebugSplitter"));
    layout->addWidget(FSplitter);
    FTreeView = new QTreeWidget(FSplitter);
    FTreeView->setObjectName(QStringLiteral("PanelTreeView"));
    FTreeView->setHeaderHidden(true);
    auto* logPanel = new QWidget(FSplitter);
    auto* logLayout = new QVBoxLayout(logPanel);
    logLayout->setContentsMargins(0, 0, 0, 0);
    FErrorLogMemo = new QPlainTextEdit(logPanel);
    FErrorLogMemo->setObjectName(QStringLiteral("ErrorLogMemo"));
    FErrorTestButton = new QPushButton(tr("例外テスト"), logPanel);
    FErrorTestButton->setObjectName(QStringLiteral("ErrorTestButton"));
    logLayout->addWidget(FErrorLogMemo, 1);
    logLayout->addWidget(FErrorTestButton);
    connect(FErrorTestButton, &QPushButton::clicked, this, &TDebugPane::ErrorTestClicked);
}

void TDebugPane::ShowCutTrees(const TRectPacking* result) {
    FTreeView->setUpdatesEnabled(false);
    FTreeView->clear();
    // While the pane is hidden the tree is emptied but not filled, so it needs another call once
    // the pane is shown.
    if (result && isVisible()) {
        const std::vector<TTreeLine> lines = DrawTreeView(*result);
        std::vector<QTreeWidgetItem*> items;
        items.reserve(lines.size());
        for (const TTreeLine& l : lines) {
            // Parent is an index into the lines, so a parent must come before its children; a
            // negative one makes a root. Parents -1, 0, 0 give one root with two children.
            auto* it = l.Parent < 0 ? new QTreeWidgetItem(FTreeView)
                                    : new QTreeWidgetItem(items[static_cast<std::size_t>(l.Parent)]);
            it->setText(0, l.Text);
            // A bare address: the item does not keep the node alive.
            it->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(l.Node)));
            it->setData(0, Qt::UserRole + 1, static_cast<int>(l.Category));
            items.push_back(it);
        }
    }
    FTreeView->setUpdatesEnabled(true);
}

} // namespace tvm
