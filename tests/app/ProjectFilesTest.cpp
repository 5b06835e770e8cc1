#include "app/ProjectFiles.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

using test::TTempFolder;

// Tabs whose sheet documents are plain texts; a document that does not start with "<doc" is unreadable.
class TFakeContainerHost : public IProjectContainerHost {
public:
    struct Tab {
        std::string Caption;
        std::string Document;
        int Layouts = 0;
        int TabIndex = -1;
    };
    std::vector<Tab> Tabs;
    std::vector<std::string> Failures;
    int FailOnSave = -1;
    int Active = -1;
    TLayoutProgress Counts;
    TNoLayoutProgressView View;

    int TabCount() const override { return static_cast<int>(Tabs.size()); }
    std::string TabCaption(int i) const override { return Tabs[i].Caption; }
    bool TabHasSheet(int) const override { return true; }
    int SumPanelSawCount(int i) const override { return Tabs[i].Layouts; }
    std::string SaveSheetDocument(int i) override {
        if (i == FailOnSave) throw std::runtime_error("cannot write this sheet");
        return Tabs[i].Document;
    }
    void AppendSheetFromDocument(std::string_view doc) override {
        if (doc.substr(0, 4) != "<doc") throw ESheetDocumentError("無効なファイル形式です.");
        Tabs.push_back({"read" + std::to_string(Tabs.size()), std::string(doc)});
    }
    void AppendDefaultSheet() override { Tabs.push_back({"Sheet1", ""}); }
    void RenumberTabIndexes() override {
        for (std::size_t i = 0; i < Tabs.size(); ++i)
            Tabs[i].TabIndex = static_cast<int>(i);
    }
    void ActivateTab(int i) override { Active = i; }
    void SuspendTabDrawing(bool) override {}
    void SetProgressLabel(const std::string&) override {}
    void ReportOpenFailure(const std::string& m, const std::string& d) override {
        Failures.push_back(d.empty() ? m : m + "\r\n" + d);
    }
    TLayoutProgress& Progress() override { return Counts; }
    ILayoutProgressView& ProgressView() override { return View; }
};

TEST(ProjectContainer, EntryNamesAreSafeAndDistinct) {
    const std::vector<std::string> names = SheetEntryNames(
        {"Sheet1", "sheet1", "../../etc/passwd", "a\\b:c", "Sheet1", "", "..", "x\ny", "a.", "."});
    const std::vector<std::string> expected = {"Sheet1.xml", "sheet1_2.xml", ".__.__etc_passwd.xml",
                                               "a_b_c.xml",  "Sheet1_3.xml", "Sheet.xml",
                                               "._.xml",     "x_y.xml",      "a_.xml",
                                               "_.xml"};
    EXPECT_EQ(names, expected);
    for (const std::string& name : names) {
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
        EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << name;
    }
}

TEST(ProjectContainer, HeaderTextRoundTripsAndToleratesNoise) {
    EXPECT_EQ(ReadTotalSumPanelSawCount(FileHeaderText(42)), 42);
    EXPECT_EQ(ReadTotalSumPanelSawCount(
                  "[other]\nTotalSumPanelSawCount=5\n[HEADER]\n totalsumpanelsawcount = 7 \n"),
              7);
    EXPECT_EQ(ReadTotalSumPanelSawCount("[Header]\nTotalSumPanelSawCount=abc\n"), 0);
    EXPECT_EQ(ReadTotalSumPanelSawCount("[Header]\nTotalSumPanelSawCount=\n"), 0);
    EXPECT_EQ(ReadTotalSumPanelSawCount(""), 0);
}

TEST(ProjectContainer, SavesAndReadsBackEverySheet) {
    TTempFolder dir;
    TFakeContainerHost host;
    host.Tabs = {{"A", "<doc a/>", 3}, {"A", "<doc b/>", 4}, {"../c", "<doc c/>", 0}};
    SaveToFile(host, dir / "p.TVMX");
    SaveToFile(host, dir / "p.xml");
    SaveToFile(host, dir / "p");
    EXPECT_EQ(dir.EntryCount(), 1u) << "only a .tvmx name is written";

    TZipReader zip(dir / "p.TVMX");
    ASSERT_EQ(zip.Count(), 4u);
    EXPECT_EQ(zip.Name(0), "FileHeader.ini");
    EXPECT_EQ(ReadTotalSumPanelSawCount(zip.Read(0)), 7);
    EXPECT_EQ(zip.Name(1), "A.xml");
    EXPECT_EQ(zip.Name(2), "A_2.xml");
    EXPECT_EQ(zip.Name(3), ".__c.xml");

    TFakeContainerHost reader;
    reader.Tabs = {{"existing", "<doc/>"}};
    ASSERT_TRUE(LoadFromZipFile(reader, dir / "p.TVMX"));
    ASSERT_EQ(reader.Tabs.size(), 4u) << "sheets are appended after the existing tab";
    EXPECT_EQ(reader.Tabs[1].Document, "<doc a/>");
    EXPECT_EQ(reader.Tabs[2].Document, "<doc b/>");
    EXPECT_EQ(reader.Tabs[3].Document, "<doc c/>");
    EXPECT_EQ(reader.Tabs[3].TabIndex, 3);
    EXPECT_EQ(reader.Counts.SumPanelSawCount, 7);
    EXPECT_TRUE(reader.Failures.empty());
}

TEST(ProjectContainer, FailedSaveLeavesTheEarlierProject) {
    TTempFolder dir;
    TFakeContainerHost host;
    host.Tabs = {{"A", "<doc a/>"}, {"B", "<doc b/>"}};
    SaveToFile(host, dir / "p.tvmx");
    const std::string before = TTempFolder::Slurp(dir / "p.tvmx");
    host.Tabs[0].Document = "<doc changed/>";
    host.FailOnSave = 1;
    EXPECT_THROW(SaveToFile(host, dir / "p.tvmx"), std::runtime_error);
    EXPECT_EQ(TTempFolder::Slurp(dir / "p.tvmx"), before);
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ProjectContainer, UnreadableContainersAreReportedNeverOpenedEmpty) {
    TTempFolder dir;
    TFakeContainerHost writer;
    writer.Tabs = {{"A", "<doc a/>"}, {"B", "<doc b/>"}};
    SaveToFile(writer, dir / "good.tvmx");
    const std::string good = TTempFolder::Slurp(dir / "good.tvmx");

    struct Case {
        const char* what;
        std::string bytes;
        std::size_t sheetsRead;       // sheets appended from the file
        const char* reason = nullptr; // a text the message holds
    };
    const Case cases[] = {
        {"not a ZIP", "<?xml version=\"1.0\"?><Tavelmorin/>", 0},
        {"empty file", "", 0},
        {"truncated", good.substr(0, good.size() - 30), 0},
        {"zero entries", std::string("PK\x05\x06", 4) + std::string(18, '\0'), 0},
        {"header only", BuildZipArchive({{"FileHeader.ini", FileHeaderText(0)}}), 0},
        {"a broken sheet",
         BuildZipArchive({{"a.xml", "<doc a/>"}, {"b.xml", "garbage"}, {"c.xml", "<doc c/>"}}), 2},
        {"a header over its limit",
         BuildZipArchive({{"FileHeader.ini", FileHeaderText(0) + std::string(std::size_t(2) << 20, ';')},
                          {"a.xml", "<doc a/>"}}),
         0, "\"FileHeader.ini\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "bad.tvmx";
        TTempFolder::Spit(file, c.bytes);
        TFakeContainerHost host;
        EXPECT_FALSE(LoadFromZipFile(host, file));
        ASSERT_EQ(host.Failures.size(), 1u);
        EXPECT_NE(host.Failures[0].find(file.string()), std::string::npos) << "the message names the file";
        if (c.reason) {
            EXPECT_NE(host.Failures[0].find(c.reason), std::string::npos) << host.Failures[0];
        }
        if (c.sheetsRead == 0) {
            ASSERT_EQ(host.Tabs.size(), 1u);
            EXPECT_EQ(host.Tabs[0].Caption, "Sheet1");
        } else {
            EXPECT_EQ(host.Tabs.size(), c.sheetsRead) << "intact sheets stay";
            EXPECT_EQ(host.Active, 0) << "the first sheet is shown after a failure";
        }
        EXPECT_EQ(TTempFolder::Slurp(file), c.bytes) << "the file is not touched";

        TFakeContainerHost withTabs;
        withTabs.Tabs = {{"mine", "<doc/>"}};
        EXPECT_FALSE(LoadFromZipFile(withTabs, file));
        EXPECT_EQ(withTabs.Tabs.size(), 1 + c.sheetsRead) << "no fallback sheet when tabs exist";
    }
}

TEST(ProjectContainer, ReaderIgnoresOtherEntriesAndFindsTheHeaderInAnyCase) {
    TTempFolder dir;
    TTempFolder::Spit(dir / "p.tvmx", BuildZipArchive({{"FILEHEADER.INI", FileHeaderText(9)},
                                                       {"notes.txt", "hello"},
                                                       {"fileheader.ini", FileHeaderText(1)},
                                                       {"S.XML", "<doc s/>"}}));
    TFakeContainerHost host;
    EXPECT_TRUE(LoadFromZipFile(host, dir / "p.tvmx"));
    ASSERT_EQ(host.Tabs.size(), 1u);
    EXPECT_EQ(host.Tabs[0].Document, "<doc s/>");
    EXPECT_EQ(host.Counts.SumPanelSawCount, 9) << "the first header entry counts";
}

class TRecordingProgressView : public ILayoutProgressView {
public:
    bool Visible = false;
    int Max = 10000;
    std::uint64_t Now = 0;
    std::vector<int> Positions;
    int Messages = 0;
    bool ProgressPanelVisible() const override { return Visible; }
    void ShowProgressPanel() override { Visible = true; }
    int ProgressBarMax() const override { return Max; }
    void SetProgressBarPosition(int p) override { Positions.push_back(p); }
    void ProcessMessages() override { ++Messages; }
    std::uint64_t TickCount() const override { return Now; }
};

TEST(LayoutProgress, ShowsThePanelOnlyWhenSlowAndNotNearlyDone) {
    TRecordingProgressView view;
    TLayoutProgress p;
    p.SumPanelSawCount = 4;
    p.ProgressTickCount = 1000;
    view.Now = 1100;
    p.Step(view, true);
    EXPECT_FALSE(view.Visible) << "not yet 200 ms";
    EXPECT_EQ(view.Positions, (std::vector<int>{2500, 2499, 2500}));
    view.Now = 1300;
    p.ProcessedPanelSawCount = 3; // 75 % done
    p.Step(view, true);
    EXPECT_FALSE(view.Visible) << "nearly done";
    p.ProcessedPanelSawCount = 1;
    p.Step(view, true);
    EXPECT_TRUE(view.Visible);
    EXPECT_EQ(view.Messages, 3);

    // The writer does nothing at all while the recovery copy is written; the reader always lets
    // messages through.
    TRecordingProgressView quiet;
    TLayoutProgress q;
    q.SumPanelSawCount = 5;
    q.PreSaveFileName = "recovery.tvmx";
    q.Step(quiet, true);
    EXPECT_EQ(q.ProcessedPanelSawCount, 0);
    EXPECT_EQ(quiet.Messages, 0);
    q.SumPanelSawCount = 0;
    q.Step(quiet, false);
    EXPECT_EQ(quiet.Messages, 1);
    EXPECT_TRUE(quiet.Positions.empty());
}

} // namespace
} // namespace tvm
