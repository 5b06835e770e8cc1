#include "platform/ZipArchive.h"

#include <algorithm>
#include <zip.h>

namespace tvm {
namespace {

std::string ArchiveError(zip_t* za) {
    const char* s = za ? zip_strerror(za) : nullptr;
    return s ? s : "unknown error";
}

std::string CodeError(int code) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string s = zip_error_strerror(&err);
    zip_error_fini(&err);
    return s;
}

bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

} // namespace

std::string BuildZipArchive(const std::vector<TZipEntryData>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        std::string msg = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw EZipError("Cannot create an archive: " + msg);
    }
    zip_source_keep(buffer);
    zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!za) {
        std::string msg = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(buffer);
        throw EZipError("Cannot create an archive: " + msg);
    }
    zip_error_fini(&error);
    auto fail = [&](const std::string& what) {
        const std::string msg = what + ": " + ArchiveError(za);
        zip_discard(za);
        zip_source_free(buffer);
        throw EZipError(msg);
    };
    for (const TZipEntryData& e : entries) {
        // The archive keeps pointers into entries until it is closed below.
        zip_source_t* src = zip_source_buffer(za, e.Data.data(), e.Data.size(), 0);
        if (!src) fail("Cannot add \"" + e.Name + "\"");
        const zip_flags_t enc = IsAscii(e.Name) ? ZIP_FL_ENC_GUESS : ZIP_FL_ENC_UTF_8;
        const zip_int64_t idx = zip_file_add(za, e.Name.c_str(), src, enc);
        if (idx < 0) {
            zip_source_free(src);
            fail("Cannot add \"" + e.Name + "\"");
        }
        if (zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 0) != 0)
            fail("Cannot compress \"" + e.Name + "\"");
    }
    if (zip_close(za) != 0) fail("Cannot write the archive");

    std::string out;
    if (zip_source_open(buffer) != 0) {
        zip_source_free(buffer);
        throw EZipError("Cannot read back the archive");
    }
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(buffer, chunk, sizeof chunk);
        if (n < 0) {
            zip_source_close(buffer);
            zip_source_free(buffer);
            throw EZipError("Cannot read back the archive");
        }
        if (n == 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    zip_source_close(buffer);
    zip_source_free(buffer);
    return out;
}

struct TZipReader::TImpl {
    zip_t* Archive = nullptr;
    // Also runs when the reader's constructor throws after opening.
    ~TImpl() {
        if (Archive) zip_discard(Archive);
    }
};

TZipReader::TZipReader(const std::filesystem::path& fileName, const TZipReadLimits& limits)
    : FImpl(std::make_unique<TImpl>()), FLimits(limits), FFileName(fileName.string()) {
    int code = 0;
    FImpl->Archive = zip_open(fileName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!FImpl->Archive) throw EZipError("Cannot open the archive \"" + FFileName + "\": " + CodeError(code));
    const zip_int64_t n = zip_get_num_entries(FImpl->Archive, 0);
    if (n < 0) throw EZipError("Cannot read the archive \"" + FFileName + "\"");
    if (static_cast<std::uint64_t>(n) > FLimits.MaxEntries)
        throw EZipError("Too many entries in the archive \"" + FFileName + "\"");
    FCount = static_cast<std::uint64_t>(n);
}

TZipReader::~TZipReader() = default;

std::string TZipReader::Name(std::uint64_t index) const {
    if (index >= FCount) throw EZipError("No entry " + std::to_string(index) + " in \"" + FFileName + "\"");
    const char* name = zip_get_name(FImpl->Archive, index, ZIP_FL_ENC_GUESS);
    if (!name)
        throw EZipError("Cannot read an entry name of \"" + FFileName +
                        "\": " + ArchiveError(FImpl->Archive));
    return name;
}

std::string TZipReader::Read(std::uint64_t index, std::uint64_t maxSize) {
    if (index >= FCount) throw EZipError("No entry " + std::to_string(index) + " in \"" + FFileName + "\"");
    const std::uint64_t limit = std::min(maxSize, FLimits.MaxEntrySize);
    auto tooLarge = [&] {
        return EZipError("The entry \"" + Name(index) + "\" of \"" + FFileName +
                         "\" is larger than allowed (" + std::to_string(limit) + " bytes)");
    };
    // The size in the directory may lie; the bounds apply to what inflating really gives. An entry that
    // says it is larger is not opened at all.
    zip_stat_t st;
    zip_stat_init(&st);
    const bool sized = zip_stat_index(FImpl->Archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    if (sized && st.size > limit) throw tooLarge();
    zip_file_t* f = zip_fopen_index(FImpl->Archive, index, 0);
    if (!f) throw EZipError("Cannot open an entry of \"" + FFileName + "\": " + ArchiveError(FImpl->Archive));
    std::string data;
    if (sized && st.size <= (std::uint64_t(1) << 24)) data.reserve(static_cast<std::size_t>(st.size));
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(f, chunk, sizeof chunk);
        if (n < 0) {
            const std::string msg = zip_file_strerror(f);
            zip_fclose(f);
            throw EZipError("Cannot read an entry of \"" + FFileName + "\": " + msg);
        }
        if (n == 0) break;
        const auto un = static_cast<std::uint64_t>(n);
        if (data.size() + un > limit) {
            zip_fclose(f);
            throw tooLarge();
        }
        if (FTotalRead + un > FLimits.MaxTotalSize) {
            zip_fclose(f);
            throw EZipError("The entries of \"" + FFileName + "\" are larger than allowed");
        }
        data.append(chunk, static_cast<std::size_t>(n));
        FTotalRead += un;
    }
    if (zip_fclose(f) != 0)
        throw EZipError("Cannot read an entry of \"" + FFileName + "\": checksum or format error");
    return data;
}

} // namespace tvm
