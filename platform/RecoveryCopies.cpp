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

QByteArray NativePath(const QString& Path) {
    return QFile::encodeName(Path);
}

// Opens and locks Path without waiting; -1 with errno set when it cannot.
int TryLock(const QString& Path, int Flags) {
    const int fd = ::open(NativePath(Path).constData(), Flags | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Whether fd is still the file at Path (it was not deleted and replaced
// between opening and locking).
bool SameFile(int Fd, const QString& Path) {
    struct stat a {
    }, b{};
    return ::fstat(Fd, &a) == 0 && ::stat(NativePath(Path).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

QString SystemError(int Error) {
    return QString::fromLocal8Bit(std::strerror(Error));
}

} // namespace

bool IsRecoveryCopyFileName(const QString& FileName) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{32}\\.tvmx$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(FileName).hasMatch();
}

QString RecoveryLockFileName(const QString& CopyPath) {
    QString lock = CopyPath;
    lock.chop(5); // ".tvmx"
    return lock + QStringLiteral(".lock");
}

TRecoveryCopyClaim::TRecoveryCopyClaim(const QString& Folder) {
    const QDir dir(Folder);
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
    throw std::runtime_error("no recovery copy name could be taken in " + Folder.toStdString());
}

TRecoveryCopyClaim::~TRecoveryCopyClaim() {
    QFile::remove(FFileName);
    QFile::remove(RecoveryLockFileName(FFileName));
    if (FLock >= 0) ::close(FLock);
}

std::vector<TRecoveryCopyEntry> ListRecoveryCopies(const QString& Folder) {
    std::vector<TRecoveryCopyEntry> copies;
    const QDir dir(Folder);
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

std::optional<std::size_t> NewestOrphanedCopy(const std::vector<TRecoveryCopyEntry>& Copies) {
    std::optional<std::size_t> newest;
    for (std::size_t i = 0; i < Copies.size(); ++i) {
        if (Copies[i].Live) continue;
        if (!newest || Copies[i].LastWrite > Copies[*newest].LastWrite) newest = i;
    }
    return newest;
}

bool DeleteOrphanedCopy(const QString& Path, QString* Error) {
    const QString lock = RecoveryLockFileName(Path);
    // Holding the lock while deleting keeps a run from claiming the name meanwhile.
    const int fd = TryLock(lock, 0);
    if (fd < 0 && errno == EWOULDBLOCK) {
        if (Error)
            *Error = QDir::toNativeSeparators(Path) + QStringLiteral(": ") +
                     QCoreApplication::translate("RecoveryCopies", "実行中のプログラムが使っています.");
        return false;
    }
    bool ok = true;
    QFile copy(Path);
    if (copy.exists() && !copy.remove()) {
        ok = false;
        if (Error) *Error = QDir::toNativeSeparators(Path) + QStringLiteral(": ") + copy.errorString();
    }
    if (ok && fd >= 0) QFile::remove(lock);
    if (fd >= 0) ::close(fd);
    return ok;
}

std::vector<QString> DeleteOrphanedCopies(const QString& Folder) {
    std::vector<QString> failures;
    for (const TRecoveryCopyEntry& entry : ListRecoveryCopies(Folder)) {
        if (entry.Live) continue;
        QString error;
        if (!DeleteOrphanedCopy(entry.Path, &error)) failures.push_back(error);
    }
    return failures;
}

} // namespace tvm
