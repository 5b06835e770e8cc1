/*
 * Drives the document commands on real main windows: opening, saving, dropping files, closing,
 * recent files, recovery copies and the stored window place. NewForm builds the windows and puts a
 * TRecorder in place of message boxes, file dialogs and program starts. A test queues answers and
 * file names there, runs a command, then reads back what was asked and shown, together with the
 * state of the sheets, the settings and the files in a temporary folder. Each NewForm destroys the
 * previous windows and their recorder, so references and queued answers must be set up anew after
 * it.
 */
#include "app/widgets/DocumentCommands.h"

#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "TvmpFixture.h"
#include "app/FileHistory.h"
#include "app/OptionsService.h"
#include "app/ProjectFilesHost.h"
#include "app/SheetXml.h"
#include "app/widgets/OptionForm.h"
#include "app/widgets/ProgramWindows.h"
#include "app/widgets/SheetCommandsHost.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/ProgramFolder.h"
#include "platform/RecoveryCopies.h"
#include "platform/SettingsStore.h"
#include "platform/TextEncoding.h"
#include "platform/ZipArchive.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>
#include <deque>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tvm {
namespace {

// What the commands said and asked, with the answers and file names to give.
struct TRecorder : IDocumentShell {
    test::TRecordingMessages Messages;
    QString OpenName, SaveName;
    QStringList Started;
    // Questions and plain messages share one list of records; this picks the questions, in the
    // order they were asked.
    QStringList Asked() const {
        QStringList r;
        for (const auto& m : Messages.Records)
            if (m.Question) r << m.Text;
        return r;
    }
    // Leaves out questions as well as records not marked as shown, so a message that was merely
    // recorded does not count.
    QStringList Shown() const {
        QStringList r;
        for (const auto& m : Messages.Records)
            if (!m.Question && m.Shown) r << m.Text;
        return r;
    }
    // Filters exactly as Shown does, so an icon has the same index here as its text has there.
    std::vector<TMessageIcon> Icons() const {
        std::vector<TMessageIcon> r;
        for (const auto& m : Messages.Records)
            if (!m.Question && m.Shown) r.push_back(m.Icon);
        return r;
    }
    // Replaces the whole queue, so answers left from an earlier step do not reach the next
    // question.
    void Answer(std::initializer_list<TMessageButton> answers) { Messages.Answers = answers; }
    void Clear() { Messages.Records.clear(); }

    // The commands are handed a reference to this recorder, so it has to stay alive for as long as
    // they can still ask something.
    void Attach(TDocumentCommands& commands) { commands.SetShell(*this); }
    QString OpenFileName(const QString&) override { return OpenName; }
    QString SaveFileName(const QString&) override { return SaveName; }
    bool StartProgram(const QString& program, const QStringList& args) override {
        // Program and arguments go into one flat list: a start with one argument adds two entries.
        Started << program << args;
        return true;
    }
};

// Reads a list back as comma-separated rows, the same form that LoadFromStringList takes, so
// contents can be compared before and after a save.
std::vector<std::string> Lines(TBoardSizeSetModel& frame) {
    std::vector<std::string> lines;
    frame.SaveToStringList(&lines);
    return lines;
}

class DocumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }
    // The windows go first, while the recorder and the configuration they were built on still
    // exist.
    void TearDown() override { Forms.clear(); }

    // A main window as the program makes it, with its options dialog, and a recorder in place of
    // the message boxes.
    TMainForm& NewForm(QStringList args = {}) {
        // The order matters: the old windows were given a pointer to the old recorder's messages,
        // which are freed when Talk is replaced below.
        Forms.clear();
        args.prepend(QStringLiteral("tavelmorin"));
        Talk = std::make_unique<TRecorder>();
        // Follows the arguments, so that the recorder and the windows agree on whether a user is
        // present.
        Talk->Messages.Unattended = args.contains(QStringLiteral("/Run"));
        Forms.push_back(std::make_unique<TProgramWindows>(args, &Talk->Messages));
        TMainForm& form = Forms.back()->Main();
        Forms.back()->Dialogs().OptionForm();
        Talk->Attach(*form.Documents());
        return form;
    }
    // Parts and stock typed into the first sheet, which marks the document edited.
    static void TypeJob(TMainForm& form) {
        form.ProjectFiles()->SetBoardSizeSetFrameMode(form.Sheets()->ActiveSheet);
        std::vector<std::string> parts{"A,600,400,2"}, stocks{"S,1200,800,3,"};
        form.Sheets()->PartsBoardSizeSetFrame.LoadFromStringList(&parts);
        form.Sheets()->SourceBoardSizeSetFrame.LoadFromStringList(&stocks);
        form.Sheets()->SetEdited(true);
    }
    QString PathOf(const QString& name) const { return QDir(Dir.path()).filePath(name); }
    // A failed ASSERT_TRUE returns from this helper alone; the test body goes on without the file.
    static void Spit(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Members are destroyed in reverse order, so Forms goes before Talk and the configuration goes
    // last. A new member that the windows use belongs above Forms.
    test::TFreshConfig Config;
    QTemporaryDir Dir;
    std::unique_ptr<TRecorder> Talk;
    std::vector<std::unique_ptr<TProgramWindows>> Forms;
};

TEST_F(DocumentCommandsTest, SavedProjectReopensWithItsLists) {
    const QString file = PathOf(QStringLiteral("job.tvmx"));
    {
        TMainForm& form = NewForm();
        TypeJob(form);
        const std::vector<std::string> parts = Lines(form.Sheets()->PartsBoardSizeSetFrame);
        form.Sheets()->PartsBoardSizeSetFrame.LoadFromStringList(&parts);
        form.Sheets()->SetEdited(true);
        EXPECT_TRUE(form.windowTitle().isEmpty() || !form.windowTitle().contains(QStringLiteral("job")));
        // The name that the save-as dialog will return; an empty one stands for a cancelled
        // dialog.
        Talk->SaveName = file;
        form.Documents()->FileSave->trigger(); // untitled: through the save-as dialog
        EXPECT_TRUE(QFileInfo(file).isFile());
        EXPECT_FALSE(form.Sheets()->Edited());
        EXPECT_EQ(form.Sheets()->FileName, file.toStdString());
        EXPECT_TRUE(form.windowTitle().contains(QStringLiteral("job.tvmx")));
        EXPECT_FALSE(form.windowTitle().contains(QStringLiteral("更新")));
        EXPECT_EQ(form.Documents()->FileHistoryList, QStringList{file});
        EXPECT_EQ(form.RI()->ReadString(QStringLiteral("SavedDir"), QString(), QString()), Dir.path());
        // Saving again writes under the own name without a dialog.
        Talk->SaveName.clear();
        form.Sheets()->SetEdited(true);
        // With SaveName empty a name dialog would count as cancelled and the save would return
        // false, so true shows that the document's own name was used.
        EXPECT_TRUE(form.Documents()->FileSaveExecute());
        EXPECT_TRUE(Talk->Shown().isEmpty()) << Talk->Shown().join(QLatin1Char('|')).toStdString();
    }
    TMainForm& again = NewForm();
    Talk->OpenName = file;
    again.Documents()->FileOpen->trigger();
    EXPECT_EQ(again.Sheets()->FileName, file.toStdString());
    EXPECT_FALSE(again.Sheets()->Edited());
    // The first nine characters are the name and both sizes; the columns behind them are not
    // compared here.
    EXPECT_EQ(Lines(again.Sheets()->PartsBoardSizeSetFrame).front().substr(0, 9), "A,600,400");
    EXPECT_EQ(Lines(again.Sheets()->SourceBoardSizeSetFrame).front().substr(0, 10), "S,1200,800");
    EXPECT_TRUE(Talk->Asked().isEmpty()); // nothing edited: no question before the dialog
    EXPECT_EQ(ReadFileHistory(*again.RI()), QStringList{file});
}

// An older project opened in the window and saved as a project or as a sheet document keeps every
// cell of its lists, whatever sheet the window showed before.
TEST_F(DocumentCommandsTest, OlderProjectSavedAgainKeepsItsLists) {
    // The fixture takes raw bytes while the expected rows below are UTF-8, so the names go in as
    // CP932 and must come out converted.
    const auto cp932 = [](const char* text) { return EncodeFromUtf8(text, TTextEncoding::Cp932); };
    struct Case {
        std::int32_t version;
        bool after1D; // a 1D sheet was shown before
    };
    const Case cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.after1D ? " after a 1D sheet" : ""));
        test::TTvmpFixture fx;
        fx.Version = c.version;
        // The header says 2 while the first part's own value is 1, so the last cell tells which of
        // them was read: 0 for versions 1 and 2, 1 for versions 3 and 4.
        fx.Rotation = 2;
        fx.PartsRows = 2;
        fx.StocksRows = 2;
        // The records go column by column, with CR LF between the rows. Taking the first entry of
        // each, 部材A, 300, 200, 2 and 1, gives the row that is checked below.
        fx.Parts = test::ColumnRecord(cp932("部材A\r\n部材B")) + test::ColumnRecord("300\r\n100") +
                   test::ColumnRecord("200\r\n50") + test::ColumnRecord("2\r\n3") +
                   test::ColumnRecord("1\r\n0");
        fx.Stocks = test::ColumnRecord(cp932("合板\r\n端材")) + test::ColumnRecord("1800\r\n600") +
                    test::ColumnRecord("900\r\n450") + test::ColumnRecord("5\r\n1") +
                    test::ColumnRecord("1200\r\n0");
        fx.Memo = cp932("メモ");
        const QString old = PathOf(QStringLiteral("old%1.tvmp").arg(c.version));
        Spit(old, QByteArray::fromStdString(fx.Build()));

        TMainForm& form = NewForm();
        if (c.after1D) {
            // Puts the lists into 1D mode before the open, to show that the earlier mode does not
            // cost the 2D project any cells.
            form.Sheets()->ActiveSheet->Options.LineMode = true;
            form.ProjectFiles()->SetBoardSizeSetFrameMode(form.Sheets()->ActiveSheet);
        }
        ASSERT_TRUE(form.Documents()->FileOpenAccept(old));
        const std::vector<std::string> parts = Lines(form.Sheets()->PartsBoardSizeSetFrame);
        const std::vector<std::string> stocks = Lines(form.Sheets()->SourceBoardSizeSetFrame);
        // Stops the test before parts[0] and stocks[1] are read from lists that are too short.
        ASSERT_GE(parts.size(), 2u);
        ASSERT_GE(stocks.size(), 2u);
        // Files of versions 1 and 2 keep one rotation setting in the header, which says per part.
        EXPECT_EQ(parts[0], c.version <= 2 ? "部材A,300,200,2,0" : "部材A,300,200,2,1");
        EXPECT_EQ(stocks[1], "端材,600,450,1,0");
        // Version and flag are part of the name, so no case meets a file written by another:
        // version 4 gives new40 and then new41.
        const QString project = PathOf(QStringLiteral("new%1%2.tvmx").arg(c.version).arg(c.after1D));
        const QString sheet = PathOf(QStringLiteral("new%1%2.xml").arg(c.version).arg(c.after1D));
        ASSERT_TRUE(form.Documents()->FileSaveAsAccept(project));
        ASSERT_TRUE(form.SheetCommands()->ExportSheet(sheet));

        for (const QString& saved : {project, sheet}) {
            SCOPED_TRACE(saved.toStdString());
            // This destroys the window behind form. parts and stocks are copies, so they stay
            // valid for the comparison.
            TMainForm& again = NewForm();
            ASSERT_TRUE(again.Documents()->FileOpenAccept(saved));
            EXPECT_EQ(Lines(again.Sheets()->PartsBoardSizeSetFrame), parts);
            EXPECT_EQ(Lines(again.Sheets()->SourceBoardSizeSetFrame), stocks);
            EXPECT_EQ(again.Sheets()->SheetMemo, std::vector<std::string>{"メモ"});
        }
    }
}

// The start removes what saves cut short left beside the recent files, and nothing else there.
TEST_F(DocumentCommandsTest, TheStartRemovesLeftoversOfSavesCutShort) {
    const QString project = PathOf(QStringLiteral("job.tvmx"));
    Spit(project, "project");
    // The leftover's name is a dot, the project's name, ".tvm-", twelve hex digits and ".tmp". The
    // second file lacks the middle part and therefore has to survive.
    const QString leftover = PathOf(QStringLiteral(".job.tvmx.tvm-0123456789ab.tmp"));
    const QString other = PathOf(QStringLiteral(".job.tvmx.tmp"));
    Spit(leftover, "half a project");
    Spit(other, "not ours");
    {
        TMainForm& writer = NewForm();
        // The clean-up looks beside the recent files, so the settings must name the project before
        // the next window starts.
        WriteFileHistory(*writer.RI(), {project});
    }
    // Building the window removes nothing yet; the clean-up comes with show, so the leftover is
    // looked for on both sides of that call.
    TMainForm& form = NewForm();
    EXPECT_TRUE(QFileInfo::exists(leftover)) << "removed before the start";
    form.show();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(project));
}

TEST_F(DocumentCommandsTest, CaptionFollowsTheDocument) {
    TMainForm& form = NewForm();
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lumen Tascade - 無題"));
    form.Sheets()->SetEdited(true); // as every edit of the lists does
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lumen Tascade - 無題 -(更新)-"));
    ASSERT_TRUE(form.Documents()->FileSaveAsAccept(PathOf(QStringLiteral("plan.tvmx"))));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lumen Tascade - plan.tvmx"));
}

TEST_F(DocumentCommandsTest, SheetCommandsNameTheProgramOnceWhereThePlatformAddsIt) {
    TMainForm& form = NewForm();
    const QString displayName = QGuiApplication::applicationDisplayName();
    // Qt adds the display name to window titles on some platforms. With it set, the caption must
    // leave the program's name out, or it would appear twice.
    QGuiApplication::setApplicationDisplayName(ApplicationTitle());
    form.Sheets()->SetEditedNoRectPackingFree(true);
    const QString bookTitle = form.windowTitle();
    // A sheet command changes the edited state: the caption follows the book.
    form.Sheets()->SetEditedNoRectPackingFree(false);
    // A second sheet is added so that one remains after the deletion.
    form.Sheets()->AppendTab({"B", 0, form.Sheets()->CreateSheet()});
    form.SheetCommands()->SyncTabBar();
    Talk->Answer({mbYes});
    form.SheetCommands()->DeleteSheets();
    const QString sheetTitle = form.windowTitle();
    // The display name belongs to the whole process, so it is put back before the checks; later
    // tests expect the caption with the program's name in it.
    QGuiApplication::setApplicationDisplayName(displayName);
    EXPECT_EQ(bookTitle, QStringLiteral("無題 -(更新)-"));
    EXPECT_EQ(sheetTitle, bookTitle);
}

TEST_F(DocumentCommandsTest, SaveAsGivesOtherNamesTheProjectExtension) {
    TMainForm& form = NewForm();
    TypeJob(form);
    // The extension is appended, not exchanged: name.txt becomes name.txt.tvmx, and no file
    // name.txt appears.
    EXPECT_TRUE(form.Documents()->FileSaveAsAccept(PathOf(QStringLiteral("name.txt"))));
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("name.txt"))));
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("name.txt.tvmx"))).isFile());
    EXPECT_EQ(form.Sheets()->FileName, PathOf(QStringLiteral("name.txt.tvmx")).toStdString());
    // The appended name exists now: the user is asked, and No writes nothing and keeps the edit.
    const QByteArray before = [&] {
        QFile f(PathOf(QStringLiteral("name.txt.tvmx")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    form.Sheets()->SetEdited(true);
    Talk->Answer({mbNo});
    EXPECT_FALSE(form.Documents()->FileSaveAsAccept(PathOf(QStringLiteral("name.txt"))));
    EXPECT_EQ(Talk->Asked().size(), 1);
    EXPECT_TRUE(form.Sheets()->Edited());
    QFile f(PathOf(QStringLiteral("name.txt.tvmx")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(DocumentCommandsTest, FailedOrCancelledSaveKeepsTheEditedMark) {
    TMainForm& form = NewForm();
    TypeJob(form);
    // A name dialog cancelled.
    Talk->SaveName.clear();
    EXPECT_FALSE(form.Documents()->FileSaveExecute());
    EXPECT_TRUE(form.Sheets()->Edited());
    EXPECT_TRUE(Talk->Shown().isEmpty());
    // A folder that cannot take the file: read-only for a user, a file in place of a folder for anyone.
    QStringList targets{PathOf(QStringLiteral("plain-file/job.tvmx"))};
    Spit(PathOf(QStringLiteral("plain-file")), "x");
    // Root may write into a read-only folder, so under root the save would succeed and this target
    // is left out. The other target fails for root too, since its parent is a plain file.
    if (::geteuid() != 0) {
        const QString locked = PathOf(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkpath(locked));
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        targets << QDir(locked).filePath(QStringLiteral("job.tvmx"));
    }
    for (const QString& target : targets) {
        // Emptied for each target, so the single message expected below belongs to this attempt.
        Talk->Clear();
        EXPECT_FALSE(form.Documents()->FileSaveAsAccept(target)) << target.toStdString();
        EXPECT_TRUE(form.Sheets()->Edited());
        EXPECT_TRUE(form.Sheets()->FileName.empty());
        EXPECT_FALSE(QFileInfo::exists(target));
        ASSERT_EQ(Talk->Shown().size(), 1);
        EXPECT_EQ(Talk->Icons().front(), TMessageIcon::Error);
        EXPECT_TRUE(Talk->Shown().front().contains(target)) << Talk->Shown().front().toStdString();
        EXPECT_TRUE(form.windowTitle().contains(QStringLiteral("更新")));
    }
    EXPECT_TRUE(form.Documents()->FileHistoryList.isEmpty());
}

TEST_F(DocumentCommandsTest, FilesThatCannotBeReadNeverBecomeTheDocument) {
    TMainForm& form = NewForm();
    TypeJob(form);
    ASSERT_TRUE(form.Documents()->FileSaveAsAccept(PathOf(QStringLiteral("good.tvmx"))));
    // Nothing to read at all: a folder, a device, a file gone since the dialog, a list file chosen in
    // the dialog's "all files". The open document stays.
    Spit(PathOf(QStringLiteral("list.csv")), "A,1,1,1\r\n");
    for (const QString& name : {Dir.path(), QStringLiteral("/dev/zero"), PathOf(QStringLiteral("gone.tvmx")),
                                PathOf(QStringLiteral("list.csv"))}) {
        Talk->Clear();
        EXPECT_FALSE(form.Documents()->FileOpenAccept(name)) << name.toStdString();
        EXPECT_EQ(Talk->Shown().size(), 1) << name.toStdString();
        EXPECT_EQ(form.Sheets()->FileName, PathOf(QStringLiteral("good.tvmx")).toStdString());
        EXPECT_EQ(Lines(form.Sheets()->PartsBoardSizeSetFrame).front().substr(0, 1), "A");
    }
    // A damaged project is reported and leaves an untitled document with one sheet.
    Spit(PathOf(QStringLiteral("damaged.tvmx")), "PK\x03\x04 not an archive");
    Talk->Clear();
    EXPECT_FALSE(form.Documents()->FileOpenAccept(PathOf(QStringLiteral("damaged.tvmx"))));
    EXPECT_FALSE(Talk->Shown().isEmpty());
    EXPECT_TRUE(form.Sheets()->FileName.empty());
    EXPECT_EQ(form.Sheets()->Tabs().size(), 1u);
    // Neither the four refused names nor the damaged project have entered the list.
    EXPECT_EQ(form.Documents()->FileHistoryList, QStringList{PathOf(QStringLiteral("good.tvmx"))});
}

// The typed job's sheet document with the comment "A" of its part replaced.
std::string DocumentWithComment(TMainForm& form, const std::string& comment) {
    // These two calls have to come before SaveToXML: they bring what the frames hold into the
    // sheet, and the sheet is what gets written.
    form.Sheets()->SaveColNum(form.Sheets()->ActiveSheet);
    form.Sheets()->SaveGridData(form.Sheets()->ActiveSheet);
    std::string doc = SaveToXML(*form.ProjectFiles(), 0);
    const std::size_t list = doc.find("<PartsBoardList");
    // The search starts at the parts list, so an equal value further up is not hit. at + 2 skips
    // the = and the quote, and the single character A is replaced. The new text is not escaped, so
    // bad bytes and character references reach the document as given.
    const std::size_t at = doc.find("=\"A\"", list);
    if (list == std::string::npos || at == std::string::npos) return {};
    return doc.replace(at + 2, 1, comment);
}

TEST_F(DocumentCommandsTest, DocumentsWithBytesThatAreNotUtf8AreRefusedWithTheReason) {
    TMainForm& form = NewForm();
    TypeJob(form);
    // The bytes FF, FE and C0 never occur in valid UTF-8. The literal is split because B is a hex
    // digit: written together, \xC0B would be read as one escape.
    const std::string bad = DocumentWithComment(form, "A\xFF\xFE\xC0"
                                                      "B");
    ASSERT_FALSE(bad.empty());
    Spit(PathOf(QStringLiteral("bad.xml")), QByteArray::fromStdString(bad));
    // Built by hand from a header entry and one sheet, so that the same bad bytes reach the reader
    // by way of a project archive too.
    Spit(PathOf(QStringLiteral("bad.tvmx")),
         QByteArray::fromStdString(
             BuildZipArchive({{FileHeaderEntryName, FileHeaderText(0)}, {"Sheet1.xml", bad}})));
    for (const QString& name : {QStringLiteral("bad.xml"), QStringLiteral("bad.tvmx")}) {
        Talk->Clear();
        EXPECT_FALSE(form.Documents()->FileOpenAccept(PathOf(name))) << name.toStdString();
        ASSERT_EQ(Talk->Shown().size(), 1) << name.toStdString();
        EXPECT_TRUE(Talk->Shown().front().contains(QStringLiteral("UTF-8")))
            << Talk->Shown().front().toStdString();
        EXPECT_TRUE(Talk->Shown().front().contains(name)) << Talk->Shown().front().toStdString();
        // Nothing of the refused document is kept to be written back.
        for (const std::string& line : Lines(form.Sheets()->PartsBoardSizeSetFrame))
            EXPECT_EQ(line.find('\xFF'), std::string::npos);
    }
}

TEST_F(DocumentCommandsTest, ControlCharactersInCellsBecomeSpacesFromEverySource) {
    TMainForm& form = NewForm();
    TypeJob(form);
    const std::string document = DocumentWithComment(form, "A&#1;&#31;B");
    ASSERT_FALSE(document.empty());
    // &#1; and &#31; are character references: the file itself is plain text, and the control
    // characters come into being when it is parsed.
    Spit(PathOf(QStringLiteral("controls.xml")), QByteArray::fromStdString(document));
    TBoardSizeSetModel& parts = form.Sheets()->PartsBoardSizeSetFrame;
    const struct {
        const char* Source;
        std::function<void()> Enter;
        std::string Expected;
    } cases[] = {
        {"list rows",
         [&] {
             // The length is given because the text holds a zero byte, at which a plain C string
             // would end: A, 00 and 01 are 3 characters and the rest is 11, which makes 14.
             std::vector<std::string> rows{std::string("A\0\x01"
                                                       "B,600,400,2",
                                                       14)};
             parts.LoadFromStringList(&rows);
         },
         "A  B"},
        {"paste",
         [&] {
             // A, 7F and 1B are 3 characters and "B\t600" is 5, which makes 8. The split keeps the
             // B out of the escape before it.
             parts.GridPaste({0, 0, 0, 0}, std::string("A\x7F\x1B"
                                                       "B\t600",
                                                       8));
         },
         "A  B"},
        {"document",
         [&] { ASSERT_TRUE(form.Documents()->FileOpenAccept(PathOf(QStringLiteral("controls.xml")))); },
         "A  B"},
        // Tabs and line breaks stay.
        {"paste of a quoted cell",
         [&] {
             // The quotes keep the tab and the CR LF inside one cell; the tab behind the closing
             // quote is what ends it.
             parts.GridPaste({0, 0, 0, 0}, "\"A\tB\r\nC\"\t600");
         },
         "A\tB\r\nC"},
    };
    for (const auto& c : cases) {
        c.Enter();
        EXPECT_EQ(form.Sheets()->PartsBoardSizeSetFrame.Grid.Cell(0, 0), c.Expected) << c.Source;
        // Saved and opened again, the cell is the same.
        ASSERT_TRUE(form.Documents()->FileSaveAsAccept(PathOf(QStringLiteral("saved.tvmx")))) << c.Source;
        ASSERT_TRUE(form.Documents()->FileOpenAccept(PathOf(QStringLiteral("saved.tvmx")))) << c.Source;
        EXPECT_EQ(form.Sheets()->PartsBoardSizeSetFrame.Grid.Cell(0, 0), c.Expected) << c.Source;
    }
}

TEST_F(DocumentCommandsTest, UnattendedOpenFailuresNameTheFileAndTheReason) {
    TMainForm& form = NewForm({QStringLiteral("/Run")});
    Spit(PathOf(QStringLiteral("list.csv")), "A,1,1,1\r\n");
    const struct {
        QString Name;
        const char* Reason;
    } cases[] = {
        {PathOf(QStringLiteral("gone.tvmx")), "ファイルが見つかりません."},
        {Dir.path(), "フォルダーは開けません."},
        {QStringLiteral("/dev/zero"), "通常のファイルではありません."},
        {PathOf(QStringLiteral("list.csv")), "開けないファイル形式です."},
    };
    for (const auto& c : cases) {
        // The codes would add up over the cases, so the list is emptied to show that this one open
        // gives the single code 100.
        form.ExitCodeList().Clear();
        EXPECT_FALSE(form.Documents()->FileOpenAccept(c.Name)) << c.Name.toStdString();
        EXPECT_EQ(form.ExitCodeList().Codes(), std::vector<int>{100}) << c.Name.toStdString();
        // The expected text joins the file name and the reason with a colon, so the record of an
        // unattended run tells which file failed and why.
        EXPECT_EQ(form.ExitCodeList().Text(100),
                  ExitCodeMessageWith(100, c.Name + QStringLiteral(": ") + QString::fromUtf8(c.Reason)));
    }
}

TEST_F(DocumentCommandsTest, DroppedListsGoToTheFrameUnderThePoint) {
    TMainForm& form = NewForm();
    form.ProjectFiles()->SetBoardSizeSetFrameMode(form.Sheets()->ActiveSheet);
    form.resize(1000, 700);
    form.show();
    const QString list = PathOf(QStringLiteral("stock.CSV"));
    Spit(list, "T,2440,1220,5\r\n");
    // The stock page has to be the current one, and the pending layout events handled, before the
    // grids' positions can be used as drop points.
    form.ListPages()->setCurrentWidget(form.ListPages()->SourceTabSheet);
    QApplication::processEvents();
    // Drop points are given in the window's own coordinates, so the centre of the widget is mapped
    // into the window.
    const auto centreOf = [&form](QWidget* w) { return w->mapTo(&form, w->rect().center()); };

    // A real drop on the stock grid, through the window's drop events.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(list)});
    const QPoint point = centreOf(form.ListPages()->SourceBoardSizeSetFrame);
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Qt delivers no drop to a window that refused the drag, so the enter event is sent and
    // checked first.
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    // The file is called stock.CSV, so this also shows that the extension may be in capitals.
    EXPECT_EQ(Lines(form.Sheets()->SourceBoardSizeSetFrame).front().substr(0, 11), "T,2440,1220");
    // Loading a dropped list does not count as an edit of the frame.
    EXPECT_FALSE(form.Sheets()->SourceBoardSizeSetFrame.Edited);

    // Over the first-usage grid it goes there.
    Spit(list, "U,1000,500,1\r\n");
    form.Documents()->DropFiles({list}, centreOf(form.ListPages()->StockBoardSizeSetFrame));
    EXPECT_EQ(Lines(form.Sheets()->StockBoardSizeSetFrame).front().substr(0, 10), "U,1000,500");
    EXPECT_EQ(Lines(form.Sheets()->SourceBoardSizeSetFrame).front().substr(0, 11), "T,2440,1220");
    EXPECT_TRUE(Talk->Shown().isEmpty());

    // Beside both grids it goes to the one of the stock page last entered.
    TBoardSizeSetFrame* firstUsage = form.ListPages()->StockBoardSizeSetFrame;
    // The signal is sent by hand, so the test does not depend on keyboard focus.
    emit firstUsage->FrameEntered(firstUsage);
    ASSERT_EQ(form.ListPages()->ActiveFrame(), firstUsage);
    Spit(list, "V,900,400,1\r\n");
    form.Documents()->DropFiles({list}, centreOf(&form.ResultPane()));
    EXPECT_EQ(Lines(form.Sheets()->StockBoardSizeSetFrame).front().substr(0, 9), "V,900,400");
    EXPECT_EQ(Lines(form.Sheets()->SourceBoardSizeSetFrame).front().substr(0, 11), "T,2440,1220");
    emit form.ListPages()->SourceBoardSizeSetFrame->FrameEntered(form.ListPages()->SourceBoardSizeSetFrame);
    Spit(list, "W,800,300,1\r\n");
    form.Documents()->DropFiles({list}, centreOf(&form.ResultPane()));
    EXPECT_EQ(Lines(form.Sheets()->SourceBoardSizeSetFrame).front().substr(0, 9), "W,800,300");
    EXPECT_TRUE(Talk->Shown().isEmpty());
    // Puts the T row back, so that the refused drops below can be seen to leave it alone.
    Spit(list, "T,2440,1220,5\r\n");
    form.Documents()->DropFiles({list}, centreOf(form.ListPages()->SourceBoardSizeSetFrame));

    // Two files, or a file of another kind: a message and nothing loaded.
    form.Documents()->DropFiles({list, list}, centreOf(form.ListPages()->SourceBoardSizeSetFrame));
    form.Documents()->DropFiles({PathOf(QStringLiteral("photo.png"))},
                                centreOf(form.ListPages()->SourceBoardSizeSetFrame));
    // One message for each of the two refused drops, the second of them naming the file.
    ASSERT_EQ(Talk->Shown().size(), 2);
    EXPECT_TRUE(Talk->Shown()[1].contains(QStringLiteral("photo.png")));
    EXPECT_EQ(Lines(form.Sheets()->SourceBoardSizeSetFrame).front().substr(0, 11), "T,2440,1220");

    // A list on the memo page replaces the memo.
    form.ListPages()->setTabVisible(form.ListPages()->indexOf(form.ListPages()->MemoTabSheet), true);
    form.ListPages()->setCurrentWidget(form.ListPages()->MemoTabSheet);
    Spit(PathOf(QStringLiteral("memo.txt")), "first line\r\nsecond\r\n");
    form.Documents()->DropFiles({PathOf(QStringLiteral("memo.txt"))}, centreOf(form.ListPages()->SheetMemo));
    // CR LF arrives as a single line break, and the one at the end of the file adds no empty line.
    EXPECT_EQ(form.ListPages()->SheetMemo->toPlainText(), QStringLiteral("first line\nsecond"));
    EXPECT_FALSE(form.ListPages()->SheetMemo->document()->isModified());
}

TEST_F(DocumentCommandsTest, DroppedProjectAsksFirst) {
    TMainForm& form = NewForm();
    TypeJob(form);
    ASSERT_TRUE(form.Documents()->FileSaveAsAccept(PathOf(QStringLiteral("other.tvmx"))));
    form.Documents()->FileOpenAccept(PathOf(QStringLiteral("other.tvmx")));
    // Without a name the document is untitled, so a name that appears later shows that a file was
    // opened.
    form.Sheets()->FileName.clear();
    form.Sheets()->SetEdited(true);
    Talk->Answer({mbCancel});
    form.Documents()->DropFiles({PathOf(QStringLiteral("other.tvmx"))}, QPoint(10, 10));
    EXPECT_EQ(Talk->Asked().size(), 1);
    EXPECT_TRUE(form.Sheets()->FileName.empty()); // nothing opened
    EXPECT_TRUE(form.Sheets()->Edited());
    // No gives up the edits and lets the open go on, where Cancel stopped it.
    Talk->Answer({mbNo});
    form.Documents()->DropFiles({PathOf(QStringLiteral("other.tvmx"))}, QPoint(10, 10));
    EXPECT_EQ(form.Sheets()->FileName, PathOf(QStringLiteral("other.tvmx")).toStdString());
}

TEST_F(DocumentCommandsTest, ClosingWithUnsavedEditsAsks) {
    TMainForm& form = NewForm();
    form.show();
    TypeJob(form);
    Talk->Answer({mbCancel});
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    // A close that was called off writes no LastUsageDateTime.
    EXPECT_FALSE(form.RI()->ValueExists(QString(), QStringLiteral("LastUsageDateTime")));
    // Yes, but the name dialog is cancelled: the window stays, the work is not lost.
    Talk->Answer({mbYes});
    Talk->SaveName.clear();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    // No: closes without writing a project.
    Talk->Answer({mbNo});
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    // One question for each of the three attempts; the empty folder shows that none of them wrote
    // a project.
    EXPECT_EQ(Talk->Asked().size(), 3);
    EXPECT_TRUE(QDir(Dir.path()).isEmpty());
}

TEST_F(DocumentCommandsTest, RecentFilesMenu) {
    TMainForm& form = NewForm();
    // A length of 20 leaves room for all twelve files.
    Forms.back()->Main().OptionsService().Model().FileHistoryUpDown = 20;
    QStringList files;
    for (int i = 1; i <= 12; ++i) {
        // Files are put in front, as the history does with the newest, so both lists can be
        // compared directly: files[0] is p12 and files[11] is p1.
        files.prepend(PathOf(QStringLiteral("p%1.tvmx").arg(i)));
        Spit(files.front(), "x");
        form.Documents()->AddToFileHistory(files.front());
    }
    ASSERT_EQ(form.Documents()->FileHistoryList, files);
    QStringList captions;
    for (QAction* a : form.Documents()->FileHistoryItems)
        if (!a->isSeparator()) captions << a->text();
    ASSERT_EQ(captions.size(), 12);
    // Entry i is p(12 - i), so entry 9 is p3. The first ten captions carry a number and the
    // eleventh has none.
    EXPECT_EQ(captions[0], QStringLiteral("&1 p12.tvmx"));
    EXPECT_EQ(captions[9], QStringLiteral("&10 p3.tvmx"));
    EXPECT_EQ(captions[10], QStringLiteral("p2.tvmx"));
    EXPECT_TRUE(form.Documents()->MenuFile->actions().contains(form.Documents()->FileHistoryItems.back()));

    // A file that went away gets no item but keeps its place; choosing it removes it with a message.
    ASSERT_TRUE(QFile::remove(files[1]));
    form.Documents()->UpDateFileHistoryMenu();
    EXPECT_EQ(form.Documents()->FileHistoryItems.size(), 12u); // separator and eleven items
    // 2 is the place in the history counted from one, which is files[1] or p11, and not a place
    // among the menu items, where the missing file is left out.
    form.Documents()->FileHistoryMenuItemClick(2);
    ASSERT_EQ(Talk->Shown().size(), 1);
    EXPECT_TRUE(Talk->Shown().front().contains(files[1]));
    EXPECT_EQ(ReadFileHistory(*form.RI()).size(), 11);
    EXPECT_FALSE(ReadFileHistory(*form.RI()).contains(files[1]));

    // The length option cuts the list; 0 shows nothing.
    Forms.back()->Main().OptionsService().Model().FileHistoryUpDown = 3;
    form.Documents()->UpDateFileHistoryMenu();
    // Three files and the separator.
    EXPECT_EQ(form.Documents()->FileHistoryItems.size(), 4u);
    form.Documents()->StoreFileHistory();
    // Storing writes the shortened list, so the files past the third are gone from the settings as
    // well.
    EXPECT_EQ(ReadFileHistory(*form.RI()).size(), 3);
    Forms.back()->Main().OptionsService().Model().FileHistoryUpDown = 0;
    form.Documents()->UpDateFileHistoryMenu();
    EXPECT_TRUE(form.Documents()->FileHistoryItems.empty());
}

class RecoveryOfferTest : public DocumentCommandsTest {
protected:
    QString TempFolder() const { return RecoveryFolder(); }
    // A project saved by another window, left as a recovery copy.
    QString LeaveCopy(const QString& name, int ageSeconds) {
        const QString copy = QDir(TempFolder()).filePath(name);
        {
            TMainForm& writer = NewForm();
            TypeJob(writer);
            EXPECT_TRUE(writer.Documents()->FileSaveAsAccept(copy));
        }
        // setFileTime needs an open file. EXPECT_TRUE is used because a fatal ASSERT cannot stand
        // in a function that returns a value.
        QFile f(copy);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        // The modification time is set back, so that copies made within the same moment have a
        // clear order of age.
        f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
        return copy;
    }
};

TEST_F(RecoveryOfferTest, AcceptedCopyOpensUntitledAndEdited) {
    // Guards the user's own data: these tests delete recovery copies, so the folder must lie below
    // the test's state path before anything is written there.
    ASSERT_TRUE(TempFolder().startsWith(Config.StatePath()));
    const QString older = LeaveCopy(QStringLiteral("11111111111111111111111111111111.tvmx"), 300);
    const QString newer = LeaveCopy(QStringLiteral("22222222222222222222222222222222.tvmx"), 60);
    // Made after the copies, because LeaveCopy calls NewForm and so replaces both the window and
    // the recorder.
    TMainForm& form = NewForm();
    // A known value is stored beforehand, to show below that opening a recovery copy does not
    // change it.
    form.RI()->WriteString(QStringLiteral("SavedDir"), QString(), Dir.path());
    Talk->Answer({mbYes});
    form.Documents()->CheckDataReproduction();
    // One question covers both copies, and after the Yes both files are gone.
    EXPECT_EQ(Talk->Asked().size(), 1);
    EXPECT_TRUE(Talk->Shown().isEmpty()) << Talk->Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form.Sheets()->FileName.empty());
    EXPECT_TRUE(form.Sheets()->Edited());
    EXPECT_TRUE(form.windowTitle().contains(QStringLiteral("更新")));
    EXPECT_EQ(Lines(form.Sheets()->PartsBoardSizeSetFrame).front().substr(0, 9), "A,600,400");
    EXPECT_FALSE(QFileInfo::exists(older));
    EXPECT_FALSE(QFileInfo::exists(newer));
    // Copies are never remembered as recent files or folders.
    EXPECT_TRUE(ReadFileHistory(*form.RI()).isEmpty());
    EXPECT_EQ(form.RI()->ReadString(QStringLiteral("SavedDir"), QString(), QString()), Dir.path());
    // The next start asks nothing.
    Talk->Clear();
    form.Documents()->CheckDataReproduction();
    EXPECT_TRUE(Talk->Asked().isEmpty());
}

TEST_F(RecoveryOfferTest, LiveCopiesStayAndBrokenCopiesAreKept) {
    // Another running instance's copy is neither offered nor deleted.
    TRecoveryCopyClaim running(TempFolder());
    Spit(running.FileName(), "live run");
    const QString broken =
        QDir(TempFolder()).filePath(QStringLiteral("33333333333333333333333333333333.tvmx"));
    Spit(broken, "not a project");
    TMainForm& form = NewForm();
    Talk->Answer({mbYes});
    form.Documents()->CheckDataReproduction();
    // Two files lie in the folder but one question is asked, since the claimed copy is not
    // offered.
    EXPECT_EQ(Talk->Asked().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(running.FileName()));
    // The copy that failed to open stays, and the user learns where it is.
    EXPECT_TRUE(QFileInfo::exists(broken));
    ASSERT_FALSE(Talk->Shown().isEmpty());
    EXPECT_TRUE(Talk->Shown().back().contains(broken)) << Talk->Shown().back().toStdString();
    EXPECT_TRUE(form.Sheets()->FileName.empty());
}

TEST_F(RecoveryOfferTest, EmptyNewestCopyIsRemovedSilentlyAndNoDeletesAll) {
    const QString older = LeaveCopy(QStringLiteral("44444444444444444444444444444444.tvmx"), 300);
    const QString empty =
        QDir(TempFolder()).filePath(QStringLiteral("55555555555555555555555555555555.tvmx"));
    // Written with the present time, so it is newer than the copy that was set back by 300
    // seconds.
    Spit(empty, "");
    // One digit short of the 32 in a recovery copy's name, so the file is neither offered nor
    // deleted.
    const QString other = QDir(TempFolder()).filePath(QStringLiteral("5555555555555555555555555555555.tvmx"));
    Spit(other, "31 digits");
    TMainForm& form = NewForm();
    // No answer is queued, as no question may come: the newest copy is empty, and the older one is
    // deleted along with it rather than offered in its place.
    form.Documents()->CheckDataReproduction();
    EXPECT_TRUE(Talk->Asked().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_FALSE(QFileInfo::exists(older));
    EXPECT_TRUE(QFileInfo::exists(other));

    const QString again = LeaveCopy(QStringLiteral("66666666666666666666666666666666.tvmx"), 10);
    TMainForm& second = NewForm();
    Talk->Answer({mbNo});
    second.Documents()->CheckDataReproduction();
    EXPECT_EQ(Talk->Asked().size(), 1);
    // No declines the offer and also deletes the copy, so a later start has nothing to ask about.
    EXPECT_FALSE(QFileInfo::exists(again));
    EXPECT_FALSE(second.Sheets()->Edited());
}

TEST_F(DocumentCommandsTest, WindowPlaceIsKeptBetweenRuns) {
    {
        TMainForm& form = NewForm();
        form.show();
        form.resize(520, 410);
        form.move(40, 30);
        // Lets the move and the change of size take effect before close stores the window's place.
        QApplication::processEvents();
        ASSERT_TRUE(form.close());
    }
    // Reads the settings file directly, apart from the window, so the checks see what was really
    // stored.
    TSettingsIniFile ri(Config.Path());
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("Position"), QStringLiteral("Width"), 0), 520);
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("Position"), QStringLiteral("WindowState"), -1), 0);
    // Written after the close, which stores the layout itself, and before the next window reads
    // it.
    ri.WriteInteger(QStringLiteral("View"), QStringLiteral("BoardEditPageControlWidth"), 300);
    {
        TMainForm& form = NewForm();
        form.show();
        EXPECT_EQ(form.size(), QSize(520, 410));
        EXPECT_EQ(form.pos(), QPoint(40, 30));
        EXPECT_EQ(test::NamedChild<QSplitter>(form, "LSplitter")->sizes().front(), 300);
        // A stored left panel wider than the window leaves room beside it.
        ri.WriteInteger(QStringLiteral("View"), QStringLiteral("BoardEditPageControlWidth"), 5000);
        // Reads the stored layout again for the window that is already open, so no new window is
        // needed for the wide value.
        form.RestoreWindowLayout();
        // The checks bound the result from both sides: the left panel grows beyond 300, yet at
        // least SplitterMinSize remains for the right one.
        EXPECT_GT(test::NamedChild<QSplitter>(form, "LSplitter")->sizes().front(), 300);
        EXPECT_LE(test::NamedChild<QSplitter>(form, "LSplitter")->sizes().front(),
                  form.width() - SplitterMinSize);
        EXPECT_GE(test::NamedChild<QSplitter>(form, "LSplitter")->sizes().back(), SplitterMinSize);
    }
    // A place left of the desktop opens at 0; "/DefaultPosition" keeps the default place and
    // "/Width=" still applies.
    ri.WriteInteger(QStringLiteral("Position"), QStringLiteral("Left"), -50);
    {
        TMainForm& form = NewForm();
        form.show();
        EXPECT_EQ(form.pos(), QPoint(0, 30));
    }
    {
        TMainForm& form = NewForm({QStringLiteral("/DefaultPosition"), QStringLiteral("/Width=300")});
        form.show();
        EXPECT_EQ(form.width(), 300);
        // 410 is the stored height and (0, 30) the place that the stored values give, so neither
        // is used here, while /Width= still sets 300.
        EXPECT_NE(form.height(), 410);
        EXPECT_NE(form.pos(), QPoint(0, 30));
    }
}

TEST_F(DocumentCommandsTest, NewStartsAnotherInstanceAndLeavesTheDocument) {
    TMainForm& form = NewForm();
    form.show();
    TypeJob(form);
    form.Documents()->FileNew->trigger();
    // One start: the program itself and a single argument. /DefaultPosition makes the new instance
    // ignore the stored place, so it does not open exactly over this window.
    ASSERT_EQ(Talk->Started.size(), 2);
    EXPECT_EQ(Talk->Started[0], QCoreApplication::applicationFilePath());
    EXPECT_EQ(Talk->Started[1], QStringLiteral("/DefaultPosition"));
    EXPECT_TRUE(form.Sheets()->Edited());
    EXPECT_TRUE(form.isVisible());
    TSettingsIniFile ri(Config.Path());
    // The window's place is stored as part of starting the other instance, although this window
    // stays open.
    EXPECT_TRUE(ri.ValueExists(QStringLiteral("Position"), QStringLiteral("WindowState")));
    EXPECT_FALSE(ri.ValueExists(QStringLiteral("Option"), QStringLiteral("MagnifyingRatioTrackBarPosition")));
    EXPECT_FALSE(ri.ReadString(QString(), QStringLiteral("ExeName"), QString()).isEmpty());
}

TEST_F(DocumentCommandsTest, CommandsHaveTheirShortcuts) {
    TMainForm& form = NewForm();
    EXPECT_EQ(form.Documents()->FileOpen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(form.Documents()->FileSave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(form.Documents()->FileNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_TRUE(form.Documents()->FileExitAction->shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_F4)));
    // The actions must be in the File menu itself; a shortcut alone would not show them to the
    // user.
    for (QAction* a : {form.Documents()->FileNew, form.Documents()->FileOpen, form.Documents()->FileSave,
                       form.Documents()->FileSaveAs, form.Documents()->FileExitAction})
        EXPECT_TRUE(form.Documents()->MenuFile->actions().contains(a)) << a->objectName().toStdString();
}

TEST_F(DocumentCommandsTest, ExceptionUnderRunRecordsAnInternalError) {
    // These codes belong to the whole process, so whatever earlier tests recorded is removed
    // before the window is made.
    ProcessExitCodes().Clear();
    TMainForm& form = NewForm({QStringLiteral("/Run")});
    form.ExceptionUnderRun();
    EXPECT_EQ(form.ExitCodeList().Codes(), std::vector<int>{1});
    // Under /Run the failure is left in the exit codes, with no message box that would wait for a
    // user.
    EXPECT_TRUE(Talk->Shown().isEmpty());
}

} // namespace
} // namespace tvm
