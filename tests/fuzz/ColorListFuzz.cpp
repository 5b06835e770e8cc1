// Colour list files: a list read whole writes back to the same list.
#include "FuzzSupport.h"
#include "results/PartsColorList.h"

#include <cstdlib>

using namespace tvm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TColorListRead read = ReadColorList(fuzz::Bytes(data, size));
    if (read.Problem != TColorListProblem::None) {
        if (!read.List.empty() || ColorListProblemText(read.Problem).isEmpty()) std::abort();
        return 0;
    }
    const TColorListRead again = ReadColorList(SaveColorList(read.List));
    if (again.Problem != TColorListProblem::None || again.List.size() != read.List.size()) std::abort();
    if (SaveColorList(again.List) != SaveColorList(read.List)) std::abort();
    return 0;
}
