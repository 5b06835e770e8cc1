#pragma once
// The result side of the main window: the layout view's commands and zoom controls, and the
// result pages after a run.

#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultExportActions.h"

#include <QObject>
#include <QPointer>

class QMainWindow;

class QAction;
class QMenu;

namespace tvm {

class TDebugPane;
class TFindCommands;
class TListPages;
class TOptionsService;
class TResultPane;
class TRunLifecycle;
class TSettingsIniFile;
class TSheetBook;
struct TSheet;

// The view menu's commands: zoom, the choice of 1D result, the 1D text and the debug view.
// The result views make them, but for the fit-width check, which the window's layout restores.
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

// What the result views work with: the window's panes and commands and the program's models.
struct TResultViewParts {
    QMainWindow& Window; // owns the commands and menus made here, and the status bar
    TSheetBook& Book;
    TRunLifecycle& Run;
    TOptionsService& Options;
    const QString& LangExt;
    TSettingsIniFile& RI;
    TResultPane& Pane;
    TDebugPane& Debug;
    TListPages* ListPages;
    TFindCommands* Finds; // none: the search goes down
    TResultExportActions& Exports;
    TLayoutViewActions& Actions;
    QAction* ReCalcMenu; // the layout view's debug recalculation
    bool DebugMode;
};

// The result side of the main window. It makes the view menu, the zoom track bar's menu and
// caption, and binds the layout view to the options, the status bar, the parts grid, the
// candidate list and the debug pane; it shows a sheet's result in the result grids, the result
// pane and the layouts. It answers the result views' questions to the program. A child of the
// window made after the views, it outlives them.
class TResultViews : public QObject,
                     public ILayoutViewHost,
                     public IResultExportHost,
                     public ICandidateSummary {
public:
    explicit TResultViews(const TResultViewParts& parts);

    // The view menu, owned by the window, which places it.
    QMenu* ViewMenu() const { return FViewMenu; }

    // The views of a shown result: the result grids and their pages, the layouts.
    void Show(TSheet& sheet);
    void ShowLayouts(TSheet& sheet);
    // The used-stock grid from the sheet's shown result; its page shows when the result has layouts.
    void FillUsedSourceGrid(TSheet& sheet);
    void Clear();

    bool SheetAlive(const TSheet* sheet) const override;
    bool RunActive() const override;
    TSolutionStyle Style() const override;
    void ExtendPopup(QMenu& menu, TPanelSaw* layout) override;

    TSheet* ActiveSheet() const override;
    TFigureExportOptions FigureOptions() const override;
    TResultTextOptions TextOptions() const override;

    QString SummaryText(TRectPacking& candidate) const override;

private:
    void Bind();
    void FillDebugTree();
    // The used-stock page shows when the sheet's shown result has layouts.
    void ShowUsedSourcePage(TSheet& sheet);

    QMainWindow& FWindow;
    TSheetBook& FBook;
    TRunLifecycle& FRun;
    TOptionsService& FOptions;
    const QString& FLangExt;
    TSettingsIniFile& FRI;
    TResultPane& FPane;
    TDebugPane& FDebug;
    QPointer<TListPages> FListPages;
    QPointer<TFindCommands> FFinds;
    TResultExportActions& FExports;
    TLayoutViewActions& FActs;
    QAction* FReCalcMenu;
    bool FDebugMode;
    QMenu* FViewMenu = nullptr;
};

} // namespace tvm
