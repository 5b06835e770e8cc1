#pragma once
// The program's options: one model, owned by the program from start-up to
// shut-down and read from and written to the settings store. Windows read it
// here; the options dialog edits a copy and commits it on OK.

#include "app/OptionsModel.h"

#include <QObject>

namespace tvm {

class TSettingsIniFile;

class TOptionsService : public QObject {
    Q_OBJECT
public:
    // Reads every setting from the store (SwapXY included). styleNames are the visual styles the
    // program offers.
    TOptionsService(TSettingsIniFile& ri, bool debugMode,
                    QStringList styleNames = {QStringLiteral("Windows")});

    const TOptionsModel& Options() const { return FOptions; }
    // The options changed in place by the program's own steps (a project being
    // read, the command line); they call Apply() when done.
    TOptionsModel& Model() { return FOptions; }

    // An edited copy becomes the options.
    void Commit(const TOptionsModel& edited);
    // Tells the windows that the options changed (the dialog's OK, a project read).
    void Apply() { emit Changed(); }

    // The size order as stored when the program started.
    bool SwapXYAtStart() const { return FSwapXYAtStart; }

    void ReadReg();
    // Every setting but SwapXY, then the store is flushed.
    void WriteReg() const;

signals:
    void Changed();

private:
    TSettingsIniFile& FRI;
    bool FDebugMode;
    QStringList FStyleNames;
    bool FSwapXYAtStart = false;
    TOptionsModel FOptions;
};

} // namespace tvm
