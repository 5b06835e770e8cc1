// Clipboard text pasted into a list grid and list rows loaded into it, under every column set:
// no cell keeps a control character other than tabs and line breaks.
#include "FuzzSupport.h"
#include "sheets/ColumnMap.h"
#include "sheets/ListFormats.h"
#include "sheets/ListFrame.h"
#include "sheets/Sheet.h"

#include <cstdlib>

using namespace tvm;

namespace {

class TFrameHost : public IListFrameHost {
public:
    const TRectPackingOptions* ActiveSheetOptions() const override { return &Sheet.Options; }
    TSettingsIniFile* ColumnOrderStore() override { return nullptr; }
    const TSheet* ActiveSheetRecord() const override { return &Sheet; }
    TSheet Sheet;
};

void CheckCells(const TBoardSizeSetModel& frame) {
    for (int r = 0; r < frame.Grid.RowCount(); ++r)
        for (const std::string& cell : frame.Grid.RowCells(r))
            for (const char c : cell) {
                const auto u = static_cast<unsigned char>(c);
                if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F) std::abort();
            }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TFrameHost host;
    const std::string text(fuzz::Bytes(data, size));
    const std::vector<std::string> lines = SplitLines(text);
    // The first byte chooses the column set and the comment count.
    const int choice = size > 0 ? data[0] : 0;
    TBoardSizeSetModel frame("PartsBoardSizeSetFrame", &host);
    frame.Max2DXLength = 65000;
    frame.Max1DXLength = 130000;
    frame.MaxYLength = 65000;
    frame.SetDescriptionCount(1 + choice / kModeCount % 3);
    frame.SetMode(static_cast<TMode>(1 + choice % (kModeCount - 1)));
    try {
        frame.GridPaste({choice % 3, choice % 2, choice % 3, choice % 2}, text);
    } catch (const TPasteRefused&) {
    }
    CheckCells(frame);
    if (lines.size() <= 10000) {
        frame.LoadFromStringList(&lines);
        CheckCells(frame);
        std::vector<std::string> saved;
        frame.SaveToStringList(&saved);
        if (!lines.empty()) (void)frame.SetStrDataItemColNum(lines.front());
        frame.LoadFromStringList(&saved);
        CheckCells(frame);
        try {
            frame.ImportFromStringList(lines, 1 + choice % 3);
        } catch (const TListFormatError&) {
        }
        CheckCells(frame);
    }
    return 0;
}
