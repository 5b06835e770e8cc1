// The project container (ZIP): every entry within the project's limits reads or raises.
#include "FuzzSupport.h"
#include "app/ProjectFiles.h"
#include "platform/AtomicFile.h"
#include "platform/ZipArchive.h"

#include <stdexcept>

using namespace tvm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString file = fuzz::ScratchFile("project.tvmx");
    fuzz::WriteFile(file, data, size);
    try {
        TZipReader zip(FsPath(file), ProjectReadLimits());
        for (std::uint64_t i = 0; i < zip.Count(); ++i) {
            (void)zip.Name(i);
            (void)zip.Read(i);
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
