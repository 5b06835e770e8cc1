/*
 * Exercises the settings store through real files in a temporary folder, from single typed values
 * up to whole-store export and import as ini text. The fixture points an environment variable at
 * that folder, so a TSettingsIniFile made without arguments opens the store there, and a second
 * object on the same folder stands for a restart or another user of the file. Tests write through
 * the ini-style object, then check by reading back, through Store() for the kept type, or by
 * comparing file bytes. The variable has to be set before the first such object is made. A last
 * test covers the date serials and needs no folder.
 */
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <utime.h>

namespace tvm {
namespace {

// GoogleTest builds a new fixture object for each test, so a test starts with an empty temporary
// folder and sees no settings from the one before it.
class SettingsStoreTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs against a folder
    // that could not be made. The "config" folder itself is not created: the first write does
    // that, and tests that plant a store file beforehand call mkpath first.
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        qputenv("TAVELMORIN_CONFIG_DIR", FDir.filePath(QStringLiteral("config")).toUtf8());
    }
    // The environment belongs to the whole process, so the variable must not outlive the test that
    // set it.
    void TearDown() override { qunsetenv("TAVELMORIN_CONFIG_DIR"); }

    QString Path(const char* name) const { return FDir.filePath(QString::fromUtf8(name)); }

    // A file that cannot be opened gives the same empty array as an empty file. Tests that need to
    // prove a file is absent therefore use QFile::exists instead.
    static QByteArray ReadFile(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The folder must already exist, since opening a QFile does not create one. A failed ASSERT
    // leaves just this helper: the failure is recorded, but the calling test goes on. The data is
    // on disk at return because the QFile destructor closes the file.
    static void WriteFile(const QString& name, const QByteArray& data) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    }

    // Deletes the folder with its contents when the fixture object is destroyed, after TearDown.
    QTemporaryDir FDir;
};

TEST_F(SettingsStoreTest, UsesTheConfigFolderFromTheEnvironment) {
    EXPECT_EQ(SettingsFolder(), Path("config"));
    TSettingsIniFile ri;
    ri.WriteString(QStringLiteral("Option"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(ri.Store().FileName()));
    EXPECT_TRUE(ri.Store().FileName().startsWith(Path("config")));
}

TEST_F(SettingsStoreTest, TypedValuesRoundTripAcrossARestart) {
    const QString s = QStringLiteral("Option");
    // The length is passed because the data begins with a zero byte, which would otherwise end the
    // array at length 0. The literal is split so that "abc" is not read as further hexadecimal
    // digits of \x7F.
    const QByteArray stream("\x00\x01\xFF\x7F"
                            "abc",
                            7);
    // A leap day with 250 milliseconds, so a format that drops the fraction of a second would fail
    // the comparison below.
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 30, 250));
    {
        // The inner scope destroys the writing object before the reading one is made, so the
        // values below have to come from what was saved.
        TSettingsIniFile ri;
        ri.WriteString(s, QStringLiteral("MaterialList"), QStringLiteral("合板 12mm\r\nMDF"));
        ri.WriteString(s, QStringLiteral("Empty"), QString());
        // The smallest 32-bit integer. It is written as a subtraction because 2147483648 does not
        // fit an int, so negating that literal would not give an int constant.
        ri.WriteInteger(s, QStringLiteral("Int"), -2147483647 - 1);
        ri.WriteBool(s, QStringLiteral("On"), true);
        ri.WriteBool(s, QStringLiteral("Off"), false);
        // The sum is 0.30000000000000004 as a double, not 0.3. The exact comparison after the
        // restart fails if the value passes through a shortened decimal text.
        ri.WriteFloat(s, QStringLiteral("Ratio"), 0.1 + 0.2);
        ri.WriteDateTime(QString(), QStringLiteral("LastUsageDateTime"), when);
        ri.WriteBinaryStream(s, QStringLiteral("PrinterMode"), stream);
    }
    TSettingsIniFile ri; // a new object on the same folder
    EXPECT_EQ(ri.ReadString(s, QStringLiteral("MaterialList"), {}), QStringLiteral("合板 12mm\r\nMDF"));
    // A stored empty string counts as present, so the caller's default is not used.
    EXPECT_EQ(ri.ReadString(s, QStringLiteral("Empty"), QStringLiteral("default")), QString());
    EXPECT_EQ(ri.ReadInteger(s, QStringLiteral("Int"), 0), -2147483647 - 1);
    EXPECT_TRUE(ri.ReadBool(s, QStringLiteral("On"), false));
    EXPECT_FALSE(ri.ReadBool(s, QStringLiteral("Off"), true));
    EXPECT_EQ(ri.ReadFloat(s, QStringLiteral("Ratio"), 0), 0.1 + 0.2);
    EXPECT_EQ(ri.ReadDateTime(QString(), QStringLiteral("LastUsageDateTime"), {}), when);
    EXPECT_EQ(ri.ReadBinaryStream(s, QStringLiteral("PrinterMode")), stream);

    // How each kind is kept.
    EXPECT_EQ(ri.Store().Value(s, QStringLiteral("On")), TSettingValue::FromString(QStringLiteral("1")));
    EXPECT_EQ(ri.Store().Value(s, QStringLiteral("Int"))->Type, TSettingType::Integer);
    const auto ratio = ri.Store().Value(s, QStringLiteral("Ratio"));
    // ASSERT rather than EXPECT, because the next lines dereference the result.
    ASSERT_TRUE(ratio);
    EXPECT_EQ(ratio->Type, TSettingType::Binary);
    // Read from the last byte to the first this is 3FD3333333333334, the double nearest to the sum
    // 0.1 + 0.2. Changing the byte order would make existing files read as other numbers.
    EXPECT_EQ(ratio->Bytes.toHex(), QByteArray("343333333333d33f")); // little-endian IEEE double
}

TEST_F(SettingsStoreTest, ReadsGiveTheirDefaultWhenMissingOrOfAnotherType) {
    TSettingsIniFile ri;
    const QString s = QStringLiteral("Option");
    // Reading below a key that does not exist gives the default and, as the SectionExists check
    // further down shows for NoSuch, does not create the key.
    EXPECT_EQ(ri.ReadString(QStringLiteral("NoSuch\\Section"), QStringLiteral("X"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ri.ReadInteger(s, QStringLiteral("X"), 42), 42);
    EXPECT_TRUE(ri.ReadBool(s, QStringLiteral("X"), true));
    EXPECT_EQ(ri.ReadFloat(s, QStringLiteral("X"), 2.5), 2.5);
    EXPECT_FALSE(ri.ReadBinaryStream(s, QStringLiteral("X")));
    EXPECT_FALSE(ri.SectionExists(QStringLiteral("NoSuch")));

    // Four values that each fit some readers and not others. The reads below fix which conversions
    // are made: text to integer and integer to text, but nothing else to a double than eight
    // binary bytes.
    ri.WriteString(s, QStringLiteral("Text"), QStringLiteral("12a"));
    ri.WriteString(s, QStringLiteral("Number"), QStringLiteral(" -17"));
    ri.WriteBinaryStream(s, QStringLiteral("Short"), QByteArray(4, '\1'));
    ri.WriteInteger(s, QStringLiteral("Int"), 5);
    // The whole text has to be a number: "12a" gives the default 7, not 12. The leading space of "
    // -17" in the next check is accepted.
    EXPECT_EQ(ri.ReadInteger(s, QStringLiteral("Text"), 7), 7);
    EXPECT_EQ(ri.ReadInteger(s, QStringLiteral("Number"), 7), -17);
    EXPECT_EQ(ri.ReadFloat(s, QStringLiteral("Short"), 1.5), 1.5); // only 8 bytes read as a double
    EXPECT_EQ(ri.ReadInteger(s, QStringLiteral("Short"), 3), 3);
    // An integer is not widened to a double, so the stored 5 gives the default 1.5.
    EXPECT_EQ(ri.ReadFloat(s, QStringLiteral("Int"), 1.5), 1.5);
    // Binary data has no text form for ReadString and gives the default, while the integer 5 in
    // the next check comes back as "5".
    EXPECT_EQ(ri.ReadString(s, QStringLiteral("Short"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ri.ReadString(s, QStringLiteral("Int"), QStringLiteral("d")), QStringLiteral("5"));

    // An integer written over a string value stays a string.
    ri.WriteInteger(s, QStringLiteral("Number"), 99);
    EXPECT_EQ(ri.Store().Value(s, QStringLiteral("Number")), TSettingValue::FromString(QStringLiteral("99")));
}

TEST_F(SettingsStoreTest, NamesIgnoreCaseAndKeepTheirFirstCase) {
    TSettingsIniFile ri;
    ri.WriteInteger(QStringLiteral("Option\\Font"), QStringLiteral("BoardFontSize"), 9);
    // Finds the key and value made by the line above despite the other spelling, so it replaces 9
    // by 11 and adds nothing. The lists below show one name in its first spelling.
    ri.WriteInteger(QStringLiteral("OPTION\\font"), QStringLiteral("boardfontsize"), 11);
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("option\\FONT"), QStringLiteral("BOARDFONTSIZE"), 0), 11);
    EXPECT_EQ(ri.ReadSection(QStringLiteral("Option\\Font")), QStringList{QStringLiteral("BoardFontSize")});
    EXPECT_EQ(ri.ReadSections(), QStringList{QStringLiteral("Option")});
    EXPECT_EQ(ri.ReadSections(QStringLiteral("option")), QStringList{QStringLiteral("Font")});
    // Empty path parts are ignored, so a leading backslash stays below the root.
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("\\Option\\\\Font\\"), QStringLiteral("BoardFontSize"), 0), 11);
    // A backslash in a value name is part of the name.
    ri.WriteString(QStringLiteral("Option"), QStringLiteral("Font\\BoardFontSize"), QStringLiteral("x"));
    // The value just written is named "Font\BoardFontSize" and lies directly in Option. It must
    // not reach the BoardFontSize value in the key Option\Font, which still holds 11.
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("Option\\Font"), QStringLiteral("BoardFontSize"), 0), 11);
    EXPECT_EQ(ri.ReadString(QStringLiteral("Option"), QStringLiteral("font\\boardFontSize"), {}),
              QStringLiteral("x"));
}

// An empty value name is a valid name of its own, listed by ReadSection as an empty string and
// deleted like the others.
TEST_F(SettingsStoreTest, TheEmptyNameIsTheUnnamedDefaultValue) {
    TSettingsIniFile ri;
    ri.WriteString(QStringLiteral("SavedDir"), QString(), QStringLiteral("/home/u/projects"));
    ri.WriteString(QStringLiteral("SavedDir"), QStringLiteral("EMF"), QStringLiteral("/home/u/pictures"));
    EXPECT_EQ(ri.ReadString(QStringLiteral("SavedDir"), QString(), {}), QStringLiteral("/home/u/projects"));
    EXPECT_EQ(ri.ReadSection(QStringLiteral("SavedDir")), (QStringList{QString(), QStringLiteral("EMF")}));
    // DeleteKey removes one value and leaves the section, so EMF beside it survives.
    ri.DeleteKey(QStringLiteral("SavedDir"), QString());
    EXPECT_FALSE(ri.ValueExists(QStringLiteral("SavedDir"), QString()));
    EXPECT_TRUE(ri.ValueExists(QStringLiteral("SavedDir"), QStringLiteral("emf")));
}

TEST_F(SettingsStoreTest, EraseSectionRemovesTheKeyWithEverythingBelow) {
    TSettingsIniFile ri;
    // Writing a value two levels down also creates the parent key ColumOrder, which has no values
    // of its own. Erasing that parent has to take the child along.
    ri.WriteString(QStringLiteral("ColumOrder\\DescriptionCount_2"), QStringLiteral("mPart_Frame"),
                   QStringLiteral("1,2"));
    ri.WriteString(QStringLiteral("Option"), QStringLiteral("A"), QStringLiteral("1"));
    ri.EraseSection(QStringLiteral("columorder"));
    EXPECT_FALSE(ri.SectionExists(QStringLiteral("ColumOrder")));
    EXPECT_FALSE(ri.SectionExists(QStringLiteral("ColumOrder\\DescriptionCount_2")));
    // A new object reads the folder again, which shows that the erasure was saved and that the
    // neighbouring section stayed.
    EXPECT_EQ(TSettingsIniFile().ReadSections(), QStringList{QStringLiteral("Option")});
}

TEST_F(SettingsStoreTest, AnotherStoreOnTheFolderSeesEachWrite) {
    TSettingsIniFile first;
    // Both objects are open before the first write, so the second cannot pass by loading the file
    // late. It has to notice changes made after it was created.
    TSettingsIniFile second;
    first.WriteInteger(QStringLiteral("Option"), QStringLiteral("A"), 1);
    EXPECT_EQ(second.ReadInteger(QStringLiteral("Option"), QStringLiteral("A"), 0), 1);
    second.WriteInteger(QStringLiteral("Option"), QStringLiteral("B"), 2);
    first.WriteInteger(QStringLiteral("Option"), QStringLiteral("C"), 3); // keeps B
    first.UpdateFile();
    TSettingsIniFile third;
    EXPECT_EQ(third.ReadSection(QStringLiteral("Option")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(SettingsStoreTest, ADamagedStoreFileIsKeptAsideAndReadsEmpty) {
    // WriteFile does not create folders, and no store has written here yet.
    QDir().mkpath(Path("config"));
    WriteFile(Path("config/settings.store"), "TavelmorinSettings 1\nK Option\nS A%Z b\n");
    TSettingsIniFile ri;
    // Opening a damaged store does not throw: the reader sees an empty store and gets the
    // defaults.
    EXPECT_EQ(ri.ReadString(QStringLiteral("Option"), QStringLiteral("A"), QStringLiteral("d")),
              QStringLiteral("d"));
    // The aside copy has to match byte for byte, so nothing of the user's old settings is lost
    // when a new store file is written.
    EXPECT_EQ(ReadFile(Path("config/settings.store.damaged")),
              QByteArray("TavelmorinSettings 1\nK Option\nS A%Z b\n"));
}

// Builds a path of the given number of equal parts: KeyPath(3) is k\k\k. With one-letter parts,
// depth n gives 2n - 1 characters, so 30000 levels make 59999. Depth 0 gives an empty string.
QString KeyPath(int depth, int partLength = 1) {
    QStringList parts;
    for (int i = 0; i < depth; ++i)
        parts << QString(partLength, u'k');
    return parts.join(u'\\');
}

TEST_F(SettingsStoreTest, KeyPathsBeyondTheLimitsAreRefusedAndChangeNothing) {
    TSettingsIniFile ri;
    ri.WriteString(QStringLiteral("Option"), QStringLiteral("A"), QStringLiteral("1"));
    // The bytes to return to after each case, whether its path was refused or was accepted and
    // then erased.
    const QByteArray before = ReadFile(ri.Store().FileName());
    // Pairs at and just past each limit. The longest accepted path is kMaxKeyPathLength - 2
    // letters plus "\k", which is exactly kMaxKeyPathLength characters on two levels, so it tests
    // the length and not the depth.
    const struct {
        const char* what;
        QString path;
        bool accepted;
    } cases[] = {
        {"deepest allowed", KeyPath(kMaxKeyDepth), true},
        {"one level too deep", KeyPath(kMaxKeyDepth + 1), false},
        {"30000 levels", KeyPath(30000), false},
        {"longest allowed", QString(kMaxKeyPathLength - 2, u'k') + QStringLiteral("\\k"), true},
        {"one character too long", QString(kMaxKeyPathLength + 1, u'k'), false},
        {"empty parts do not count", QStringLiteral("\\\\") + KeyPath(kMaxKeyDepth) + QStringLiteral("\\\\"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsValidKeyPath(c.path), c.accepted);
        EXPECT_EQ(ri.Store().SetValue(c.path, QStringLiteral("V"), TSettingValue::FromInteger(7)),
                  c.accepted);
        // Adding "\x" goes too far in every case: it adds a level to the deepest paths and two
        // characters to the longest one, and the others are past a limit already.
        EXPECT_EQ(ri.Store().CreateKey(c.path + QStringLiteral("\\x")), false);
        // A refused path must not leave its upper levels behind, as it would if keys were created
        // one part at a time before the check.
        EXPECT_EQ(ri.SectionExists(c.path), c.accepted);
        EXPECT_EQ(ri.ReadInteger(c.path, QStringLiteral("V"), 0), c.accepted ? 7 : 0);
        // Erasing the topmost part removes the whole accepted chain. SectionSkipEmpty matters for
        // the last case, whose leading backslashes would otherwise make the first part empty.
        if (c.accepted) ri.EraseSection(c.path.section(u'\\', 0, 0, QString::SectionSkipEmpty));
        EXPECT_EQ(ReadFile(ri.Store().FileName()), before);
    }
}

TEST_F(SettingsStoreTest, AStoreFileWithAKeyBeyondTheLimitsIsKeptAside) {
    // The first key is too deep, the second is a single part one character too long. The limits
    // thus hold for keys read from disk as well as for those set by calls.
    const QByteArray cases[] = {
        "TavelmorinSettings 1\nK " + KeyPath(30000).toUtf8() + "\nS A b\nEND\n",
        "TavelmorinSettings 1\nK " + QByteArray(kMaxKeyPathLength + 1, 'k') + "\nS A b\nEND\n",
    };
    for (const QByteArray& content : cases) {
        // Clears the store and the .damaged copy of the previous case, so the checks below cannot
        // pass on old files.
        QDir(Path("config")).removeRecursively();
        QDir().mkpath(Path("config"));
        WriteFile(Path("config/settings.store"), content);
        TSettingsIniFile ri;
        EXPECT_TRUE(ri.ReadSections().isEmpty());
        EXPECT_EQ(ReadFile(Path("config/settings.store.damaged")), content);
        // After the bad file is set aside, the store has to accept and save new values as usual.
        ri.WriteString(QStringLiteral("Option"), QStringLiteral("A"), QStringLiteral("1"));
        EXPECT_EQ(TSettingsIniFile().ReadSections(), QStringList{QStringLiteral("Option")});
    }
}

// Covers nested batches: writes change what readers in this process see immediately, but the file
// changes when the outermost batch ends.
TEST_F(SettingsStoreTest, ABatchSavesOnceAtItsEndAndEveryWriteIsSeenAtOnce) {
    TSettingsIniFile ri;
    ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("A"), 1);
    const QByteArray before = ReadFile(ri.Store().FileName());
    {
        TSettingsBatch batch(ri);
        {
            // This batch is made from the store and the outer one from the ini object. Both have
            // to count on the same store for the nesting to work.
            TSettingsBatch inner(ri.Store());
            ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("B"), 2);
        }
        EXPECT_EQ(ReadFile(ri.Store().FileName()), before); // the inner end does not save
        // A hundred writes to one value leave just the last, 99, for the file.
        for (int i = 0; i < 100; ++i)
            ri.WriteInteger(QStringLiteral("Sheet"), QStringLiteral("N"), i);
        ri.DeleteKey(QStringLiteral("Option"), QStringLiteral("A"));
        ri.UpdateFile();        // waits for the end too
        TSettingsIniFile other; // another store on the folder in this process
        // The file still holds its old bytes, as checked before and after, so these values can
        // reach the other object just through state shared inside the process.
        EXPECT_EQ(other.ReadInteger(QStringLiteral("Option"), QStringLiteral("B"), 0), 2);
        EXPECT_EQ(other.ReadInteger(QStringLiteral("Sheet"), QStringLiteral("N"), 0), 99);
        EXPECT_FALSE(other.ValueExists(QStringLiteral("Option"), QStringLiteral("A")));
        EXPECT_EQ(ReadFile(ri.Store().FileName()), before);
    }
    EXPECT_NE(ReadFile(ri.Store().FileName()), before);
    const auto saved = ReadFile(ri.Store().FileName());
    // A saved integer is a line of the letter I, the name and the value. A is absent because it
    // was deleted inside the batch.
    EXPECT_TRUE(saved.contains("I B 2\n"));
    EXPECT_TRUE(saved.contains("I N 99\n"));
    // A was in the file before the batch, so a save has to drop deleted values and not merely add
    // new ones.
    EXPECT_FALSE(saved.contains("I A 1\n"));
}

TEST_F(SettingsStoreTest, AFlushWritesOnlyWhatTheFileDoesNotHoldYet) {
    TSettingsIniFile ri;
    const QString file = ri.Store().FileName();
    // Flushing creates the file even though nothing was written, so the time checks below have a
    // file to work on.
    ri.UpdateFile(); // no file yet
    ASSERT_TRUE(QFile::exists(file));
    // A file that is not written again keeps the old time set here.
    const auto age = [&] {
        // Sets both the access and the modification time. A later save would replace the
        // modification time with the present, which is how the test detects writing without
        // comparing contents.
        const utimbuf old{978307200, 978307200}; // long before the test runs
        ASSERT_EQ(::utime(QFile::encodeName(file).constData(), &old), 0);
    };
    const auto untouched = [&] { return QFileInfo(file).lastModified().date().year() == 2001; };

    ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("A"), 1);
    // Has to come after the write above, since that write saves immediately and would give the
    // file a new time.
    age();
    ri.UpdateFile();
    EXPECT_TRUE(untouched()); // saved by the write itself
    {
        TSettingsBatch batch(ri);
        // Setting a value to what it already holds is no change, so neither the flush nor the end
        // of the batch writes the file.
        ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("A"), 1); // the same value
        ri.UpdateFile();
    }
    EXPECT_TRUE(untouched());
    {
        TSettingsBatch batch(ri);
        ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("B"), 2);
        ri.UpdateFile();
    }
    EXPECT_FALSE(untouched());
    EXPECT_TRUE(ReadFile(file).contains("I B 2\n"));

    // A file removed or spoilt by someone else is written again with everything.
    for (const QByteArray& left : {QByteArray(), QByteArray("not a store\n")}) {
        // An empty entry in the list stands for a file that is gone, so nothing is put back for
        // it. The other entry leaves a file that is no store.
        QFile::remove(file);
        if (!left.isEmpty()) WriteFile(file, left);
        // No value has changed since the last save. UpdateFile therefore has to look at the file
        // on disk and cannot rely on a mark for unsaved changes.
        ri.UpdateFile();
        const QByteArray saved = ReadFile(file);
        // The file held neither value at this point, so both come from what the object has in
        // memory.
        EXPECT_TRUE(saved.contains("I A 1\n")) << left.constData();
        EXPECT_TRUE(saved.contains("I B 2\n")) << left.constData();
    }
}

TEST_F(SettingsStoreTest, ABatchKeepsWhatAnotherProcessWroteMeanwhile) {
    TSettingsIniFile ri;
    ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("A"), 1);
    {
        TSettingsBatch batch(ri);
        // This value is pending when the file is replaced below, so the end of the batch has to
        // combine the two.
        ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("B"), 2);
        // What another process leaves: a new file renamed over the store.
        WriteFile(Path("config/other.tmp"), "TavelmorinSettings 1\nK Option\nI A 5\nK Other\nS X y\nEND\n");
        // The temporary file lies in the store's own folder because rename works within one file
        // system. It replaces the target in one step, so a reader sees the old file or the new
        // one, not a part.
        ASSERT_TRUE(::rename(Path("config/other.tmp").toLocal8Bit().constData(),
                             ri.Store().FileName().toLocal8Bit().constData()) == 0);
        // Picked up when the batch ends.
        EXPECT_EQ(ri.ReadInteger(QStringLiteral("Option"), QStringLiteral("A"), 0), 1);
        EXPECT_EQ(ri.ReadInteger(QStringLiteral("Option"), QStringLiteral("B"), 0), 2);
    }
    // A was not touched inside the batch, so the outside value 5 replaces the older 1. B was
    // written inside it and is applied on top of the new file. Saving the whole memory state
    // instead would put A back to 1 and lose Other.
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("Option"), QStringLiteral("A"), 0), 5);
    TSettingsIniFile reopened;
    EXPECT_EQ(reopened.ReadInteger(QStringLiteral("Option"), QStringLiteral("A"), 0), 5);
    EXPECT_EQ(reopened.ReadInteger(QStringLiteral("Option"), QStringLiteral("B"), 0), 2);
    EXPECT_EQ(reopened.ReadString(QStringLiteral("Other"), QStringLiteral("X"), {}), QStringLiteral("y"));
}

TEST_F(SettingsStoreTest, ConcurrentWritersLoseNothing) {
    // One object shared by four threads. Their sections differ, but the writes all go to one file,
    // so a save made from an outdated state would lose another thread's values.
    TSettingsIniFile ri;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&ri, t] {
            for (int i = 0; i < 25; ++i)
                ri.WriteInteger(QStringLiteral("T%1").arg(t), QStringLiteral("V%1").arg(i), t * 100 + i);
        });
    // The threads use ri by reference and have to finish before it is destroyed and before the
    // results are read.
    for (auto& thread : threads)
        thread.join();
    TSettingsIniFile reopened;
    // The expected numbers tell thread and index apart, for example V7 in T2 is 207. The default
    // -1 is not among them, so a lost write cannot pass as a stored value.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i)
            ASSERT_EQ(reopened.ReadInteger(QStringLiteral("T%1").arg(t), QStringLiteral("V%1").arg(i), -1),
                      t * 100 + i);
}

// ---------------------------------------------------------------- tvmini

class SettingsFileTest : public SettingsStoreTest {
protected:
    // A store like the program's, with every kind of value.
    static void Fill(TSettingsIniFile& ri) {
        // These two values lie in the root itself. Exporting from the root writes the keys below
        // it, so they do not appear in the file.
        ri.WriteString(QString(), QStringLiteral("ExeName"), QStringLiteral("/usr/bin/tavelmorin"));
        ri.WriteString(QString(), QStringLiteral("Version"), QStringLiteral("1.0"));
        ri.WriteString(QStringLiteral("Option"), QStringLiteral("MaterialList"),
                       QStringLiteral("合板\r\nMDF\r\n"));
        ri.WriteBool(QStringLiteral("Option"), QStringLiteral("ViewMemo"), true);
        ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("AddLineColor"), 255);
        // Text that looks like the exported form of binary data. It has to be quoted in the file
        // or the import would turn it into bytes.
        ri.WriteString(QStringLiteral("Option"), QStringLiteral("Tricky"), QStringLiteral("hex:00"));
        ri.WriteString(QStringLiteral("Option"), QStringLiteral("Quoted"), QStringLiteral("\"a\\b\""));
        // The name contains the separator, so the export quotes the name. The value needs no
        // quotes, since everything after the separator belongs to it.
        ri.WriteString(QStringLiteral("Option"), QStringLiteral("a=b"), QStringLiteral("c=d"));
        ri.WriteString(QStringLiteral("Option\\Font"), QStringLiteral("Style"), QStringLiteral("[fsBold]"));
        ri.WriteInteger(QStringLiteral("Option\\Font"), QStringLiteral("Size"), -12);
        ri.WriteFloat(QStringLiteral("Print"), QStringLiteral("LeftMargin"), 12.5);
        ri.WriteBinaryStream(QStringLiteral("Print"), QStringLiteral("PrinterMode"),
                             QByteArray("\x00\xAB\x10", 3));
        // Exported as "HEX:" with no digits, which the import does not write, so this value is
        // lost on a round trip.
        ri.WriteBinaryStream(QStringLiteral("Print"), QStringLiteral("Nothing"), QByteArray());
        ri.WriteString(QStringLiteral("SavedDir"), QString(), QStringLiteral("/home/u/陽"));
        // Creates a key without values. The export gives it no heading of its own, and it shows up
        // just as part of the path to Leaf.
        ri.Store().CreateKey(QStringLiteral("Empty\\Deeper"));
        ri.WriteString(QStringLiteral("Empty\\Deeper\\Leaf"), QStringLiteral("X"), QStringLiteral("y"));
    }
};

TEST_F(SettingsFileTest, ExportWritesTheIniFormat) {
    TSettingsIniFile ri;
    Fill(ri);
    const QString file = Path("settings.tvmini");
    ASSERT_TRUE(ExportRegIniToIni(ri.Store(), QString(), file));
    // Keys come in name order, with a key before its subkeys: Empty is first though Fill wrote it
    // last. Values keep the order in which they were written. The margin 12.5 is the double
    // 4029000000000000, stored low byte first as 0000000000002940.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "[Empty\\Deeper\\Leaf]\r\n"
                                "X=y\r\n"
                                "[Option]\r\n"
                                "MaterialList=\"合板\\r\\nMDF\\r\\n\"\r\n"
                                "ViewMemo=1\r\n"
                                "AddLineColor=255\r\n"
                                "Tricky=\"hex:00\"\r\n"
                                "Quoted=\"\\\"a\\\\b\\\"\"\r\n"
                                "\"a=b\"=c=d\r\n"
                                "[Option\\Font]\r\n"
                                "Style=[fsBold]\r\n"
                                "Size=-12\r\n"
                                "[Print]\r\n"
                                "LeftMargin=HEX:0000000000002940\r\n"
                                "PrinterMode=HEX:00AB10\r\n"
                                "Nothing=HEX:\r\n"
                                "[SavedDir]\r\n"
                                "=/home/u/陽\r\n";
    EXPECT_EQ(ReadFile(file), expected);

    // Exporting again over a longer file gives the same file.
    WriteFile(file, QByteArray(4096, 'x') + "\n[Stale]\nA=1\n");
    // The file is replaced and not overwritten in place, otherwise the rest of the longer text
    // would remain behind the new content.
    ASSERT_TRUE(ExportRegIniToIni(ri.Store(), QString(), file));
    EXPECT_EQ(ReadFile(file), expected);

    // A base key below the root; a missing base key writes nothing.
    ASSERT_TRUE(ExportRegIniToIni(ri.Store(), QStringLiteral("Option"), Path("font.tvmini")));
    // Headings are relative to the base key, so Option\Font becomes [Font], and the values
    // directly in Option are left out.
    EXPECT_EQ(ReadFile(Path("font.tvmini")),
              QByteArray("\xEF\xBB\xBF[Font]\r\nStyle=[fsBold]\r\nSize=-12\r\n"));
    EXPECT_FALSE(ExportRegIniToIni(ri.Store(), QStringLiteral("NoSuch"), Path("none.tvmini")));
    EXPECT_FALSE(QFile::exists(Path("none.tvmini")));

    // A target that cannot be written throws, while a missing base key above is an ordinary false
    // result.
    EXPECT_THROW(ExportRegIniToIni(ri.Store(), QString(), Path("no/such/folder/x.tvmini")), ESettingsError);
}

TEST_F(SettingsFileTest, ImportReplacesTheSubKeysAndRoundTrips) {
    const QString file = Path("settings.tvmini");
    {
        // The source gets a folder of its own, so the store opened below from the environment
        // starts without its values.
        TSettingsIniFile source(Path("source"));
        Fill(source);
        ASSERT_TRUE(ExportRegIniToIni(source.Store(), QString(), file));
    }
    TSettingsIniFile ri;
    // Three kinds of existing data: a value in the base itself, a section the file does not
    // mention and a value in a section it does. The import keeps the first and removes the other
    // two.
    ri.WriteString(QString(), QStringLiteral("ExeName"), QStringLiteral("/opt/tavelmorin"));
    ri.WriteString(QStringLiteral("Position"), QStringLiteral("Left"), QStringLiteral("10"));
    ri.WriteString(QStringLiteral("Option"), QStringLiteral("Old"), QStringLiteral("gone"));
    ImportIniToRegIni(ri.Store(), QString(), file);

    EXPECT_EQ(ri.ReadString(QString(), QStringLiteral("ExeName"), {}), QStringLiteral("/opt/tavelmorin"));
    EXPECT_FALSE(ri.ValueExists(QString(), QStringLiteral("Version"))); // base values are not exported
    EXPECT_FALSE(ri.SectionExists(QStringLiteral("Position")));
    EXPECT_FALSE(ri.ValueExists(QStringLiteral("Option"), QStringLiteral("Old")));

    const QString o = QStringLiteral("Option");
    EXPECT_EQ(ri.ReadString(o, QStringLiteral("MaterialList"), {}), QStringLiteral("合板\r\nMDF\r\n"));
    EXPECT_TRUE(ri.ReadBool(o, QStringLiteral("ViewMemo"), false));
    EXPECT_EQ(ri.ReadInteger(o, QStringLiteral("AddLineColor"), 0), 255);
    // The ini text carries no integer type, so 255 returns as a string. ReadInteger still gives
    // the number because it converts text.
    EXPECT_EQ(ri.Store().Value(o, QStringLiteral("AddLineColor")),
              TSettingValue::FromString(QStringLiteral("255")));
    EXPECT_EQ(ri.Store().Value(o, QStringLiteral("Tricky")),
              TSettingValue::FromString(QStringLiteral("hex:00")));
    EXPECT_EQ(ri.ReadString(o, QStringLiteral("Quoted"), {}), QStringLiteral("\"a\\b\""));
    EXPECT_EQ(ri.ReadString(o, QStringLiteral("A=B"), {}), QStringLiteral("c=d"));
    EXPECT_EQ(ri.ReadString(QStringLiteral("Option\\Font"), QStringLiteral("Style"), {}),
              QStringLiteral("[fsBold]"));
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("Option\\Font"), QStringLiteral("Size"), 0), -12);
    EXPECT_EQ(ri.ReadFloat(QStringLiteral("Print"), QStringLiteral("LeftMargin"), 0), 12.5);
    EXPECT_EQ(ri.ReadBinaryStream(QStringLiteral("Print"), QStringLiteral("PrinterMode")),
              QByteArray("\x00\xAB\x10", 3));
    EXPECT_FALSE(ri.ValueExists(QStringLiteral("Print"), QStringLiteral("Nothing"))); // "HEX:" alone
    EXPECT_EQ(ri.ReadString(QStringLiteral("SavedDir"), QString(), {}), QStringLiteral("/home/u/陽"));
    EXPECT_EQ(ri.ReadString(QStringLiteral("Empty\\Deeper\\Leaf"), QStringLiteral("X"), {}),
              QStringLiteral("y"));

    // Exporting the imported store gives the same file, less the empty binary value.
    ASSERT_TRUE(ExportRegIniToIni(ri.Store(), QString(), Path("again.tvmini")));
    // Values that changed from integer to string export as the same text, so no other difference
    // is expected.
    EXPECT_EQ(ReadFile(Path("again.tvmini")), ReadFile(file).replace("Nothing=HEX:\r\n", ""));

    // The import survives a restart.
    EXPECT_EQ(TSettingsIniFile().ReadString(o, QStringLiteral("MaterialList"), {}),
              QStringLiteral("合板\r\nMDF\r\n"));
}

TEST_F(SettingsFileTest, ImportReadsSectionsAsKeysBelowTheBase) {
    TSettingsIniFile ri;
    // Base\Sub is below the import base and gets replaced, Kept lies in the base itself and
    // Outside lies beyond it. The last two have to survive.
    ri.WriteString(QStringLiteral("Base"), QStringLiteral("Kept"), QStringLiteral("yes"));
    ri.WriteString(QStringLiteral("Base\\Sub"), QStringLiteral("Old"), QStringLiteral("1"));
    ri.WriteString(QStringLiteral("Outside"), QStringLiteral("A"), QStringLiteral("1"));
    WriteFile(Path("in.tvmini"),
              "; comment\n"
              "[root]\n"
              "FromRoot=r\n"
              "[\\Outside]\n" // a key below the base, never the root's
              "A=2\n"
              "[ Sub\\Deep ]\n"
              "Name\\With\\Slashes=v\n"
              "Bin=hex:0aFf1\n" // the odd last digit is ignored
              "Lone=HEX:7\n"    // no digit pair: not written
              "\n"
              "[sub\\deep]\n"
              "bin=HEX:01\r\n"
              "Plain=\"unterminated\n"
              "[Empty]\n");
    // [root] puts its values into the base key itself. Spaces inside a heading are trimmed, and
    // [sub\deep] continues [ Sub\Deep ] because names ignore case, so its bin replaces the earlier
    // bytes 0A FF.
    ImportIniToRegIni(ri.Store(), QStringLiteral("Base"), Path("in.tvmini"));

    EXPECT_EQ(ri.ReadString(QStringLiteral("Base"), QStringLiteral("Kept"), {}), QStringLiteral("yes"));
    EXPECT_EQ(ri.ReadString(QStringLiteral("Base"), QStringLiteral("FromRoot"), {}), QStringLiteral("r"));
    EXPECT_EQ(ri.ReadString(QStringLiteral("Outside"), QStringLiteral("A"), {}), QStringLiteral("1"));
    EXPECT_EQ(ri.ReadString(QStringLiteral("Base\\Outside"), QStringLiteral("A"), {}), QStringLiteral("2"));
    // Neither root nor Empty is in the list: the first is a word for the base, and the second had
    // no values.
    EXPECT_EQ(ri.ReadSections(QStringLiteral("Base")),
              (QStringList{QStringLiteral("Outside"), QStringLiteral("Sub")}));
    EXPECT_FALSE(ri.ValueExists(QStringLiteral("Base\\Sub"), QStringLiteral("Old")));
    const QString deep = QStringLiteral("Base\\Sub\\Deep");
    EXPECT_EQ(ri.ReadString(deep, QStringLiteral("Name\\With\\Slashes"), {}), QStringLiteral("v"));
    EXPECT_EQ(ri.ReadBinaryStream(deep, QStringLiteral("Bin")), QByteArray("\x01", 1)); // the later line wins
    EXPECT_FALSE(ri.ValueExists(deep, QStringLiteral("Lone")));
    // A value that opens with a quote but does not close it is taken as plain text with the quote
    // kept, not refused.
    EXPECT_EQ(ri.ReadString(deep, QStringLiteral("Plain"), {}), QStringLiteral("\"unterminated"));
    EXPECT_FALSE(ri.SectionExists(QStringLiteral("Base\\Empty"))); // a section without values makes no key

    // A file without a byte-order mark that is not UTF-8 reads as CP932.
    WriteFile(Path("ansi.tvmini"), "[Option]\nMaterialList=\x8D\x87\x94\xC2\n");
    // 8D cannot begin a UTF-8 character, which rules that encoding out. In CP932 the four bytes
    // are the two characters expected below.
    ImportIniToRegIni(ri.Store(), QStringLiteral("Base"), Path("ansi.tvmini"));
    EXPECT_EQ(ri.ReadString(QStringLiteral("Base\\Option"), QStringLiteral("MaterialList"), {}),
              QStringLiteral("合板"));
}

TEST_F(SettingsFileTest, AMalformedFileChangesNothing) {
    // Several files begin with a good "A=1" before the bad line. An import that wrote while
    // reading would already have changed Option by then, so the whole file has to be checked
    // first.
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"line without '='", "[Option]\nA=1\nJustText\n"},
        {"value before any section", "A=1\n[Option]\nB=2\n"},
        {"heading without ']'", "[Option\nA=1\n"},
        {"bad hexadecimal digit", "[Option]\nA=1\nB=HEX:0G\n"},
        {"bad odd hexadecimal digit", "[Option]\nB=HEX:00Z\n"},
        {"quoted name without '='", "[Option]\n\"A\"B=1\n"},
        {"neither UTF-8 nor CP932", "[Option]\nA=\xff\xfe\x80\n"},
        {"section 30000 levels deep", "[" + QByteArray("k\\").repeated(29999) + "k]\nA=1\n"},
        {"section path too long", "[" + QByteArray(kMaxKeyPathLength + 1, 'k') + "]\nA=1\n"},
    };
    TSettingsIniFile ri;
    ri.WriteString(QStringLiteral("Option"), QStringLiteral("A"), QStringLiteral("before"));
    ri.WriteString(QStringLiteral("Option\\Font"), QStringLiteral("Name"),
                   QStringLiteral("Noto Sans CJK JP"));
    // Both the file and the state in memory are recorded, since a failed import could spoil one
    // without the other.
    const QByteArray storeBefore = ReadFile(ri.Store().FileName());
    const auto snapshotBefore = ri.Store().Snapshot(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path("bad.tvmini"), c.content);
        EXPECT_THROW(ImportIniToRegIni(ri.Store(), QString(), Path("bad.tvmini")), ESettingsError);
        EXPECT_EQ(ReadFile(ri.Store().FileName()), storeBefore);
        const auto snapshot = ri.Store().Snapshot(QString());
        // ASSERT, because the loop below indexes both lists by the size of one of them.
        ASSERT_EQ(snapshot->size(), snapshotBefore->size());
        for (size_t i = 0; i < snapshot->size(); ++i) {
            EXPECT_EQ((*snapshot)[i].Path, (*snapshotBefore)[i].Path);
            EXPECT_EQ((*snapshot)[i].Values, (*snapshotBefore)[i].Values);
        }
    }
    // A file that does not exist is reported by the same exception as a malformed one, and the
    // existing values stay.
    EXPECT_THROW(ImportIniToRegIni(ri.Store(), QString(), Path("missing.tvmini")), ESettingsError);
    EXPECT_EQ(ri.ReadString(QStringLiteral("Option"), QStringLiteral("A"), {}), QStringLiteral("before"));
}

// Serial 0 is 30 December 1899 at midnight, and the fraction is the part of the day gone by: 1
// January 1900 at 18:00 is 2 + 0.75. Before day 0 the fraction still counts forward within its
// day, so -1.25 is 29 December at 06:00 and not 28 December at 18:00.
TEST(SettingsDateTest, SerialDatesFollowTheDayCount) {
    const struct {
        QDateTime when;
        double serial;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(18, 0)), 2.75},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5},
    };
    for (const auto& c : cases) {
        // The serial may differ by a rounding step, but the way back has to give exactly the same
        // date and time.
        EXPECT_DOUBLE_EQ(DateTimeToSerial(c.when), c.serial);
        EXPECT_EQ(SerialToDateTime(c.serial), c.when);
    }
    // NaN names no day, so the result is empty and not some arbitrary date.
    EXPECT_FALSE(SerialToDateTime(std::numeric_limits<double>::quiet_NaN()));
}

} // namespace
} // namespace tvm
