#pragma once
// Recovery copies: the project as it stood when a run started, kept in the
// program's temporary folder while the run is active. Several instances share
// the folder, so each copy has a lock file beside it that its instance holds
// for as long as the run lasts; the system releases the lock when the process
// ends in any way, so a copy whose lock can be taken belongs to no running
// program.

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tvm {

// 32 hexadecimal digits followed by ".tvmx" (any letter case).
bool IsRecoveryCopyFileName(const QString& fileName);

// The lock file of a copy: its name with ".lock" in place of ".tvmx".
QString RecoveryLockFileName(const QString& copyPath);

// The claim of one run on its copy: a fresh name and the held lock.
class TRecoveryCopyClaim {
public:
    // Takes a new name in folder (32 upper-case hexadecimal digits) and its
    // lock. Throws std::runtime_error when the folder cannot hold the lock.
    explicit TRecoveryCopyClaim(const QString& folder);
    // Deletes the copy and the lock file, then releases the lock.
    ~TRecoveryCopyClaim();
    TRecoveryCopyClaim(const TRecoveryCopyClaim&) = delete;
    TRecoveryCopyClaim& operator=(const TRecoveryCopyClaim&) = delete;

    // The full path the copy is written to.
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    int FLock = -1;
};

struct TRecoveryCopyEntry {
    QString Path;
    QDateTime LastWrite;
    qint64 Size = 0;
    bool Live = false; // its program is still running
};

// The recovery copies directly in folder, in the order of their names.
std::vector<TRecoveryCopyEntry> ListRecoveryCopies(const QString& folder);

// The newest copy whose program is gone; among equal times the first listed.
std::optional<std::size_t> NewestOrphanedCopy(const std::vector<TRecoveryCopyEntry>& copies);

// Deletes a copy (and its lock file) unless its program still runs. Returns
// false with error set when the copy is live or cannot be deleted; a copy
// that no longer exists counts as deleted.
bool DeleteOrphanedCopy(const QString& path, QString* error = nullptr);

// Deletes every copy of folder whose program is gone; returns the messages of
// those that could not be deleted.
std::vector<QString> DeleteOrphanedCopies(const QString& folder);

} // namespace tvm
