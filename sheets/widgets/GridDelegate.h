// Cell drawing and cell editors of a list grid: comments on several lines, flags as check boxes,
// unusable numbers and repeated sizes in their colours; a multi-line editor for comment cells.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace tvm {

class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TGridDelegate(QObject* parent = nullptr);

    // Text colour of a number that cannot be used, and of a size that repeats a neighbour's.
    QColor CannotConvertNumberColor = QColor(255, 0, 0);
    QColor DuplicateSizeColor = QColor(0, 0, 255);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The check box size of the style, else a square of three quarters of a row.
    static QSize CheckBoxSize(const QWidget* widget, int rowHeight);

signals:
    // Enter (with Shift: upwards) ended an edit; the grid moves on.
    void EnterPressed(bool shift);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // The default row height of the table view the delegate belongs to (its parent): one line
    // of a comment.
    int RowHeight() const;
};

} // namespace tvm
