// The main window's result export commands: pictures of the layout under the popup or of all
// layouts, the clipboard picture, the result lists and the text report, with their dialogs.
#pragma once

#include "results/ResultExports.h"

#include <QObject>
#include <functional>

class QAction;
class QFileDialog;
class QWidget;

namespace tvm {

class IMessageService;

// What the export commands need of the program.
class IResultExportHost {
public:
    virtual ~IResultExportHost() = default;
    // The active sheet (null without one).
    virtual TSheet* ActiveSheet() const = 0;
    // The options the exports read.
    virtual TFigureExportOptions FigureOptions() const = 0;
    virtual TResultTextOptions TextOptions() const = 0;
    // Whether a solve runs.
    virtual bool RunActive() const = 0;
};

class TResultExportActions : public QObject {
    Q_OBJECT
public:
    TResultExportActions(TSettingsIniFile& ri, IMessageService& messages, QWidget* window);

    QAction* EditSaveEMF = nullptr;
    QAction* EditWMFCopy = nullptr;
    QAction* ExportEMF = nullptr;
    QAction* ToolEMFExport = nullptr;
    QAction* ExportPartsData = nullptr;
    QAction* ExportSourcesData = nullptr;
    QAction* ExportRemainderData = nullptr;
    QAction* ExportTextReport = nullptr;

    // Without a host there is no active sheet and the options are the defaults.
    void SetHost(IResultExportHost* host) { FHost = host; }
    // Shows a file dialog; returns the chosen file or empty for Cancel (tests answer here).
    std::function<QString(QFileDialog&)> RunDialog;

    // The layout the popup commands work on: the layout view stores the one under the mouse
    // when its popup opens (null: none), which enables or disables them.
    void SetPointedLayout(TPanelSaw* layout);
    TPanelSaw* PointedLayout() const { return FPointed; }

    // Enables the list and picture exports exactly when the active sheet holds a result and
    // no solve runs.
    void DataExportUpdate();

    void EditSaveEMFExecute();
    void ExportEMFExecute();
    void EditWMFCopyExecute();
    void ExportListExecute(TResultListKind kind);
    void ExportTextReportExecute();

private:
    TRectPacking* Result() const;
    TSheet* ActiveSheet() const { return FHost ? FHost->ActiveSheet() : nullptr; }
    TFigureExportOptions FigureOptions() const {
        return FHost ? FHost->FigureOptions() : TFigureExportOptions{};
    }
    bool HoldsPointed() const;
    int RunPictureDialog(const QString& fileName, QString& chosen);

    IResultExportHost* FHost = nullptr;
    TResultExportCommands FCommands;
    IMessageService& Messages;
    QWidget* Window;
    TPanelSaw* FPointed = nullptr;
    QString FLastPictureName; // the dialog keeps the file name of its previous use
};

} // namespace tvm
