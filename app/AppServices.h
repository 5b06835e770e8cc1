#pragma once
// What the sheets need of the program, answered by the main window shell.

#include "sheets/ShellServices.h"

#include <functional>

class QColor;

namespace tvm {

class TCommandLine;
class TOptionsModel;

class TAppShellServices : public TShellServices {
public:
    // Options gives the options in force (the options dialog's), or null
    // before that dialog exists.
    TAppShellServices(const TCommandLine& CmdLine, std::function<const TOptionsModel*()> Options);

    void AddExitCode(int code) override;
    void AddExitCodeText(int code, const std::string& text) override;
    bool RunSwitch() const override;
    bool Unattended() const override;
    // The main window's answer to whether a user is present.
    void SetUnattended(std::function<bool()> Unattended) { FUnattended = std::move(Unattended); }
    double ProgramVersion() const override;
    TSheetOptionValues OptionValues() const override;
    std::string ApplicationTitle() const override;
    TColor ButtonFaceColor() const override;

private:
    const TCommandLine& FCommandLine;
    std::function<const TOptionsModel*()> FOptions;
    std::function<bool()> FUnattended;
};

// The values the sheets read, taken from the options.
TSheetOptionValues SheetOptionValues(const TOptionsModel& Options);

// A colour as the drawing records keep it (0x00BBGGRR).
TColor ToTColor(const QColor& Color);

} // namespace tvm
