#pragma once
// The switch words of the command line and of batch lines, each given as
// "/Word" or "-Word" in any letter case.

#include <QString>

namespace tvm {

// Unattended: no message boxes, no questions; the run ends the program.
inline const QString SwitchRun = QStringLiteral("Run");
// Prints the result at the end of the run.
inline const QString SwitchPrint = QStringLiteral("Print");
// Shows the debug pages and commands.
inline const QString SwitchDebugMode = QStringLiteral("DebugMode");
// With "/ConfigFile=": the settings in force are not put back at the end.
inline const QString SwitchNoSaveCurrentConfig = QStringLiteral("NoSaveCurrentConfig");
// The main window opens at its default place and size.
inline const QString SwitchDefaultPosition = QStringLiteral("DefaultPosition");
// Registers the project file type and ends the program.
inline const QString SwitchRegisterFileType = QStringLiteral("RegisterFileType");

} // namespace tvm
