#pragma once
// The per-user folders of the program's temporary files and recovery copies.

#include <QString>

namespace tvm {

// The program's own folder for temporary files (mode 0700):
// $XDG_RUNTIME_DIR/tavelmorin, else the user's cache folder.
QString ProgramTempFolder();

// The folder of the recovery copies (mode 0700), which outlives a logout and a
// restart of the machine: $XDG_STATE_HOME/tavelmorin, else
// ~/.local/state/tavelmorin.
QString RecoveryFolder();

} // namespace tvm
