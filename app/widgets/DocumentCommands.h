#pragma once
// The document commands of the main window: open, save, save as, new, exit,
// files dropped on the window, the recent-file list of the File menu, and the
// offer of a recovery copy at an interactive start.

#include "app/DocumentFiles.h"
#include "app/LayoutProgress.h"
#include "platform/MessageService.h"
#include "sheets/widgets/SaveQuestion.h"

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace tvm {

class TMainForm;
class TBoardSizeSetModel;

// The file dialogs and the start of another instance; tests put recorders in
// place. Messages and questions go through the main window's message service.
class IDocumentShell {
public:
    virtual ~IDocumentShell() = default;
    // The chosen name, empty when cancelled.
    virtual QString OpenFileName(const QString& folder) = 0;
    virtual QString SaveFileName(const QString& folder) = 0;
    // Starts another instance of the program; false when it could not start.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
};

// The file dialogs over the window, and QProcess.
class TWindowDocumentShell : public IDocumentShell {
public:
    explicit TWindowDocumentShell(QWidget& window) : FWindow(window) {}
    QString OpenFileName(const QString& folder) override;
    QString SaveFileName(const QString& folder) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;

private:
    QWidget& FWindow;
};

class TDocumentCommands : public QObject, public ISaveQuestion {
    Q_OBJECT
public:
    explicit TDocumentCommands(TMainForm& form);

    // The window's file dialogs and QProcess unless another shell is set; it outlives the commands.
    void SetShell(IDocumentShell& shell) { FShell = &shell; }

    QMenu* MenuFile = nullptr;
    QAction* FileOpen = nullptr;       // Ctrl+O
    QAction* FileSave = nullptr;       // Ctrl+S
    QAction* FileSaveAs = nullptr;     // Ctrl+Shift+S
    QAction* FileNew = nullptr;        // Ctrl+N
    QAction* FileExitAction = nullptr; // Alt+F4, Ctrl+Q
    // The recent-file items after the fixed items; each item's data is its tag.
    std::vector<QAction*> FileHistoryItems;
    QStringList FileHistoryList;

    // The save question before edited work is replaced; Cancel also when a
    // save on Yes did not complete.
    int AskFileSave();
    int AskSaveBeforeDrop();
    // The save question as the list and data commands ask it: false for Cancel.
    bool AskSaveFirst() override { return AskFileSave() != saCancel; }

    // The open command: the question, the dialog, the read.
    void FileOpenExecute();
    // Reads name as a project, sheet document or older project, replacing the
    // document. A file that cannot be opened leaves the document as it was; a
    // read that fails leaves what was read untitled. Returns whether the whole
    // file was read.
    bool FileOpenAccept(const QString& name);

    // Save: under the document's own name, else through the save-as dialog.
    // Returns whether the project was written; only then are the edited marks
    // cleared.
    bool FileSaveExecute();
    bool FileSaveAsExecute();
    // Writes the project under name (".tvmx" appended when it has another
    // extension, asking before that name is overwritten).
    bool FileSaveAsAccept(const QString& name);
    // Stores the window layout and starts another instance with "/DefaultPosition".
    void FileNewExecute();

    // A drop of files at point (main-window coordinates).
    void DropFiles(const QStringList& files, QPoint point);

    void AddToFileHistory(const QString& file);
    void UpDateFileHistoryMenu();
    void FileHistoryMenuItemClick(int tag);
    // The recent-file list as stored, cut to the options' length.
    void ReadFileHistory();
    void StoreFileHistory();

    // Offers the newest recovery copy whose program is gone, then deletes the
    // copies of ended programs.
    void CheckDataReproduction();
    // Removes what saves cut short left in the folders the program writes to: the recent files'
    // folders, the last folder of projects, the settings and the recovery copies.
    void RemoveLeftoverWriteFiles();

    // The options' length of the recent-file list.
    int FileHistoryLength() const;

    // The document's edited marks: the book, the three list frames, the memo.
    void ClearEditedMarks();
    // The window caption from the book's file name and edited state.
    void UpdateCaption();

    // The centred progress panel of an open or a save, counted in layouts from 0, with the wait
    // cursor; and its end.
    void ShowProgress(const QString& label);
    void HideProgress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    QString SavedDir() const;
    void SetSavedDir(const QString& file);
    // The lines of a file dropped on the window; tells the user and gives nothing when unreadable.
    std::optional<QStringList> ReadDroppedFile(const QString& file);
    void LoadListInto(TBoardSizeSetModel& frame, const QString& file);
    void LoadMemo(const QString& file);
    QString Tr(const char* text) const;
    // The answer of a question with Yes and No (and Cancel) as a TSaveAnswer.
    int Ask(const QString& text, bool withCancel);
    void Tell(const QString& text, TMessageIcon icon);

    TMainForm& F;
    TWindowDocumentShell FWindowShell;
    IDocumentShell* FShell = &FWindowShell;
};

} // namespace tvm
