// The main window locked while a run is active, and the state of the commands
// that follow the sheets, set again whenever the event loop falls idle.

#include "app/widgets/DocumentCommands.h"
#include "app/widgets/PrintCommands.h"
#include "app/widgets/TavelmorinMain.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultExportActions.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>

namespace tvm {

QList<QAction*> TMainForm::ActionList() const {
    QList<QAction*> list;
    auto add = [&list](QAction* a) {
        if (a && !a->isSeparator() && !list.contains(a)) list << a;
    };
    // A menu's items, and those of its submenus.
    auto walk = [&add](QMenu* menu, auto& self) -> void {
        for (QAction* a : menu->actions()) {
            add(a);
            if (a->menu()) self(a->menu(), self);
        }
    };
    for (QAction* a : actions())
        add(a);
    for (QMenu* menu : {FDocuments ? FDocuments->MenuFile : nullptr, FEditMenu, FViewMenu, FSheetMenu,
                        FToolMenu, FHelpMenu}) {
        if (!menu) continue;
        add(menu->menuAction());
        walk(menu, walk);
    }
    list.removeAll(ToolTerminate);
    return list;
}

void TMainForm::InvalidateMenu() {
    for (QAction* a : ActionList()) {
        if (!a->isEnabled()) continue;
        a->setEnabled(false);
        FLockedActions << a;
    }
    FListPages->setEnabled(false);
    FRzTabControl->setEnabled(false);
    TResultPane& pane = *FResultPane;
    for (QWidget* w :
         {static_cast<QWidget*>(pane.ZoomTrackBar()), static_cast<QWidget*>(pane.ZoomCaption()),
          static_cast<QWidget*>(pane.LayoutView()), static_cast<QWidget*>(pane.LayoutView()->PaintBox()),
          static_cast<QWidget*>(pane.CandidateList())})
        w->setEnabled(false);
    pane.RemnantsPriorityButton()->setEnabled(false);
    pane.ProcessesPriorityButton()->setEnabled(false);
    pane.PlacementPriority1DPanel()->hide();
    if (TotalProgressBar) {
        TotalProgressBar->setRange(0, RunProgressMax);
        TotalProgressBar->setValue(0);
    }
}

void TMainForm::ReviveMenu() {
    if (ToolTerminate) ToolTerminate->setEnabled(false);
    // Every command the lock disabled; those that follow the sheets are set again below.
    const QList<QPointer<QAction>> locked = std::exchange(FLockedActions, {});
    for (const QPointer<QAction>& a : locked)
        if (a) a->setEnabled(true);
    FListPages->setEnabled(true);
    FRzTabControl->setEnabled(true);
    TResultPane& pane = *FResultPane;
    pane.CandidateList()->setEnabled(true);
    pane.LayoutView()->setEnabled(true);
    pane.LayoutView()->PaintBox()->setEnabled(true);
    const TSheet* sheet = FSheets->ActiveSheet;
    // The 1D switch, when the sheet holds both 1D results.
    const bool both = sheet && sheet->ProcessNumberPriorityRP && sheet->RemnantsLengthPriorityRP;
    pane.RemnantsPriorityButton()->setEnabled(both);
    pane.ProcessesPriorityButton()->setEnabled(both);
    pane.PlacementPriority1DPanel()->setVisible(both);
    // Zoom and the text report need a shown result.
    const bool result = sheet && sheet->RectPacking;
    for (QWidget* w : {static_cast<QWidget*>(pane.ZoomTrackBar()), static_cast<QWidget*>(pane.ZoomCaption())})
        w->setEnabled(result);
    for (QAction* a : {FViewActions.ViewZoomIn, FViewActions.ViewZoomOut, FResultExports->ExportTextReport})
        if (a) a->setEnabled(result);
    if (!result || !sheet->RectPacking->LineMode()) pane.LineModeMemo()->hide();
    FSheetCommands->UpdateActions();
    ActionUpdate();
}

void TMainForm::ActionUpdate() {
    // During a run the sheets are the solver's, and the window stays locked.
    if (!FRunLifecycle || !FSheets || SolveActive()) return;
    if (ToolSolve) ToolSolve->setEnabled(FRunLifecycle->ToolSolveEnabled());
    if (ToolRecalculation) ToolRecalculation->setEnabled(true);
    if (FPrintCommands) FPrintCommands->UpdatePrintActions();
}

} // namespace tvm
