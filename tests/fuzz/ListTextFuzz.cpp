// List texts: CSV records (a malformed one raises), grid rows and lines.
#include "FuzzSupport.h"
#include "sheets/ListFormats.h"

using namespace tvm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Bytes(data, size);
    try {
        for (const auto& record : CsvParse(text))
            (void)CsvJoinRecord(record);
    } catch (const TListFormatError&) {
    }
    for (const std::string& line : SplitLines(text))
        (void)GridRowJoin(GridRowSplit(line));
    return 0;
}
