#pragma once
// The main window's printing commands (page setup, preview, print with Ctrl+P) and printing
// under "Print".

#include "results/PrintComposition.h"
#include "results/PrintPreViewModel.h"
#include "results/PrintSetUp.h"
#include "results/widgets/PrintPreViewForm.h"

#include <QObject>
#include <QSize>
#include <memory>

class QAction;

namespace tvm {

class TMainDialogs;
class TMainForm;
struct TSheet;

class TPrintCommands : public QObject {
    Q_OBJECT
public:
    // Gives the page setup and the preview their services and adds the commands to the window.
    // Dialogs: the window's dialogs made on first use; none: no page setup or preview is shown.
    TPrintCommands(TMainForm& Main, TMainDialogs* Dialogs);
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
    void ShowProgress(double Share);
    // What a composition reports its progress to, counted in layouts over the marked sheets.
    IPrintProgress* Progress() { return FProgress.get(); }
    TPrintProgressCounts* Counts() { return &FCounts; }

private:
    class TSetUpHost;
    class TPreViewHost;
    std::vector<TPrintSheetEntry> PrintSheets() const;
    void Help(const QString& Page);
    void Busy(bool On);
    void SetProgressLabels(const QString& Text);

    TMainForm& F;
    TMainDialogs* const FDialogs;
    std::unique_ptr<TSetUpHost> FSetUpHost;
    TPrintSetUp FPageSetUp;
    std::unique_ptr<TPreViewHost> FPreViewHost;
    TPrintProgressCounts FCounts;
    std::unique_ptr<IPrintProgress> FProgress;
    bool FPrinting = false;
    std::uint64_t FTick = 0;
};

} // namespace tvm
