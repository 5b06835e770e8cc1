#pragma once
// The main window's printing commands (page setup, preview, print with Ctrl+P) and printing
// under "Print".

#include "results/PrintComposition.h"
#include "results/PrintPreViewModel.h"
#include "results/PrintSetUp.h"
#include "results/widgets/PrintPreViewForm.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <memory>

class QAction;
class QFrame;
class QMainWindow;
class QMenu;
class QProgressBar;

namespace tvm {

class IUserPresence;
class TCommandLine;
class TExitCodes;
class TMainDialogs;
class TOptionsService;
class TPrintServices;
class TRunLifecycle;
class TSettingsIniFile;
class TSheetBook;
struct TSheet;

// What the print commands work with: the main window's parts and the program's models.
struct TPrintCommandParts {
    QMainWindow& Window; // owns the commands; the printer dialogs' parent; its title names the job
    QMenu& FileMenu;
    QFrame& ProgressPanel; // the window's progress panel and its bar
    QProgressBar& ProgressBar;
    TSettingsIniFile& RI;
    const TCommandLine& CommandLine;
    TExitCodes& ExitCodes;
    TSheetBook& Book;
    IMessageService& Messages;
    const IUserPresence& Presence;
    const TRunLifecycle& Run;
    const TOptionsService& Options;
    const QString& LangExt;
    // The window's dialogs made on first use; none: no page setup or preview is shown.
    TMainDialogs* Dialogs;
};

class TPrintCommands : public QObject {
    Q_OBJECT
public:
    // Gives the page setup and the preview their services and adds the commands to the window.
    explicit TPrintCommands(const TPrintCommandParts& parts);
    // What composes a sheet's pages (made after the commands); none: no pages.
    void SetPrintServices(TPrintServices* services) { FServices = services; }
    ~TPrintCommands() override;

    QAction* FilePageSetUp = nullptr;
    QAction* FilePrintPreView = nullptr;
    QAction* FilePrint = nullptr;

    void FilePageSetUpExecute();
    void FilePrintPreViewExecute();
    void FilePrintExecute();
    // Whether the commands can run: a sheet with layouts, no run, no job.
    void UpdatePrintActions();
    // The printer answers with usable device values; otherwise offers the printer setup once.
    bool CheckPrinter();

    // Printing under "Print"; false when the run's print failed (the finish records 247).
    bool CMDLinePrint();

    // The page setup in force: the page setup dialog's, else the program's own, which the dialog
    // made on first use shows.
    TPrintSetUp& PageSetUp();
    bool HasPageSetUp() const;
    // What the print preview is made with.
    IPrintPreViewHost& PreViewHost();

    // The progress panels of the main window, the page setup and the preview: shown on the active
    // one once a composition or print has taken 200 ms while less than 70 % is done.
    void ShowProgress(double share);
    // What a composition reports its progress to, counted in layouts over the marked sheets.
    IPrintProgress* Progress() { return FProgress.get(); }
    TPrintProgressCounts* Counts() { return &FCounts; }

private:
    class TSetUpHost;
    class TPreViewHost;
    std::vector<TPrintSheetEntry> PrintSheets() const;
    void Help(const QString& page);
    void Busy(bool on);
    void SetProgressLabels(const QString& text);

    const TPrintCommandParts P;
    TMainDialogs* const FDialogs;
    TPrintServices* FServices = nullptr;
    std::unique_ptr<TSetUpHost> FSetUpHost;
    TPrintSetUp FPageSetUp;
    std::unique_ptr<TPreViewHost> FPreViewHost;
    TPrintProgressCounts FCounts;
    std::unique_ptr<IPrintProgress> FProgress;
    bool FPrinting = false;
    std::uint64_t FTick = 0;
};

} // namespace tvm
