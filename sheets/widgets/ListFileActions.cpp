/*
 * Runs the export and import of the lists and the memo as menu actions. Each command builds a file
 * dialog with the folder and encoding that FFiles supplies, gets a file name through RunDialog,
 * and lets FFiles read or write the file; an exception from there ends as an error message.
 * Imports first pass MayReplace if the target has edits. ToolExport and ToolImport pick the target
 * from the page shown and then use the same methods.
 */
#include "sheets/widgets/ListFileActions.h"

#include "platform/FileFilters.h"
#include "platform/MessageService.h"
#include "platform/widgets/EncodingFileDialog.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SaveQuestion.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <exception>

namespace tvm {

namespace {

QStringList ListFilters() {
    return {CsvFilesFilter(), TextFilesFilter(), AllFilesFilter()};
}

QStringList MemoFilters() {
    return {MemoTextFilesFilter(), AllFilesFilter()};
}

// Puts the file name in the platform's notation on the first line and the exception's text, taken
// as UTF-8, on the second.
QString FailureText(const QString& fileName, const std::exception& e) {
    return QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") + QString::fromUtf8(e.what());
}

} // namespace

// The window owns this object and the actions, and the references passed in must outlive it.
TListFileActions::TListFileActions(TSheetBook& book, TSettingsIniFile& ri, TListPages& pages,
                                   IMessageService& messages, QWidget* window)
    : QObject(window), FFiles(book, ri), Book(book), Pages(pages), Messages(messages), Window(window) {
    // The default really shows the dialog; a caller may put another function here to answer
    // without one.
    RunDialog = [](TEncodingFileDialog& dialog) { return dialog.Run(); };
    const auto action = [this](const char* name, const QString& text) {
        auto* a = new QAction(text, Window);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    ExportParts = action("ExportParts", tr("部材リスト(&P)..."));
    ExportSources = action("ExportSources", tr("原板リスト(&S)..."));
    ExportPriorityUse = action("ExportPriorityUse", tr("先行消費財(&R)..."));
    ImportParts = action("ImportParts", tr("部材リスト(&P)..."));
    ImportSources = action("ImportSources", tr("原版リスト(&S)..."));
    ImportPriorityUse = action("ImportPriorityUse", tr("先行消費財リスト(&R)..."));
    ExportMemo = action("ExportMemo", tr("メモ(&M)"));
    ImportMemo = action("ImportMemo", tr("メモ(&M)"));
    ToolExport = action("ToolExport", tr("エクスポート(&E)..."));
    ToolImport = action("ToolImport", tr("インポート(&I)..."));

    // The handlers read the frame pointer from Pages when the action is triggered.
    // TListPages::Bind sets these pointers, so one captured here could still be null.
    connect(ExportParts, &QAction::triggered, this, [this] { CSVExport(Pages.PartsBoardSizeSetFrame); });
    connect(ExportSources, &QAction::triggered, this, [this] { CSVExport(Pages.SourceBoardSizeSetFrame); });
    connect(ExportPriorityUse, &QAction::triggered, this,
            [this] { CSVExport(Pages.StockBoardSizeSetFrame); });
    // The page with the list is shown after the import call returns, also when the user cancelled
    // or the file could not be read.
    connect(ImportParts, &QAction::triggered, this, [this] {
        CSVImport(Pages.PartsBoardSizeSetFrame);
        Pages.ShowFrame(Pages.PartsBoardSizeSetFrame);
    });
    connect(ImportSources, &QAction::triggered, this, [this] {
        CSVImport(Pages.SourceBoardSizeSetFrame);
        Pages.ShowFrame(Pages.SourceBoardSizeSetFrame);
    });
    connect(ImportPriorityUse, &QAction::triggered, this, [this] {
        CSVImport(Pages.StockBoardSizeSetFrame);
        Pages.ShowFrame(Pages.StockBoardSizeSetFrame);
    });
    connect(ExportMemo, &QAction::triggered, this, &TListFileActions::ExportMemoExecute);
    connect(ImportMemo, &QAction::triggered, this, &TListFileActions::ImportMemoExecute);
    connect(ToolExport, &QAction::triggered, this, &TListFileActions::ToolExportExecute);
    connect(ToolImport, &QAction::triggered, this, &TListFileActions::ToolImportExecute);
}

void TListFileActions::UpdateActions(bool runActive) {
    // Exports are not in this list, as they leave the lists alone, so they stay available during a
    // run.
    for (QAction* a : {ImportParts, ImportSources, ImportPriorityUse, ImportMemo, ToolImport})
        a->setEnabled(!runActive);
    // Narrows the state set for ToolImport in the loop: it also needs the memo page or one of the
    // three input lists to be in front, the same choice that ToolImportExecute makes.
    ToolImport->setEnabled(!runActive && (Pages.currentWidget() == Pages.MemoTabSheet ||
                                          Pages.ActiveFrame() == Pages.PartsBoardSizeSetFrame ||
                                          Pages.ActiveFrame() == Pages.SourceBoardSizeSetFrame ||
                                          Pages.ActiveFrame() == Pages.StockBoardSizeSetFrame));
}

// Writes one list to a file the user picks. A null frame, as on the memo page, does nothing.
void TListFileActions::CSVExport(TBoardSizeSetFrame* frame) {
    if (frame == nullptr) return;
    const TBoardSizeSetModel& model = frame->Model();
    const QString title =
        tr("「%1」リストをCSVファイルにエクスポート").arg(QString::fromStdString(FFiles.ListName(model)));
    TEncodingFileDialog dialog(TEncodingFileDialog::TKind::Save, Window, title,
                               FFiles.Folder(FFiles.SavedDirValue(model)), ListFilters(),
                               QStringLiteral("CSV"));
    dialog.SetEncodingIndex(FFiles.ExportEncodingIndex());
    const QString file = RunDialog(dialog);
    // An empty name means Cancel.
    if (file.isEmpty()) return;
    try {
        FFiles.ExportList(model, file, dialog.EncodingIndex());
    } catch (const std::exception& e) {
        Messages.Error(FailureText(file, e));
    }
}

// True lets the import go on. That is also the answer when no question object was set.
bool TListFileActions::MayReplace() {
    return FSaveQuestion == nullptr || FSaveQuestion->AskSaveFirst();
}

void TListFileActions::CSVImport(TBoardSizeSetFrame* frame) {
    if (frame == nullptr) return;
    TBoardSizeSetModel& model = frame->Model();
    // The question comes before the file dialog, so a refusal ends the command before the user has
    // chosen a file. A list without edits is replaced without asking.
    if (model.Edited && !MayReplace()) return;
    const QString title =
        tr("CSVファイルから「%1」リストにインポート").arg(QString::fromStdString(FFiles.ListName(model)));
    TEncodingFileDialog dialog(TEncodingFileDialog::TKind::Open, Window, title,
                               FFiles.Folder(FFiles.SavedDirValue(model)), ListFilters(), QString());
    dialog.SetEncodingIndex(FFiles.ImportEncodingIndex());
    const QString file = RunDialog(dialog);
    // No early return on Cancel here: the frame is laid out again below after success, failure and
    // Cancel alike.
    if (!file.isEmpty()) {
        try {
            FFiles.ImportList(model, file, dialog.EncodingIndex());
        } catch (const std::exception& e) {
            Messages.Error(FailureText(file, e));
        }
    }
    frame->FrameResize();
}

// Writes the lines held in Book.SheetMemo, which the memo page's text handler keeps in step with
// typing, not the text of the widget itself.
void TListFileActions::ExportMemoExecute() {
    TEncodingFileDialog dialog(TEncodingFileDialog::TKind::Save, Window, tr("メモの保存"),
                               FFiles.Folder("Memo"), MemoFilters(), QStringLiteral("TXT"));
    dialog.SetEncodingIndex(FFiles.ExportEncodingIndex());
    const QString file = RunDialog(dialog);
    if (file.isEmpty()) return;
    try {
        FFiles.ExportMemo(Book.SheetMemo, file, dialog.EncodingIndex());
    } catch (const std::exception& e) {
        Messages.Error(FailureText(file, e));
    }
}

void TListFileActions::ImportMemoExecute() {
    // Either flag is enough to ask: the one of the text document, which LoadMemo clears, or the
    // one kept in the book.
    if ((Pages.SheetMemo->document()->isModified() || Book.SheetMemoModified) && !MayReplace()) return;
    TEncodingFileDialog dialog(TEncodingFileDialog::TKind::Open, Window, tr("ファイルからメモにインポート"),
                               FFiles.Folder("Memo"), MemoFilters(), QString());
    dialog.SetEncodingIndex(FFiles.ImportEncodingIndex());
    const QString file = RunDialog(dialog);
    if (file.isEmpty()) return;
    try {
        // The file is read completely before the memo is touched, so a failed read leaves the old
        // text standing.
        const std::vector<std::string> lines = FFiles.ImportMemo(file, dialog.EncodingIndex());
        QStringList text;
        for (const std::string& l : lines)
            text << QString::fromStdString(l);
        // Typed-in text: the memo is modified and the document edited, the results kept.
        Pages.SheetMemo->selectAll();
        // Replaces the selection, here the whole text, as one edit that can be undone.
        // setPlainText would leave the document unmodified and drop the undo history, and the text
        // handler of TListPages would then not pass the new memo to the book.
        Pages.SheetMemo->insertPlainText(text.join(QLatin1Char('\n')));
        Pages.setCurrentWidget(Pages.MemoTabSheet);
    } catch (const std::exception& e) {
        Messages.Error(FailureText(file, e));
    }
}

void TListFileActions::ToolExportExecute() {
    if (Pages.currentWidget() == Pages.MemoTabSheet) {
        ExportMemoExecute();
        return;
    }
    // Every list can be exported, the result lists included.
    CSVExport(Pages.ActiveFrame());
}

void TListFileActions::ToolImportExecute() {
    if (Pages.currentWidget() == Pages.MemoTabSheet) {
        ImportMemoExecute();
    } else {
        TBoardSizeSetFrame* frame = Pages.ActiveFrame();
        // Only the parts, stock and use-first lists take an import; a result list in front ends
        // the command here, before the grid data is saved.
        if (frame != Pages.PartsBoardSizeSetFrame && frame != Pages.SourceBoardSizeSetFrame &&
            frame != Pages.StockBoardSizeSetFrame)
            return;
        CSVImport(frame);
        Pages.ShowFrame(frame);
    }
    // Hands the sheet in front to SaveGridData after the import call, also when its dialog was
    // cancelled.
    Book.SaveGridData(Book.ActiveSheet);
}

} // namespace tvm
