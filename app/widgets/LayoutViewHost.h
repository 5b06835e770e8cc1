#pragma once
// The result side of the main window: the layout view's commands and zoom
// controls, the solve commands' menu, and the result pages after a run.

class QAction;
class QMenu;

namespace tvm {

class TMainForm;
struct TSheet;

// The view menu's commands: zoom, the choice of 1D result, the 1D text and the debug view.
// BindLayoutView makes them, but for the fit-width check, which the window's layout restores.
struct TLayoutViewActions {
    QAction* ViewFitWidth = nullptr;
    QAction* ViewZoomIn = nullptr;  // Ctrl++
    QAction* ViewZoomOut = nullptr; // Ctrl+-
    QAction* ViewCustom = nullptr;
    QAction* ViewProcessNumberPriorityAction = nullptr;
    QAction* ViewRemnantsLengthPriorityAction = nullptr;
    QAction* View1DTextAction = nullptr;
    QAction* ViewDebugTreeView = nullptr; // "DebugMode" only
};

// Makes the view menu, the zoom track bar and caption, and binds the layout
// view to the options, the status bar and the parts grid. Returns the view
// menu, owned by the window, which places it.
QMenu* BindLayoutView(TMainForm& Form);
// The views of a shown result: the result grids and their pages, the layouts.
void ShowResultViews(TMainForm& Form, TSheet& Sheet);
void ShowResultLayouts(TMainForm& Form, TSheet& Sheet);
// The used-stock grid from the sheet's shown result; its page shows when the result has layouts.
void FillUsedSourceGrid(TMainForm& Form, TSheet& Sheet);
void ClearResultViews(TMainForm& Form);

} // namespace tvm
