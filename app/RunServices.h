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
    TAppRunShell(const TCommandLine& cmdLine, TExitCodes& codes) : FCmdLine(cmdLine), FCodes(codes) {}
    void AddExitCode(int code) override;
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

// The result files' builders over the sheets; textOptions gives the options in force.
TResultFileBuilders ResultFileBuilders(std::function<TResultTextOptions()> textOptions);
// The options of the text report and the result lists.
TResultTextOptions ResultTextOptions(const TOptionsModel& options);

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
    TUnattendedFinish(const TCommandLine& cmdLine, TExitCodes& codes, TSheetBook& book,
                      TUnattendedOutput output);
    void Finish(TSheet& active) override;

private:
    void SaveProject(TSheet& active);
    void WriteResultFiles(TSheet& active);
    TSheet* FirstSheet() const;

    const TCommandLine& FCmdLine;
    TExitCodes& FCodes;
    TSheetBook& FBook;
    TUnattendedOutput FOutput;
};

} // namespace tvm
