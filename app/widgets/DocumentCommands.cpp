/*
 * Carries out the window's document commands: open, save, new window, recent files, dropped files
 * and recovery copies. Every way of opening ends in FileOpenAccept, which checks the file before
 * it empties the book and fills it again; every save ends in FileSaveAsAccept. Both refuse while a
 * solve runs and put their work between ShowProgress and HideProgress, which must be paired. The
 * edited marks of the book and the memo decide whether the user is asked first, and a finished
 * load or save clears them. The last folder and the recent files are kept in the settings store.
 */
#include "app/widgets/DocumentCommands.h"

#include "app/ErrorLog.h"
#include "app/FileHistory.h"
#include "app/LegacyReader.h"
#include "app/OptionsApply.h"
#include "app/OptionsService.h"
#include "app/ProjectFiles.h"
#include "app/ProjectFilesHost.h"
#include "app/SheetXml.h"
#include "app/Version.h"
#include "app/WindowLayout.h"
#include "app/widgets/OptionForm.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/AtomicFile.h"
#include "platform/CommandSwitches.h"
#include "platform/FileFilters.h"
#include "platform/ProgramFolder.h"
#include "platform/RecoveryCopies.h"
#include "platform/SettingsStore.h"
#include "results/widgets/DebugPane.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>
#include <chrono>

namespace tvm {

namespace {

const QString SavedDirSection = QStringLiteral("SavedDir");

// Declared ahead because the filters below use it before its definition.
QString Translate(const char* text);

// Two semicolons separate the filters of a QFileDialog, and the first one is preselected, so the
// dialog starts out showing all three document extensions. QT_TRANSLATE_NOOP only marks a text for
// the translation tools; its context has to match the one in Translate, or the lookup fails.
QString OpenFilter() {
    return QStringList{
        Translate(QT_TRANSLATE_NOOP("TDocumentCommands", "Lumen Tascadeファイル (*.tvmx *.tvmp *.xml)")),
        Translate(QT_TRANSLATE_NOOP("TDocumentCommands", "Lumen Tascadeファイル (*.tvmx)")), XmlFilesFilter(),
        Translate(QT_TRANSLATE_NOOP("TDocumentCommands", "旧Tavelmorinファイル (*.tvmp)")), AllFilesFilter()}
        .join(QStringLiteral(";;"));
}

QString SaveFilter() {
    return Translate(QT_TRANSLATE_NOOP("TDocumentCommands", "Lumen Tascadeファイル (*.tvmx)")) +
           QStringLiteral(";;") + AllFilesFilter();
}

QString Translate(const char* text) {
    // Gives the source text back when no translation is loaded, so a caption is never lost.
    return QCoreApplication::translate("TDocumentCommands", text);
}

QString EditedQuestion() {
    return Translate(QT_TRANSLATE_NOOP("TDocumentCommands", "編集されています. 保存しますか?"));
}

} // namespace

QString TWindowDocumentShell::OpenFileName(const QString& folder) {
    QFileDialog dialog(&FWindow, Translate(QT_TRANSLATE_NOOP("TDocumentCommands", "開く")), folder,
                       OpenFilter());
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Keeps the path as the user picked it: a symbolic link is returned as the link and not as its
    // target.
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    dialog.setDefaultSuffix(QString::fromLatin1(ProjectExtension));
    // An empty string stands for a cancelled dialog; callers test for it and need no other signal.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
}

QString TWindowDocumentShell::SaveFileName(const QString& folder) {
    QFileDialog dialog(&FWindow, Translate(QT_TRANSLATE_NOOP("TDocumentCommands", "名前を付けて保存")),
                       folder, SaveFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by the dialog when the typed name has no extension: "plan" gets a dot and
    // ProjectExtension behind it.
    dialog.setDefaultSuffix(QString::fromLatin1(ProjectExtension));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
}

bool TWindowDocumentShell::StartProgram(const QString& program, const QStringList& arguments) {
    // A detached process goes on when this one ends. False means that it could not be started.
    return QProcess::startDetached(program, arguments);
}

// The form is the QObject parent and so deletes this object. The list pages, the result pane and
// the debug pane must exist already, as their text views are reached here.
TDocumentCommands::TDocumentCommands(TMainForm& form) : QObject(&form), F(form), FWindowShell(form) {
    setObjectName(QStringLiteral("DocumentCommands"));
    BuildMenu();
    // Text views would take a dropped file as text; the window takes it instead.
    for (QPlainTextEdit* edit :
         {F.ListPages()->SheetMemo, F.ResultPane().LineModeMemo(), F.DebugPane().ErrorLogMemo()})
        if (edit) edit->setAcceptDrops(false);
    // From here on the window's drag and drop events pass through eventFilter before the window
    // handles them.
    F.installEventFilter(this);
}

QString TDocumentCommands::Tr(const char* text) const {
    return Translate(text);
}

int TDocumentCommands::Ask(const QString& text, bool withCancel) {
    const unsigned buttons = withCancel ? mbYes | mbNo | mbCancel : mbYes | mbNo;
    // An answer other than yes or no counts as cancel where cancel was offered and as no where it
    // was not, so a question with two buttons never returns saCancel.
    switch (F.Messages().Ask(TMessageIcon::Information, text, QString(), buttons, mbNo)) {
    case mbYes:
        return saYes;
    case mbNo:
        return saNo;
    default:
        return withCancel ? saCancel : saNo;
    }
}

void TDocumentCommands::Tell(const QString& text, TMessageIcon icon) {
    F.Messages().Tell(icon, text);
}

void TDocumentCommands::BuildMenu() {
    auto action = [this](const char* name, const QString& caption, QList<QKeySequence> keys) {
        auto* a = new QAction(caption, &F);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(keys);
        // Registered on the window too, so that the shortcuts work while the menu is closed.
        F.addAction(a);
        return a;
    };
    FileOpen = action("FileOpen", Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "開く(&O)...")),
                      {QKeySequence(Qt::CTRL | Qt::Key_O)});
    FileSave = action("FileSave", Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "上書保存(&S)")),
                      {QKeySequence(Qt::CTRL | Qt::Key_S)});
    FileSaveAs = action("FileSaveAs", Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "名前を付けて保存(&A)...")),
                        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    FileNew = action("FileNew", Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "新規作成(&N)")),
                     {QKeySequence(Qt::CTRL | Qt::Key_N)});
    FileExitAction = action("FileExitAction", Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "終了(&X)")),
                            {QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_Q)});
    connect(FileOpen, &QAction::triggered, this, &TDocumentCommands::FileOpenExecute);
    connect(FileSave, &QAction::triggered, this, [this] { FileSaveExecute(); });
    connect(FileSaveAs, &QAction::triggered, this, [this] { FileSaveAsExecute(); });
    connect(FileNew, &QAction::triggered, this, &TDocumentCommands::FileNewExecute);
    // Leaves by way of QWidget::close, so the window's close event can still ask or refuse.
    connect(FileExitAction, &QAction::triggered, &F, &QWidget::close);

    MenuFile = new QMenu(Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "ファイル(&F)")), &F);
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    MenuFile->addAction(FileNew);
    MenuFile->addAction(FileOpen);
    MenuFile->addAction(FileSave);
    MenuFile->addAction(FileSaveAs);
    MenuFile->addSeparator();
    MenuFile->addAction(FileExitAction);
    // The commands that change the document wait while a solve runs.
    connect(MenuFile, &QMenu::aboutToShow, this, [this] {
        const bool idle = !F.SolveActive();
        for (QAction* a : {FileOpen, FileSave, FileSaveAs})
            a->setEnabled(idle);
        for (QAction* a : FileHistoryItems)
            a->setEnabled(idle);
    });
}

// ---- The save question ----

int TDocumentCommands::AskFileSave() {
    // Only collects the state; the free function of the same name decides. The question and the
    // save go in as callbacks, so neither happens unless it calls them.
    TSaveQuestion state;
    state.SaveEnabled = !F.SolveActive();
    state.Edited = F.Sheets()->Edited();
    // The memo has two marks, one in the editor's document and one in the book; either is enough
    // to count as modified.
    state.MemoModified = F.ListPages()->SheetMemo->document()->isModified() || F.Sheets()->SheetMemoModified;
    return tvm::AskFileSave(
        state, [this] { return Ask(EditedQuestion(), true); }, [this] { return FileSaveExecute(); });
}

int TDocumentCommands::AskSaveBeforeDrop() {
    const int answer = Ask(EditedQuestion(), true);
    // A save that fails, or whose file dialog is cancelled, is turned into cancel. The callers
    // then leave the document alone instead of replacing data that was not written.
    if (answer == saYes && !FileSaveExecute()) return saCancel;
    return answer;
}

// The marks are independent of each other: one left standing would bring up the save question for
// a document that has just been loaded or saved.
void TDocumentCommands::ClearEditedMarks() {
    F.Sheets()->PartsBoardSizeSetFrame.Edited = false;
    F.Sheets()->SourceBoardSizeSetFrame.Edited = false;
    F.Sheets()->StockBoardSizeSetFrame.Edited = false;
    F.ListPages()->SheetMemo->document()->setModified(false);
    F.Sheets()->SheetMemoModified = false;
    F.Sheets()->SetEditedNoRectPackingFree(false);
    UpdateCaption();
}

void TDocumentCommands::UpdateCaption() {
    F.Sheets()->SetEditedNoRectPackingFree(F.Sheets()->Edited());
}

// ---- Folders and progress ----

QString TDocumentCommands::SavedDir() const {
    const QString stored = F.RI()->ReadString(SavedDirSection, QString(), QString());
    // The stored folder may have been deleted or its drive removed since, so it is checked at each
    // call. The documents folder comes next, then the home folder.
    if (!stored.isEmpty() && QFileInfo(stored).isDir()) return stored;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void TDocumentCommands::SetSavedDir(const QString& file) {
    // Takes a file and stores its folder: /work/a/plan.tvmx stores /work/a. SavedDir reads the
    // same section with the same empty key, so the two have to change together.
    F.RI()->WriteString(SavedDirSection, QString(), QFileInfo(file).absolutePath());
}

void TDocumentCommands::ShowProgress(const QString& label) {
    // Override cursors form a stack. Each call needs exactly one HideProgress on every way out, or
    // the wait cursor stays.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    F.BeginFileProgress(label);
    if (TProjectFilesHost* host = F.ProjectFiles()) {
        TLayoutProgress& p = host->Progress();
        // Starts the counts from zero, so a new operation does not go on from the last one's. A
        // caller that knows its total has to set it after this call.
        p.SumPanelSawCount = 0;
        p.ProcessedPanelSawCount = 0;
        p.ProgressTickCount = F.FileProgress().TickCount();
    }
}

void TDocumentCommands::HideProgress() {
    F.EndFileProgress();
    if (TProjectFilesHost* host = F.ProjectFiles()) {
        host->Progress().SumPanelSawCount = 0;
        host->Progress().ProcessedPanelSawCount = 0;
    }
    QApplication::restoreOverrideCursor();
}

// ---- Open ----

void TDocumentCommands::FileOpenExecute() {
    if (F.SolveActive()) return;
    if (!F.SolveActive() && (F.Sheets()->Edited() || F.ListPages()->SheetMemo->document()->isModified())) {
        // There is no cancel here: no goes on and gives up the changes, while yes stops the
        // opening if the save did not succeed.
        if (Ask(EditedQuestion(), false) == saYes && !FileSaveExecute()) return;
    }
    const QString name = FShell->OpenFileName(SavedDir());
    if (!name.isEmpty()) FileOpenAccept(name);
}

// Returns true only when the reader reports the document as opened. After the checks are passed
// the old document is gone even when the result is false, and the book holds whatever was read.
bool TDocumentCommands::FileOpenAccept(const QString& name) {
    // Drops, the command line and the recent files come here directly, so a running solve is
    // tested for again.
    if (F.SolveActive()) return false;
    const bool unattended = F.Unattended();
    // Nothing of the open document is given up for a file that cannot be read at all.
    // Unattended, the error log names the file and the reason.
    const auto record = [&](const QString& why) {
        F.ExitCodeList().AddExitCode(ecFileOpen,
                                     ExitCodeMessageWith(ecFileOpen, name + QStringLiteral(": ") + why));
    };
    if (const std::optional<QString> problem = OpenProblem(name)) {
        if (unattended)
            record(*problem);
        else
            Tell(*problem + QStringLiteral("\r\n") + QDir::toNativeSeparators(name), TMessageIcon::Error);
        return false;
    }
    // A file of another kind is not read and leaves the open document as it is.
    const TDocumentKind kind = DocumentKindOf(name);
    if (kind != TDocumentKind::Project && kind != TDocumentKind::SheetDocument &&
        kind != TDocumentKind::LegacyProject) {
        if (unattended)
            record(Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "開けないファイル形式です.")));
        else
            Tell(Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "開けないファイル形式です.")) +
                     QStringLiteral("\r\n") + QDir::toNativeSeparators(name),
                 TMessageIcon::Information);
        return false;
    }
    TProjectFilesHost* host = F.ProjectFiles();
    // Tested before ShowProgress, so this return owes no HideProgress, and before the book is
    // emptied, so the open document survives.
    if (!host) return false;

    ShowProgress(QString::fromStdString(OpeningFileText()));
    // Empty the document: its view, its results, its name and its marks.
    F.Sheets()->UniqueTabCaptionNumber = 1;
    // The text is held in the editor and in the book, so it is emptied in both.
    F.ListPages()->SheetMemo->clear();
    F.Sheets()->SheetMemo.clear();
    F.Sheets()->RectPackingFree();
    // Cleared before reading: until a project has been read whole there is no name that
    // FileSaveExecute could write to.
    F.Sheets()->FileName.clear();
    ClearEditedMarks();
    F.Sheets()->FreeAllSheets();

    // A local of the whole function, so the batch spans the reading, the sorting and
    // ShowActiveSheet and ends only on return.
    const TSheetBook::TTabsBatch batch(*F.Sheets());
    const bool opened = ReadDocumentIntoBook(*host, name, kind);
    // An older project put its settings into the options: they apply as after OK.
    if (kind == TDocumentKind::LegacyProject) ApplyOptionsAsAfterOK(F);
    // Stored results in the layout orders of the options.
    SortAllRectPacking(*F.Sheets(), F.Options());
    // Only a project read whole becomes the window's file, so a save never overwrites what was only
    // read in part.
    if (opened && kind == TDocumentKind::Project) F.Sheets()->FileName = name.toStdString();
    // A name in the book means that a project was read whole. What RemembersFile turns down, given
    // the recovery folder, changes neither the last folder nor the recent files.
    if (!F.Sheets()->FileName.empty() && RemembersFile(name, RecoveryFolder())) {
        SetSavedDir(name);
        AddToFileHistory(QFileInfo(name).absoluteFilePath());
    }
    HideProgress();
    F.ShowActiveSheet();
    // Called a second time to drop any marks set by reading, sorting and showing the sheets, so a
    // document just opened does not count as edited.
    ClearEditedMarks();
    return opened;
}

// ---- Save ----

bool TDocumentCommands::FileSaveExecute() {
    if (F.SolveActive()) return false;
    F.Sheets()->SaveGridData(F.Sheets()->ActiveSheet);
    const QString name = QString::fromStdString(F.Sheets()->FileName);
    // Without a name, or when the named file has vanished since, the save goes on as "save as" and
    // lets the user choose the place again.
    if (!name.isEmpty() && QFileInfo(name).isFile()) return FileSaveAsAccept(name);
    return FileSaveAsExecute();
}

bool TDocumentCommands::FileSaveAsExecute() {
    if (F.SolveActive()) return false;
    const QString name = FShell->SaveFileName(SavedDir());
    // A cancelled dialog returns false like a failed save, so callers that save before replacing
    // the document stop in both cases.
    if (name.isEmpty()) return false;
    return FileSaveAsAccept(name);
}

bool TDocumentCommands::FileSaveAsAccept(const QString& name) {
    if (F.SolveActive()) return false;
    const QString file = ProjectSaveName(name);
    // The dialog has dealt only with the name the user typed. When ProjectSaveName makes another
    // one of it and that file exists, the user is asked about that file here.
    if (file != name && QFileInfo::exists(file) &&
        Ask(QDir::toNativeSeparators(file) + QStringLiteral("\r\n") +
                Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "は既に存在します. 上書きしますか?")),
            false) != saYes)
        return false;
    TProjectFilesHost* host = F.ProjectFiles();
    if (!host) return false;
    // Stores the active sheet's grid in the book, from which the container writes.
    F.Sheets()->SaveGridData(F.Sheets()->ActiveSheet);
    ShowProgress(Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "ファイル保存中...")));
    // Set after ShowProgress, which resets this total to zero.
    host->Progress().SumPanelSawCount = GetTotalSumPanelSawCount(*F.Sheets());
    try {
        TSheetBookContainerHost container(*host);
        SaveToFile(container, FsPath(file));
    } catch (const std::exception& e) {
        // Comes before the message box, so that the box does not wait for the user under a wait
        // cursor. The book's name and edited marks are left as they were, and the work still
        // counts as unsaved.
        HideProgress();
        // The system's reason, in its own words, waits under the box's details.
        F.Messages().TellWithDetails(TMessageIcon::Error,
                                     Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "保存できませんでした.")) +
                                         QStringLiteral("\r\n") + QDir::toNativeSeparators(file),
                                     QString::fromUtf8(e.what()));
        UpdateCaption();
        return false;
    }
    HideProgress();
    // The new name, the folder and the cleared marks follow only after a write that did not throw.
    F.Sheets()->FileName = file.toStdString();
    SetSavedDir(file);
    if (RemembersFile(file, RecoveryFolder())) AddToFileHistory(QFileInfo(file).absoluteFilePath());
    ClearEditedMarks();
    return true;
}

// ---- New ----

void TDocumentCommands::FileNewExecute() {
    F.StoreWindowLayout(TMainWindowLayout::TWhen::NewWindow);
    F.RI()->WriteString(QString(), QStringLiteral("ExeName"), QCoreApplication::applicationFilePath());
    F.RI()->WriteString(QString(), QStringLiteral("Version"),
                        GetVersionInfo(QStringLiteral("ProductVersion")));
    // Written out before the program is started, since the new process reads the settings for
    // itself and cannot see values still held in this one.
    F.RI()->UpdateFile();
    if (!FShell->StartProgram(QCoreApplication::applicationFilePath(), {QStringLiteral("/DefaultPosition")}))
        Tell(Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "新しいウィンドウを開けませんでした.")),
             TMessageIcon::Error);
}

// ---- Dropped files ----

bool TDocumentCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &F && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // Drag enter and drag move events both derive from QDropEvent in Qt, so this cast holds
        // for either.
        auto* drag = static_cast<QDropEvent*>(event);
        // Without URLs, or during a solve, the event goes on to the default handling and is not
        // accepted here.
        if (drag->mimeData()->hasUrls() && !F.SolveActive()) {
            drag->acceptProposedAction();
            return true;
        }
    }
    if (watched == &F && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        QStringList files;
        // URLs that are not local files are left out, so the list can be empty when only web links
        // were dropped; DropActionOf then decides about an empty list.
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile()) files << url.toLocalFile();
        drop->acceptProposedAction();
        // The position is relative to the window, the same coordinates that DropFiles uses for the
        // frames.
        DropFiles(files, drop->position().toPoint());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TDocumentCommands::DropFiles(const QStringList& files, QPoint point) {
    // Sorts the drop out by files and solve state first. The cases that take files.front() rely on
    // not being chosen for an empty list.
    switch (DropActionOf(files, F.SolveActive())) {
    case TDropAction::Ignored:
        return;
    case TDropAction::TooManyFiles:
        Tell(Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "ドロップするファイルは１個にしてください.")),
             TMessageIcon::Information);
        return;
    case TDropAction::OpenDocument:
        // Cancel, which also covers a failed save, keeps the open document; after no, it is
        // replaced.
        if (AskFileSave() == saCancel) return;
        FileOpenAccept(files.front());
        F.raise();
        F.activateWindow();
        return;
    case TDropAction::NotImportable:
        Tell(Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "インポートできないファイル形式です.")) +
                 QStringLiteral("\r\n") + QDir::toNativeSeparators(files.front()),
             TMessageIcon::Information);
        return;
    case TDropAction::LoadList:
        break;
    }

    // The active frame follows the page shown; on the stock page the frame last active there.
    QWidget* page = F.ListPages()->currentWidget();
    // Stays None on the other pages; the memo page is passed to DropTargetOf as a flag of its own.
    TDropTarget active = TDropTarget::None;
    if (page == F.ListPages()->PartsTabSheet)
        active = TDropTarget::Parts;
    else if (page == F.ListPages()->SourceTabSheet)
        active = F.ListPages()->ActiveFrame() == F.ListPages()->StockBoardSizeSetFrame
                     ? TDropTarget::FirstUsageStock
                     : TDropTarget::Stock;
    const auto rectOf = [this](QWidget* w) {
        // Gives the frame in window coordinates: one at (200, 120) and 300 wide covers x from 200
        // to 499. A hidden frame gives an empty rectangle, which contains no point, so nothing can
        // be dropped on it.
        return w && w->isVisible() ? QRect(w->mapTo(&F, QPoint(0, 0)), w->size()) : QRect();
    };
    const TDropTarget target =
        DropTargetOf(active, point, rectOf(F.ListPages()->SourceBoardSizeSetFrame),
                     rectOf(F.ListPages()->StockBoardSizeSetFrame), page == F.ListPages()->MemoTabSheet);
    // Only the three list targets set this; the memo and None return inside the switch, so it is
    // not null further down.
    TBoardSizeSetModel* frame = nullptr;
    switch (target) {
    case TDropTarget::Parts:
        frame = &F.Sheets()->PartsBoardSizeSetFrame;
        break;
    case TDropTarget::Stock:
        frame = &F.Sheets()->SourceBoardSizeSetFrame;
        break;
    case TDropTarget::FirstUsageStock:
        frame = &F.Sheets()->StockBoardSizeSetFrame;
        break;
    case TDropTarget::Memo:
        // Only the memo is replaced here, so only the memo's own two marks raise the question;
        // edits in the lists do not.
        if ((F.ListPages()->SheetMemo->document()->isModified() || F.Sheets()->SheetMemoModified) &&
            AskSaveBeforeDrop() == saCancel)
            return;
        LoadMemo(files.front());
        return;
    case TDropTarget::None:
        return;
    }
    if (F.Sheets()->Edited() && AskSaveBeforeDrop() == saCancel) return;
    LoadListInto(*frame, files.front());
}

// On failure the user has already been told, so callers return without a message of their own.
std::optional<QStringList> TDocumentCommands::ReadDroppedFile(const QString& file) {
    std::optional<QStringList> lines = ReadTextFileLines(file);
    if (!lines)
        Tell(Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "ファイルを読み込めませんでした.")) +
                 QStringLiteral("\r\n") + QDir::toNativeSeparators(file),
             TMessageIcon::Error);
    return lines;
}

void TDocumentCommands::LoadListInto(TBoardSizeSetModel& frame, const QString& file) {
    const std::optional<QStringList> lines = ReadDroppedFile(file);
    if (!lines) return;
    std::vector<std::string> rows;
    rows.reserve(lines->size());
    for (const QString& line : *lines)
        rows.push_back(line.toStdString());
    frame.LoadFromStringList(&rows);
    // The rows match the file they came from, so the load does not count as an edit of this list.
    frame.Edited = false;
    F.Sheets()->RectPackingFreeSub(F.Sheets()->ActiveSheet);
    F.raise();
    F.activateWindow();
}

void TDocumentCommands::LoadMemo(const QString& file) {
    const std::optional<QStringList> lines = ReadDroppedFile(file);
    if (!lines) return;
    // Fills the editor and then the book with the same lines and clears the mark of each; if one
    // were left out, the two would disagree about the text or about whether it was changed.
    F.ListPages()->SheetMemo->setPlainText(lines->join(QLatin1Char('\n')));
    F.ListPages()->SheetMemo->document()->setModified(false);
    F.Sheets()->SheetMemo.clear();
    for (const QString& line : *lines)
        F.Sheets()->SheetMemo.push_back(line.toStdString());
    F.Sheets()->SheetMemoModified = false;
    F.Sheets()->RectPackingFreeSub(F.Sheets()->ActiveSheet);
    F.raise();
    F.activateWindow();
}

// ---- Recent files ----

int TDocumentCommands::FileHistoryLength() const {
    // Read from the options at each use, so a new length applies the next time the list is cut.
    return F.OptionsService().Options().FileHistoryUpDown;
}

void TDocumentCommands::ReadFileHistory() {
    FileHistoryList = CutFileHistory(tvm::ReadFileHistory(*F.RI()), FileHistoryLength());
}

void TDocumentCommands::StoreFileHistory() {
    FileHistoryList = CutFileHistory(FileHistoryList, FileHistoryLength());
    WriteFileHistory(*F.RI(), FileHistoryList);
}

void TDocumentCommands::AddToFileHistory(const QString& file) {
    FileHistoryList = AddedToFileHistory(FileHistoryList, file, FileHistoryLength());
    // Has to come before the menu is rebuilt: UpDateFileHistoryMenu reads the list back from the
    // store, and an entry not yet written would be lost.
    WriteFileHistory(*F.RI(), FileHistoryList);
    UpDateFileHistoryMenu();
}

void TDocumentCommands::UpDateFileHistoryMenu() {
    for (QAction* a : FileHistoryItems) {
        MenuFile->removeAction(a);
        // Deleted later, not at once, because a rebuild can start inside the triggered signal of
        // one of these items, by way of FileHistoryMenuItemClick.
        a->deleteLater();
    }
    FileHistoryItems.clear();
    ReadFileHistory();
    const bool fullPath = F.OptionsService().Options().ShowFullPathFileHistoryCheckBox;
    for (int i = 0; i < FileHistoryList.size(); ++i) {
        const QString& file = FileHistoryList[i];
        if (!QFileInfo(file).isFile()) continue; // keeps its number
        auto* item = new QAction(FileHistoryCaption(i, file, fullPath), MenuFile);
        item->setData(i + 1);
        item->setToolTip(QDir::toNativeSeparators(file));
        // Counts the entries of the whole list, missing files included: if the second of three
        // files is gone, the items carry 1 and 3, and 3 leads back to index 2.
        const int tag = i + 1;
        connect(item, &QAction::triggered, this, [this, tag] { FileHistoryMenuItemClick(tag); });
        // The separator is made only when a first item is shown, and it is kept in the same list
        // so that the next rebuild removes it too.
        if (FileHistoryItems.empty()) FileHistoryItems.push_back(MenuFile->addSeparator());
        MenuFile->addAction(item);
        FileHistoryItems.push_back(item);
    }
}

void TDocumentCommands::FileHistoryMenuItemClick(int tag) {
    if (F.SolveActive()) return;
    const int entry = tag - 1;
    // The list or its permitted length may have shrunk since the menu was built. A tag that no
    // longer fits opens nothing and has the menu rebuilt.
    if (entry < 0 || entry >= FileHistoryList.size() || entry >= FileHistoryLength()) {
        UpDateFileHistoryMenu();
        return;
    }
    // A copy, not a reference, because opening the file and removing the entry both replace
    // FileHistoryList.
    const QString file = FileHistoryList[entry];
    if (QFileInfo(file).isFile()) {
        if (F.Sheets()->Edited() || F.ListPages()->SheetMemo->document()->isModified()) {
            if (Ask(EditedQuestion(), false) == saYes && !FileSaveExecute()) return;
        }
        FileOpenAccept(file);
        return;
    }
    Tell(Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "指定のファイルは存在しません.")) +
             QStringLiteral("\r\n") + QDir::toNativeSeparators(file),
         TMessageIcon::Information);
    FileHistoryList = RemovedFromFileHistory(FileHistoryList, file);
    // Stored before the rebuild, which would otherwise read the missing file back from the store.
    WriteFileHistory(*F.RI(), FileHistoryList);
    UpDateFileHistoryMenu();
}

// ---- Leftovers of saves cut short ----

void TDocumentCommands::RemoveLeftoverWriteFiles() {
    // Looks where files are written: the settings, the recovery copies, the last folder and the
    // folders of the recent files. The recent files have to be read beforehand for theirs to be
    // included; duplicates go, so each folder is handled once.
    QStringList folders{SettingsFolder(), RecoveryFolder(), SavedDir()};
    for (const QString& file : FileHistoryList)
        folders << QFileInfo(file).absolutePath();
    folders.removeDuplicates();
    for (const QString& folder : folders)
        tvm::RemoveLeftoverWriteFiles(FsPath(folder));
}

// ---- Recovery copy ----

void TDocumentCommands::CheckDataReproduction() {
    const QString folder = RecoveryFolder();
    const std::vector<TRecoveryCopyEntry> copies = ListRecoveryCopies(folder);
    // An index into copies, empty when there is no orphan. At most this one copy is offered to the
    // user.
    std::optional<std::size_t> chosen = NewestOrphanedCopy(copies);
    QStringList problems;
    // A copy of zero bytes has nothing to restore, so it is deleted and no question is asked.
    if (chosen && copies[*chosen].Size == 0) {
        QString error;
        if (!DeleteOrphanedCopy(copies[*chosen].Path, &error)) problems << error;
        chosen.reset();
    }
    QString kept;
    if (chosen && !F.IsRunOrPrint() &&
        Ask(Tr(QT_TRANSLATE_NOOP("TDocumentCommands",
                                 "前回正常終了しなかった可能性のあるデータファイルを再現しますか？")),
            false) == saYes) {
        const QString copy = copies[*chosen].Path;
        if (FileOpenAccept(copy)) {
            // Undoes what opening has set: without a name the next save asks for a place instead
            // of writing to the recovery copy, and the edited mark warns before the data is lost.
            // The loop below then deletes the copy.
            F.Sheets()->FileName.clear();
            F.Sheets()->SetEdited(true);
            UpdateCaption();
        } else {
            // Remembered so that the loop spares it: a copy that could not be opened whole stays
            // on disk, and the user is told where.
            kept = copy;
        }
    }
    for (const TRecoveryCopyEntry& c : copies) {
        // Passes over live copies, the kept one and any already deleted above. The rest are
        // removed, including the one just restored.
        if (c.Live || c.Path == kept || !QFileInfo::exists(c.Path)) continue;
        QString error;
        if (!DeleteOrphanedCopy(c.Path, &error)) problems << error;
    }
    if (!kept.isEmpty())
        Tell(Tr(QT_TRANSLATE_NOOP(
                 "TDocumentCommands",
                 "復元用のデータファイルを開けませんでした. ファイルは次の場所に残してあります:")) +
                 QStringLiteral("\r\n") + QDir::toNativeSeparators(kept),
             TMessageIcon::Warning);
    // Failed deletions are collected and shown in one message, so several of them do not bring up
    // a box each.
    if (!problems.isEmpty())
        Tell(Tr(QT_TRANSLATE_NOOP("TDocumentCommands", "復元用のデータファイルを削除できませんでした:")) +
                 QStringLiteral("\r\n") + problems.join(QStringLiteral("\r\n")),
             TMessageIcon::Warning);
}

} // namespace tvm
