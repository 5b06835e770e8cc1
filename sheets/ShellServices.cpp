#include "sheets/ShellServices.h"

namespace tvm {

std::size_t TPlaceholderResultServices::GetProcessMemory()
{
    return 0;
}

} // namespace tvm
