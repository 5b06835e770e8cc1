#pragma once
// The per-user folder of the program's temporary files and recovery copies.

#include <QString>

namespace tvm {

// The program's own folder for temporary files and recovery copies (mode 0700):
// $XDG_RUNTIME_DIR/tavelmorin, else the user's cache folder.
QString ProgramTempFolder();

} // namespace tvm
