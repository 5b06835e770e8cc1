#pragma once
// The result side of the main window: the layout view's commands and zoom
// controls, the solve commands' menu, and the result pages after a run.

namespace tvm {

class TMainForm;
struct TSheet;

// Makes the view menu, the zoom track bar and caption, and binds the layout
// view to the options, the status bar and the parts grid.
void BindLayoutView(TMainForm& Form);
// The views of a shown result: the result grids and their pages, the layouts.
void ShowResultViews(TMainForm& Form, TSheet& Sheet);
void ShowResultLayouts(TMainForm& Form, TSheet& Sheet);
void ClearResultViews(TMainForm& Form);

} // namespace tvm
