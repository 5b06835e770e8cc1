/*
 * Takes the program from its start to its exit status and holds the main window's construction,
 * layout and shutdown. RunMainBlock sends unattended command lines to a job session without
 * widgets; other starts get the application object, the main window and the event loop. The window
 * is assembled in two steps, BuildWindow for the widgets and FormCreate for the settings, sheets
 * and commands that work on them, and FormDestroy releases these with users before what they use.
 * Menu bar, tool bar and stored layout can wait until the window is shown. Exceptions from event
 * handlers become a message or an exit code.
 */
#include "app/widgets/TavelmorinMain.h"

#include "app/AppServices.h"
#include "app/CmdLineSteps.h"
#include "app/DesktopFiles.h"
#include "app/DocumentFiles.h"
#include "app/ErrorLog.h"
#include "app/JobSession.h"
#include "app/Language.h"
#include "app/OptionsService.h"
#include "app/ProjectFilesHost.h"
#include "app/RunServices.h"
#include "app/UnattendedPrint.h"
#include "app/Version.h"
#include "app/widgets/BoardFont.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/HelpCommands.h"
#include "app/widgets/LayoutViewHost.h"
#include "app/widgets/OptionForm.h"
#include "app/widgets/PrintCommands.h"
#include "app/widgets/PrintServices.h"
#include "app/widgets/ProgramWindows.h"
#include "app/widgets/SheetCommandsHost.h"
#include "app/widgets/SplashForm.h"
#include "platform/CommandSwitches.h"
#include "platform/FontConfigPreload.h"
#include "platform/Printer.h"
#include "platform/QtColor.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/QtPrinter.h"
#include "platform/widgets/WindowPosition.h"
#include "results/RunLifecycle.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/DebugPane.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultExportActions.h"
#include "results/widgets/ResultPane.h"
#include "sheets/Sheet.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/FindDialogs.h"
#include "sheets/widgets/ListFileActions.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"
#include "sheets/widgets/SheetPropertyForm.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace tvm {

// Judges by the environment alone and does not try to connect. Without DISPLAY and
// WAYLAND_DISPLAY, a QT_QPA_PLATFORM of "vnc" gives true, while "xcb" or no value gives false.
bool HasUsableDisplay() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    // Platforms that need no display (offscreen, minimal, vnc, ...) are the user's choice.
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    return !chosen.isEmpty() && !chosen.startsWith(QLatin1String("xcb")) &&
           !chosen.startsWith(QLatin1String("wayland"));
}

// Returns true only when it has set the platform itself. It has to run before the application
// object is made, because Qt reads QT_QPA_PLATFORM while constructing it. False covers three
// cases: there is a display, the command line wants a window, or the user chose a platform that
// needs no display.
bool PrepareUnattendedPlatform(const QStringList& processArgs) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    if (!IsUnattendedCommandLine(processArgs) && !TCommandLine(processArgs).HasSwitch(SwitchRegisterFileType))
        return false;
    // A platform chosen by the user stays unless it needs a display.
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!chosen.isEmpty() && !chosen.startsWith(QLatin1String("xcb")) &&
        !chosen.startsWith(QLatin1String("wayland")))
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

// ---------------------------------------------------------------------------

// The centred progress panel of the main window.
class TMainForm::TFileProgressView : public ILayoutProgressView {
public:
    explicit TFileProgressView(TMainForm& form) : F(form) {}
    // isHidden asks about the panel alone; isVisible would also be false while the main window is
    // not on the screen.
    bool ProgressPanelVisible() const override { return !F.FProgressBarPanel->isHidden(); }
    void ShowProgressPanel() override {
        // The panel gets the width it needs or a third of the window, whichever is larger: with a
        // hint of 200, a window 1200 wide gives 400 and one 450 wide keeps 200.
        F.FProgressBarPanel->resize(std::max(F.FProgressBarPanel->sizeHint().width(), F.width() / 3),
                                    F.FProgressBarPanel->sizeHint().height());
        // Shown before centring, because CenterProgressPanels passes over hidden panels.
        F.FProgressBarPanel->show();
        F.FProgressBarPanel->raise();
        F.CenterProgressPanels();
    }
    int ProgressBarMax() const override { return F.FProgressBar->maximum(); }
    void SetProgressBarPosition(int position) override { F.FProgressBar->setValue(position); }
    // Keys and mouse clicks stay in the queue, so the user cannot start another command in the
    // middle of a file operation. Painting and timers still run.
    void ProcessMessages() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    std::uint64_t TickCount() const override {
        // The steady clock does not jump when the system time is set. Its starting point is
        // arbitrary, so only the difference between two ticks means anything.
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }

private:
    TMainForm& F;
};

// Prepares the texts and the position but does not show the panel; that is left to
// ShowProgressPanel of the progress view. The bar itself replaces %p by the percentage: its range
// is 0 to 10000, so position 2500 reads 25%.
void TMainForm::BeginFileProgress(const QString& label) {
    statusBar()->showMessage(label);
    FProgressBar->setFormat(label + QStringLiteral(" %p%"));
    FProgressBar->setValue(0);
}

void TMainForm::EndFileProgress() {
    statusBar()->clearMessage();
    FProgressBarPanel->hide();
}

// A message service passed in is used as it is and stays the caller's. Without one the window
// makes its own message boxes, with itself as their record, and owns them.
TMainForm::TMainForm(const QStringList& processArgs, QWidget* parent, IMessageService* messages)
    : QMainWindow(parent),
      FCommandLine(processArgs,
                   QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString()),
      FExitCodeList(ProcessExitCodes()) {
    if (!messages) {
        IMessageRecord* record = this;
        FMessageBoxes = std::make_unique<TMessageBoxes>(ApplicationTitle(), *this, record, this);
        messages = FMessageBoxes.get();
    }
    // Set before FormCreate, which hands Messages() to the list frames, the find commands and the
    // help commands.
    FMessages = messages;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ApplicationTitle());
    FBatchFileRun = !FindBatchFileArgument(FCommandLine.ProcessArgs()).isEmpty();
    // Has to be known before FormCreate, which puts off the menu bar by it.
    FShowsNoWindow = IsRunOrPrint() || FindCmdLineSwitchEx(SwitchRegisterFileType) || FBatchFileRun;
    // The user-interface font before the panes exist: they take it as they are made, instead of
    // every one of them being told of a new font.
    SetFormFont(this);
    BuildWindow();
    FormCreate();
}

// Runs in the destructor's body, while the members and child widgets still exist. Left to the
// automatic order, the sheet book would be destroyed before the list pages, since Qt deletes child
// widgets only after the members are gone.
TMainForm::~TMainForm() {
    FormDestroy();
}

bool TMainForm::IsRunOrPrint() const {
    return FindCmdLineSwitchEx(SwitchRun) || FindCmdLineSwitchEx(SwitchPrint);
}

// One of these conditions is enough. FBatchFileRun is known from the command line in the
// constructor, FBatchList is filled only at the end of FormCreate, and the run lifecycle is null
// early and late in the window's life, hence its test.
bool TMainForm::Unattended() const {
    return IsRunOrPrint() || FBatchFileRun || FBatchList.has_value() ||
           (FRunLifecycle && FRunLifecycle->InUnattendedFinish());
}

// The code is recorded in either case; the text goes with it only when the run is unattended and
// the text says more than the code's own message does.
void TMainForm::RecordMessage(int code, const QString& text) {
    // Attended, the box shows the text; unattended, the error log line carries it.
    if (!Unattended() || text.isEmpty() || text == GetExitCodeMessage(code))
        AddExitCode(code);
    else
        FExitCodeList.AddExitCode(code, ExitCodeMessageWith(code, text));
}

QString TMainForm::GetVersionInfo(const QString& keyWord) const {
    return tvm::GetVersionInfo(keyWord);
}

QString TMainForm::GetWindowsVersion() const {
    return tvm::GetWindowsVersion();
}

// The options service is made in FormCreate, so nothing in BuildWindow may call this.
const TOptionsModel& TMainForm::Options() const {
    return FOptions->Options();
}

// No lifecycle counts as no solve, so this can be asked before FormCreate has made it and after
// FormDestroy has released it.
bool TMainForm::SolveActive() const {
    return FRunLifecycle && FRunLifecycle->RunActive();
}

// Makes widgets and actions only: the settings store, the options and the sheets do not exist yet.
// The widgets belong to their Qt parents, so the raw pointers are not deleted by hand; FListPages
// is the exception, which FormDestroy deletes early.
void TMainForm::BuildWindow() {
    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    setCentralWidget(central);

    // Returns the widget in its own type, so that making, naming and assigning fit in one
    // expression.
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    FLSplitter = named(new QSplitter(Qt::Horizontal, central), "LSplitter");
    FRzTabControl = named(new TSheetTabBar(central), "RzTabControl");
    centralLayout->addWidget(FLSplitter, 1);
    centralLayout->addWidget(FRzTabControl);

    // Left: the grid pages.
    LPanel = named(new QWidget(FLSplitter), "LPanel");
    auto* lLayout = new QVBoxLayout(LPanel);
    lLayout->setContentsMargins(0, 0, 0, 0);
    FListPages = new TListPages(LPanel);
    lLayout->addWidget(FListPages);
    // Middle: the result pane, its value panel under the used-stock list; right: the debug panel.
    FRSplitter = named(new QSplitter(Qt::Horizontal, FLSplitter), "RSplitter");
    FResultPane = new TResultPane(FRSplitter);
    // addWidget gives the value panel a new parent. From here on it belongs to the list pages'
    // splitter and is deleted together with the list pages.
    FListPages->ValueListSplitter->addWidget(FResultPane->ValuePanel());
    FResultPane->ValuePanel()->show();

    FDebugPane = new TDebugPane(FRSplitter);
    connect(FDebugPane, &TDebugPane::ErrorTestClicked, this, &TMainForm::ErrorTestButtonClick);
    FDebugPane->hide();
    // When the window grows, the extra width goes to the right-hand splitter and, within that, to
    // the result pane; the grid pages and the debug panel keep theirs.
    FLSplitter->setStretchFactor(1, 1);
    FRSplitter->setStretchFactor(0, 1);

    StatusBar = named(new QStatusBar(this), "StatusBar");
    setStatusBar(StatusBar);
    // These three controls are made by the result pane but live in the status bar. Qt hides a
    // widget when its parent changes, so each is shown again after the move.
    for (QWidget* zoom : {FResultPane->ResultStatus(), static_cast<QWidget*>(FResultPane->ZoomTrackBar()),
                          static_cast<QWidget*>(FResultPane->ZoomCaption())}) {
        StatusBar->addPermanentWidget(zoom);
        zoom->show();
    }

    // Progress panels float over the window.
    SolveingPanel = named(new QFrame(this), "SolveingPanel");
    SolveingPanel->setFrameShape(QFrame::StyledPanel);
    auto* solveLayout = new QVBoxLayout(SolveingPanel);
    PassageLabel = named(new QLabel(SolveingPanel), "PassageLabel");
    TrialCountLabel = named(new QLabel(SolveingPanel), "TrialCountLabel");
    solveLayout->addWidget(PassageLabel);
    solveLayout->addWidget(TrialCountLabel);
    SolveingPanel->hide();
    FProgressBarPanel = named(new QFrame(this), "ProgressBarPanel");
    FProgressBarPanel->setFrameShape(QFrame::StyledPanel);
    auto* progressLayout = new QVBoxLayout(FProgressBarPanel);
    FProgressBar = named(new QProgressBar(FProgressBarPanel), "ProgressBar");
    FProgressBar->setRange(0, 10000);
    progressLayout->addWidget(FProgressBar);
    FProgressBarPanel->hide();
    FFileProgress = std::make_unique<TFileProgressView>(*this);

    // Actions.
    auto action = [this, &named](const char* name, const char* caption) {
        QAction* a = named(new QAction(tr(caption), this), name);
        // Added to the window itself as well, so that a shortcut works even while the action's
        // menu is not in a menu bar.
        addAction(a);
        return a;
    };
    ToolOption = action("ToolOption", QT_TR_NOOP("オプション(&O)"));
    connect(ToolOption, &QAction::triggered, this, &TMainForm::ToolOptionExecute);
    FViewActions.ViewFitWidth = action("ViewFitWidth", QT_TR_NOOP("幅を合わせる(&W)"));
    FViewActions.ViewFitWidth->setCheckable(true);
    LayoutViewMenu = named(new QMenu(this), "LayoutViewMenu");
    FReCalcMenu = LayoutViewMenu->addAction(QStringLiteral("ReCalc"));
    FReCalcMenu->setObjectName(QStringLiteral("ReCalcMenu"));

    FToolMenu = named(new QMenu(tr("ツール(&T)"), this), "ToolMenu");
    FToolMenu->addAction(ToolOption);
    QAction* randomData = action("ToolCreateRandomData", QT_TR_NOOP("テスト用ランダムデータ生成(&C)..."));
    // The lambda keeps the dialog pointer in its own capture, and mutable lets the first call fill
    // it. Later calls then find the dialog already made.
    connect(randomData, &QAction::triggered, this,
            [this, dialog = QPointer<TCreateRandomDataForm>()]() mutable {
                ShowRandomDataDialog(*this, dialog);
            });
    FToolMenu->addAction(randomData);

    FDocuments = new TDocumentCommands(*this);
}

// The order of the steps is bound by what each one takes: the settings store comes before the
// options that read it, both before the shell services and the sheet book, and the book before the
// run lifecycle, the list pages and the result views. The first sheet is made only when the sheet
// commands exist, because they fill the tab bar. A new step belongs after everything it
// dereferences.
void TMainForm::FormCreate() {
    // Number format for version numbers; the user-interface language.
    FGlobalSettings = InvariantFormatSettings();
    FLangExt = LanguageInForce();

    FListPages->setCurrentIndex(0);
    FExitCodeList.SetExitCode(ecNone);

    // Exit codes, the settings store and the sheets.
    FExitCodeList.Clear();
    FCommandLine.CMDParamLine.clear();
    FRI = std::make_unique<TSettingsIniFile>();
    FOptions =
        std::make_unique<TOptionsService>(*FRI, FindCmdLineSwitchEx(SwitchDebugMode), AvailableStyleNames());
    FShellServices = std::make_unique<TAppShellServices>(FCommandLine, FOptions->Options(), this);
    FSheets = std::make_unique<TSheetBook>(*FRI, *FShellServices, ResultServices());
    // The caption follows the document's name and edited state.
    connect(FSheets.get(), &TSheetBook::CaptionChanged, this,
            [this] { setWindowTitle(MainWindowCaption(FSheets->Caption, ApplicationTitle())); });
    FSheets->RectPackingFree();
    FSheets->UsedMemory = 0;
    FSheets->CPU_UsageRate = 0;
    CreateRunLifecycle();
    // The commands that follow the sheets are set again whenever the event loop falls idle.
    if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance())
        connect(events, &QAbstractEventDispatcher::aboutToBlock, this, &TMainForm::ActionUpdate);
    // Makes FFinds and FResultExports, which the result views take in the next statement, so the
    // two must not change places.
    BindListPages();
    FResultViews = new TResultViews({*this, *FSheets, *FRunLifecycle, *FOptions, FLangExt, *FRI, *FResultPane,
                                     *FDebugPane, FListPages, FFinds, *FResultExports, FViewActions,
                                     FReCalcMenu, FindCmdLineSwitchEx(SwitchDebugMode)});
    FViewMenu = FResultViews->ViewMenu();
    // The options dialog's font on the window once it is shown, and again whenever the options change.
    connect(this, &TMainForm::FirstIdle, this, [this] { SetBoardFont(*this); });
    connect(FOptions.get(), &TOptionsService::Changed, this, [this] { SetBoardFont(*this); });
    // The solve commands in the tools menu.
    FToolMenu->insertAction(FToolMenu->actions().value(0), ToolSolve);
    // Each index counts the entries inserted before it. With ToolOption first in the menu,
    // ToolSolve went in at 0, ToolRecalculation goes in at 1, and the separator lands at 2, again
    // just before ToolOption.
    FToolMenu->insertAction(FToolMenu->actions().value(1), ToolRecalculation);
    FToolMenu->insertSeparator(FToolMenu->actions().value(2));
    FSheetCommandsHost = std::make_unique<TAppSheetCommandsHost>(*this);
    FSheetCommands = new TSheetCommands(*FSheets, *FRzTabControl, *FSheetCommandsHost, this);
    auto* sheetMenu = new QMenu(tr("シート(&S)"), this);
    sheetMenu->setObjectName(QStringLiteral("SheetMenu"));
    FSheetMenu = sheetMenu;
    for (QAction* a : {FSheetCommands->SheetAddStocksType, FSheetCommands->SheetDeleteStocksType,
                       FSheetCommands->SheetChangeStocksType})
        sheetMenu->addAction(a);
    sheetMenu->addSeparator();
    sheetMenu->addAction(FSheetCommands->SheetPriorPage);
    sheetMenu->addAction(FSheetCommands->SheetNextPage);
    sheetMenu->addSeparator();
    sheetMenu->addAction(FSheetCommands->SheetExportXML);
    sheetMenu->addAction(FSheetCommands->SheetImport);
    connect(sheetMenu, &QMenu::aboutToShow, FSheetCommands, &TSheetCommands::UpdateActions);
    auto* help = new THelpCommands(*this, *FRI, *this, Messages());
    FHelpMenu = help->Menu();
    // A run without a window makes no menu bar (making it loads the image plugins for the style's
    // icons); should the window be shown after all, the bar is made then.
    if (FShowsNoWindow)
        FMenusDue = true;
    else
        PlaceMenus();

    // Progress labels.
    PassageLabel->setText(IdlePassageLabel());
    TrialCountLabel->setText(IdleTrialCountLabel());

    // An untitled, unedited document.
    FSheets->FileName.clear();
    FSheets->SetEdited(false);
    for (TBoardSizeSetModel* frame : {&FSheets->PartsBoardSizeSetFrame, &FSheets->SourceBoardSizeSetFrame,
                                      &FSheets->StockBoardSizeSetFrame})
        frame->Edited = false;
    FListPages->SheetMemo->document()->setModified(false);
    FSheets->SheetMemoModified = false;

    // QRandomGenerator::global() is seeded by the system.

    FSheets->UniqueTabCaptionNumber = 1;

    CreateFirstSheet();
    FDebugPane->ErrorLogMemo()->clear();

    if (!FindCmdLineSwitchEx(SwitchDebugMode)) FReCalcMenu->setVisible(false);

    const bool registerFileType = FindCmdLineSwitchEx(SwitchRegisterFileType);
    if (registerFileType) {
        RegisterFileType(QCoreApplication::applicationFilePath(), QStringLiteral("%1"),
                         QStringLiteral("tvmx"), QStringLiteral("LumenTascade"),
                         QStringLiteral("Lumen Tascade File"));
    }

    ReadBatchFile();

    // The file-type switch ends the program without showing a window.
    if (registerFileType) {
        // Only the end is requested here; the constructor still runs to its end, so the caller
        // gets a complete window object.
        QCoreApplication::processEvents();
        RequestApplicationEnd();
    }

    // The first idle moment of the event loop.
    QTimer::singleShot(0, this, &TMainForm::ApplicationEventsIdle);
}

// Replaces the tabs of the book by a single new sheet. The sheet is made active before its tab is
// added, and the visible tab bar follows once both stand in the book. The batch object spans the
// whole function, so that it covers clearing and refilling alike.
void TMainForm::CreateFirstSheet() {
    const TSheetBook::TTabsBatch batch(*FSheets);
    FSheets->ClearTabs();
    const PSheet sheet = FSheets->CreateSheet();
    FSheets->ActiveSheet = sheet;
    FSheets->AppendTab(TSheetTab{GetSheetName(sheet), sheet->Color, sheet});
    FSheetCommands->SyncTabBar();
    FSheets->SaveGridData(sheet);
}

void TMainForm::ReadBatchFile() {
    FBatchList = ReadBatchFileLines(FCommandLine.ProcessArgs(), FExitCodeList);
}

// Tag marks that the first idle moment has passed: 0 before, 1 after. It is set before the signal
// goes out, so that a handler running an event loop of its own cannot cause a second round.
void TMainForm::ApplicationEventsIdle() {
    if (Tag != 0) return;
    Tag = 1;
    emit FirstIdle();
}

// Catches up on the work that a run without a window is spared. Each due flag is cleared before
// its step, so a later showing does not repeat it, and the base class comes last, so that the
// window first appears with its bars and font in place.
void TMainForm::setVisible(bool visible) {
    if (visible && FMenusDue) {
        FMenusDue = false;
        PlaceMenus();
    }
    // Its icons load the image plugins: a run without a window makes none.
    if (visible && !FToolBar) BuildToolBar();
    if (visible && FBoardFontDue) {
        FBoardFontDue = false;
        ApplyBoardFont(*this);
    }
    QMainWindow::setVisible(visible);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown or brought back from the task
    // bar; the layout and the connections in FormShow are meant for the first one.
    if (!FShownOnce) {
        FShownOnce = true;
        FormShow();
        // The offer comes once the window stands on the screen.
        if (!IsRunOrPrint()) QTimer::singleShot(0, FDocuments, &TDocumentCommands::CheckDataReproduction);
    }
}

void TMainForm::FormShow() {
    setUpdatesEnabled(false);
    // Painting is off while the panels move to their stored places. The destructor switches it on
    // again even when a step below throws; otherwise the window would stay blank.
    struct TResume {
        QWidget* W;
        ~TResume() { W->setUpdatesEnabled(true); }
    } resume{this};
    RestoreWindowLayout();
    FDocuments->UpdateCaption();
    // Moving a splitter stores the panel's extent at once.
    connect(FLSplitter, &QSplitter::splitterMoved, this, [this] {
        FRI->WriteInteger(QStringLiteral("View"), QStringLiteral("BoardEditPageControlWidth"),
                          LPanel->width());
    });
    connect(FRSplitter, &QSplitter::splitterMoved, this, [this] {
        FRI->WriteInteger(QStringLiteral("View"), QStringLiteral("DebugPanelWidth"), FDebugPane->width());
    });
    connect(FResultPane->BottomSplitter(), &QSplitter::splitterMoved, this, [this] {
        FRI->WriteInteger(QStringLiteral("View"), QStringLiteral("LineModeMemoHeight"),
                          FResultPane->LineModeMemo()->height());
    });
    setAcceptDrops(true);
    FDocuments->UpDateFileHistoryMenu();
    FDocuments->RemoveLeftoverWriteFiles();
    FListPages->setTabVisible(FListPages->indexOf(FListPages->MemoTabSheet),
                              OptionsService().Options().ViewMemoCheckBox);
    if (FListPages->PartsBoardSizeSetFrame) FListPages->PartsBoardSizeSetFrame->setFocus();
    update();
}

namespace {

// A stored stock grid height below this is not taken.
int StockPaneUsableMinimum(const QSplitter& splitter) {
    // When the property is not set, toInt gives 0 and SplitterMinSize decides.
    return std::max(SplitterMinSize, splitter.property("PaneMinimum").toInt());
}

// Calls its function, once events are through, after the watched widget was shown or resized.
class TLaidOutWatch : public QObject {
public:
    TLaidOutWatch(QObject* parent, std::function<void()> then) : QObject(parent), FThen(std::move(then)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter sees the event before the widget has handled it, so the new sizes are not in
        // place yet; the zero timer waits for the next turn of the event loop. With the watch as
        // its context, the call is dropped if the watch is deleted first.
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
            QTimer::singleShot(0, this, FThen);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FThen;
};

} // namespace

// Sizes are set from the weakest source to the strongest: a default taken from the desktop, then
// the stored place and state unless the command line asks for the default position, then the width
// and height switches. The splitters follow at the end, because they divide the width that results
// from all this.
void TMainForm::RestoreWindowLayout() {
    // The default is four fifths of the desktop with an upper limit: 1920 by 1080 would give 1536
    // by 864 and is cut to 1280 by 860, while 1366 by 768 gives 1092 by 614.
    const QSize desktop = DesktopRect().size();
    // The place of a new window: most of the desktop, as large as the panels need.
    resize(std::min(1280, desktop.width() * 4 / 5), std::min(860, desktop.height() * 4 / 5));
    TLayoutMeasures measures;
    measures.ClientWidth = width();
    measures.PageClientHeight = FListPages->height();
    measures.BoardFontSize = FListPages->font().pointSize();
    FLayout = TMainWindowLayout::Read(*FRI, measures);
    if (!FindCmdLineSwitchEx(SwitchDefaultPosition)) {
        if (FLayout.Place) {
            // The resize comes first and the rectangle below is built from size(), not from the
            // stored size, because the window's minimum size may have made it larger than asked.
            resize(FLayout.Place->size());
            move(PullOntoDesktop(QRect(FLayout.Place->topLeft(), size()), desktop));
        }
        if (FLayout.WindowState == wsMaximized)
            setWindowState(windowState() | Qt::WindowMaximized);
        else if (FLayout.WindowState == wsMinimized)
            setWindowState(windowState() | Qt::WindowMinimized);
    }
    // Each switch replaces its own dimension only; an empty result leaves that dimension as it
    // stands.
    if (const std::optional<int> w = SwitchExtent(GetOptionStr(QStringLiteral("/Width=")), desktop.width()))
        resize(*w, height());
    if (const std::optional<int> h = SwitchExtent(GetOptionStr(QStringLiteral("/Height=")), desktop.height()))
        resize(width(), *h);

    // The font is set only when there is a stored size and it differs, since a new window font is
    // passed on to the child widgets.
    if (FLayout.BoardFontSize > 0 && FLayout.BoardFontSize != font().pointSize()) {
        QFont f = font();
        f.setPointSize(FLayout.BoardFontSize);
        setFont(f);
    }
    FViewActions.ViewFitWidth->setChecked(FLayout.FitWidth);
    const int clientWidth = width();
    const int left = LeftPanelWidth(FLayout.BoardEditPageControlWidth, clientWidth, SplitterMinSize);
    // The right-hand side gets what is left: 1200 with a left panel of 400 gives 400 and 800. The
    // lower bound of 0 keeps a left panel wider than the window from producing a negative size.
    FLSplitter->setSizes({left, std::max(0, clientWidth - left)});
    // Marks the stored height as still to be applied. The call to ApplyStockGridHeight below
    // returns at once when the splitter is not visible, and the watch then calls it again after
    // the splitter is shown or resized.
    FStockHeightDue = true;
    // The property on the splitter remembers that the watch is installed, so restoring the layout
    // again does not add a second one.
    if (!FListPages->BoardSplitter->property("LaidOutWatch").toBool()) {
        FListPages->BoardSplitter->setProperty("LaidOutWatch", true);
        FListPages->BoardSplitter->installEventFilter(
            new TLaidOutWatch(this, [this] { ApplyStockGridHeight(); }));
    }
    ApplyStockGridHeight();
    const int debug = DebugPanelWidth(FLayout.DebugPanelWidth, clientWidth, SplitterMinSize, SplitterMinSize);
    const int middle = std::max(0, FRSplitter->width() - debug);
    FRSplitter->setSizes({middle, debug});
}

void TMainForm::ApplyStockGridHeight() {
    QSplitter* splitter = FListPages->BoardSplitter;
    // Sizes given to a splitter not laid out yet are scaled when it gets its real height.
    if (!FStockHeightDue || !splitter->isVisible()) return;
    // The height is applied once: with the flag down, later resizes seen by the watch leave a
    // height the user has dragged alone. FStockPaneLaidOut tells StoreWindowLayout that the
    // splitter's sizes are real from now on.
    FStockHeightDue = false;
    FStockPaneLaidOut = true;
    const int pageHeight = splitter->height();
    const int usable = StockPaneUsableMinimum(*splitter);
    int stored = FLayout.SourceBoardSizeSetFrameHeight;
    // No usable stored height means a share of the page: of 1000 pixels, 61.8 percent is about
    // 618. StockGridHeight then still fits the value to the page.
    if (stored < usable) stored = PercentOf(pageHeight, 61.8);
    const int stock = StockGridHeight(stored, pageHeight, usable);
    // The splitter's handle takes its part of the height too: a page of 1000 with a handle of 5
    // and a stock grid of 600 leaves 395 for the other pane.
    splitter->setSizes({stock, std::max(0, pageHeight - splitter->handleWidth() - stock)});
}

void TMainForm::StoreWindowLayout(TMainWindowLayout::TWhen when) {
    // Starts from the layout last read or stored, so an extent that cannot be measured now keeps
    // its earlier value instead of being lost.
    TMainWindowLayout l = FLayout;
    const Qt::WindowStates state = windowState();
    // Minimized is tested first, because a window minimized from the maximized state carries both
    // flags.
    l.WindowState = state & Qt::WindowMinimized   ? wsMinimized
                    : state & Qt::WindowMaximized ? wsMaximized
                                                  : wsNormal;
    // Only a normal window has a place worth returning to; the extent of a maximized or minimized
    // one says nothing about it, so the place is left empty then.
    if (l.WindowState == wsNormal)
        l.Place = QRect(pos(), size());
    else
        l.Place.reset();
    const QList<int> lSizes = FLSplitter->sizes();
    // A collapsed panel reports width 0, which would bring it back invisible; the earlier width is
    // kept instead.
    if (!lSizes.isEmpty() && lSizes.front() > 0) l.BoardEditPageControlWidth = lSizes.front();
    if (FDebugPane->isVisible()) l.DebugPanelWidth = FDebugPane->width();
    const QList<int> stockSizes = FListPages->BoardSplitter->sizes();
    // Sizes from before the first layout, or below the usable minimum, would replace a good stored
    // height by one that ApplyStockGridHeight discards anyway.
    if (FStockPaneLaidOut && !stockSizes.isEmpty() &&
        stockSizes.front() >= StockPaneUsableMinimum(*FListPages->BoardSplitter))
        l.SourceBoardSizeSetFrameHeight = stockSizes.front();
    l.FitWidth = FViewActions.ViewFitWidth->isChecked();
    if (FResultPane->LineModeMemo()->isVisible())
        l.LineModeMemoHeight = FResultPane->LineModeMemo()->height();
    else
        l.LineModeMemoHeight.reset();
    if (FDebugPane->TreeView()->isVisible()) l.DebugTreeViewWidth = FDebugPane->TreeView()->width();
    l.Write(*FRI, when);
    FLayout = l;
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    CenterProgressPanels();
}

// Called on every resize and whenever the file progress panel is shown. A panel of 300 by 60 in a
// window of 1000 by 700 goes to (350, 320). Hidden panels are passed over, so a panel has to be
// shown before it can be centred.
void TMainForm::CenterProgressPanels() {
    for (QFrame* panel : {SolveingPanel, FProgressBarPanel}) {
        if (panel && !panel->isHidden())
            panel->move(width() / 2 - panel->width() / 2, height() / 2 - panel->height() / 2);
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the window does not end the event loop by itself, because RunMainBlock turns off
    // quitting on the last closed window. The end has to be requested here.
    RequestApplicationEnd();
}

// False means that the window stays open: the user cancelled the question about saving, or a solve
// is still active. Both are settled before anything is hidden or written. A run or print command
// line asks nothing and leaves the stored layout and file history as they are, but still writes
// the options and the usage entries.
bool TMainForm::FormClose() {
    const bool runOrPrint = IsRunOrPrint();
    if (!runOrPrint) {
        if (FDocuments->AskFileSave() == saCancel) return false;
        if (SolveActive()) {
            Messages().Warning(tr("最適化途中です.\r\n強制終了させてから閉じてください."));
            return false;
        }
    }
    hide();
    if (!runOrPrint && !FindCmdLineSwitchEx(SwitchRegisterFileType)) {
        StoreWindowLayout(TMainWindowLayout::TWhen::Close);
        FRI->WriteString(QStringLiteral("Option"), QStringLiteral("PlacementRemnants1D"),
                         FRunLifecycle && FRunLifecycle->PlacementPriority1D()
                             ? QStringLiteral("lrRemnants")
                             : QStringLiteral("lrProcesses"));
        FDocuments->StoreFileHistory();
        FRI->WriteBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), Options().SwapXYToggleSwitch);
    }
    // The lists' column orders, under the active sheet's comment count.
    if (FSheets->ActiveSheet && FSheets->ActiveSheet->DescriptionCount > 0) {
        for (TBoardSizeSetModel* frame :
             {&FSheets->PartsBoardSizeSetFrame, &FSheets->SourceBoardSizeSetFrame,
              &FSheets->StockBoardSizeSetFrame, &FSheets->UsedSourceBoardSizeSetFrame})
            frame->StoreColumnOrder();
    }
    FOptions->WriteReg();
    FRI->WriteString(QString(), QStringLiteral("ExeName"), QCoreApplication::applicationFilePath());
    FRI->WriteString(QString(), QStringLiteral("Version"), GetVersionInfo(QStringLiteral("ProductVersion")));
    FRI->WriteDateTime(QString(), QStringLiteral("LastUsageDateTime"), QDateTime::currentDateTime());
    // Comes after the column orders were stored above, so that the section is gone from the file
    // whatever has just been written to it.
    if (Options().ResetColumOrderSpeedButtonDown) FRI->EraseSection(QStringLiteral("ColumOrder"));
    FRI->UpdateFile();
    // Comes last, so that the imported values replace the ones just written and are not
    // overwritten by them. A failed import is reported, but the window closes all the same.
    if (Options().ImportRegSpeedButtonDown && QFileInfo(Options().SettingImportFileName).isFile()) {
        try {
            ImportIniToRegIni(FRI->Store(), QString(), Options().SettingImportFileName);
        } catch (const std::exception& e) {
            Messages().Error(QString::fromUtf8(e.what()));
        }
    }
    return true;
}

// Connects the list pages with the book and makes the list, find and export commands, filling the
// edit, file and tool menus on the way. The book and the settings store must exist. The states of
// the actions are not kept current all the time: each menu has them updated when it is about to
// open.
void TMainForm::BindListPages() {
    FListPages->Bind(*FSheets);
    // The frames' warnings go through the program's message service.
    for (TBoardSizeSetFrame* frame :
         {FListPages->PartsBoardSizeSetFrame, FListPages->SourceBoardSizeSetFrame,
          FListPages->StockBoardSizeSetFrame, FListPages->SpaceSetFrame,
          FListPages->CanNotArrangementSetFrame, FListPages->UsedSourceBoardSizeSetFrame})
        if (frame) frame->SetMessages(&Messages());
    connect(FListPages, &TListPages::StatusText, this, [this](const QString& text) {
        if (StatusBar) StatusBar->showMessage(text);
    });
    auto* edit = new QMenu(tr("編集(&E)"), this);
    edit->setObjectName(QStringLiteral("EditMenu"));
    FEditMenu = edit;
    for (QAction* a : {FListPages->EditUndo, FListPages->EditCut, FListPages->EditCopy, FListPages->EditPaste,
                       FListPages->EditDelete, FListPages->EditSelectAll})
        edit->addAction(a);
    edit->addSeparator();
    for (QAction* a : {FListPages->EditInsertLine, FListPages->EditDeleteLine,
                       FListPages->EditDeleteBlankLine, FListPages->EditSwitchXY})
        edit->addAction(a);
    FListFiles = new TListFileActions(*FSheets, *FRI, *FListPages, Messages(), this);
    FListFiles->SetSaveQuestion(FDocuments);
    FFinds = new TFindCommands(*FSheets, *FListPages, *FRI, Messages(), this);
    // Has to come before the file and tool menus below, which take the actions of FResultExports.
    BindResultExports();
    edit->addSeparator();
    for (QAction* a : {FFinds->EditSearchFind, FFinds->EditSearchFindNext, FFinds->EditSearchReplace})
        edit->addAction(a);
    connect(edit, &QMenu::aboutToShow, FListPages, &TListPages::UpdateActions);
    if (FDocuments != nullptr && FDocuments->MenuFile != nullptr) {
        QMenu* file = FDocuments->MenuFile;
        // Everything is inserted before the exit entry, which therefore stays at the bottom: first
        // the export menu, then the import menu, then a separator.
        QAction* before = FDocuments->FileExitAction;
        QMenu* exportMenu = new QMenu(tr("エクスポート(&E)"), file);
        exportMenu->setObjectName(QStringLiteral("ExportMenu"));
        for (QAction* a : {FListFiles->ExportParts, FListFiles->ExportSources, FListFiles->ExportPriorityUse,
                           FListFiles->ExportMemo})
            exportMenu->addAction(a);
        QMenu* importMenu = new QMenu(tr("インポート(&I)"), file);
        importMenu->setObjectName(QStringLiteral("ImportMenu"));
        for (QAction* a : {FListFiles->ImportParts, FListFiles->ImportSources, FListFiles->ImportPriorityUse,
                           FListFiles->ImportMemo})
            importMenu->addAction(a);
        exportMenu->addSeparator();
        for (QAction* a : {FResultExports->ExportPartsData, FResultExports->ExportSourcesData,
                           FResultExports->ExportRemainderData, FResultExports->ExportEMF,
                           FResultExports->ExportTextReport})
            exportMenu->addAction(a);
        connect(exportMenu, &QMenu::aboutToShow, FResultExports, &TResultExportActions::DataExportUpdate);
        file->insertMenu(before, exportMenu);
        file->insertMenu(before, importMenu);
        file->insertSeparator(before);
        // Whether a solve is active is asked each time the menu opens, not now. With FListFiles as
        // the context, the connection ends when that object is deleted.
        connect(file, &QMenu::aboutToShow, FListFiles, [this] { FListFiles->UpdateActions(SolveActive()); });
    }
    FToolMenu->addSeparator();
    FToolMenu->addAction(FListFiles->ToolExport);
    FToolMenu->addAction(FListFiles->ToolImport);
    FToolMenu->addAction(FResultExports->ToolEMFExport);
    connect(FToolMenu, &QMenu::aboutToShow, FResultExports, &TResultExportActions::DataExportUpdate);
    connect(FToolMenu, &QMenu::aboutToShow, FListFiles, [this] { FListFiles->UpdateActions(SolveActive()); });
    // The options are applied at the first idle moment, by which time the constructor is through;
    // here it is still running.
    connect(this, &TMainForm::FirstIdle, FListPages, [this] { ApplyListSettings(); });
}

// The order of the list is the order in the bar. The menus themselves exist already, so this can
// run late: from FormCreate normally, or from the first showing when the run was meant to have no
// window.
void TMainForm::PlaceMenus() {
    for (QMenu* menu : {FDocuments->MenuFile, FEditMenu, FViewMenu, FSheetMenu, FToolMenu, FHelpMenu})
        menuBar()->addMenu(menu);
}

void TMainForm::BindResultExports() {
    FResultExports = new TResultExportActions(*FRI, Messages(), this);
    // Its host, the result views' one, comes with the layout view's binding.
}

void TMainForm::ApplyListSettings() {
    if (FListPages == nullptr) return;
    const TOptionsModel& o = Options();
    FListPages->SetExpressionMethodWithSize(o.HorizontalLabeledEdit, o.VerticalLabeledEdit);
    for (TBoardSizeSetFrame* frame :
         {FListPages->PartsBoardSizeSetFrame, FListPages->SourceBoardSizeSetFrame,
          FListPages->StockBoardSizeSetFrame, FListPages->SpaceSetFrame,
          FListPages->CanNotArrangementSetFrame, FListPages->UsedSourceBoardSizeSetFrame})
        frame->SetCellColors(ToQColor(o.CannotConvertNumberColorBox), ToQColor(o.DuplicateSizeColorBox));
    // Starts from the font the pages already have, so a blank name or a size of 0 in the options
    // keeps that part of it.
    QFont font = FListPages->font();
    if (!o.FontName.trimmed().isEmpty()) font.setFamily(o.FontName);
    if (o.FontSize > 0) font.setPointSize(o.FontSize);
    FListPages->ApplyGridFrameSettings(&font);
}

// Takes the window's parts down with the users before the objects they refer to. The error log is
// written near the start, while the command line and the exit codes are still at hand, and the
// settings store goes almost last, because the options and the sheet book were built on it. A part
// added to FormCreate needs its place in this order too.
void TMainForm::FormDestroy() {
    // ActionUpdate runs each time the event loop is about to wait. It is cut off first, so that it
    // cannot reach parts that have already been released.
    if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance())
        disconnect(events, &QAbstractEventDispatcher::aboutToBlock, this, &TMainForm::ActionUpdate);
    // The views stop following the book before they go.
    if (FSheets) FSheets->disconnect();
    // The error log is named and encoded by the program's own command line.
    FCommandLine.CMDParamLine.clear();
    WriteErrorLog(FCommandLine, FExitCodeList);
    // The print commands hold the run, the book and the options: they go before them.
    FreePrintServices();
    FRunLifecycle.reset();
    FUnattendedFinish.reset();
    FProjectFiles.reset();
    if (FSheets) {
        for (int i = 0; i < int(FSheets->Tabs().size()); ++i)
            FSheets->FreeSheet(i);
    }
    if (FRzTabControl) {
        // Removing tabs changes the current tab, and QTabBar announces that by a signal. The
        // blocker keeps the receivers from acting on sheets that were freed just above.
        const QSignalBlocker quiet(FRzTabControl);
        FRzTabControl->BeginFill();
        while (FRzTabControl->count() > 0)
            FRzTabControl->removeTab(FRzTabControl->count() - 1);
        FRzTabControl->EndFill();
    }
    if (FFinds) FFinds->CloseDialogs();
    // The list frames observe the book's lists: they go first.
    delete FListPages;
    // Set to null because the member outlives the object; ApplyListSettings, for one, tests it.
    FListPages = nullptr;
    // The reverse of the order in FormCreate: the book was given the shell services and the store,
    // the shell services the options, and the options the store.
    FSheets.reset();
    FShellServices.reset();
    FOptions.reset();
    FRI.reset();
    FBatchList.reset();
}

// Joins two objects that know each other. The services take the commands by reference in their
// constructor, so the commands are made first and receive their pointer to the services
// afterwards. It needs everything FormCreate makes, and TProgramWindows calls it after SetDialogs,
// so that FDialogs is set.
void TMainForm::CreatePrintServices() {
    FPrintCommands = std::make_unique<TPrintCommands>(TPrintCommandParts{
        *this, *FDocuments->MenuFile, *FProgressBarPanel, *FProgressBar, *FRI, FCommandLine, FExitCodeList,
        *FSheets, Messages(), *this, *FRunLifecycle, *FOptions, FLangExt, FDialogs});
    FPrintServices = std::make_unique<TPrintServices>(
        TPrintServiceParts{*FRI, *FSheets, Messages(), *FOptions, FLangExt, *FPrintCommands, FDialogs});
    FPrintCommands->SetPrintServices(FPrintServices.get());
}

// Undoes the link before the objects: the commands forget the services, then the services go, and
// last the commands they refer to. A second call finds nothing left to do, which matters because
// both TProgramWindows and FormDestroy call it.
void TMainForm::FreePrintServices() {
    if (FPrintCommands) FPrintCommands->SetPrintServices(nullptr);
    FPrintServices.reset();
    FPrintCommands.reset();
}

void TMainForm::ToolOptionExecute() {
    if (FDialogs) FDialogs->OptionForm().exec();
}

void TMainForm::ErrorTestButtonClick() {
    // The list has no entries, so the next line always throws. The exception leaves the slot and
    // arrives at TApplication::notify, where it takes the same way as an error from a real
    // command.
    const std::vector<QString> list;
    if (list.empty()) throw std::out_of_range("List index out of bounds (0)");
}

// ---- Unattended flow ----

// ---------------------------------------------------------------------------

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Exceptions are caught here because Qt's event loop is not built to let them pass through. An
// object that is not a std::exception is replaced by one with a fixed text, so that the handler
// has something to show. False reports the event as not handled.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ApplicationEventsException(e);
    } catch (...) {
        ApplicationEventsException(std::runtime_error("Unknown exception"));
    }
    return false;
}

// The code is recorded at once, but what follows is decided in a zero timer, after the handler
// that threw has unwound. If batch lines remain, the next one is queued; otherwise the program is
// asked to end.
void TMainForm::ExceptionUnderRun() {
    AddExitCode(ecInternalError);
    // Ends the run unless a solve goes on, whose end finishes it.
    QTimer::singleShot(0, this, [this] {
        if (SolveActive()) return;
        if (FBatchList && !FBatchList->isEmpty())
            QueueBatchExecute();
        else
            RequestApplicationEnd();
    });
}

// Chooses the report by how far the start has come and whether somebody is watching. With a main
// window, an unattended run records an exit code and goes on or ends, and an attended one shows
// the message. Before the window exists the command line decides between an exit code with an end
// of the program and a plain message box. RunMainBlock also calls this directly.
void TApplication::ApplicationEventsException(const std::exception& e) {
    if (FMain && FMain->Unattended()) {
        FMain->ExceptionUnderRun();
        return;
    }
    if (FMain) {
        FMain->Messages().Error(QString::fromUtf8(e.what()));
        return;
    }
    if (IsUnattendedCommandLine(QCoreApplication::arguments())) {
        ProcessExitCodes().AddExitCode(ecInternalError);
        RequestApplicationEnd();
        return;
    }
    QMessageBox::critical(activeWindow(), ApplicationTitle(), QString::fromUtf8(e.what()));
}

namespace {

// Filled by RunMainBlock with the handler that qInstallMessageHandler replaced; messages that are
// not dropped go on to it.
QtMessageHandler PreviousMessageHandler = nullptr;

// Qt notes on every start without XDG_RUNTIME_DIR that it takes a folder of
// its own; the program's temporary files do not live there, so the note is
// dropped and every other message goes on as before.
void MessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (PreviousMessageHandler) PreviousMessageHandler(type, context, text);
}

// "Run", "Print" and batch files run without a window.
bool RunsWithoutWindow(const QStringList& args) {
    const TCommandLine cmd(args);
    // Registering the file type is done in TMainForm::FormCreate, so this switch needs the main
    // window object even when it stands beside a switch for an unattended run.
    if (cmd.HasSwitch(SwitchRegisterFileType)) return false;
    return IsUnattendedCommandLine(args);
}

// TAVELMORIN_END_REPORT names a file that, once the process has ended its main block and run the
// handlers of a normal exit, holds the application object's class and the number of widgets that
// were left at the end of the event loop.
QByteArray EndReport;
// Runs as an exit handler and writes only when ReportEndOfRun has left a text. A file that cannot
// be opened is passed over in silence.
void WriteEndReport() {
    const QByteArray file = qgetenv("TAVELMORIN_END_REPORT");
    if (file.isEmpty() || EndReport.isEmpty()) return;
    if (std::FILE* f = std::fopen(file.constData(), "w")) {
        std::fputs(EndReport.constData(), f);
        std::fclose(f);
    }
}
void ReportEndOfRun(const QCoreApplication& app) {
    if (qEnvironmentVariableIsEmpty("TAVELMORIN_END_REPORT")) return;
    // The text is put together now, because the application object and its widgets no longer exist
    // when the exit handler runs.
    EndReport = QByteArray(app.metaObject()->className()) +
                " widgets=" + QByteArray::number(QApplication::allWidgets().size()) + "\n";
    // EndReport was constructed before this registration, and C++ runs exit handlers and
    // destructors of static objects in reverse order, so the text still exists when the handler
    // reads it.
    std::atexit(WriteEndReport);
}

// The application object of a run without a window: fonts and printing, no widget. An exception
// that reaches the event loop ends the run with exit code 1.
class TJobApplication : public QGuiApplication {
public:
    TJobApplication(int& argc, char** argv) : QGuiApplication(argc, argv) {}
    TJobSession* Session = nullptr;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QGuiApplication::notify(receiver, event);
        } catch (...) {
            // The exception stops here and does not travel on through Qt's event loop.
            Failed();
        }
        return false;
    }
    // While a session exists it decides what happens after the error, as it may have more work to
    // do. Otherwise the internal error code is recorded and the end requested. Session is set by
    // RunWithoutWindow for just the lifetime of the session object.
    void Failed() {
        if (Session) {
            Session->ExceptionUnderRun();
            return;
        }
        ProcessExitCodes().AddExitCode(ecInternalError);
        RequestApplicationEnd();
    }
};

// "Run", "Print" or a batch file over the job's models alone: no widget, no window.
int RunWithoutWindow(int argc, char** argv) {
    PreloadFontConfig();
    TJobApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    PreloadPrintSupport();
    InstallUserInterfaceLanguage(app, true, [](const QString&) {});
    EndFontConfigPreload();
    QGuiApplication::setApplicationDisplayName(ApplicationTitle());
    // The printer object, made at the first look at the printers, is the one over QPrinter.
    UseQtPrinter();
    {
        // Lives in a block of its own, so that it is destroyed before the end report is made and
        // before the printer object goes.
        TJobSession session(args, ProcessExitCodes(), AvailableStyleNames());
        app.Session = &session;
        try {
            // Runs before the event loop, where the catch in notify does not reach, so its
            // exceptions are sent to Failed from here.
            session.Begin();
        } catch (...) {
            app.Failed();
        }
        QGuiApplication::exec();
        session.StorePrinterUnlessPrinting();
        // Cleared before the session is destroyed, so that a late exception cannot reach a dead
        // object.
        app.Session = nullptr;
    }
    ReportEndOfRun(app);
    // The printer object goes while the application object still exists.
    SetPrinter(nullptr);
    EndPrintSupportPreload();
    return ProcessExitStatus(ProcessExitCodes().ExitCode());
}

} // namespace

// Decides first whether the program can run at all, then whether it needs a window, and returns
// the process exit status. Below the call of RunWithoutWindow the order is: application object,
// language, splash window, main window, command line, event loop. At the end the windows go before
// the printer object, and both go before the application object, which is a local variable and
// lasts until the return.
int RunMainBlock(int argc, char** argv) {
    PreviousMessageHandler = qInstallMessageHandler(MessageHandler);
    // Read from argv by hand, because QCoreApplication::arguments() needs an application object
    // and the platform has to be settled before there is one.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The platform is prepared first: when that succeeds, the run is unattended and needs no
    // display. Without this test Qt itself would abort the process on finding no display to
    // connect to, so a line on stderr and status 1 take the place of that.
    if (!PrepareUnattendedPlatform(args) && !HasUsableDisplay()) {
        std::fputs("tavelmorin: no display to show the window on; "
                   "use /Run, /Print or a batch file for an unattended run.\n",
                   stderr);
        return 1;
    }
    if (RunsWithoutWindow(args)) return RunWithoutWindow(argc, argv);

    PreloadFontConfig();
    TApplication app(argc, argv);
    // Every window shows the program's icon.
    QApplication::setWindowIcon(ProgramIcon());
    // Read again from Qt, which has removed the options it handles itself, such as -platform.
    args = QCoreApplication::arguments();
    PreloadPrintSupport();

    // No splash window for an unattended run.
    const QString batchFile = FindBatchFileArgument(args);
    const TCommandLine cmd(args);
    // The unattended runs have left through RunWithoutWindow, except those that also hold the file
    // type switch. For these the tests from here on keep the splash window and the message boxes
    // away.
    const bool runOrPrint = cmd.HasSwitch(SwitchRun) || cmd.HasSwitch(SwitchPrint);
    const bool unattended = runOrPrint || !batchFile.isEmpty();
    // Stands in for the main window, which answers the question of attendance later but does not
    // exist yet. It serves the messages about the language files.
    const TFixedPresence presence(unattended);
    TMessageBoxes startMessages(ApplicationTitle(), presence, nullptr, nullptr);
    InstallUserInterfaceLanguage(app, unattended,
                                 [&startMessages](const QString& text) { startMessages.Error(text); });
    // Windows look up fonts from here on.
    EndFontConfigPreload();
    TSplashForm* splash = nullptr;
    if (!runOrPrint && batchFile.isEmpty()) {
        splash = new TSplashForm;
        splash->show();
        // Paints at once: the event loop starts only after the main window has been built and the
        // command line applied, and until then the splash would stay empty.
        splash->repaint();
    }

    QApplication::setApplicationDisplayName(ApplicationTitle());

    // The long-lived windows, the main window first: it opens the settings store.
    auto windows = std::make_unique<TProgramWindows>(args);
    TMainForm* mainForm = &windows->Main();
    // From here on exceptions in event handlers are reported through the main window.
    app.SetMainWindow(mainForm);

    const bool showMainForm = !runOrPrint && !cmd.HasSwitch(SwitchRegisterFileType) && batchFile.isEmpty();

    // A batch runs its lines; otherwise the command line is applied, also when it holds no switch.
    try {
        // Runs before the event loop, so TApplication::notify does not see what is thrown here;
        // the catch passes it to the same handler.
        if (!batchFile.isEmpty())
            mainForm->BatchExecute();
        else
            mainForm->LoadCMDLineOption();
    } catch (const std::exception& e) {
        app.ApplicationEventsException(e);
    }

    // Started only now, so the splash stays for half a second after the loading is done, however
    // long that took. When the timer fires the splash deletes itself, so the pointer must not be
    // used once the event loop runs.
    if (splash) splash->Timer->start();
    if (showMainForm) mainForm->show();

    // Otherwise the program could end when the splash or a dialog closes while no other window is
    // visible. The end is requested explicitly, as in closeEvent.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::exec();
    ReportEndOfRun(app);

    // The printer chosen is kept for the next run, unless "Print" chose it.
    if (mainForm->PrintCommands() && !cmd.HasSwitch(SwitchPrint))
        mainForm->PrintCommands()->PageSetUp().StorePrinter();
    // The print services, the dialogs, the main window last.
    windows.reset();
    // The printer object goes while the application object still exists.
    SetPrinter(nullptr);
    EndPrintSupportPreload();
    // Read last, so that a code recorded while the windows were being destroyed still counts.
    return ProcessExitStatus(ProcessExitCodes().ExitCode());
}

} // namespace tvm
