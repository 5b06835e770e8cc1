// ZIP archives built in memory and read with bounds on what a file may make us allocate.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvm {

class EZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TZipEntryData {
    std::string Name; // UTF-8
    std::string Data;
};

// Builds an archive whose entries are compressed with Deflate and whose names are stored as UTF-8
// (with the language-encoding flag where a name is not plain ASCII). Throws EZipError.
std::string BuildZipArchive(const std::vector<TZipEntryData>& entries);

struct TZipReadLimits {
    std::uint64_t MaxEntries = 10000;
    std::uint64_t MaxEntrySize = std::uint64_t(1) << 30; // uncompressed bytes of one entry
    std::uint64_t MaxTotalSize = std::uint64_t(1) << 31; // uncompressed bytes read over all entries
};

// An archive opened for reading. Every failure (not an archive, truncated, inconsistent, checksum
// mismatch, over a limit) throws EZipError.
class TZipReader {
public:
    TZipReader(const std::filesystem::path& fileName, const TZipReadLimits& limits = {});
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    std::uint64_t Count() const { return FCount; }
    // The entry's name as UTF-8.
    std::string Name(std::uint64_t index) const;
    // The entry's uncompressed bytes, read in full and checked against its checksum. An entry of more
    // than maxSize bytes (or the limits' entry size) is refused before more than that is inflated.
    std::string Read(std::uint64_t index, std::uint64_t maxSize = UINT64_MAX);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    std::uint64_t FCount = 0;
    TZipReadLimits FLimits;
    std::uint64_t FTotalRead = 0;
    std::string FFileName;
};

} // namespace tvm
