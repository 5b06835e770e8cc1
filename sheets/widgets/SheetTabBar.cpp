/*
 * Ties each tab to a sheet by keeping the sheet's address in the tab's data, and paints the tab
 * from that sheet's current colour and mark. Left clicks and arrow keys first pass the lock and
 * then the veto, and reach QTabBar's own switching only when both agree. Calls from the program,
 * such as setCurrentIndex, meet neither. The size hints depend on the filling state, so BeginFill
 * must be paired with EndFill or the tabs stay one pixel wide.
 */
#include "sheets/widgets/SheetTabBar.h"

#include "platform/QtColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace tvm {

namespace {} // namespace

TSheetTabBar::TSheetTabBar(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("RzTabControl"));
    setShape(QTabBar::RoundedSouth);
    setExpanding(false);
    setMovable(true);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

bool TSheetTabBar::Allowed(int target, const TRzTabMouse& press) const {
    return FVeto == nullptr || FVeto->TabChanging(currentIndex(), target, press);
}

void TSheetTabBar::BeginFill() {
    FFilling = true;
}

// The flag has to fall before setTabText, because the layout that call starts asks tabSizeHint
// again.
void TSheetTabBar::EndFill() {
    FFilling = false;
    if (count() > 0) setTabText(0, tabText(0)); // lays the tabs out with their real sizes
}

QSize TSheetTabBar::tabSizeHint(int index) const {
    return FFilling ? QSize(1, 1) : QTabBar::tabSizeHint(index);
}

QSize TSheetTabBar::minimumTabSizeHint(int index) const {
    return FFilling ? QSize(1, 1) : QTabBar::minimumTabSizeHint(index);
}

// Returns the real position, which can differ from the one asked for: with 3 tabs, index 9 appends
// and gives 3. The first tab of an empty bar becomes current inside the insertion, before its data
// is set, so a currentChanged slot still gets null from TabSheet then.
int TSheetTabBar::AddSheetTab(PSheet sheet, const QString& caption, int index) {
    const int i = index < 0 ? addTab(caption) : insertTab(index, caption);
    setTabData(i, QVariant::fromValue(quintptr(sheet)));
    return i;
}

// The bar holds only the address and doesn't own the sheet, which must outlive its tab because
// painting reads it.
PSheet TSheetTabBar::TabSheet(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return reinterpret_cast<PSheet>(tabData(index).value<quintptr>());
}

std::vector<PSheet> TSheetTabBar::TabSheets() const {
    std::vector<PSheet> sheets;
    for (int i = 0; i < count(); ++i)
        sheets.push_back(TabSheet(i));
    return sheets;
}

// Dragging is stopped here, while clicks and arrow keys test FLocked themselves.
void TSheetTabBar::SetLocked(bool locked) {
    FLocked = locked;
    setMovable(!locked);
}

QColor TSheetTabBar::TabFillColor(int index) const {
    const PSheet sheet = TabSheet(index);
    if (sheet == nullptr) return palette().color(QPalette::Button);
    // The current tab keeps its sheet's own colour even when marked, so it stands out among the
    // marked ones.
    if (sheet->Selected && index != currentIndex())
        return palette().color(QPalette::Inactive, QPalette::Highlight);
    return ToQColor(sheet->Color);
}

QColor TSheetTabBar::TabLabelColor(int index) const {
    return ToQColor(TabTextColor(FromQColor(TabFillColor(index))));
}

void TSheetTabBar::mousePressEvent(QMouseEvent* event) {
    const int target = tabAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && target >= 0) {
        if (FLocked) return;
        TRzTabMouse press;
        press.Pressed = true;
        press.LeftButton = true;
        press.Ctrl = event->modifiers().testFlag(Qt::ControlModifier);
        press.Shift = event->modifiers().testFlag(Qt::ShiftModifier);
        press.Alt = event->modifiers().testFlag(Qt::AltModifier);
        press.Time = std::chrono::steady_clock::now();
        // Returning before QTabBar sees the press is what keeps the old tab current.
        if (target != currentIndex() && !Allowed(target, press)) {
            update();
            return;
        }
        // A Ctrl or Shift click on the current tab changes no index, but the veto still has to
        // hear of it to update the marks. Its answer is not used, and the press goes on to
        // QTabBar.
        if (FVeto != nullptr && target == currentIndex() && (press.Ctrl || press.Shift)) {
            FVeto->TabChanging(currentIndex(), target, press);
            update();
        }
    }
    QTabBar::mousePressEvent(event);
}

void TSheetTabBar::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = tabAt(event->position().toPoint());
    if (index >= 0 && !FLocked) emit TabDoubleClicked(index);
    QTabBar::mouseDoubleClickEvent(event);
}

void TSheetTabBar::keyPressEvent(QKeyEvent* event) {
    // The arrow keys of a focused bar switch sheets: through the same veto as a plain click.
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) {
        QTabBar::keyPressEvent(event);
        return;
    }
    // Accepted even when nothing moves, so an arrow key at the last tab or under the lock doesn't
    // travel on to the parent widget.
    event->accept();
    if (FLocked) return;
    const bool back = key == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left);
    const int target = currentIndex() + (back ? -1 : 1);
    if (target < 0 || target >= count()) return;
    if (!Allowed(target, TRzTabMouse{})) {
        update();
        return;
    }
    setCurrentIndex(target);
}

void TSheetTabBar::wheelEvent(QWheelEvent* event) {
    // The wheel would switch sheets past the veto.
    event->ignore();
}

void TSheetTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        const QColor fill = TabFillColor(i);
        opt.palette.setColor(QPalette::Button, fill);
        opt.palette.setColor(QPalette::Window, fill);
        painter.drawControl(QStyle::CE_TabBarTabShape, opt);
        // The fill covers whatever the style drew inside the shape, so the label must come after
        // it. An 80 by 24 tab is filled 76 by 22 when current and 76 by 20 otherwise.
        const QRect inner = opt.rect.adjusted(2, i == currentIndex() ? 0 : 2, -2, -2);
        painter.fillRect(inner, fill);
        opt.palette.setColor(QPalette::WindowText, TabLabelColor(i));
        opt.palette.setColor(QPalette::ButtonText, TabLabelColor(i));
        painter.drawControl(QStyle::CE_TabBarTabLabel, opt);
    }
}

} // namespace tvm
