/*
 * Runs the result export commands, with a hook answering the file dialogs, and checks the files
 * written, the messages recorded and the values kept under SavedDir. The fixture is also the host
 * that TResultExportActions asks for the active sheet, the options and whether a run is going on.
 * A test sets sheet, running, answer, filter and encoding, starts a command, and then looks at the
 * shown values to see what the dialog had preselected. A folder, picture type or encoding is
 * stored after a successful write and stays as it was after a failed one.
 */
#include "results/widgets/ResultExportActions.h"

#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "TempFolder.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/EncodingFileDialog.h"
#include "result_fixtures.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

namespace tvm {
namespace {

using test::TTempFolder;

QString Q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// The export commands over a sheet with a two-layout result, the dialogs answered by the test.
struct ExportFixture : ::testing::Test, IResultExportHost {
    ExportFixture() {
        // The configuration folder is pointed into the temporary folder before the store and the
        // actions exist, so nothing set up here reads or changes the user's own settings.
        qputenv("TAVELMORIN_CONFIG_DIR", QByteArray::fromStdString((folder / "config").string()));
        std::filesystem::create_directories(folder / "config");
        ri = std::make_unique<TSettingsIniFile>(Q(folder / "config"));
        actions = std::make_unique<TResultExportActions>(*ri, messages, &window);
        actions->SetHost(this);
        // Runs in place of showing the dialog. The preselected folder, type and encoding are noted
        // before any of them is changed, and an empty answer acts as Cancel.
        actions->RunDialog = [this](QFileDialog& d) {
            shownFolder = d.directory().absolutePath();
            shownFilter = d.selectedNameFilter();
            // Dialogs without a choice of encoding skip this, and shownEncoding then keeps its
            // earlier value. A negative encoding or filter leaves the preselection alone.
            if (auto* e = qobject_cast<TEncodingFileDialog*>(&d)) {
                shownEncoding = e->EncodingIndex();
                if (encoding >= 0) e->SetEncodingIndex(encoding);
            }
            if (filter >= 0) d.selectNameFilter(d.nameFilters().at(filter));
            return answer;
        };
    }
    TSheet* ActiveSheet() const override { return sheet; }
    TFigureExportOptions FigureOptions() const override { return {}; }
    TResultTextOptions TextOptions() const override { return {}; }
    bool RunActive() const override { return running; }
    QString Saved(const char* ident) const {
        // The fallback "-" tells a value that was never stored from one stored as empty text.
        return ri->ReadString(QStringLiteral("SavedDir"), QString::fromLatin1(ident), QStringLiteral("-"));
    }

    // The order of the members matters. The application must come before the window, because a
    // QWidget needs one, and job before sheet, which points into it. Destruction runs backwards,
    // so the actions end before the store, the messages and the window handed to them.
    TTempFolder folder;
    QApplication& app = test::TestApplication();
    QWidget window;
    test::TRecordingMessages messages;
    std::unique_ptr<TSettingsIniFile> ri;
    std::unique_ptr<TResultExportActions> actions;
    test::PanelJob job;
    TSheet* sheet = &job.s.sheet;
    bool running = false;
    QString answer;
    int filter = -1, encoding = -1;
    QString shownFolder, shownFilter;
    int shownEncoding = -1;
};

TEST_F(ExportFixture, EnablingFollowsTheResultTheRunAndThePopup) {
    actions->DataExportUpdate();
    EXPECT_TRUE(actions->ExportPartsData->isEnabled());
    EXPECT_TRUE(actions->ExportEMF->isEnabled());
    running = true;
    // The states are worked out when DataExportUpdate is called, so each change of running or
    // sheet is followed by a call.
    actions->DataExportUpdate();
    for (QAction* a : {actions->ExportPartsData, actions->ExportSourcesData, actions->ExportRemainderData,
                       actions->ExportEMF})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(actions->ExportTextReport->isEnabled());
    running = false;
    sheet = nullptr;
    actions->DataExportUpdate();
    EXPECT_FALSE(actions->ExportEMF->isEnabled());

    // The sheet is still null here. These two commands follow the pointed layout instead, and
    // SetPointedLayout changes them at once, without DataExportUpdate.
    EXPECT_FALSE(actions->EditSaveEMF->isEnabled());
    actions->SetPointedLayout(job.s.rp->PanelSawList[1].get());
    EXPECT_TRUE(actions->EditSaveEMF->isEnabled());
    EXPECT_TRUE(actions->EditWMFCopy->isEnabled());
    actions->SetPointedLayout(nullptr);
    EXPECT_FALSE(actions->EditWMFCopy->isEnabled());
    // Without a result the text report does nothing.
    answer = Q(folder / "r.txt");
    actions->ExportTextReportExecute();
    EXPECT_FALSE(std::filesystem::exists(folder / "r.txt"));
}

TEST_F(ExportFixture, PicturesStoreFolderAndTypeOnlyAfterAWrite) {
    std::filesystem::create_directories(folder / "out");
    actions->SetPointedLayout(job.s.rp->PanelSawList[0].get());
    answer = Q(folder / "out" / "one.png");
    filter = 2;
    actions->EditSaveEMFExecute();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out" / "one.png"));
    EXPECT_EQ(Saved("EMF"), Q(folder / "out"));
    // The stored type counts from 1 while the filter index counts from 0: filter 2 is kept as 3,
    // and filter 0 further down as 1.
    EXPECT_EQ(ri->ReadInteger(QStringLiteral("SavedDir"), QStringLiteral("SavePictureDialog"), 0), 3);

    // The next dialog opens there with PNG chosen; a GIF name writes nothing and stores nothing.
    filter = -1;
    answer = Q(folder / "plan.gif");
    actions->ExportEMFExecute();
    EXPECT_EQ(shownFolder, Q(folder / "out"));
    EXPECT_EQ(shownFilter, QStringLiteral("PNG (*.png)"));
    // Stops the test here if no message came, since the next line reads the first record.
    ASSERT_EQ(messages.Records.size(), 1u);
    EXPECT_TRUE(messages.Records[0].Text.contains(QStringLiteral("plan.gif")));
    EXPECT_EQ(Saved("EMF"), Q(folder / "out"));

    // A series into a missing folder: every layout named, nothing stored.
    answer = Q(folder / "missing" / "plan.emf");
    // ExportEMF writes one file per layout, numbering them from 000 behind the chosen name:
    // plan.emf becomes plan_000.EMF and plan_001.EMF. The message naming the second file shows
    // that the series goes on after the first failure.
    actions->ExportEMFExecute();
    ASSERT_EQ(messages.Records.size(), 2u);
    EXPECT_TRUE(messages.Records[1].Text.contains(QStringLiteral("plan_001.EMF")))
        << messages.Records[1].Text.toStdString();
    EXPECT_EQ(Saved("EMF"), Q(folder / "out"));

    answer = Q(folder / "plan.emf");
    filter = 0;
    actions->ExportEMFExecute();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "plan_000.EMF"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "plan_001.EMF"));
    // The converter is an optional outside check that the files can be read as EMF. Where it is
    // not installed the loop ends at once and the test goes on.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    for (const char* name : {"plan_000.EMF", "plan_001.EMF"}) {
        if (tool.isEmpty()) break;
        QProcess p;
        p.start(tool,
                {QStringLiteral("-i"), Q(folder / name), QStringLiteral("-o"), Q(folder / "check.svg")});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << name;
    }
    EXPECT_EQ(Saved("EMF"), Q(folder.Path));
    EXPECT_EQ(ri->ReadInteger(QStringLiteral("SavedDir"), QStringLiteral("SavePictureDialog"), 0), 1);

    // Cancel changes nothing.
    answer.clear();
    actions->EditSaveEMFExecute();
    EXPECT_EQ(messages.Records.size(), 2u);
}

TEST_F(ExportFixture, ClipboardCopyOfThePointedLayout) {
    QGuiApplication::clipboard()->clear();
    actions->EditWMFCopyExecute(); // no layout under the popup: nothing
    // The clipboard may hand out no data at all or data without a picture, and both count as
    // nothing copied.
    const QMimeData* before = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(before == nullptr || !before->hasFormat(QStringLiteral("image/x-emf")));
    actions->SetPointedLayout(job.s.rp->PanelSawList[1].get());
    actions->EditWMFCopyExecute();
    // Fetched again, since the copy has replaced the clipboard's contents and the earlier pointer
    // may no longer be valid. The picture is offered both as EMF and as a plain image.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/x-emf")));
    EXPECT_TRUE(data->hasImage());
}

TEST_F(ExportFixture, ListsAndTextReportWithTheSharedEncoding) {
    struct Case {
        void (*Run)(TResultExportActions&);
        const char* File;
        const char* FolderValue;
    };
    const Case cases[] = {
        {[](TResultExportActions& a) { a.ExportPartsData->trigger(); }, "parts.csv", "PartsData"},
        {[](TResultExportActions& a) { a.ExportSourcesData->trigger(); }, "stock.csv", "SourceData"},
        {[](TResultExportActions& a) { a.ExportRemainderData->trigger(); }, "space.csv", "SpaceData"},
    };
    encoding = 4;                // UTF-8
    // A disabled action ignores trigger(), so the states have to be up to date before the lists
    // are exported.
    actions->DataExportUpdate(); // as when the menu opens
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        answer = Q(folder / c.File);
        c.Run(*actions);
        const std::string bytes = TTempFolder::Slurp(folder / c.File);
        // The three bytes are the UTF-8 byte order mark, and lines end in CR LF.
        EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_NE(bytes.find("\r\n"), std::string::npos);
        EXPECT_EQ(Saved(c.FolderValue), Q(folder.Path));
    }
    EXPECT_EQ(ri->ReadInteger(QStringLiteral("SavedDir"), QStringLiteral("ExportEncoding"), 0), 4);

    // The text report preselects UTF-8 and the first type; a CSV name writes the layout lines.
    encoding = 2; // UTF-16
    answer = Q(folder / "report.CsV");
    // The file name decides the form of the report, and its ending is compared without case: "CsV"
    // still gives the CSV form, while "txt" gives the tab-separated one. The encoding preselected
    // here is the one the lists stored, so all these commands share it.
    actions->ExportTextReportExecute();
    EXPECT_EQ(shownEncoding, 4);
    EXPECT_TRUE(shownFilter.startsWith(QStringLiteral("テキストファイル")));
    const std::string csv = TTempFolder::Slurp(folder / "report.CsV");
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(csv.substr(0, 2), "\xFF\xFE");
    answer = Q(folder / "report.txt");
    encoding = 0;
    actions->ExportTextReportExecute();
    const std::string txt = TTempFolder::Slurp(folder / "report.txt");
    EXPECT_NE(txt, csv.substr(2));
    EXPECT_NE(txt.find('\t'), std::string::npos); // the tab-separated report
    EXPECT_EQ(Saved("LineModeMemo"), Q(folder.Path));

    // A folder as file name: a message naming it, the stored values unchanged.
    std::filesystem::create_directory(folder / "dir.csv");
    encoding = 5;
    answer = Q(folder / "dir.csv");
    actions->ExportPartsData->trigger();
    ASSERT_EQ(messages.Records.size(), 1u);
    EXPECT_TRUE(messages.Records[0].Text.contains(QStringLiteral("dir.csv")));
    // Still 0 from the text report before; the 5 chosen for the failed export was not kept.
    EXPECT_EQ(ri->ReadInteger(QStringLiteral("SavedDir"), QStringLiteral("ExportEncoding"), 0), 0);
}

} // namespace
} // namespace tvm
