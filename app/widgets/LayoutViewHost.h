#pragma once
// The result side of the main window: the layout view's commands and zoom
// controls, the solve commands' menu, and the result pages after a run.

#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultExportActions.h"

#include <QObject>

class QAction;
class QMenu;

namespace tvm {

class TMainForm;
class TOptionsService;
class TRunLifecycle;
class TSheetBook;
struct TSheet;

// What the result views ask of the program: whether a sheet still exists and a run is active,
// the looks and texts of the options, the window's commands on the layout view's popup. A child
// of the window, it outlives the views, which were made before it.
class TResultViewsHost : public QObject,
                         public ILayoutViewHost,
                         public IResultExportHost,
                         public ICandidateSummary {
public:
    TResultViewsHost(TSheetBook& Book, const TRunLifecycle& Run, const TOptionsService& Options,
                     const QString& LangExt, TResultExportActions& Exports, QObject* Parent);

    bool SheetAlive(const TSheet* Sheet) const override;
    bool RunActive() const override;
    TSolutionStyle Style() const override;
    void ExtendPopup(QMenu& Menu, TPanelSaw* Layout) override;

    TSheet* ActiveSheet() const override;
    TFigureExportOptions FigureOptions() const override;
    TResultTextOptions TextOptions() const override;

    QString SummaryText(TRectPacking& Candidate) const override;

private:
    TSheetBook& FBook;
    const TRunLifecycle& FRun;
    const TOptionsService& FOptions;
    const QString& FLangExt;
    TResultExportActions& FExports;
};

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
