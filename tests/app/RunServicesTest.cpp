/*
 * Runs TUnattendedFinish with recording callbacks and checks which saves it asks for, what it
 * writes itself and which exit codes it leaves. Each test puts switches into the command line with
 * Line, calls Finish for a sheet, then compares Saved, Codes and the temporary folder. Project and
 * sheet saves reach lambdas that note the path, while the list files are really written. Saved
 * grows across calls within a test, so its order shows the order of the saves.
 */
#include "app/RunServices.h"

#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "sheets/SheetFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tvm {
namespace {

class UnattendedFinishTest : public testing::SheetBookTest {
protected:
    UnattendedFinishTest() {
        Sheet = AddSheet();
        Book->ActiveSheet = Sheet;
        TUnattendedOutput out;
        // A path with "missing/" in it makes the save throw before anything is noted, which gives
        // the tests a failing project save without touching the disk.
        out.SaveProject = [this](const QString& f) {
            if (f.contains(QStringLiteral("missing/"))) throw std::runtime_error("cannot save");
            Saved << f;
        };
        out.SaveSheetDocument = [this](const QString& f, int tab) { Saved << f + QString::number(tab); };
        out.Print = [this] { return Printed; };
        out.Builders.Parts = [](TSheet&) { return std::vector<std::string>{"1,600,400"}; };
        // Asking for the stock list fails here, so a test can see that the other outputs survive
        // an exception from one builder.
        out.Builders.Stocks = [](TSheet&) -> std::vector<std::string> { throw std::runtime_error("broken"); };
        Finish = std::make_unique<TUnattendedFinish>(Cmd, Codes, *Book, std::move(out));
    }

    void Line(const QString& text) { Cmd.CMDParamLine = QStringLiteral("tvm ") + text; }
    QString File(const char* name) const { return Temp.filePath(QString::fromUtf8(name)); }

    PSheet Sheet = nullptr;
    QTemporaryDir Temp;
    TCommandLine Cmd{{QStringLiteral("tavelmorin")}, QStringLiteral("tavelmorin")};
    TExitCodes Codes;
    QStringList Saved;
    bool Printed = true;
    std::unique_ptr<TUnattendedFinish> Finish;
};

TEST_F(UnattendedFinishTest, WritesFilesAndRecordsFailures) {
    const QString parts = File("parts.csv");
    Line(QStringLiteral("/Run /Save=%1 /SavePartsData=%2 /SaveStocksData=%3 /SaveSourceData=%4")
             .arg(File("job.txt"), parts, File("stocks.csv"), File("other.csv")));
    Finish->Finish(*Sheet);
    // 100 for the ".txt" project, 212 for the stock list.
    EXPECT_EQ(Codes.Codes(), (std::vector<int>{100, 212}));
    EXPECT_EQ(Codes.ExitCode(), 212);
    EXPECT_TRUE(Saved.isEmpty());
    QFile f(parts);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1,600,400\r\n"));
    EXPECT_FALSE(QFile::exists(File("other.csv"))); // only the first of the two names is used
}

TEST_F(UnattendedFinishTest, FailedProjectSaveStillWritesTheResultFiles) {
    Line(QStringLiteral("/Run /Save=%1 /SavePartsData=%2").arg(File("missing/job.tvmx"), File("parts.csv")));
    Finish->Finish(*Sheet);
    EXPECT_EQ(Codes.Codes(), std::vector<int>{100});
    EXPECT_TRUE(QFile::exists(File("parts.csv")));
}

TEST_F(UnattendedFinishTest, ProjectOrSheetDocumentByExtensionAndPrinting) {
    PSheet second = AddSheet();
    // The upper-case ending still selects the project save; sheet.xml below goes to the sheet save
    // with tab 1, because second was the second sheet added.
    Line(QStringLiteral("/Run /Save=%1").arg(File("job.TVMX")));
    Finish->Finish(*Sheet);
    Line(QStringLiteral("/Print /Save=%1").arg(File("sheet.xml")));
    Finish->Finish(*second); // the document of the active sheet's tab
    EXPECT_EQ(Saved, (QStringList{File("job.TVMX"), File("sheet.xml") + QStringLiteral("1")}));
    EXPECT_TRUE(Codes.Codes().empty());

    Printed = false;
    Line(QStringLiteral("/Print"));
    Finish->Finish(*Sheet);
    EXPECT_EQ(Codes.Codes(), std::vector<int>{247});
}

} // namespace
} // namespace tvm
