#include "platform/RecoveryCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tvm {
namespace {

class RecoveryCopiesTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return QDir(Dir.path()).filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes, const QDateTime& time) const {
        const QString path = PathOf(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.flush();
        f.setFileTime(time, QFileDevice::FileModificationTime);
        f.close();
        return path;
    }
    // Another running instance: a child process that holds the lock of a copy until it is killed.
    pid_t HoldInChild(const QString& copyPath) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const QByteArray lock = QFile::encodeName(RecoveryLockFileName(copyPath));
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(lock.constData(), O_CREAT | O_RDWR, 0600);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        char ok = 0;
        (void)!::read(ready[0], &ok, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_EQ(ok, 'y');
        return pid;
    }
    static void Kill(pid_t pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    QTemporaryDir Dir;
    const QDateTime T0 = QDateTime::currentDateTime().addSecs(-600);
};

TEST_F(RecoveryCopiesTest, OnlyNamesOf32HexDigitsCount) {
    EXPECT_TRUE(IsRecoveryCopyFileName(QStringLiteral("0123456789ABCDEF0123456789ABCDEF.tvmx")));
    EXPECT_TRUE(IsRecoveryCopyFileName(QStringLiteral("0123456789abcdef0123456789ABCDEF.TVMX")));
    for (const char* other :
         {"0123456789ABCDEF0123456789ABCDE.tvmx", "0123456789ABCDEF0123456789ABCDEF0.tvmx",
          "0123456789ABCDEF0123456789ABCDEG.tvmx", "0123456789ABCDEF0123456789ABCDEF.xml",
          "0123456789ABCDEF0123456789ABCDEF.tvmx.lock", "project.tvmx"})
        EXPECT_FALSE(IsRecoveryCopyFileName(QString::fromLatin1(other))) << other;
}

TEST_F(RecoveryCopiesTest, NewestOrphanedCopyIsChosen) {
    const QString older = Write(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.tvmx"), "old", T0);
    const QString newer =
        Write(QStringLiteral("BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.tvmx"), "new", T0.addSecs(60));
    Write(QStringLiteral("CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC.tvmx"), "31 digits", T0.addSecs(120));
    Write(QStringLiteral("DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD.xml"), "other extension", T0.addSecs(120));
    const std::vector<TRecoveryCopyEntry> copies = ListRecoveryCopies(Dir.path());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].Path, older);
    EXPECT_EQ(copies[1].Size, 3);
    EXPECT_FALSE(copies[0].Live);
    EXPECT_EQ(NewestOrphanedCopy(copies), std::optional<std::size_t>(1));
    // Equal times: the first listed stays chosen.
    std::vector<TRecoveryCopyEntry> tie = copies;
    tie[1].LastWrite = tie[0].LastWrite;
    EXPECT_EQ(NewestOrphanedCopy(tie), std::optional<std::size_t>(0));
    EXPECT_FALSE(NewestOrphanedCopy({}).has_value());
    // Deleting leaves the files of other names alone.
    EXPECT_TRUE(DeleteOrphanedCopies(Dir.path()).empty());
    EXPECT_FALSE(QFile::exists(older));
    EXPECT_FALSE(QFile::exists(newer));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(RecoveryCopiesTest, LiveCopiesOfOtherInstancesAreLeftAlone) {
    // Two running instances: this one (a claim) and a child process; plus a copy whose program died.
    TRecoveryCopyClaim own(Dir.path());
    Write(QFileInfo(own.FileName()).fileName(), "own run", T0.addSecs(30));
    const QString other =
        Write(QStringLiteral("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE.tvmx"), "other run", T0.addSecs(90));
    const pid_t child = HoldInChild(other);
    const QString crashed = Write(QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.tvmx"), "crashed", T0);

    std::vector<TRecoveryCopyEntry> copies = ListRecoveryCopies(Dir.path());
    ASSERT_EQ(copies.size(), 3u);
    int live = 0;
    for (const TRecoveryCopyEntry& c : copies)
        live += c.Live;
    EXPECT_EQ(live, 2);
    // The crashed copy is offered though it is the oldest.
    const std::optional<std::size_t> chosen = NewestOrphanedCopy(copies);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(copies[*chosen].Path, crashed);

    QString error;
    EXPECT_FALSE(DeleteOrphanedCopy(other, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(DeleteOrphanedCopies(Dir.path()).empty());
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(own.FileName()));
    EXPECT_FALSE(QFile::exists(crashed));

    // Once the other instance is killed its copy is an orphan: offered and deleted with its lock file.
    Kill(child);
    copies = ListRecoveryCopies(Dir.path());
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_TRUE(NewestOrphanedCopy(copies).has_value());
    EXPECT_EQ(copies[*NewestOrphanedCopy(copies)].Path, other);
    EXPECT_TRUE(DeleteOrphanedCopy(other));
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_FALSE(QFile::exists(RecoveryLockFileName(other)));
    EXPECT_TRUE(DeleteOrphanedCopy(other)); // already gone
}

TEST_F(RecoveryCopiesTest, ClaimCleansUpAfterItself) {
    QString copy;
    {
        TRecoveryCopyClaim claim(Dir.path());
        copy = claim.FileName();
        EXPECT_TRUE(IsRecoveryCopyFileName(QFileInfo(copy).fileName()));
        EXPECT_EQ(QFileInfo(copy).fileName(), QFileInfo(copy).fileName().toUpper().replace(".TVMX", ".tvmx"));
        EXPECT_TRUE(QFile::exists(RecoveryLockFileName(copy)));
        Write(QFileInfo(copy).fileName(), "project", T0);
        TRecoveryCopyClaim second(Dir.path());
        EXPECT_NE(second.FileName(), copy);
    }
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QDir(Dir.path()).isEmpty());
    EXPECT_THROW(TRecoveryCopyClaim(Dir.filePath(QStringLiteral("missing/folder"))), std::runtime_error);
}

} // namespace
} // namespace tvm
