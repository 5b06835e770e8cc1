#pragma once
// The debug pane of the main window ("DebugMode" only): the cut trees of the
// shown result beside the error log and a button that raises a test exception.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;

namespace tvm {

class TRectPacking;

class TDebugPane : public QWidget {
    Q_OBJECT
public:
    explicit TDebugPane(QWidget* parent = nullptr);

    // Each item holds its cut-tree node (PBoardNode) as quintptr in Qt::UserRole and the
    // node's category in Qt::UserRole + 1.
    QTreeWidget* TreeView() const { return FTreeView; }
    QPlainTextEdit* ErrorLogMemo() const { return FErrorLogMemo; }
    // Between the cut trees and the error log.
    QSplitter* Splitter() const { return FSplitter; }

    // The cut trees of a result while the pane is shown; none without a result.
    void ShowCutTrees(const TRectPacking* result);

signals:
    void ErrorTestClicked();

private:
    QSplitter* FSplitter = nullptr;
    QTreeWidget* FTreeView = nullptr;
    QPlainTextEdit* FErrorLogMemo = nullptr;
    QPushButton* FErrorTestButton = nullptr;
};

} // namespace tvm
