#include "platform/RecoveryCopies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvm {

namespace {

QByteArray NativePath(const QString& path) {
    return QFile::encodeName(path);
}

// Opens and locks path without waiting; -1 with errno set when it cannot.
int TryLock(const QString& path, int flags) {
    const int fd = ::open(NativePath(path).constData(), flags | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Whether fd is still the file at path (it was not deleted and replaced
// between opening and locking).
bool SameFile(int fd, const QString& path) {
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::stat(NativePath(path).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool IsRecoveryCopyFileName(const QString& fileName) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{32}\\.tvmx$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

QString RecoveryLockFileName(const QString& copyPath) {
    QString lock = copyPath;
    lock.chop(5); // ".tvmx"
    return lock + QStringLiteral(".lock");
}

TRecoveryCopyClaim::TRecoveryCopyClaim(const QString& folder) {
    const QDir dir(folder);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString copy =
            dir.filePath(QUuid::createUuid().toString(QUuid::Id128).toUpper() + QStringLiteral(".tvmx"));
        const QString lock = RecoveryLockFileName(copy);
        const int fd = TryLock(lock, O_CREAT | O_EXCL);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw std::runtime_error(QStringLiteral("%1: %2")
                                         .arg(QDir::toNativeSeparators(lock), SystemError(errno))
                                         .toStdString());
        }
        if (!SameFile(fd, lock)) {
            ::close(fd);
            continue;
        }
        FFileName = copy;
        FLock = fd;
        return;
    }
    throw std::runtime_error("no recovery copy name could be taken in " + folder.toStdString());
}

TRecoveryCopyClaim::~TRecoveryCopyClaim() {
    QFile::remove(FFileName);
    QFile::remove(RecoveryLockFileName(FFileName));
    if (FLock >= 0) ::close(FLock);
}

std::vector<TRecoveryCopyEntry> ListRecoveryCopies(const QString& folder) {
    std::vector<TRecoveryCopyEntry> copies;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!IsRecoveryCopyFileName(info.fileName())) continue;
        TRecoveryCopyEntry entry;
        entry.Path = info.absoluteFilePath();
        entry.LastWrite = info.lastModified();
        entry.Size = info.size();
        const int fd = TryLock(RecoveryLockFileName(entry.Path), 0);
        if (fd >= 0)
            ::close(fd);
        else
            entry.Live = errno == EWOULDBLOCK;
        copies.push_back(entry);
    }
    return copies;
}

std::optional<std::size_t> NewestOrphanedCopy(const std::vector<TRecoveryCopyEntry>& copies) {
    std::optional<std::size_t> newest;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (copies[i].Live) continue;
        if (!newest || copies[i].LastWrite > copies[*newest].LastWrite) newest = i;
    }
    return newest;
}

bool DeleteOrphanedCopy(const QString& path, QString* error) {
    const QString lock = RecoveryLockFileName(path);
    // Holding the lock while deleting keeps a run from claiming the name meanwhile.
    const int fd = TryLock(lock, 0);
    if (fd < 0 && errno == EWOULDBLOCK) {
        if (error)
            *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                     QCoreApplication::translate("RecoveryCopies", "実行中のプログラムが使っています.");
        return false;
    }
    bool ok = true;
    QFile copy(path);
    if (copy.exists() && !copy.remove()) {
        ok = false;
        if (error) *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + copy.errorString();
    }
    if (ok && fd >= 0) QFile::remove(lock);
    if (fd >= 0) ::close(fd);
    return ok;
}

std::vector<QString> DeleteOrphanedCopies(const QString& folder) {
    std::vector<QString> failures;
    for (const TRecoveryCopyEntry& entry : ListRecoveryCopies(folder)) {
        if (entry.Live) continue;
        QString error;
        if (!DeleteOrphanedCopy(entry.Path, &error)) failures.push_back(error);
    }
    return failures;
}

} // namespace tvm
