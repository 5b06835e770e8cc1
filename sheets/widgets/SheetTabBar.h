// The sheet tabs along the bottom of the main window: each tab shows one sheet record in its
// colour with a text colour that stays readable, marked sheets in the inactive-caption colour;
// tabs are reordered by dragging, marked with Ctrl and Shift clicks, and every change the user
// makes passes a veto (refused while a run is active).
#pragma once

#include "sheets/Sheet.h"
#include "sheets/SheetTabs.h"

#include <QTabBar>

namespace tvm {

// Asked before the user's click or key makes another tab current; false refuses it. Receives the
// press with its modifiers (Ctrl and Shift clicks mark tabs instead of switching).
class ITabChangeVeto {
public:
    virtual ~ITabChangeVeto() = default;
    virtual bool TabChanging(int current, int target, const TRzTabMouse& press) = 0;
};

class TSheetTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TSheetTabBar(QWidget* parent = nullptr);

    // The sheet a tab shows (kept in the tab's data, so it moves with the tab).
    int AddSheetTab(PSheet sheet, const QString& caption, int index = -1);
    PSheet TabSheet(int index) const;
    std::vector<PSheet> TabSheets() const;

    // The veto every change the user makes passes; none: every change is made. The veto
    // removes itself before it goes.
    void SetVeto(ITabChangeVeto* veto) { FVeto = veto; }
    // While a run is active tabs can be neither switched nor dragged.
    void SetLocked(bool locked);
    bool Locked() const { return FLocked; }

    // QTabBar lays all tabs out again on each insertion, which makes adding thousands of tabs one
    // by one quadratic: between BeginFill and EndFill every tab measures as one fixed size, and
    // EndFill lays them out once with their real sizes.
    void BeginFill();
    void EndFill();

    // The fill and text colours of a tab as drawn.
    QColor TabFillColor(int index) const;
    QColor TabLabelColor(int index) const;

signals:
    void TabDoubleClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    bool Allowed(int target, const TRzTabMouse& press) const;

    ITabChangeVeto* FVeto = nullptr;
    bool FLocked = false;
    bool FFilling = false;
};

} // namespace tvm
