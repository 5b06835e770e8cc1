#pragma once
// What the sheets need of the program, answered by the main window shell.

#include "sheets/ShellServices.h"

class QColor;

namespace tvm {

class IUserPresence;
class TCommandLine;
class TOptionsModel;

class TAppShellServices : public IShellServices {
public:
    // options: the options in force. presence: whether a user is present; without it the switch
    // "Run" alone answers. Both outlive the services.
    TAppShellServices(const TCommandLine& cmdLine, const TOptionsModel& options,
                      const IUserPresence* presence = nullptr);

    void AddExitCode(int code) override;
    void AddExitCodeText(int code, const std::string& text) override;
    bool RunSwitch() const override;
    bool Unattended() const override;
    double ProgramVersion() const override;
    TSheetOptionValues OptionValues() const override;
    std::string ApplicationTitle() const override;
    TColor ButtonFaceColor() const override;

private:
    const TCommandLine& FCommandLine;
    const TOptionsModel& FOptions;
    const IUserPresence* FPresence;
};

// The values the sheets read, taken from the options.
TSheetOptionValues SheetOptionValues(const TOptionsModel& options);

// A colour as the drawing records keep it (0x00BBGGRR).
TColor ToTColor(const QColor& color);

} // namespace tvm
