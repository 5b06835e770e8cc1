#pragma once
// The program's user-interface font family.

#include <QString>

namespace tvm {

// The first installed of "Yu Gothic UI", "Meiryo UI", "MS UI Gothic" and
// "Tahoma", else a CJK-capable fallback ("Noto Sans CJK JP" when installed).
QString UIFontName();

} // namespace tvm
