// Whole-file writes that never leave a half-written target behind.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tvm {

class EFileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether a whole-file write waits until the data is on disk before it replaces the target. A file
// that only has to outlive the program, not the machine, need not.
enum class TWriteFlush { ToDisk, None };

// Who may read the written file: as the existing target allowed (a new file as the umask allows), or
// the user alone (0600, also for a target that allowed more).
enum class TFileAccess { AsBefore, OwnerOnly };

// Writes data to a new temporary file in the folder of fileName, flushes it to disk (unless flush says
// not to) and renames it over fileName. On any failure the earlier file stays untouched, the temporary
// file is removed and EFileWriteError is thrown. An existing target keeps its permission bits. A link is
// followed to the file it names; a device, pipe or socket is written to directly (a pipe without a
// reader fails).
void AtomicWriteFile(const std::filesystem::path& fileName, std::string_view data,
                     TWriteFlush flush = TWriteFlush::ToDisk, TFileAccess access = TFileAccess::AsBefore);

// Removes the temporary files that whole-file writes left in folder (not below it) when their writer
// ended before it was done: only files of this user named as those writes name theirs and no longer
// held by a running writer. Every whole-file write does it for the folder it writes to. Failures are
// ignored: what cannot be removed stays.
void RemoveLeftoverWriteFiles(const std::filesystem::path& folder);

// Reads a whole file; throws std::runtime_error when it cannot be read or holds more than maxSize bytes
// (a regular file larger than that before any of it is read).
std::string ReadWholeFile(const std::filesystem::path& fileName, std::uint64_t maxSize);

// A file name as the file system takes it (QFile's file-name encoding).
std::filesystem::path FsPath(const QString& fileName);

} // namespace tvm
