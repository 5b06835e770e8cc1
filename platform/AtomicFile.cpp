#include "platform/AtomicFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvm {
namespace {

std::string ErrnoText(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " \"" + path.string() + "\": " + std::strerror(err);
}

void WriteAll(int fd, std::string_view data, const std::filesystem::path& path) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFileWriteError(ErrnoText("Cannot write", path, errno));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// A temporary file is named "." + the target's name + ".tvm-" + 12 hexadecimal digits + ".tmp", and its
// writer holds a lock on it until it is renamed over the target, so a file of that name whose lock can
// be taken was left by a writer that ended.
constexpr std::string_view kTempMark = ".tvm-";
constexpr std::string_view kTempEnd = ".tmp";
constexpr std::size_t kTempDigits = 12;

bool IsWriteFileName(std::string_view name) {
    const std::size_t tail = kTempMark.size() + kTempDigits + kTempEnd.size();
    if (name.size() < 2 + tail || name.front() != '.') return false;
    const std::string_view end = name.substr(name.size() - tail);
    if (end.substr(0, kTempMark.size()) != kTempMark || end.substr(end.size() - kTempEnd.size()) != kTempEnd)
        return false;
    for (const char c : end.substr(kTempMark.size(), kTempDigits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class TTempFile {
public:
    TTempFile(const std::filesystem::path& dir, const std::string& base, mode_t mode) {
        std::random_device rd;
        std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^
                            static_cast<std::uint64_t>(::getpid()));
        static const char digits[] = "0123456789abcdef";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string suffix;
            std::uint64_t r = gen();
            for (int i = 0; i < 12; ++i, r >>= 4)
                suffix += digits[r & 15];
            Path = dir / ("." + base + std::string(kTempMark) + suffix + std::string(kTempEnd));
            Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (Fd < 0) {
                if (errno != EEXIST)
                    throw EFileWriteError(ErrnoText("Cannot create a temporary file in", dir, errno));
                continue;
            }
            // Held until the file is renamed: a clean-up that found the file before the lock was taken
            // and removed it leaves the name to another file or none, and a new name is taken.
            struct stat own {
            }, named{};
            if (::flock(Fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(Fd, &own) == 0 &&
                ::lstat(Path.c_str(), &named) == 0 && SameFile(own, named))
                return;
            ::close(Fd);
            Fd = -1;
        }
        throw EFileWriteError(ErrnoText("Cannot create a temporary file in", dir, EEXIST));
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    ~TTempFile() {
        if (Fd >= 0) ::close(Fd);
        if (!Committed) ::unlink(Path.c_str());
    }
    std::filesystem::path Path;
    int Fd = -1;
    bool Committed = false;
};

} // namespace

void AtomicWriteFile(const std::filesystem::path& name, std::string_view data, TWriteFlush flush,
                     TFileAccess access) {
    const bool ownerOnly = access == TFileAccess::OwnerOnly;
    if (name.filename().empty()) throw EFileWriteError("No file name given: \"" + name.string() + "\"");
    // A link is followed: the file it names is replaced and the link stays.
    std::filesystem::path FileName = name;
    std::error_code ec;
    if (std::filesystem::is_symlink(name, ec)) {
        std::filesystem::path target = std::filesystem::canonical(name, ec);
        if (!ec) FileName = std::move(target);
    }
    // A device, pipe or socket cannot be replaced: the data goes straight into it.
    struct stat existing {};
    if (::stat(FileName.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
        !S_ISDIR(existing.st_mode)) {
        // Without waiting: a pipe nobody reads fails instead of hanging.
        const int fd = ::open(FileName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) throw EFileWriteError(ErrnoText("Cannot open", FileName, errno));
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        try {
            WriteAll(fd, data, FileName);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0) throw EFileWriteError(ErrnoText("Cannot close", FileName, errno));
        return;
    }
    std::filesystem::path dir = FileName.parent_path();
    if (dir.empty()) dir = ".";
    RemoveLeftoverWriteFiles(dir);
    // The temporary name adds 18 bytes to the target's; a long name is cut to stay within a name's length.
    TTempFile temp(dir, FileName.filename().string().substr(0, 200), ownerOnly ? 0600 : 0666);

    WriteAll(temp.Fd, data, temp.Path);
    struct stat st {};
    if (ownerOnly)
        ::fchmod(temp.Fd, 0600);
    else if (::stat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(temp.Fd, st.st_mode & 07777);
    if (flush == TWriteFlush::ToDisk && ::fsync(temp.Fd) != 0)
        throw EFileWriteError(ErrnoText("Cannot flush", temp.Path, errno));
    const int fd = temp.Fd;
    temp.Fd = -1;
    if (::close(fd) != 0) throw EFileWriteError(ErrnoText("Cannot close", temp.Path, errno));
    // The data is on disk before the rename, so after a crash the target holds either the old or the
    // new contents. The folder is not flushed as well: that would only make the new name durable
    // sooner, at the cost of a second wait on the disk per file.
    if (::rename(temp.Path.c_str(), FileName.c_str()) != 0)
        throw EFileWriteError(ErrnoText("Cannot replace", FileName, errno));
    temp.Committed = true;
}

void RemoveLeftoverWriteFiles(const std::filesystem::path& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!IsWriteFileName(name)) continue;
        const std::filesystem::path path = folder / std::string(name);
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Removed only while its lock is ours and the name still names the file locked.
        struct stat locked {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && SameFile(locked, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

std::string ReadWholeFile(const std::filesystem::path& fileName, std::uint64_t maxSize) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(ErrnoText("Cannot open", fileName, errno));
    // A file known to be larger is refused before anything of it is read.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > maxSize) {
        ::close(fd);
        throw std::runtime_error("File too large: \"" + fileName.string() + "\"");
    }
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw std::runtime_error(ErrnoText("Cannot read", fileName, err));
        }
        if (n == 0) break;
        if (data.size() + static_cast<std::uint64_t>(n) > maxSize) {
            ::close(fd);
            throw std::runtime_error("File too large: \"" + fileName.string() + "\"");
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

std::filesystem::path FsPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

} // namespace tvm
