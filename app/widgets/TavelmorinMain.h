#pragma once
// The main window shell and the program's main block.

#include "app/CommandLine.h"
#include "app/ErrorLog.h"
#include "app/ExitCodes.h"
#include "app/LayoutProgress.h"
#include "app/Version.h"
#include "app/WindowLayout.h"
#include "app/widgets/LayoutViewHost.h"
#include "engine/NumberFormat.h"
#include "platform/MessageService.h"
#include "results/RunLifecycle.h"
#include "sheets/ShellServices.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace tvm {

class TAppRunShell;
class TAppSheetCommandsHost;
class TFindCommands;
class TListFileActions;
class TCandidateListView;
class TDebugPane;
class TLayoutView;
class TResultExportActions;
class TResultPane;
class TResultViews;
class TListPages;
class TSheetCommands;
class TSheetTabBar;
class TAppShellServices;
class TDocumentCommands;
class TPrintCommands;
class TOptionsModel;
class TOptionsService;
class TMainDialogs;
class TPrintServices;
class TProjectFilesHost;
class TSettingsIniFile;
class TSheetBook;
class TUnattendedFinish;

// Selects Qt's offscreen platform when neither DISPLAY nor WAYLAND_DISPLAY is
// set and the run shows no window ("Run", "Print", a batch file, the
// file-type switch). Call before the application object exists. Returns
// whether it did.
bool PrepareUnattendedPlatform(const QStringList& processArgs);
// A display to show windows on, or a platform the user chose that needs none.
bool HasUsableDisplay();

class TMainForm : public QMainWindow, public IUserPresence, private IMessageRecord {
    Q_OBJECT
public:
    // Runs FormCreate. The settings store is opened in TAVELMORIN_CONFIG_DIR
    // or the user's config folder. messages: the message service to use in
    // place of message boxes (tests give their recording one).
    explicit TMainForm(const QStringList& processArgs, QWidget* parent = nullptr,
                       IMessageService* messages = nullptr);
    // Runs FormDestroy.
    ~TMainForm() override;

    // ---- Command line and exit codes ----
    TCommandLine& CommandLine() { return FCommandLine; }
    const TCommandLine& CommandLine() const { return FCommandLine; }
    // aSwitch: a word of platform/CommandSwitches.h.
    bool FindCmdLineSwitchEx(const QString& aSwitch, const QString& chars = QStringLiteral("-/"),
                             bool ignoreCase = true) const {
        return FCommandLine.FindCmdLineSwitchEx(aSwitch, chars, ignoreCase);
    }
    QString GetOptionStr(const QString& opStr) const { return FCommandLine.GetOptionStr(opStr); }
    int CmdParamCount() const { return FCommandLine.CmdParamCount(); }
    QString CmdParamStr(int index) const { return FCommandLine.CmdParamStr(index); }
    void AddExitCode(int code) { FExitCodeList.AddExitCode(code); }
    // The encoding of "/Encoding=" for the error log and the result files.
    TTextEncoding GetOutputEncoding() { return tvm::GetOutputEncoding(FCommandLine, FExitCodeList); }
    bool IsRunOrPrint() const;
    // No user is present: "Run" or "Print" in force, a batch file running, or the unattended
    // finish. Nothing is then shown or asked; messages go to the error log with their codes.
    bool Unattended() const override;

    // The program's options, read by every window.
    TOptionsService& OptionsService() { return *FOptions; }
    bool HasOptions() const { return FOptions != nullptr; }
    const TOptionsModel& Options() const;

    // The one way to tell the user something; silent while unattended.
    IMessageService& Messages() { return *FMessages; }

    // ---- Version ----
    QString GetVersionInfo(const QString& keyWord) const;
    QString GetWindowsVersion() const;

    // ---- Unattended flow ----
    // Applies the command line in force to the active sheet and, when no run
    // is active, finishes an unattended command line.
    void LoadCMDLineOption();
    // The unattended finish of one command line: ends the program unless
    // batch lines remain.
    void CMDLineFinish();
    // One batch step: the next line, or the end of the program.
    void BatchExecute();
    // Runs the next batch step from the event loop.
    void QueueBatchExecute();

    // The user-interface language's extension ("JPN", "ENU", ...).
    const QString& LangExt() const { return FLangExt; }
    // '.' decimal, ',' thousands: for version numbers.
    const TFormatSettings& GlobalSettings() const { return FGlobalSettings; }
    TExitCodes& ExitCodeList() const { return FExitCodeList; }
    // The batch file's lines still to run; none without a batch file.
    const std::optional<QStringList>& BatchList() const { return FBatchList; }

    // The settings store (none once the window is gone).
    TSettingsIniFile* RI() const { return FRI.get(); }
    // The sheets: their records on the tabs, the active sheet, the list
    // frames' data, the document's file name and edited state, the measured
    // memory and processor use.
    TSheetBook* Sheets() const { return FSheets.get(); }
    IResultServices& ResultServices();

    // The printing commands and printing under "Print"; the part colours, the print pages and
    // the sheet documents' print blocks. Made once the print dialogs exist, freed before them.
    void CreatePrintServices();
    void FreePrintServices();
    // The dialogs made on first use (see ProgramWindows.h), handed to the print services and used
    // by the options and sheet commands; none: a window that makes no dialog.
    void SetDialogs(TMainDialogs* dialogs) { FDialogs = dialogs; }
    TMainDialogs* Dialogs() const { return FDialogs; }
    TPrintCommands* PrintCommands() const { return FPrintCommands.get(); }
    TPrintServices* PrintServices() const { return FPrintServices.get(); }

    // The run: solve command, progress timer, stop, solve-finished handler.
    TRunLifecycle* RunLifecycle() const { return FRunLifecycle.get(); }
    // Creates the solver of a run; none: the solve command starts no run.
    using TSolverFactory = std::function<std::unique_ptr<ISolverRun>(TMainForm&, const TRunInputs&)>;
    void SetSolverFactory(TSolverFactory factory) { FSolverFactory = std::move(factory); }
    // The project files on the sheets and the options (made once the options dialog exists).
    TProjectFilesHost* ProjectFiles();

    // ---- Panes of the window ----
    // The sheet tabs; each tab's data holds its sheet record (PSheet).
    TSheetTabBar* RzTabControl() const { return FRzTabControl; }
    // The list pages pane; list and memo export and import; find and replace.
    TListPages* ListPages() const { return FListPages; }
    TListFileActions* ListFiles() const { return FListFiles; }
    TFindCommands* Finds() const { return FFinds; }
    // Pictures, DXF, result lists and the text report. The layout view's popup offers
    // EditSaveEMF, EditWMFCopy and ExportTextReport and calls SetPointedLayout when it opens.
    TResultExportActions* ResultExports() const { return FResultExports; }
    // The candidate list, the layout view, the zoom controls, the 1D switch and text, the value panel.
    TResultPane& ResultPane() const { return *FResultPane; }
    // The view menu's commands.
    TLayoutViewActions& ViewActions() { return FViewActions; }
    // The tool bar, made when the window is first shown; none before.
    QToolBar* ToolBar() const { return FToolBar; }
    // The splitters between the lists and the result pane, and the result pane and the debug pane.
    QSplitter* LSplitter() const { return FLSplitter; }
    QSplitter* RSplitter() const { return FRSplitter; }
    // The layout view's debug recalculation ("DebugMode" only).
    QAction* ReCalcMenu() const { return FReCalcMenu; }
    // The debug pane ("DebugMode" only): the cut trees of the shown result and the error log.
    TDebugPane& DebugPane() const { return *FDebugPane; }
    // The centred progress panel of long opens and saves: begun with its caption in the status
    // bar and on the bar, shown by the work when it lasts, hidden at the end.
    ILayoutProgressView& FileProgress() { return *FFileProgress; }
    void BeginFileProgress(const QString& label);
    void EndFileProgress();
    // That panel and its bar, which the print commands' progress uses too.
    QFrame* FileProgressPanel() const { return FProgressBarPanel; }
    QProgressBar* FileProgressBar() const { return FProgressBar; }

    // The options' font waits for the window to be shown (see SetBoardFont).
    void SetBoardFontDue() { FBoardFontDue = true; }

    // Centres the visible progress panels over the window.
    void CenterProgressPanels();

    // Whether a solve runs (its progress panel is shown).
    bool SolveActive() const;
    // Locks the window for a run: every command, menu, list, tab and view is disabled; only the
    // stop command of the progress panel stays usable.
    void InvalidateMenu();
    // Unlocks it: each command as it was before the lock, the zoom, the 1D switch and the
    // commands of the shown result as the active sheet now has them.
    void ReviveMenu();
    // The commands whose state follows the sheets and the run (solve, recalculation, printing)
    // set again: at every idle moment of the event loop and when the window is unlocked.
    void ActionUpdate();
    // The list pages take the book's lists and give the window its edit menu.
    void BindListPages();
    // The options' captions, colours and font on the list frames.
    void ApplyListSettings();

    // The document commands of the File menu.
    TDocumentCommands* Documents() const { return FDocuments; }
    // The sheet commands and the tab bar's behaviour.
    TSheetCommands* SheetCommands() const { return FSheetCommands; }
    TAppSheetCommandsHost* SheetCommandsHost() const { return FSheetCommandsHost.get(); }
    // Shows the first tab's sheet after the tabs changed.
    void ShowActiveSheet();
    // The window's place, state, panels and view switches from the store, and back.
    void RestoreWindowLayout();
    void StoreWindowLayout(TMainWindowLayout::TWhen when);
    // An exception that reached the event loop under "Run": exit code 1, and
    // the run still ends by itself.
    void ExceptionUnderRun();

signals:
    // The first idle moment of the event loop; emitted once.
    void FirstIdle();

public slots:
    void ToolOptionExecute();
    void ErrorTestButtonClick();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class TRunViews;
    class TFilesWindow;
    class TFileProgressView;
    class TCommandLineJob;
    void FormCreate();
    void FormShow();
    bool FormClose();
    void FormDestroy();
    void ApplicationEventsIdle();
    void BuildWindow();
    void CreateFirstSheet();
    void ReadBatchFile();
    void CreateRunLifecycle();
    void BindResultExports();
    // Every menu into the menu bar, in its order.
    void PlaceMenus();
    void BuildToolBar();
    void OpenProjectArgument();
    // A message's exit code for the error log, with the message's text while unattended.
    void RecordMessage(int code, const QString& text) override;
    // The window's commands: its own actions and every item of its menus.
    QList<QAction*> ActionList() const;

    TCommandLine FCommandLine;
    TFormatSettings FGlobalSettings;
    QString FLangExt;
    TExitCodes& FExitCodeList;
    std::optional<QStringList> FBatchList;
    int ThreadCount = -1;
    std::uint32_t ExecutionTime = 0;
    int Tag = 0;
    QTimer* Timer = nullptr; // progress, 500 ms
    TSolverFactory FSolverFactory;
    TLayoutViewActions FViewActions;

    TSheetTabBar* FRzTabControl = nullptr;
    QSplitter* FLSplitter = nullptr;
    QWidget* LPanel = nullptr;
    QSplitter* FRSplitter = nullptr;
    TDebugPane* FDebugPane = nullptr;
    QStatusBar* StatusBar = nullptr;
    QFrame* SolveingPanel = nullptr;
    QLabel* PassageLabel = nullptr;
    QLabel* TrialCountLabel = nullptr;
    QLabel* SolveingLabel = nullptr;
    QPushButton* ToolTerminateSpeedButton = nullptr;
    QProgressBar* TotalProgressBar = nullptr; // the run's progress, on the progress panel
    QFrame* FProgressBarPanel = nullptr;
    QProgressBar* FProgressBar = nullptr;
    std::unique_ptr<ILayoutProgressView> FFileProgress;
    QMenu* LayoutViewMenu = nullptr; // context menu of the layout view
    QToolBar* FToolBar = nullptr;
    QMenu* FEditMenu = nullptr;
    QMenu* FViewMenu = nullptr;
    QMenu* FSheetMenu = nullptr;
    QMenu* FToolMenu = nullptr;
    QMenu* FHelpMenu = nullptr;
    QAction* FReCalcMenu = nullptr;
    QAction* ToolOption = nullptr;
    QAction* ToolSolve = nullptr;         // F9
    QAction* ToolRecalculation = nullptr; // Shift+F9
    QAction* ToolTerminate = nullptr;     // the progress panel's button
    std::unique_ptr<TSettingsIniFile> FRI;
    std::unique_ptr<TAppShellServices> FShellServices;
    std::unique_ptr<TSheetBook> FSheets;
    TMainDialogs* FDialogs = nullptr;
    std::unique_ptr<TPrintCommands> FPrintCommands;
    std::unique_ptr<TPrintServices> FPrintServices;
    std::unique_ptr<TRunLifecycle> FRunLifecycle;
    TResultPane* FResultPane = nullptr;
    TResultViews* FResultViews = nullptr;
    TListPages* FListPages = nullptr;
    TListFileActions* FListFiles = nullptr;
    TFindCommands* FFinds = nullptr;
    TResultExportActions* FResultExports = nullptr;
    TDocumentCommands* FDocuments = nullptr;
    TSheetCommands* FSheetCommands = nullptr;
    std::unique_ptr<TAppSheetCommandsHost> FSheetCommandsHost;
    std::unique_ptr<TOptionsService> FOptions;
    std::unique_ptr<IMessageService> FMessageBoxes;
    IMessageService* FMessages = nullptr;
    std::unique_ptr<TProjectFilesHost> FProjectFiles;
    class TSheetResults;
    std::unique_ptr<IResultServices> FSheetResults;
    std::unique_ptr<IRunObserver> FRunViews; // and the run's host
    std::unique_ptr<TAppRunShell> FRunShell;
    std::unique_ptr<TUnattendedFinish> FUnattendedFinish;
    bool FShownOnce = false;
    bool FBoardFontDue = false;
    bool FShowsNoWindow = false; // "Run", "Print", a batch file or registering the file type
    bool FBatchFileRun = false;  // the program's own command line names a batch file
    bool FMenusDue = false;
    // The commands the lock disabled, to be enabled again.
    QList<QPointer<QAction>> FLockedActions;
    // The stored layout as read; values without a control yet go back unchanged.
    TMainWindowLayout FLayout;
    // The stock grid's height waits for its page to be laid out; a pane never laid out stores none.
    void ApplyStockGridHeight();
    bool FStockHeightDue = false;
    bool FStockPaneLaidOut = false;
};

// The minimum size the splitters keep for the panels beside them.
inline constexpr int SplitterMinSize = 30;

// Shows an exception that reached the event loop, unless "Run" is given.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    void ApplicationEventsException(const std::exception& e);
    // The main window that takes such exceptions (its exit code, its message); none: the process's.
    void SetMainWindow(TMainForm* main) { FMain = main; }

private:
    QPointer<TMainForm> FMain;
};

// The main block: start-up in its order, the event loop, shut-down.
// Returns the process exit status.
int RunMainBlock(int argc, char** argv);

} // namespace tvm
