#include "app/FileHistory.h"

#include "QtTestSupport.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tvm {
namespace {

TEST(FileHistoryTest, AddingKeepsNewestFirstWithinTheLimit) {
    const QString a = QStringLiteral("/p/a.tvmx"), b = QStringLiteral("/p/b.tvmx"),
                  c = QStringLiteral("/p/c.tvmx");
    const struct {
        const char* Why;
        QStringList Before;
        QString Added;
        int Limit;
        QStringList After;
    } cases[] = {
        {"new entry on top", {a, b}, c, 5, {c, a, b}},
        {"known entry moves up, not twice", {a, b, c}, c, 5, {c, a, b}},
        {"oldest falls off", {a, b, c}, QStringLiteral("/p/d.tvmx"), 3, {QStringLiteral("/p/d.tvmx"), a, b}},
        {"length 0 keeps none", {a}, b, 0, {}},
        {"a shorter limit cuts older entries", {a, b, c}, a, 1, {a}},
        {"letter case makes another file",
         {a},
         QStringLiteral("/p/A.tvmx"),
         5,
         {QStringLiteral("/p/A.tvmx"), a}},
    };
    for (const auto& one : cases)
        EXPECT_EQ(AddedToFileHistory(one.Before, one.Added, one.Limit), one.After) << one.Why;
    EXPECT_EQ(RemovedFromFileHistory({a, b, c}, b), (QStringList{a, c}));
    EXPECT_EQ(CutFileHistory({a, b, c}, -1), QStringList());
}

TEST(FileHistoryTest, StoredAsUtf8WithByteOrderMarkAndCrLf) {
    const QStringList files{QStringLiteral("/home/u/図面.tvmx"), QStringLiteral("/p/b.tvmx")};
    const QByteArray bytes = EncodeFileHistory(files);
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + QStringLiteral("/home/u/図面.tvmx").toUtf8() +
                         QByteArray("\r\n/p/b.tvmx\r\n"));
    EXPECT_EQ(DecodeFileHistory(bytes), files);
    // Lines ended by LF alone and blank lines read as well; bytes that are not UTF-8 give nothing.
    EXPECT_EQ(DecodeFileHistory(QByteArray("/a.tvmx\n\r\n/b.tvmx")),
              (QStringList{QStringLiteral("/a.tvmx"), QStringLiteral("/b.tvmx")}));
    EXPECT_FALSE(DecodeFileHistory(QByteArray("/a\xff\xfe.tvmx\r\n")).has_value());
    EXPECT_EQ(EncodeFileHistory({}), QByteArray("\xEF\xBB\xBF"));
}

TEST(FileHistoryTest, StoreRoundTripAndDamagedValues) {
    test::TFreshConfig config;
    TSettingsIniFile ri(config.Path());
    EXPECT_TRUE(ReadFileHistory(ri).isEmpty());
    const QStringList files{QStringLiteral("/x/one.tvmx"), QStringLiteral("/x/two.tvmx")};
    WriteFileHistory(ri, files);
    EXPECT_EQ(ri.ReadBinaryStream(QStringLiteral("Option"), QStringLiteral("FileHistoryList")),
              EncodeFileHistory(files));
    EXPECT_EQ(ReadFileHistory(TSettingsIniFile(config.Path())), files);
    // A value of another type or of bytes that are not text reads as an empty list.
    ri.WriteString(QStringLiteral("Option"), QStringLiteral("FileHistoryList"),
                   QStringLiteral("/x/one.tvmx"));
    EXPECT_TRUE(ReadFileHistory(ri).isEmpty());
    ri.WriteBinaryStream(QStringLiteral("Option"), QStringLiteral("FileHistoryList"), QByteArray("\xc3\x28"));
    EXPECT_TRUE(ReadFileHistory(ri).isEmpty());
}

TEST(FileHistoryTest, FilesOfTheTemporaryFolderAreNeverRemembered) {
    QTemporaryDir base;
    const QString temp = QDir(base.path()).filePath(QStringLiteral("tavelmorin"));
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("/sub")));
    const QString link = QDir(base.path()).filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(temp, link));
    EXPECT_FALSE(RemembersFile(temp + QStringLiteral("/0123456789ABCDEF0123456789ABCDEF.tvmx"), temp));
    EXPECT_FALSE(RemembersFile(temp + QStringLiteral("/sub/a.tvmx"), temp));
    EXPECT_FALSE(RemembersFile(link + QStringLiteral("/a.tvmx"), temp));
    EXPECT_FALSE(RemembersFile(QString(), temp));
    // A neighbour whose name only begins like the temporary folder is remembered.
    EXPECT_TRUE(RemembersFile(temp + QStringLiteral("-old/a.tvmx"), temp));
    EXPECT_TRUE(RemembersFile(QDir(base.path()).filePath(QStringLiteral("a.tvmx")), temp));
}

TEST(FileHistoryTest, MenuCaptionsNumberTheFirstTen) {
    const QString file = QStringLiteral("/home/u/R&D/plan & cut.tvmx");
    EXPECT_EQ(FileHistoryCaption(0, file, false), QStringLiteral("&1 plan && cut.tvmx"));
    EXPECT_EQ(FileHistoryCaption(9, file, false), QStringLiteral("&10 plan && cut.tvmx"));
    EXPECT_EQ(FileHistoryCaption(10, file, false), QStringLiteral("plan && cut.tvmx"));
    EXPECT_EQ(FileHistoryCaption(11, file, true), QStringLiteral("/home/u/R&&D/plan && cut.tvmx"));
    EXPECT_EQ(FileHistoryCaption(2, file, true), QStringLiteral("&3 /home/u/R&&D/plan && cut.tvmx"));
}

} // namespace
} // namespace tvm
