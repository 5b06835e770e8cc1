#pragma once
// One job of the program without a window: the settings store, the options, the sheet book, the
// page setup and part colours, the project files, the run and the command line or batch file in
// force, up to the unattended finish. The program runs "Run" and batch files over it alone; the
// session ends by writing the error log and freeing the sheets.

#include "app/CommandLine.h"
#include "platform/MessageService.h"
#include "results/PartsColorList.h"
#include "results/PrintSetUp.h"
#include "results/RunLifecycle.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class QTimer;

namespace tvm {

class TAppRunShell;
class TAppShellServices;
class TExitCodes;
class TOptionsService;
class TPageSetUpHost;
class TPrintDocumentBlocks;
class TProjectFilesHost;
class TSettingsIniFile;
class TSheetBook;
class TUnattendedFinish;

class TJobSession : public QObject, public IUserPresence {
    Q_OBJECT
public:
    // processArgs: the process's arguments; codes: the process's exit codes. styleNames: the visual
    // styles the program offers. Opens the settings store, reads the options, the page setup and the
    // part colours, makes the first sheet and reads a batch file named among the arguments.
    TJobSession(const QStringList& processArgs, TExitCodes& codes, QStringList styleNames);
    // Writes the error log of the program's own command line, then frees the run and the sheets.
    ~TJobSession() override;
    TJobSession(const TJobSession&) = delete;
    TJobSession& operator=(const TJobSession&) = delete;

    // A batch file's first line, or else the program's command line.
    void Begin();
    // Applies the command line in force to the active sheet and, when no run is active, finishes an
    // unattended command line.
    void LoadCMDLineOption();
    // One batch step: the next line, or the end of the program.
    void BatchExecute();
    // Runs the next batch step from the event loop.
    void QueueBatchExecute();
    // An exception that reached the event loop: exit code 1, and the run still ends by itself.
    void ExceptionUnderRun();
    // No user is present: always, but kept as the windows ask it.
    bool Unattended() const override;

    TCommandLine& CommandLine() { return FCommandLine; }
    TSheetBook& Sheets() { return *FSheets; }
    TRunLifecycle& RunLifecycle() { return *FRunLifecycle; }
    TPrintSetUp& PageSetUp() { return FPageSetUp; }
    IMessageService& Messages() { return *FMessages; }
    // The printer chosen is kept for the next run, unless "Print" chose it.
    void StorePrinterUnlessPrinting();

private:
    class TFilesWindow;
    class TCommandLineJob;
    class TMessages;
    class TResults;
    class TRun;
    void ReadBatchFile();
    void CreateFirstSheet();
    void CreateRunLifecycle();
    void StartPrintModels();
    void OpenProjectArgument();
    bool OpenDocument(const QString& name);
    void ShowActiveSheet();
    void ClearEditedMarks();
    // The options applied to the sheets as the options dialog's OK applies them.
    void ApplyOptionsAsAfterOK();
    void ColourSheet(PSheet sheet);
    void ColourAllSheets();
    TProjectFilesHost& ProjectFiles();
    bool RunActive() const;
    void RecordMessage(int code, const QString& text);
    TRunOptionValues RunOptions() const;

    TCommandLine FCommandLine;
    TExitCodes& FCodes;
    QString FLangExt;
    std::unique_ptr<IMessageService> FMessages;
    std::unique_ptr<TSettingsIniFile> FRI;
    std::unique_ptr<TOptionsService> FOptions;
    std::unique_ptr<TAppShellServices> FShellServices;
    std::unique_ptr<TResults> FResults;
    std::unique_ptr<TSheetBook> FSheets;
    std::unique_ptr<TPageSetUpHost> FPageSetUpHost;
    TPrintSetUp FPageSetUp;
    TPartsColorListModel FColours;
    std::unique_ptr<TPrintDocumentBlocks> FBlocks;
    std::unique_ptr<TProjectFilesHost> FProjectFiles;
    QTimer* FTimer = nullptr; // progress, 500 ms
    std::unique_ptr<TRun> FRun;
    std::unique_ptr<TAppRunShell> FRunShell;
    std::unique_ptr<TUnattendedFinish> FUnattendedFinish;
    std::unique_ptr<TRunLifecycle> FRunLifecycle;
    std::optional<QStringList> FBatchList;
    bool FBatchFileRun = false;
    int FThreadCount = -1;
};

} // namespace tvm
