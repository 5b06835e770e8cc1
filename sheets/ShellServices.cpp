#include "sheets/ShellServices.h"

#include "platform/SystemInfo.h"

namespace tvm {

std::size_t TPlaceholderResultServices::GetProcessMemory() {
    return static_cast<std::size_t>(ResidentSetSize());
}

} // namespace tvm
