// The project container (ZIP): every entry within the project's limits reads or raises; the whole
// container opens into a sheet book, its header entry and sheet documents included.
#include "FuzzSupport.h"
#include "app/ProjectFiles.h"
#include "app/SheetXmlFixture.h"
#include "platform/AtomicFile.h"
#include "platform/ZipArchive.h"

#include <cstdlib>
#include <stdexcept>

using namespace tvm;

namespace {

struct TBook {
    TSettingsIniFile Ini{fuzz::ScratchFile("container")};
    tvm::testing::TFakeShell Shell;
    tvm::testing::TCountingResults Results;
    TSheetBook Book{Ini, Shell, Results};
    tvm::testing::TXmlHost Host{Book};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString file = fuzz::ScratchFile("project.tvmx");
    static TBook book;
    fuzz::WriteFile(file, data, size);
    try {
        TZipReader zip(FsPath(file), ProjectReadLimits());
        for (std::uint64_t i = 0; i < zip.Count(); ++i) {
            if (SameTextAscii(zip.Name(i), FileHeaderEntryName))
                (void)ReadTotalSumPanelSawCount(zip.Read(i, std::uint64_t(1) << 20));
            else
                (void)zip.Read(i);
        }
    } catch (const std::runtime_error&) {
    }
    book.Book.FreeAllSheets();
    book.Book.ClearTabs();
    TSheetBookContainerHost container(book.Host);
    (void)LoadFromZipFile(container, FsPath(file));
    // Whatever was opened, at least one sheet, every kept result sound.
    if (book.Book.Tabs().empty()) std::abort();
    for (const TSheetTab& tab : book.Book.Tabs())
        if (tab.Sheet && tab.Sheet->RectPacking && !tab.Sheet->RectPacking->Check()) std::abort();
    return 0;
}
