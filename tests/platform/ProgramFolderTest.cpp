#include "platform/ProgramFolder.h"

#include "EnvironmentVariable.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tvm {
namespace {

using test::TEnvironment;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser | QFileDevice::ExeUser;

TEST(ProgramFolder, RuntimeFolderFirstThenTheCacheFolderAlwaysOwnerOnly) {
    QTemporaryDir runtime, cache;
    const QByteArray runtimePath = runtime.path().toUtf8(), cachePath = cache.path().toUtf8();
    const TEnvironment cacheHome("XDG_CACHE_HOME", &cachePath);
    {
        const TEnvironment runtimeDir("XDG_RUNTIME_DIR", &runtimePath);
        // A folder left readable by others is made the owner's alone.
        ASSERT_TRUE(QDir(runtime.path()).mkdir(QStringLiteral("tavelmorin")));
        QFile::setPermissions(runtime.filePath(QStringLiteral("tavelmorin")),
                              kOwnerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther);
        EXPECT_EQ(ProgramTempFolder(), runtime.filePath(QStringLiteral("tavelmorin")));
        EXPECT_EQ(QFileInfo(ProgramTempFolder()).permissions(), kOwnerOnly);
    }
    const QByteArray missing = runtime.filePath(QStringLiteral("gone")).toUtf8();
    for (const QByteArray* value : {static_cast<const QByteArray*>(nullptr), &missing}) {
        SCOPED_TRACE(value ? "runtime folder missing" : "no runtime folder");
        const TEnvironment runtimeDir("XDG_RUNTIME_DIR", value);
        const QString folder = ProgramTempFolder();
        EXPECT_EQ(folder, cache.filePath(QStringLiteral("tavelmorin")));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(QFileInfo(folder).permissions(), kOwnerOnly);
    }
}

TEST(ProgramFolder, RecoveryCopiesLiveInTheStateFolderAlwaysOwnerOnly) {
    QTemporaryDir state, home;
    const QByteArray statePath = state.path().toUtf8(), homePath = home.path().toUtf8();
    const TEnvironment homeDir("HOME", &homePath);
    {
        const TEnvironment stateHome("XDG_STATE_HOME", &statePath);
        ASSERT_TRUE(QDir(state.path()).mkdir(QStringLiteral("tavelmorin")));
        QFile::setPermissions(state.filePath(QStringLiteral("tavelmorin")),
                              kOwnerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther);
        EXPECT_EQ(RecoveryFolder(), state.filePath(QStringLiteral("tavelmorin")));
        EXPECT_EQ(QFileInfo(RecoveryFolder()).permissions(), kOwnerOnly);
        EXPECT_NE(RecoveryFolder(), ProgramTempFolder());
    }
    // Not set, empty or relative: the default below the home folder.
    const QByteArray empty, relative("state");
    for (const QByteArray* value : {static_cast<const QByteArray*>(nullptr), &empty, &relative}) {
        SCOPED_TRACE(value ? value->constData() : "not set");
        const TEnvironment stateHome("XDG_STATE_HOME", value);
        const QString folder = RecoveryFolder();
        EXPECT_EQ(folder, QDir(home.path()).filePath(QStringLiteral(".local/state/tavelmorin")));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(QFileInfo(folder).permissions(), kOwnerOnly);
    }
}

} // namespace
} // namespace tvm
