#include "app/ProjectFilesHost.h"

#include "QtTestSupport.h"
#include "TvmpFixture.h"
#include "sheets/SheetFixture.h"

#include <gtest/gtest.h>

namespace tvm::testing {
namespace {

// The options model needs the application object before it is built.
struct TApplicationFirst {
    TApplicationFirst() { test::TestApplication(); }
};

class ProjectFilesHostTest : public SheetBookTest {
protected:
    // The messages it was told and the times the options were applied.
    struct TRecordingWindow : IProjectFilesWindow {
        explicit TRecordingWindow(ProjectFilesHostTest& test) : T(test) {}
        void ShowMessage(const std::string& text, TMessageIcon) override { T.Messages.push_back(text); }
        void ApplyOptionDialog() override { ++T.Applied; }
        ProjectFilesHostTest& T;
    };
    ProjectFilesHostTest() {
        Host = std::make_unique<TProjectFilesHost>(*Book, Options, *Ini,
                                                   std::make_unique<TRecordingWindow>(*this), "2.15", "");
    }
    PSheet NewActive() {
        PSheet s = AddSheet();
        Book->ActiveSheet = s;
        Host->SetBoardSizeSetFrameMode(s);
        Book->SaveColNum(s);
        return s;
    }

    TApplicationFirst App;
    TOptionsModel Options;
    std::vector<std::string> Messages;
    int Applied = 0;
    std::unique_ptr<TProjectFilesHost> Host;
};

TEST_F(ProjectFilesHostTest, DocumentsCarryAndChangeTheOptions) {
    Options.FigureSortOrder2DComboBox = 2;
    Options.SetPartsColorComboBox = 3;
    PSheet s = NewActive();
    s->DescriptionTitle = {"Material", "Grain"};
    std::string doc = SaveToXML(*Host, s->TabIndex);
    EXPECT_NE(doc.find("FigureSortOrder=\"sotRatio\""), std::string::npos);
    EXPECT_NE(doc.find("PartsColorListType=\"3\""), std::string::npos);
    EXPECT_NE(doc.find("ExeFileVersion=\"2.15\""), std::string::npos);

    Options.SetPartsColorComboBox = 0;
    PSheet back = NewActive();
    LoadFromXML(*Host, std::string_view(doc), back);
    EXPECT_EQ(Options.SetPartsColorComboBox, 3) << "opening a document changes the colouring mode";
    EXPECT_EQ(Options.DescriptionTitleLabeledEdit[0], QStringLiteral("Material"));
    EXPECT_EQ(Options.DescriptionTitleLabeledEdit[1], QStringLiteral("Grain"));
    TOptionsModel stored;
    stored.ReadReg(*Ini, false);
    EXPECT_EQ(stored.SetPartsColorComboBox, 3) << "and stores the options";
}

TEST_F(ProjectFilesHostTest, FrameModesFollowTheSheet) {
    struct Case {
        bool line, edge;
        int rotate;
        TMode parts, stock, used, unplaced;
    };
    const Case cases[] = {
        {false, false, 0, modeNoCheck, modeSource, modeUsedSource, modeNoCheck},
        {false, true, 2, modeCheck, modeSource, modeUsedSource, modeCheck},
        {true, false, 2, modeLine, modeLineSource, modeUsedLineSource, modeLine},
        {true, true, 0, modeOneSidedProcessing, modeOneSidedProcessingSource,
         modeUsedOneSidedProcessingSource, modeOneSidedProcessing},
    };
    for (const Case& c : cases) {
        PSheet s = AddSheet();
        s->Options.LineMode = c.line;
        s->Options.EdgeProcessing = c.edge;
        s->RotateRadioGroupIndex = c.rotate;
        s->DescriptionCount = 2;
        Host->SetBoardSizeSetFrameMode(s);
        EXPECT_EQ(Book->PartsBoardSizeSetFrame.Mode(), c.parts);
        EXPECT_EQ(Book->SourceBoardSizeSetFrame.Mode(), c.stock);
        EXPECT_EQ(Book->StockBoardSizeSetFrame.Mode(), c.stock);
        EXPECT_EQ(Book->UsedSourceBoardSizeSetFrame.Mode(), c.used);
        EXPECT_EQ(Book->CanNotArrangementSetFrame.Mode(), c.unplaced);
        EXPECT_EQ(Book->PartsBoardSizeSetFrame.DescriptionCount(), 2);
        EXPECT_EQ(Book->SpaceSetFrame.DescriptionCount(), 1);
    }
}

TEST_F(ProjectFilesHostTest, OlderProjectSetsTheAlignmentAndAppliesTheOptions) {
    test::TTvmpFixture fx;
    fx.Version = 4;
    fx.Alignment = 3;
    PSheet s = NewActive();
    LoadFromTvmp(*Host, std::string_view(fx.Build()), s);
    EXPECT_EQ(Options.PartsAlignment2DComboBox, 3);
    EXPECT_EQ(Applied, 1);
    EXPECT_EQ(s->RotateRadioGroupIndex, 0);
}

} // namespace
} // namespace tvm::testing
