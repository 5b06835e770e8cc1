#include "app/Version.h"

#include "app/DesktopFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tvm {
namespace {

TEST(Version, ProductVersionKeepsOnlyTheFirstDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"2.1.5", "2.15"}, {"2.1.5.0", "2.150"}, {"3.12.1", "3.121"},
        {"3", ".3"},       {"1.0", "1.0"},       {"10.2.3", "10.23"},
    };
    for (auto [text, number] : cases)
        EXPECT_EQ(ProductVersionNumber(QString::fromLatin1(text)), QString::fromLatin1(number)) << text;
}

TEST(Version, VersionResourceStrings) {
    const QString v = GetVersionInfo(QStringLiteral("ProductVersion"));
    EXPECT_EQ(v.count(u'.'), 1);
    bool ok = false;
    v.toDouble(&ok);
    EXPECT_TRUE(ok) << v.toStdString();
    EXPECT_EQ(v, ProductVersionNumber(GetVersionInfo(QStringLiteral("FileVersion"))));
    EXPECT_EQ(GetVersionInfo(QStringLiteral("ProductName")), QStringLiteral("Lumen Tascade"));
    EXPECT_EQ(GetVersionInfo(QStringLiteral("NoSuchString")), QString());
}

TEST(Version, PlatformVersionIsThreeNumbers) {
    const QString v = GetWindowsVersion();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(v).hasMatch())
        << v.toStdString();
}

TEST(Version, DesktopExecQuoting) {
    EXPECT_EQ(DesktopExecQuote(QStringLiteral("/opt/a b/prog")), QStringLiteral("\"/opt/a b/prog\""));
    EXPECT_EQ(DesktopExecQuote(QStringLiteral("/x\"y$z`w\\v%")),
              QStringLiteral("\"/x\\\"y\\$z\\`w\\\\v%%\""));
}

class FileTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        OldHome = qgetenv("XDG_DATA_HOME");
        OldDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", Dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS", Dir.filePath(QStringLiteral("system")).toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", OldHome);
        qputenv("XDG_DATA_DIRS", OldDirs);
    }
    static QString Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir Dir;
    QByteArray OldHome, OldDirs;
};

TEST_F(FileTypeTest, WritesMimeTypeAndDesktopEntryOnce) {
    const QString exe = QStringLiteral("/opt/my \"apps\"/tavelmorin");
    ASSERT_EQ(RegisterFileType(exe, QStringLiteral("%1"), QStringLiteral("tvmx"),
                               QStringLiteral("LumenTascade"), QStringLiteral("Lumen Tascade File")),
              1);
    const QString mime =
        Read(Dir.filePath(QStringLiteral("home/mime/packages/org.tavelmorin.Tavelmorin.xml")));
    EXPECT_TRUE(mime.contains(QStringLiteral("type=\"application/x-tavelmorin-project\"")))
        << mime.toStdString();
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.tvmx\"/>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.tvmp\"/>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.tvmbat\"/>")));
    const QString entryFile =
        Dir.filePath(QStringLiteral("home/applications/org.tavelmorin.Tavelmorin.desktop"));
    const QString entry = Read(entryFile);
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // Exec: the quoted program (inner quote escaped, backslash doubled by the key-file escaping) and %f.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/my \\\\\"apps\\\\\"/tavelmorin\" %f\n")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-tavelmorin-project;")));
    EXPECT_FALSE(entry.contains(QStringLiteral("NoDisplay")));
    // The icon in every size, for the program and its file types.
    for (int size : ProgramIconSizes()) {
        const QString dir = Dir.filePath(QStringLiteral("home/icons/hicolor/%1x%1/").arg(size));
        QImage icon(dir + QStringLiteral("apps/org.tavelmorin.Tavelmorin.png"));
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(
            QFileInfo(dir + QStringLiteral("mimetypes/application-x-tavelmorin-project.png")).isFile());
    }

    // Registered now: a second call changes nothing.
    QFile::remove(entryFile);
    EXPECT_EQ(RegisterFileType(exe, QStringLiteral("%1"), QStringLiteral("tvmx"),
                               QStringLiteral("LumenTascade"), QStringLiteral("Lumen Tascade File")),
              -1);
    EXPECT_FALSE(QFile::exists(entryFile));
}

TEST_F(FileTypeTest, ExtensionClaimedBySystemDatabaseIsLeftAlone) {
    ASSERT_TRUE(QDir().mkpath(Dir.filePath(QStringLiteral("system/mime"))));
    QFile globs(Dir.filePath(QStringLiteral("system/mime/globs2")));
    ASSERT_TRUE(globs.open(QIODevice::WriteOnly));
    globs.write("# comment\n50:application/x-other:*.TVMX\n");
    globs.close();
    EXPECT_EQ(RegisterFileType(QStringLiteral("/p"), QStringLiteral("%1"), QStringLiteral(".tvmx"),
                               QStringLiteral("LumenTascade"), QStringLiteral("d")),
              -1);
    EXPECT_FALSE(QDir(Dir.filePath(QStringLiteral("home/mime/packages"))).exists());
}

TEST_F(FileTypeTest, RefusesEmptyOrUnsafeNames) {
    const char* const bad[][2] = {{"", "LumenTascade"},
                                  {".", "LumenTascade"},
                                  {"tvmx", ""},
                                  {"tvmx", "../evil"},
                                  {"a/b", "LumenTascade"}};
    for (const auto& c : bad) {
        EXPECT_EQ(RegisterFileType(QStringLiteral("/p"), QStringLiteral("%1"), QString::fromLatin1(c[0]),
                                   QString::fromLatin1(c[1]), QStringLiteral("d")),
                  0)
            << c[0] << " " << c[1];
    }
    EXPECT_FALSE(QDir(Dir.filePath(QStringLiteral("home"))).exists());
}

} // namespace
} // namespace tvm
