// Writers killed with SIGKILL at random moments leave the old or the new file, never a broken one:
// whole-file writes (the project save), the settings store and text files (the error log).
#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"
#include "platform/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tvm {
namespace {

QByteArray Slurp(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `write(i)` for i = 0, 1, 2, ... in a child process, kills it after a random delay, and
// returns the file as the kill left it.
QByteArray KilledWhileWriting(const QString& file, const std::function<void(int)>& write,
                              std::mt19937& random) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (int i = 0;; ++i)
            write(i);
    }
    EXPECT_GT(child, 0);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    return Slurp(file);
}

// Two contents a writer alternates between; large enough that a write takes a while.
QByteArray Content(int i) {
    return QByteArray(200000 + (i % 2) * 1000, static_cast<char>('a' + i % 2));
}

class KillDuringWriteTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    std::mt19937 Random{24};
    static constexpr int kTrials = 6;
};

TEST_F(KillDuringWriteTest, AWholeFileWriteLeavesTheOldOrTheNewFile) {
    const QString file = Dir.filePath(QStringLiteral("project.tvmx"));
    AtomicWriteFile(FsPath(file), Content(1).toStdString());
    for (int trial = 0; trial < kTrials; ++trial) {
        const QByteArray left = KilledWhileWriting(
            file, [&](int i) { AtomicWriteFile(FsPath(file), Content(i).toStdString()); }, Random);
        EXPECT_TRUE(left == Content(0) || left == Content(1))
            << "trial " << trial << ", " << left.size() << " bytes";
    }
}

TEST_F(KillDuringWriteTest, ATextFileWriteLeavesTheOldOrTheNewFile) {
    const QString file = Dir.filePath(QStringLiteral("log.txt"));
    auto text = [](int i) { return QString::fromLatin1(Content(i)) + QStringLiteral("\r\n記録"); };
    WriteTextFile(file, text(1), TTextEncoding::Utf8);
    for (int trial = 0; trial < kTrials; ++trial) {
        const QByteArray left = KilledWhileWriting(
            file, [&](int i) { WriteTextFile(file, text(i), TTextEncoding::Utf8); }, Random);
        const QString read = DecodeText(left, TTextEncoding::ByBom);
        EXPECT_TRUE(read == text(0) || read == text(1))
            << "trial " << trial << ", " << left.size() << " bytes";
    }
}

TEST_F(KillDuringWriteTest, ASettingsWriteLeavesAStoreThatReads) {
    const QString folder = Dir.filePath(QStringLiteral("config"));
    const QString big = QString::fromLatin1(Content(0));
    {
        TSettingsStore store(folder);
        store.SetValue(QStringLiteral("Option"), QStringLiteral("Big"), TSettingValue::FromString(big));
        store.SetValue(QStringLiteral("Option"), QStringLiteral("N"), TSettingValue::FromInteger(-1));
    }
    for (int trial = 0; trial < kTrials; ++trial) {
        KilledWhileWriting(
            folder + QStringLiteral("/settings.store"),
            [&](int i) {
                TSettingsStore store(folder);
                store.SetValue(QStringLiteral("Option"), QStringLiteral("N"), TSettingValue::FromInteger(i));
            },
            Random);
        TSettingsStore store(folder);
        const auto n = store.Value(QStringLiteral("Option"), QStringLiteral("N"));
        ASSERT_TRUE(n.has_value()) << "trial " << trial;
        EXPECT_EQ(n->Type, TSettingType::Integer);
        EXPECT_EQ(store.Value(QStringLiteral("Option"), QStringLiteral("Big")),
                  TSettingValue::FromString(big));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/settings.store.damaged"))) << "trial " << trial;
    }
}

// A writer killed part way leaves its temporary file; the next write to the folder removes it, but never
// the temporary file of a writer still at work nor any other file.
TEST_F(KillDuringWriteTest, AKilledWritersTemporaryFileGoesWithTheNextWrite) {
    const QString file = Dir.filePath(QStringLiteral("project.tvmx"));
    const auto leftovers = [&] {
        return QDir(Dir.path()).entryList({QStringLiteral(".project.tvmx.*")}, QDir::Files | QDir::Hidden);
    };
    AtomicWriteFile(FsPath(file), Content(1).toStdString());
    // Kills writers until one leaves its temporary file (most do).
    QStringList left;
    for (int trial = 0; trial < 200 && left.isEmpty(); ++trial) {
        KilledWhileWriting(
            file, [&](int i) { AtomicWriteFile(FsPath(file), Content(i).toStdString()); }, Random);
        left = leftovers();
    }
    ASSERT_EQ(left.size(), 1) << "no killed writer left its temporary file";
    const QString leftover = QDir(Dir.path()).filePath(left.front());

    // A writer still at work holds the lock on its file; other files only look alike, or are no files.
    const QString live = Dir.filePath(QStringLiteral(".other.xml.tvm-0123456789ab.tmp"));
    QFile liveFile(live);
    ASSERT_TRUE(liveFile.open(QIODevice::WriteOnly));
    ASSERT_EQ(::flock(liveFile.handle(), LOCK_EX | LOCK_NB), 0);
    const QStringList others = {QStringLiteral("notes.tmp"),
                                QStringLiteral(".notes.tmp"),
                                QStringLiteral(".a.tvm-0123456789AB.tmp"),
                                QStringLiteral(".a.tvm-0123456789a.tmp"),
                                QStringLiteral(".a.tvm-0123456789ab.tmp.txt"),
                                QStringLiteral("a.tvm-0123456789ab.tmp")};
    for (const QString& name : others) {
        QFile f(Dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral(".d.tvm-0123456789ab.tmp")));
    ASSERT_TRUE(QFile::link(leftover, Dir.filePath(QStringLiteral(".l.tvm-0123456789ab.tmp"))));

    // A write of another file of the folder.
    AtomicWriteFile(FsPath(Dir.filePath(QStringLiteral("settings.store"))), "x");
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(live));
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(Dir.filePath(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(Dir.filePath(QStringLiteral(".d.tvm-0123456789ab.tmp"))).isDir());
    EXPECT_TRUE(QFileInfo(Dir.filePath(QStringLiteral(".l.tvm-0123456789ab.tmp"))).isSymLink());
    // The killed writer's target is whole.
    const QByteArray target = Slurp(file);
    EXPECT_TRUE(target == Content(0) || target == Content(1));
}

} // namespace
} // namespace tvm
