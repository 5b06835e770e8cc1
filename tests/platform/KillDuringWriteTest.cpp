// Writers killed with SIGKILL at random moments leave the old or the new file, never a broken one:
// whole-file writes (the project save), the settings store and text files (the error log).
#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"
#include "platform/TextEncoding.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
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

} // namespace
} // namespace tvm
