// What the sheets need of the program around them: the shell (exit codes, the "Run" switch,
// the program's version, the options that the options dialog holds) and the result views.
// The program implements these; tests use their own doubles.
#pragma once

#include "engine/ExitCode.h"
#include "engine/Records.h"
#include "platform/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tvm {

// Options of the options dialog that the sheets read.
struct TSheetOptionValues {
    bool YieldIncSawTrimming = false;
    bool ShowPanelNumber = true;
    bool NoReCalc = false;
    bool ShowTrimming = true;
    TQuantityIndication QuantityIndication = qiNone;
    std::string Classifier1D; // as typed; empty gives the built-in label
    std::string Classifier2D;
    std::int32_t PartsAlignment1DIndex = 0; // 0 left, any other right
    std::int32_t PartsAlignment2DIndex = 0; // a TPartsAlignment
    // The highest cutting-process number drawn at the cuts of 2D layouts; 0 draws none.
    std::int32_t DrawRotationsNumberLimit = 0;
};

class IShellServices {
public:
    virtual ~IShellServices() = default;
    // Records an exit code (the last one reported becomes the process exit code).
    virtual void AddExitCode(int code) = 0;
    // The same, with the text the error log gives the code in place of its own (what went wrong:
    // the file, the setting, the reason).
    virtual void AddExitCodeText(int code, const std::string& text) {
        (void)text;
        AddExitCode(code);
    }
    // The switch "Run" is in force: no questions, no message boxes.
    virtual bool RunSwitch() const = 0;
    // No user is present ("Run", "Print", a batch file, the unattended finish): what goes wrong is
    // recorded with its exit code, never shown.
    virtual bool Unattended() const { return RunSwitch(); }
    // The program's version number (product version read with '.' as decimal separator).
    virtual double ProgramVersion() const = 0;
    virtual TSheetOptionValues OptionValues() const = 0;
    // The application title: window caption base and message box caption.
    virtual std::string ApplicationTitle() const = 0;
    // The visual style's button-face colour (a new sheet's tab colour).
    virtual TColor ButtonFaceColor() const = 0;
};

// The result views and the solve command, as the sheets call them.
class IResultServices {
public:
    virtual ~IResultServices() = default;
    // A run is active (the progress panel is shown).
    virtual bool RunActive() const = 0;
    // Shows the active sheet's result in every view.
    virtual void ZKPDone() = 0;
    virtual void UpdatePrintActions() = 0;
    // Empties and hides the result views of the active sheet (its results were freed).
    virtual void ResetResultViews() = 0;
    // Refills the used-stock grid from the active sheet's shown result.
    virtual void FillUsedSourceGrid() = 0;
    virtual void RepaintLayoutView() = 0;
    // The switch between the two 1D results: on = longest remnants.
    virtual void SetPlacementPriority1DSwitch(bool on, bool enabled, bool panelVisible) = 0;
    // The process's resident memory in bytes, 0 when it cannot be read.
    virtual std::size_t GetProcessMemory() = 0;
    // The candidate list's current scroll origin.
    virtual TPoint CandidateListOrigin() const = 0;
    // Encoding of an export encoding index.
    virtual TTextEncoding GetExportEncoding(int index) const = 0;
};

} // namespace tvm
