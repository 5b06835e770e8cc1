// Sheet documents read with the program's page setup and part colour blocks: a refused document
// raises; a kept one passes its verification and is written back as well-formed UTF-8 that reads
// again.
#include "FuzzSupport.h"
#include "app/PrintDocumentBlocks.h"
#include "app/SheetXmlFixture.h"
#include "platform/TextEncoding.h"
#include "results/PartsColorList.h"
#include "results/PrintSetUpModel.h"

#include <cstdlib>
#include <stdexcept>

using namespace tvm;

namespace {

struct TBook {
    TSettingsIniFile Ini{fuzz::ScratchFile("blocks")};
    tvm::testing::TFakeShell Shell;
    tvm::testing::TCountingResults Results;
    TSheetBook Book{Ini, Shell, Results};
    tvm::testing::TXmlHost Host{Book};
    TPrintSetUpModel PrintSetUp;
    TPartsColorListModel Colors;
    TPrintDocumentBlocks Blocks{PrintSetUp, Colors, Ini};

    TBook() {
        Host.Blocks = &Blocks;
        Colors.SetDefaultSource({}, {});
        Colors.Assign(BuiltInColorList());
    }
    PSheet NewSheet() {
        Book.FreeAllSheets();
        Book.ClearTabs();
        PSheet s = Book.CreateSheet();
        Book.AppendTab({std::string(), s->Color, s});
        Book.ActiveSheet = s;
        return s;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TBook book;
    PSheet s = book.NewSheet();
    try {
        LoadFromXML(book.Host, fuzz::Bytes(data, size), s);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (s->RectPacking && !s->RectPacking->Check()) std::abort();
    book.Book.SaveGridData(s);
    const std::string saved = SaveToXML(book.Host, 0);
    if (FirstInvalidUtf8(saved) != std::string_view::npos) std::abort();
    PSheet again = book.NewSheet();
    try {
        LoadFromXML(book.Host, std::string_view(saved), again);
    } catch (const std::runtime_error&) {
        std::abort();
    }
    return 0;
}
