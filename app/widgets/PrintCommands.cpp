/*
 * Puts page setup, preview and print actions into the main window's File menu and carries them
 * out. Preview and print first make sure of a usable printer; printing then takes its pages from
 * the preview, which composes them again if they are stale, asks for a range and sends that to the
 * printer object. FPrinting and Busy() keep the actions off while pages are composed or printed,
 * which matters because progress reports run the event loop. Dialogs are made on first use, so
 * much of the code asks for those made so far and copes with none.
 */
#include "app/widgets/PrintCommands.h"

#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/OptionsService.h"
#include "app/PrintPages.h"
#include "app/SheetXml.h"
#include "app/UnattendedPrint.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/HelpCommands.h"
#include "app/widgets/PrintServices.h"
#include "app/widgets/ProgramWindows.h"
#include "engine/RectPacking.h"
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "platform/widgets/QtPrinter.h"
#include "results/PrintText.h"
#include "results/RunLifecycle.h"
#include "results/widgets/PrintDialog.h"
#include "results/widgets/PrintPreViewForm.h"
#include "results/widgets/PrintSetUpForm.h"
#include "results/widgets/PrinterSetupDialog.h"
#include "sheets/SheetBook.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QThread>
#include <vector>

namespace tvm {

namespace {

// A null sheet, or one without a packing result, counts as having no layouts, so callers pass a
// tab's sheet unchecked.
bool HasLayouts(const TSheet* sheet) {
    return sheet && sheet->RectPacking && !sheet->RectPacking->PanelSawList.empty();
}

// A window's progress panel, the caption above its bar (none on the main window's) and the bar.
struct TProgressPanel {
    QWidget* Window;
    QFrame* Panel;
    QLabel* Label;
    QProgressBar* Bar;
};

// The page setup and print preview dialogs made so far.
TPrintSetUpForm* MadeSetUpForm(const TMainDialogs* dialogs) {
    // Null without a dialogs object and also before the dialog's first use. Unlike
    // PrintSetUpForm(), asking here does not make the dialog.
    return dialogs ? dialogs->MadePrintSetUpForm() : nullptr;
}
TPrintPreViewForm* MadePreView(const TMainDialogs* dialogs) {
    return dialogs ? dialogs->MadePrintPreViewForm() : nullptr;
}

// The progress panels of the main window and of the page setup and print preview dialogs made
// so far.
std::vector<TProgressPanel> ProgressPanels(const TPrintCommandParts& p, const TMainDialogs* dialogs) {
    // The list is built anew at each call, so a dialog made since the last progress report is
    // included.
    std::vector<TProgressPanel> panels{{&p.Window, &p.ProgressPanel, nullptr, &p.ProgressBar}};
    if (TPrintSetUpForm* setUp = MadeSetUpForm(dialogs))
        panels.push_back({setUp, setUp->ProgressBarPanel, setUp->ProgressBarLabel, setUp->ProgressBar});
    if (TPrintPreViewForm* preview = MadePreView(dialogs))
        panels.push_back(
            {preview, preview->ProgressBarPanel, preview->ProgressBarLabel, preview->ProgressBar});
    return panels;
}

// The composition's progress on the windows' panels.
class TPanelsProgress : public IPrintProgress {
public:
    explicit TPanelsProgress(TPrintCommands& commands) : FCommands(commands) {}
    void Show(double fraction) override { FCommands.ShowProgress(fraction); }
    void Pump() override { QApplication::processEvents(); }

private:
    TPrintCommands& FCommands;
};

} // namespace

// The page setup's view of the main window: the one without a window, with the window's user, help
// and font.
class TPrintCommands::TSetUpHost : public TPageSetUpHost {
public:
    // The base class gets its parts through commands.P, which is already set at this point because
    // P is declared before FSetUpHost. The font family is copied here and does not follow later
    // changes of the window's font.
    explicit TSetUpHost(TPrintCommands& commands)
        : TPageSetUpHost(commands.P.RI, commands.P.CommandLine, commands.P.ExitCodes, commands.P.Book,
                         commands.P.Messages),
          C(commands), FFontName(C.P.Window.font().family()) {}
    bool Unattended() override { return C.P.Presence.Unattended(); }
    void Help(const QString& page) override { C.Help(page); }
    QString MainFontName() override { return FFontName; }

private:
    TPrintCommands& C;
    const QString FFontName;
};

// The print preview's view of the main window.
class TPrintCommands::TPreViewHost : public IPrintPreViewHost {
public:
    explicit TPreViewHost(TPrintCommands& commands) : C(commands) {}
    IPrinter& ThePrinter() override { return Printer(); }
    const TPrintSetUpModel& SetUp() override { return C.PageSetUp().Settings(); }
    std::vector<TPrintSheetEntry> Sheets() override { return C.PrintSheets(); }
    TPrintPages ComposeSheet(const TSheet& sheet, const TPrintSetUpModel& setUp, QSize paper) override {
        // The services are set after the commands are made, so the pointer is tested at each call;
        // until then a sheet yields an empty page list.
        return C.FServices ? C.FServices->ComposeSheet(sheet, setUp, paper) : TPrintPages{};
    }
    QString FileName() override { return QString::fromStdString(C.P.Book.FileName); }
    TSettingsIniFile* Store() override { return &C.P.RI; }
    void PageSetUp() override { C.FilePageSetUpExecute(); }
    void Print() override { C.FilePrintExecute(); }
    void Busy(bool on) override { C.Busy(on); }
    void Help(const QString& page) override { C.Help(page); }

private:
    TPrintCommands& C;
};

// The helpers receive *this before the body runs, when the three actions are still null, so their
// constructors may rely on P and FDialogs but not on the actions. FSetUpHost is declared before
// FPageSetUp and therefore outlives the page setup that is given it as host.
TPrintCommands::TPrintCommands(const TPrintCommandParts& parts)
    : QObject(&parts.Window), P(parts), FDialogs(parts.Dialogs),
      FSetUpHost(std::make_unique<TSetUpHost>(*this)), FPreViewHost(std::make_unique<TPreViewHost>(*this)),
      FProgress(std::make_unique<TPanelsProgress>(*this)) {
    // The printer object, made at the first look at the printers, is the one over QPrinter.
    UseQtPrinter();
    // The window owns the action. Adding it to the window as well as to the menu lets its shortcut
    // work while the menu is closed.
    auto action = [this](const char* name, const QString& caption, const QString& hint) {
        auto* a = new QAction(caption, &P.Window);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(hint);
        P.Window.addAction(a);
        return a;
    };
    FilePageSetUp = action("FilePageSetUp", tr("ページ設定(&U)..."), tr("ページ設定"));
    FilePrintPreView = action("FilePrintPreView", tr("印刷プレビュー(&V)..."), PreviewTitle());
    FilePrint = action("FilePrint", tr("印刷(&P)..."), tr("印刷"));
    FilePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(FilePageSetUp, &QAction::triggered, this, &TPrintCommands::FilePageSetUpExecute);
    connect(FilePrintPreView, &QAction::triggered, this, &TPrintCommands::FilePrintPreViewExecute);
    connect(FilePrint, &QAction::triggered, this, &TPrintCommands::FilePrintExecute);

    // Into the File menu, before its last group (the exit command).
    QMenu* file = &P.FileMenu;
    // Searches backwards for the last separator. With Open, Save, separator, Exit it stops at
    // index 2, giving Open, Save, separator, the three print commands, separator, Exit. Without a
    // separator it stays null, and insertActions() then appends at the end.
    QAction* before = nullptr;
    const QList<QAction*> items = file->actions();
    for (qsizetype i = items.size() - 1; i >= 0 && !before; --i)
        if (items[i]->isSeparator()) before = items[i];
    file->insertActions(before, {FilePageSetUp, FilePrintPreView, FilePrint});
    file->insertSeparator(FilePageSetUp);
    connect(file, &QMenu::aboutToShow, this, &TPrintCommands::UpdatePrintActions);

    // The host goes to whichever page setup PageSetUp() returns now: the dialog's if it is made,
    // else FPageSetUp. Without dialogs neither gets one.
    if (TPrintSetUpForm* setUp = MadeSetUpForm(FDialogs))
        setUp->SetHost(*FSetUpHost);
    else if (FDialogs)
        FPageSetUp.SetHost(*FSetUpHost);
    // New page settings: the preview's pages anew.
    connect(&PageSetUp(), &TPrintSetUp::Changed, this, [this] {
        // Looked up at each change, so a preview made after this connection is redrawn too.
        if (TPrintPreViewForm* preview = MadePreView(FDialogs)) preview->PreViewDraw();
    });
    if (TPrintPreViewForm* preview = MadePreView(FDialogs)) preview->SetHost(*FPreViewHost);
    // The window sets the commands again whenever the event loop falls idle.
    UpdatePrintActions();
}

TPrintCommands::~TPrintCommands() = default;

IPrintPreViewHost& TPrintCommands::PreViewHost() {
    return *FPreViewHost;
}

void TPrintCommands::Help(const QString& page) {
    TDesktopBrowser browser(&P.Window);
    // The address is read at each call, so a changed setting takes effect at once. An empty base
    // is passed on empty, since joined with the page it would look like an address.
    const QString base = TInternetAddresses::Read(P.RI).OnlineHelp;
    OpenInternetAddress(P.Messages, browser, base.isEmpty() ? base : base + page, NoHelpAddressText());
}

std::vector<TPrintSheetEntry> TPrintCommands::PrintSheets() const {
    return PrintSheetEntries(P.Book);
}

void TPrintCommands::UpdatePrintActions() {
    // The built-in printer is always there, so no printer list is asked for. During a run the
    // results are the solver's.
    const bool idle = !P.Run.RunActive() && !FPrinting;
    // While not idle, the short circuit keeps the sheets' results from being looked at, because
    // the solver may be changing them. Page setup needs no layouts, so it depends on idle alone.
    bool any = false;
    for (const TSheetTab& tab : P.Book.Tabs())
        any = any || (idle && HasLayouts(tab.Sheet));
    FilePageSetUp->setEnabled(idle);
    FilePrintPreView->setEnabled(idle && any);
    FilePrint->setEnabled(idle && any);
}

// Switches the commands and the page setup dialog off for a composition or a print job, and back
// on. For a print job FPrinting must already be true before Busy(true), or the layout counts would
// be reset, and false again before Busy(false), or the actions would stay disabled.
void TPrintCommands::Busy(bool on) {
    for (QAction* a : {FilePageSetUp, FilePrintPreView, FilePrint})
        a->setEnabled(!on);
    if (TPrintSetUpForm* setUp = MadeSetUpForm(FDialogs)) setUp->SetBusy(on);
    if (on && !FPrinting) {
        // A composition begins: its progress is counted in layouts over the marked sheets.
        FCounts = {};
        // The total starts from zero for each composition: marked sheets with counts of 3 and 5
        // give 8, and unmarked ones add nothing.
        for (const TPrintSheetEntry& e : PrintSheets())
            if (e.Printable) FCounts.SumPanelSawCount += GetSumPanelSawCount(e.Sheet);
        FTick = TickCount64();
        SetProgressLabels(PrintDrawingText());
    }
    if (!on) {
        for (const TProgressPanel& p : ProgressPanels(P, FDialogs))
            p.Panel->hide();
        UpdatePrintActions();
    }
}

void TPrintCommands::SetProgressLabels(const QString& text) {
    for (const TProgressPanel& p : ProgressPanels(P, FDialogs)) {
        if (p.Label) p.Label->setText(text);
        // Back to zero, so that a new job does not open with the last one's bar.
        p.Bar->setValue(0);
    }
}

// Without any printer this fails silently. Otherwise the device data is asked for again after the
// setup dialog, since the user may have chosen another printer there; cancelling fails without a
// further message, and a second unusable answer is reported as an error.
bool TPrintCommands::CheckPrinter() {
    IPrinter& printer = Printer();
    if (printer.PrinterCount() == 0) return false;
    auto usable = [&printer] {
        const auto d = printer.DeviceData();
        return d && d->Usable();
    };
    if (usable()) return true;
    P.Messages.Information(ChoosePrinterText());
    TPrinterSetupDialog dialog(printer, &P.Window);
    if (!dialog.Execute()) return false;
    QThread::msleep(500);
    if (usable()) return true;
    P.Messages.Error(PrinterInfoErrorText());
    return false;
}

void TPrintCommands::FilePageSetUpExecute() {
    if (TPrintSetUpForm* form = FDialogs ? FDialogs->PrintSetUpForm() : nullptr) form->exec();
}

TPrintSetUp& TPrintCommands::PageSetUp() {
    TPrintSetUpForm* setUp = MadeSetUpForm(FDialogs);
    return setUp ? setUp->SetUp() : FPageSetUp;
}

bool TPrintCommands::HasPageSetUp() const {
    return FDialogs != nullptr;
}

void TPrintCommands::FilePrintPreViewExecute() {
    bool any = false;
    for (const TSheetTab& tab : P.Book.Tabs())
        any = any || HasLayouts(tab.Sheet);
    // The preview dialog is made only if some sheet has layouts, and the printer is checked after
    // that, so nobody is asked to choose a printer with nothing to show.
    TPrintPreViewForm* preview = any && FDialogs ? FDialogs->PrintPreViewForm() : nullptr;
    if (!preview || !CheckPrinter()) return;
    try {
        // A failure is reported, yet the preview still opens; FilePrintExecute() stops in the same
        // case.
        preview->PreViewDraw();
    } catch (const std::exception& e) {
        P.Messages.Error(QString::fromLocal8Bit(e.what()));
    }
    preview->exec();
}

void TPrintCommands::ShowProgress(double share) {
    // Time is counted from FTick, which the start of a composition or of a print job sets.
    const std::uint64_t elapsed = TickCount64() - FTick;
    QWidget* active = QApplication::activeWindow();
    for (const TProgressPanel& p : ProgressPanels(P, FDialogs)) {
        QWidget* w = p.Window;
        QFrame* panel = p.Panel;
        // A panel appears only on the active window, but once visible it stays when another window
        // becomes active. With no active window none is opened.
        if (!panel->isVisible() && ShouldShowPrintProgress(elapsed, share) && w == active) {
            // The size must be settled before centring: a 300 pixel panel in an 800 pixel window
            // goes to x = 250.
            panel->adjustSize();
            panel->move((w->width() - panel->width()) / 2, (w->height() - panel->height()) / 2);
            panel->raise();
            panel->show();
        }
        // Hidden panels are kept up to date too, so one that opens late shows the right share. A
        // share of 0.35 on a bar with maximum 200 gives 70.
        p.Bar->setValue(static_cast<int>(std::lround(share * p.Bar->maximum())));
    }
    // Repaints the bars, but also delivers user input in the middle of the job, hence the disabled
    // commands and the FPrinting test in FilePrintExecute().
    QApplication::processEvents();
}

void TPrintCommands::FilePrintExecute() {
    // FPrinting turns away a second print started from the event loop during a job.
    TPrintPreViewForm* preview = !FPrinting && FDialogs ? FDialogs->PrintPreViewForm() : nullptr;
    if (!preview || !CheckPrinter()) return;
    try {
        // Pages composed before results or page settings changed are composed again.
        if (!preview->PagesCurrent()) preview->PreViewDraw();
    } catch (const std::exception& e) {
        P.Messages.Error(QString::fromLocal8Bit(e.what()));
        return;
    }
    const TPrintPages pages = preview->MetaFileList();
    const int count = static_cast<int>(pages.size());
    if (count == 0) return;
    // The dialog belongs to the window the user is looking at, so it does not open behind a
    // visible preview.
    TPrintDialog dialog(Printer(), count,
                        preview->isVisible() ? static_cast<QWidget*>(preview)
                                             : static_cast<QWidget*>(&P.Window));
    const TPrintRange range = dialog.Execute();
    if (range.Empty()) return;

    // Set before Busy(true), which would otherwise treat the job as a new composition.
    FPrinting = true;
    Busy(true);
    preview->SetBusy(true);
    // Kept so that the title can be put back after the job.
    const QString previewCaption = preview->windowTitle();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetProgressLabels(tr("印刷中..."));
    // Busy(true) leaves the clock alone during printing, so it is restarted here; otherwise the
    // time spent in the print dialog would count towards showing the panel.
    FTick = TickCount64();
    const bool printed = PrintPages(Printer(), pages, range, P.Window.windowTitle(),
                                    [this](double share) { ShowProgress(share); });
    QApplication::restoreOverrideCursor();
    for (const TProgressPanel& p : ProgressPanels(P, FDialogs))
        p.Panel->hide();
    preview->setWindowTitle(previewCaption);
    preview->SetBusy(false);
    // Cleared before Busy(false), whose UpdatePrintActions() would otherwise find a job still
    // running.
    FPrinting = false;
    Busy(false);
    // Reported last, when the cursor and the windows are usable again.
    if (!printed) P.Messages.Error(tr("印刷でエラーが発生しました."));
}

bool TPrintCommands::CMDLinePrint() {
    // Without dialogs nothing is printed and the result counts as a failure. Otherwise the sheets
    // go to the printer directly, without the preview, the range dialog or CheckPrinter().
    if (!HasPageSetUp()) return false;
    return TUnattendedPrint(PageSetUp(), P.Book, P.Options.Options(), P.LangExt, P.Messages)
        .Print(Printer(), P.Window.windowTitle());
}

} // namespace tvm
