#pragma once
// The system's font configuration, read on a helper thread while the program starts: reading it
// takes several milliseconds, and the main thread's first font lookup then finds it read.

namespace tvm {

// Starts the helper (once). Until EndFontConfigPreload, the main thread need not wait for it: a
// lookup made meanwhile reads the configuration itself, as without the helper.
void PreloadFontConfig();
// Waits for the helper; called before the program's first window is made.
void EndFontConfigPreload();

} // namespace tvm
