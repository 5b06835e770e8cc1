#pragma once
// The page setup in force: read from the store, the stored printer and its limits and the
// command line's page setup options, kept from start-up to shut-down. The page setup dialog
// shows and edits it; the composition, the preview and the sheet documents read it.

#include "results/PrintJob.h"
#include "results/PrintSetUpModel.h"

#include <QObject>
#include <QString>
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
class IPrintSetUpHost {
public:
    virtual ~IPrintSetUpHost() = default;
    // Where the settings are stored; null: nothing is read or stored.
    virtual TSettingsIniFile* Store() = 0;
    virtual IPrinter& ThePrinter() = 0;
    virtual std::vector<TPrintSheetChoice> Sheets() = 0;
    // The command line's page setup options.
    virtual IPrintOptionHost& Options() = 0;
    // No user present: no message, no dialog.
    virtual bool Unattended() = 0;
    // "Print": the page setup options wait for the printer options, which the print applies first.
    virtual bool PrintSwitch() = 0;
    virtual bool DebugMode() = 0;
    // The online help's page of a dialog.
    virtual void Help(const QString& page) = 0;
    virtual IMessageService& Messages() = 0;
    // The main window's font, the print font's default.
    virtual QString MainFontName() = 0;
};

// The page setup tells its observers when new settings were taken (Changed): what was composed
// from the old ones is out of date.
class TPrintSetUp : public QObject {
    Q_OBJECT
public:
    // Without a host nothing is read or stored until it gets one.
    explicit TPrintSetUp(IPrintSetUpHost* host = nullptr);

    // A new host; reads the settings with it (ReadSettings).
    bool SetHost(IPrintSetUpHost& host);
    IPrintSetUpHost* Host() const { return FHost; }
    TSettingsIniFile* Store() const { return FHost ? FHost->Store() : nullptr; }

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

signals:
    // The page setup dialog's OK took new settings.
    void Changed();

private:
    IPrintSetUpHost* FHost = nullptr;
    TPrintSetUpModel FSettings;
};

} // namespace tvm
