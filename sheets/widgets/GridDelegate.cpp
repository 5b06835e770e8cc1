/*
 * Draws the cells of a list grid and runs their editors, choosing the look by the roles of
 * TGridTableModel: a flag becomes a check box, a comment wrapped text, other cells a single line.
 * An edit goes through createEditor, setEditorData and updateEditorGeometry; eventFilter then
 * turns Enter into commitData, which makes the view call setModelData. Comment text has LF breaks
 * in the editor and CR LF in the model, so the two data methods convert between them. RowHeight is
 * the unit by which the comment editor grows.
 */
#include "sheets/widgets/GridDelegate.h"

#include "sheets/GridTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableView>
#include <cmath>

namespace tvm {

namespace {

// Lines of a text as the comment editor shows them.
int LineCount(const QString& text) {
    // Counts breaks, not filled lines: an empty text gives 1, and "a", LF, "b", LF gives 3, so the
    // caret has room on a new last line.
    return static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
}

} // namespace

TGridDelegate::TGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Needs a QTableView as the delegate's parent; with another parent or none it falls back to 20
// pixels.
int TGridDelegate::RowHeight() const {
    const auto* view = qobject_cast<const QTableView*>(parent());
    return view ? view->verticalHeader()->defaultSectionSize() : 20;
}

QSize TGridDelegate::CheckBoxSize(const QWidget* widget, int rowHeight) {
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
    // A style may report no indicator size; both values must be positive to be used. Otherwise the
    // side is rounded up: a row of 21 gives 15.75, so 16 pixels.
    if (w > 0 && h > 0) return {w, h};
    const int side = static_cast<int>(std::ceil(0.75 * rowHeight));
    return {side, side};
}

// Works in two passes: the style draws the background from a copy of the option stripped of its
// content, then the content is drawn by hand over it. The text has to be taken from the copy
// before it is cleared.
void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QString text = opt.text;
    const bool selected = opt.state & QStyle::State_Selected;

    // The background (selection highlight included) as the style draws it, without text.
    opt.text.clear();
    // Without this the style would draw its own check indicator in addition to the centred one
    // below.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    QColor color =
        opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                          selected ? QPalette::HighlightedText : QPalette::Text);
    if (index.data(TGridTableModel::FlagRole).toBool()) {
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled;
        box.state |=
            index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        const QSize size = CheckBoxSize(widget, RowHeight());
        box.rect = QRect(QPoint(0, 0), size);
        box.rect.moveCenter(opt.rect.center());
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    } else if (index.data(TGridTableModel::CommentRole).toBool()) {
        painter->setPen(color);
        painter->setFont(opt.font);
        // Line breaks as an edit shows them; '&' is text.
        painter->drawText(opt.rect.adjusted(6, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          QString(text).remove(QLatin1Char('\r')));
    } else {
        const bool invalid = index.data(TGridTableModel::InvalidRole).toBool();
        const bool repeated = index.data(TGridTableModel::RepeatedSizeRole).toBool();
        // An unusable number wins over a repeated size, and both colours replace the highlighted
        // text colour in selected rows too.
        if (invalid)
            color = CannotConvertNumberColor;
        else if (repeated)
            color = DuplicateSizeColor;
        Qt::Alignment align =
            Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        // Marked numbers go to the right edge whatever alignment the column has.
        if (invalid || repeated) align = Qt::AlignRight;
        painter->setPen(color);
        painter->setFont(opt.font);
        // The side the text is aligned to gets a margin of 6 pixels, the other side 2; centred
        // text gets 2 on both.
        const QRect r =
            opt.rect.adjusted(align & Qt::AlignLeft ? 6 : 2, 0, align & Qt::AlignRight ? -6 : -2, 0);
        // The cell shows one line, so a line break in the text becomes a blank, and CR LF gives
        // one blank, not two.
        painter->drawText(
            r, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine),
            QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r')));
    }
    painter->restore();
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // Cells that are not comments get a frameless line edit with the column's alignment and font,
    // so the text stays in place when editing starts.
    if (!index.data(TGridTableModel::CommentRole).toBool()) {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) &
                           Qt::AlignHorizontal_Mask);
        edit->setFont(option.font);
        return edit;
    }
    // Comments take several lines; the editor grows with them.
    auto* edit = new QPlainTextEdit(parent);
    edit->setFrameShape(QFrame::NoFrame);
    // Tab leaves the editor as it does in a line edit; otherwise it would put a tab character into
    // the comment.
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setFont(option.font);
    // Each change of the text fits the height to the line count: 3 lines at a row height of 20
    // give 60 pixels. The editor is the connection's context, so the connection ends with it.
    connect(edit, &QPlainTextEdit::textChanged, edit, [this, edit] {
        const int height = std::max(LineCount(edit->toPlainText()) * RowHeight(), RowHeight());
        if (edit->height() != height) edit->resize(edit->width(), height);
    });
    return edit;
}

void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        // The view may call this again while the editor is open. Setting equal text again would
        // move the caret and select everything under the user's hands, so only a real difference
        // is written. The comparison drops CR because the editor's text has LF alone.
        if (plain->toPlainText() != QString(text).remove(QLatin1Char('\r'))) {
            plain->setPlainText(QString(text).remove(QLatin1Char('\r')));
            plain->selectAll();
        }
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        // Line breaks in cells are CR LF, as every list text has them.
        QString text = plain->toPlainText();
        // The editor's text holds no CR, so each break becomes exactly one CR LF.
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        model->setData(index, text, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void TGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QRect r = option.rect;
    // The editor covers at least its cell and reaches over the rows below when the comment has
    // more lines than the cell has room for.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        r.setHeight(std::max(r.height(), LineCount(plain->toPlainText()) * RowHeight()));
    editor->setGeometry(r);
    (void)index;
}

// Handles Enter in both kinds of editor and leaves the other keys and events to the base class.
bool TGridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto* plain = qobject_cast<QPlainTextEdit*>(editor);
            // Ctrl or Alt with Enter breaks the line of a comment.
            if (plain && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                plain->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            // Reached with Ctrl only for a line edit, where the key is swallowed: the edit stays
            // open and nothing is stored.
            if (key->modifiers() & Qt::ControlModifier) return true;
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            // The order matters: the text is stored while the editor still exists, then the editor
            // closes, and only then is the grid told to move on.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit EnterPressed(shift);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace tvm
