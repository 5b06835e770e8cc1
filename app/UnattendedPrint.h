// Printing under "Print" without a window: the page setup in force read without its dialog, and
// the print of every page of the marked sheets on the printer the command line chooses.
#pragma once

#include "results/PrintLayoutDrawer.h"
#include "results/PrintPreViewModel.h"
#include "results/PrintSetUp.h"

#include <QString>
#include <string>

namespace tvm {

class IMessageService;
class IPrinter;
class TCommandLine;
class TExitCodes;
class TOptionsModel;
class TSettingsIniFile;
class TSheetBook;

// The print options of the command line in force; their failures go to its exit codes.
class TCommandLinePrintOptions : public IPrintOptionHost {
public:
    TCommandLinePrintOptions(const TCommandLine& commandLine, TExitCodes& codes)
        : FCommandLine(commandLine), FCodes(codes) {}
    QString Option(const QString& name) const override;
    void AddExitCode(int code) override;

private:
    const TCommandLine& FCommandLine;
    TExitCodes& FCodes;
};

// The page setup's host without a window: the store, the printer object, the book's sheets, the
// command line's page setup options (under "Print" they wait for the print, which applies the
// printer's first), debug mode as the command line starts it, the message service, and the
// user-interface font as the default print font. No user is present and no help is shown.
// Everything named outlives the host.
class TPageSetUpHost : public IPrintSetUpHost {
public:
    TPageSetUpHost(TSettingsIniFile& store, const TCommandLine& commandLine, TExitCodes& codes,
                   const TSheetBook& sheets, IMessageService& messages);

    TSettingsIniFile* Store() override { return &FStore; }
    IPrinter& ThePrinter() override;
    std::vector<TPrintSheetChoice> Sheets() override;
    IPrintOptionHost& Options() override { return FOptions; }
    bool Unattended() override { return true; }
    bool PrintSwitch() override;
    bool DebugMode() override { return FDebug; }
    void Help(const QString&) override {}
    IMessageService& Messages() override { return FMessages; }
    QString MainFontName() override { return FFontName; }

private:
    TSettingsIniFile& FStore;
    const TCommandLine& FCommandLine;
    TCommandLinePrintOptions FOptions;
    const TSheetBook& FSheets;
    IMessageService& FMessages;
    const bool FDebug;
    const QString FFontName;
};

// The main window's caption for the book's caption: the program's name is left out where the
// platform adds it to every title (the application's display name is the program's name).
QString MainWindowCaption(const std::string& bookCaption, const QString& applicationTitle);

class TUnattendedPrint : private IPrintDocumentSource {
public:
    // Everything named is the caller's and outlives this object. The print options are those of
    // the page setup's host, and their codes go there.
    TUnattendedPrint(TPrintSetUp& pageSetUp, const TSheetBook& sheets, const TOptionsModel& options,
                     QString langExt, IMessageService& messages);

    // The printer options on printer, the page setup options over the page setup in force, then
    // every page of the sheets marked for printing as one job named title; no dialog, no progress.
    // A bad option records its code and the print goes on. False when nothing was composed or the
    // job failed (or the page setup has no host): the unattended finish records 247 then.
    bool Print(IPrinter& printer, const QString& title);

private:
    IPrinter& ThePrinter() override { return *FPrinter; }
    const TPrintSetUpModel& SetUp() override { return FPageSetUp.Settings(); }
    std::vector<TPrintSheetEntry> Sheets() override;
    TPrintPages ComposeSheet(const TSheet& sheet, const TPrintSetUpModel& setUp, QSize paper) override;
    QString FileName() override;

    TPrintSetUp& FPageSetUp;
    const TSheetBook& FSheets;
    const TOptionsModel& FOptions;
    QString FLangExt;
    IMessageService& FMessages;
    IPrinter* FPrinter = nullptr;
    TLayoutPrintDrawer FDrawer;
};

} // namespace tvm
