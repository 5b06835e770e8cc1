#pragma once
// The program's side of a run: the shell it reports to, and the end of an
// unattended run (the project of "/Save=", the result files, printing).

#include "results/ResultFiles.h"
#include "results/RunLifecycle.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace tvm {

class TCommandLine;
class TOptionsModel;
class TExitCodes;
class TSheetBook;

// Asks the program to end. Queued, so a request made before the event loop
// runs ends the loop as soon as it starts.
void RequestApplicationEnd();

// The exit codes and switches of the command line in force.
class TAppRunShell : public IRunShell {
public:
    TAppRunShell(const TCommandLine& CmdLine, TExitCodes& Codes) : FCmdLine(CmdLine), FCodes(Codes) {}
    void AddExitCode(int Code) override;
    bool RunSwitch() const override;
    bool PrintSwitch() const override;
    bool AnyExitCode() const override;

private:
    const TCommandLine& FCmdLine;
    TExitCodes& FCodes;
};

// The line builders of the result files.
struct TResultFileBuilders {
    std::function<std::vector<std::string>(TSheet&)> Parts;    // "/SavePartsData="
    std::function<std::vector<std::string>(TSheet&)> Stocks;   // "/SaveStocksData=" | "/SaveSourceData="
    std::function<std::vector<std::string>(TSheet&)> Remnants; // "/SaveRemnantsData=" | "/SaveSpaceData="
    // "/SaveTextReport=": by the file name, the layout lines, the 1D text or the 2D report.
    std::function<std::vector<std::string>(TSheet&, const QString&)> TextReport;
};

// The result files' builders over the sheets; TextOptions gives the options in force.
TResultFileBuilders ResultFileBuilders(std::function<TResultTextOptions()> TextOptions);
// The options of the text report and the result lists.
TResultTextOptions ResultTextOptions(const TOptionsModel& Options);

// What the unattended finish calls to save and print.
struct TUnattendedOutput {
    // "/Save=": the project (".tvmx") and the current tab's sheet document (".xml"); both throw.
    std::function<void(const QString&)> SaveProject;
    std::function<void(const QString&, int)> SaveSheetDocument;
    // Printing under "Print"; false on failure. Without it printing fails.
    std::function<bool()> Print;
    TResultFileBuilders Builders;
};

// Saves the project, writes the result files of the command line and prints;
// a failed project save (or an unknown extension) records 100 and the result
// files are written all the same.
class TUnattendedFinish : public IUnattendedFinish {
public:
    TUnattendedFinish(const TCommandLine& CmdLine, TExitCodes& Codes, TSheetBook& Book,
                      TUnattendedOutput Output);
    void Finish(TSheet& Active) override;

private:
    void SaveProject(TSheet& Active);
    void WriteResultFiles(TSheet& Active);
    TSheet* FirstSheet() const;

    const TCommandLine& FCmdLine;
    TExitCodes& FCodes;
    TSheetBook& FBook;
    TUnattendedOutput FOutput;
};

} // namespace tvm
