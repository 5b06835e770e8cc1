// Sheet documents (with their stored results) and the older binary projects, read into a sheet
// book: a refused document raises; whatever is kept passes its verification.
#include "FuzzSupport.h"
#include "app/SheetXmlFixture.h"

#include <cstdlib>
#include <stdexcept>

using namespace tvm;

namespace {

struct TBook {
    TSettingsIniFile Ini{fuzz::ScratchFile("book")};
    tvm::testing::TFakeShell Shell;
    tvm::testing::TCountingResults Results;
    TSheetBook Book{Ini, Shell, Results};
    tvm::testing::TXmlHost Host{Book};

    PSheet NewSheet() {
        PSheet s = Book.CreateSheet();
        Book.AppendTab({std::string(), s->Color, s});
        Book.ActiveSheet = s;
        return s;
    }
    void CheckKept(PSheet s) {
        if (s->RectPacking && !s->RectPacking->Check()) std::abort();
        Book.FreeAllSheets();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TBook book;
    const std::string_view bytes = fuzz::Bytes(data, size);
    PSheet s = book.NewSheet();
    try {
        LoadFromXML(book.Host, bytes, s);
    } catch (const std::runtime_error&) {
    }
    book.CheckKept(s);
    s = book.NewSheet();
    try {
        LoadFromTvmp(book.Host, bytes, s);
    } catch (const std::runtime_error&) {
    }
    book.CheckKept(s);
    return 0;
}
