#pragma once
// The page setup in force: read from the store, the stored printer and its limits and the
// command line's page setup options, kept from start-up to shut-down. The page setup dialog
// shows and edits it; the composition, the preview and the sheet documents read it.

#include "results/PrintJob.h"
#include "results/PrintSetUpModel.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tvm {

class IMessageService;
class TSettingsIniFile;
struct TSheet;

// One sheet of the list "印刷対象シート".
struct TPrintSheetChoice {
    QString Caption;
    TSheet* Sheet = nullptr;
    bool HasResult = false;
};

// What the page setup needs of the program.
struct TPrintSetUpServices {
    std::function<TSettingsIniFile*()> Store;
    std::function<IPrinter&()> ThePrinter = []() -> IPrinter& { return Printer(); };
    std::function<std::vector<TPrintSheetChoice>()> Sheets;
    TPrintOptionHost Options;         // the command line's page setup options
    std::function<bool()> Unattended; // no user present: no message, no dialog
    // "Print": the page setup options wait for the printer options, which the print applies first.
    std::function<bool()> PrintSwitch;
    std::function<bool()> DebugMode;
    std::function<void()> Recompose; // the preview's pages anew, after OK
    std::function<void(const QString&)> Help;
    IMessageService* Messages = nullptr;
    QString MainFontName;
};

class TPrintSetUp {
public:
    explicit TPrintSetUp(TPrintSetUpServices Services = {});

    // New services; reads the settings with them (ReadSettings).
    bool SetServices(TPrintSetUpServices Services);
    const TPrintSetUpServices& Services() const { return S; }
    TSettingsIniFile* Store() const { return S.Store ? S.Store() : nullptr; }

    const TPrintSetUpModel& Settings() const { return FSettings; }
    TPrintSetUpModel& Settings() { return FSettings; }

    // Reads the stored settings, the stored printer and its limits, and the command-line options
    // into the settings in force. Whether a printer is installed; nothing is read without a store.
    bool ReadSettings();
    // The stored printer, at the end of the program (not under "Print").
    void StorePrinter();
    // The margin limits of the chosen printer, if it answers; otherwise the stored printer mode
    // is forgotten.
    std::optional<TPrintMarginLimits> PrinterLimits();

private:
    TPrintSetUpServices S;
    TPrintSetUpModel FSettings;
};

} // namespace tvm
