// The main window's list and memo export and import commands with their file dialogs.
#pragma once

#include "sheets/ListFiles.h"

#include <QObject>
#include <functional>

class QAction;
class QWidget;

namespace tvm {

class IMessageService;
class ISaveQuestion;
class TBoardSizeSetFrame;
class TEncodingFileDialog;
class TListPages;

class TListFileActions : public QObject {
    Q_OBJECT
public:
    TListFileActions(TSheetBook& book, TSettingsIniFile& ri, TListPages& pages, IMessageService& messages,
                     QWidget* window);

    QAction* ExportParts = nullptr;
    QAction* ExportSources = nullptr;
    QAction* ExportPriorityUse = nullptr;
    QAction* ImportParts = nullptr;
    QAction* ImportSources = nullptr;
    QAction* ImportPriorityUse = nullptr;
    QAction* ExportMemo = nullptr;
    QAction* ImportMemo = nullptr;
    QAction* ToolExport = nullptr;
    QAction* ToolImport = nullptr;

    // Asked before an import replaces edited rows; false (Cancel) stops the import. Without it
    // the import goes on.
    void SetSaveQuestion(ISaveQuestion* question) { FSaveQuestion = question; }
    // Shows a file dialog; returns the chosen file or empty for Cancel (tests answer here).
    std::function<QString(TEncodingFileDialog&)> RunDialog;

    void CSVExport(TBoardSizeSetFrame* frame);
    void CSVImport(TBoardSizeSetFrame* frame);
    void ExportMemoExecute();
    void ImportMemoExecute();
    void ToolExportExecute();
    void ToolImportExecute();
    // Enables the commands that change lists unless a solve runs.
    void UpdateActions(bool runActive);

private:
    bool MayReplace();

    TListFileCommands FFiles;
    TSheetBook& Book;
    TListPages& Pages;
    IMessageService& Messages;
    QWidget* Window;
    ISaveQuestion* FSaveQuestion = nullptr;
};

} // namespace tvm
