#include "sheets/SheetPropertyModel.h"

#include "SheetFixture.h"
#include "sheets/ColumnRemap.h"
#include "sheets/RandomData.h"

#include <deque>

namespace tvm::testing {
namespace {

class TRecordingHost : public ISheetPropertyHost {
public:
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    void ShowInformation(const std::string&, const std::string& text) override { Infos.push_back(text); }
    bool AskOkCancel(const std::string& text) override {
        Questions.push_back(text);
        return Answer;
    }
    bool AskYesNo(const std::string& text) override {
        Questions.push_back(text);
        return Answer;
    }
    void RepaintLayoutView(bool hide1DPane) override { Hidden1DPane = Hidden1DPane || hide1DPane; }
    void RefreshTabs() override {}
    void SetBoardSizeSetFrameMode(PSheet) override { ++FrameModes; }
    void ListExitCode(int code) override { Listed.push_back(code); }

    std::vector<std::string> Errors;
    std::vector<std::string> Infos;
    std::vector<std::string> Questions;
    std::vector<int> Listed;
    bool Answer = true;
    bool Hidden1DPane = false;
    int FrameModes = 0;
};

class SheetPropertyTest : public SheetBookTest {
protected:
    SheetPropertyTest() : Model(*Book, Host) {}

    // A sheet with its frames, shown in the dialog as the properties of the active sheet.
    PSheet OpenActive(PSheet s) {
        Activate(s);
        Model.PreSheetChange(s);
        return s;
    }

    TRecordingHost Host;
    TSheetPropertyModel Model;
};

TEST_F(SheetPropertyTest, UnchangedDialogChangesNothingAndRenameOnlyFollowsTheTab) {
    PSheet s = OpenActive(AddSheet());
    EXPECT_EQ(Model.Caption, "Sheet1 のプロパティ");
    EXPECT_FALSE(Model.SetOptionsFromToSheet(s));
    EXPECT_FALSE(Book->Edited());

    Model.V.Material = "  Oak ";
    Model.V.Thickness = "18";
    Model.V.SheetColorChecked = true;
    Model.V.SheetColor = 0x0000FF;
    Model.SheetChangeOK(s, 0);
    EXPECT_FALSE(Book->Edited());
    EXPECT_EQ(Book->Tabs()[0].Caption, "Oak_18");
    EXPECT_EQ(s->Color, 0x0000FFu);
}

TEST_F(SheetPropertyTest, PrecisionListsAndTheirFallbacks) {
    struct TCase {
        TLengthFormat Format;
        int Stored;
        int ShownIndex;
        int Confirmed;
        std::size_t Items;
    };
    const TCase cases[] = {
        {ftDecimals, 3, 0, 0, 3},          {ftDecimals, 2, 2, 2, 3},
        {ftFeetDecimalInches, 3, 2, 3, 3}, {ftFeetDecimalInches, 7, 0, 1, 3},
        {ftFractionalInches, 2, 1, 16, 5}, {ftFeetFractionalInches, 64, 3, 64, 5},
    };
    for (const TCase& c : cases) {
        PSheet s = Book->CreateSheet();
        s->Options.LengthFormat = c.Format;
        s->Options.Precision = c.Stored;
        Model.SetOptionsSheetToForm(s);
        EXPECT_EQ(Model.V.PrecisionItems.size(), c.Items) << c.Format;
        EXPECT_EQ(Model.V.PrecisionIndex, c.ShownIndex) << c.Format << " " << c.Stored;
        Model.SetOptionsFromToSheet(s);
        EXPECT_EQ(s->Options.Precision, c.Confirmed) << c.Format << " " << c.Stored;
        Book->DisposeSheet(s);
    }
    EXPECT_EQ(IndexToPrecision(9, ftFractionalInches), 16);
}

TEST_F(SheetPropertyTest, ChoosingAFormatTakesItsStoredDefaultsButRefillingDoesNot) {
    SetIni("Option", "KerfSize_FeetDec_1", "0.2\"");
    SetIni("Option\\Trim2DftFeetDecimalInches", "Left", "1\"");
    PSheet s = OpenActive(AddSheet());
    Model.V.KerfSize = "4";
    Model.SetOptionsSheetToForm(s);
    EXPECT_EQ(Model.V.KerfSize, "3");
    Model.V.LengthFormatIndex = ftFeetDecimalInches;
    Model.LengthFormatChange(true);
    EXPECT_EQ(Model.V.KerfSize, "0.2\"");
    EXPECT_EQ(Model.V.Trim2DLeft, "1\"");
    EXPECT_EQ(Model.V.PrecisionIndex, 0);
    EXPECT_EQ(Model.Precision(), 1);
}

TEST_F(SheetPropertyTest, UnusableValuesAreColouredAndStoredAsTypedWithProvisionalValues) {
    PSheet s = OpenActive(AddSheet()); // decimals, precision 1
    Model.V.KerfSize = "60";           // 600 units: the limit is a length, 500, at any precision
    EXPECT_TRUE(Model.KerfUsable());
    Model.V.KerfSize = "500.1";
    EXPECT_FALSE(Model.KerfUsable());
    Model.V.KerfSize = "-1";
    EXPECT_FALSE(Model.KerfUsable());
    Model.V.KerfSize = "";
    EXPECT_TRUE(Model.KerfUsable());
    EXPECT_FALSE(Model.LengthUsable(""));
    EXPECT_TRUE(Model.LengthUsable("12.5"));
    EXPECT_EQ(Model.KerfHint(), "Max: 500");

    Model.V.KerfSize = "600";
    Model.V.MaxCutLength = "7000"; // above 65000 units
    Model.V.Trim2DLeft = "0";
    Model.V.Trim2DTop = "5";
    EXPECT_TRUE(Model.SetOptionsFromToSheet(s));
    EXPECT_EQ(s->StrKerfSize, "600");
    EXPECT_EQ(s->Options.KerfSize, 5000);
    EXPECT_EQ(s->Options.MaxCutLength, 65000);
    EXPECT_EQ(s->StrLeftTrimSize, "");
    EXPECT_EQ(s->StrTopTrimSize, "5");
    EXPECT_TRUE(Book->Edited());

    Model.V.MaxCutLength = "0";
    Model.SetOptionsFromToSheet(s);
    EXPECT_EQ(s->Options.MaxCutLength, 65000);
}

TEST_F(SheetPropertyTest, ProcessingCostThatIsNoNumberIsZeroAndEmptied) {
    SetIniInt("Option", "Problem", 0);
    PSheet s = OpenActive(AddSheet());
    Model.V.EdgeProcessing = true;
    Model.V.ProcessingCost = "abc";
    EXPECT_FALSE(Model.CostUsable());
    Model.SheetChangeOK(s, 0);
    EXPECT_TRUE(s->Options.EdgeProcessing);
    EXPECT_EQ(s->Options.ProcessingCost, 0.0);
    EXPECT_EQ(Model.V.ProcessingCost, "");
}

TEST_F(SheetPropertyTest, ControlStatesFollowKindLevelAndChecks) {
    PSheet s = OpenActive(AddSheet());
    Model.V.ConvergenceJudgmentTime = 0;
    Model.V.MultiCandi = true;
    TSheetPropertyStates st = Model.States();
    EXPECT_TRUE(st.Page2D);
    EXPECT_FALSE(st.MultiCandi);
    EXPECT_FALSE(st.PPYield);
    Model.V.ConvergenceJudgmentTime = 1;
    EXPECT_TRUE(Model.States().PPYield);
    Model.SetOptionsFromToSheet(s);
    EXPECT_TRUE(s->MultipleRectPacking);

    Model.V.ProblemIndex = 0;
    Model.V.EdgeProcessing = true;
    Model.V.MinimizeCost = true;
    st = Model.States();
    EXPECT_FALSE(st.Page2D);
    EXPECT_TRUE(st.Trims1D);
    EXPECT_FALSE(st.MultiCandi);
    EXPECT_TRUE(st.EndProcessingRows);
    EXPECT_FALSE(st.SmallSourcePriority);
}

TEST_F(SheetPropertyTest, ListsOfOnlyBlanksLetTheKindBeChanged) {
    PSheet s = AddSheet();
    s->PartsGridData = {",,\t, ", "\xE3\x80\x80,,"};
    Model.SetOptionsSheetToForm(s);
    EXPECT_TRUE(Model.V.ProblemEnabled);
    s->StocksGridData = {",1,"};
    Model.SetOptionsSheetToForm(s);
    EXPECT_FALSE(Model.V.ProblemEnabled);
    EXPECT_FALSE(Model.V.LengthFormatEnabled);
}

TEST_F(SheetPropertyTest, LoweringTheCommentCountShortensEveryRow) {
    SetIniInt("Option", "DescriptionCount", 3);
    PSheet s = OpenActive(AddSheet());
    TBoard b;
    b.Comment = {"a", "b", "c"};
    s->Options.Parts = std::vector<TBoard>{b, b};
    s->Options.Source = std::vector<TBoard>{b};
    Model.V.DescriptionCount = 1;
    Model.DescriptionCountChange(s);
    EXPECT_EQ(s->DescriptionCount, 1);
    for (const TBoard& r : s->Options.Parts)
        EXPECT_EQ(r.Comment, std::vector<std::string>{"a"});
    EXPECT_EQ(s->Options.Source[0].Comment.size(), 1u);
    EXPECT_TRUE(Book->Edited());
}

TEST_F(SheetPropertyTest, NameCheck) {
    PSheet first = OpenActive(AddSheet()); // Sheet1
    PSheet other = AddSheet();             // Sheet2
    (void)other;
    struct TCase {
        std::string Material;
        std::string Thickness;
        bool Accepted;
    };
    const std::string n256(256, 'x');
    const TCase cases[] = {
        {"A", "B", true},
        {"", "", false},
        {n256, "", true},
        {n256 + "y", "", false},
        {"a/b", "", false},
        {"a:b", "", false},
        {"a\tb", "", false},
        {"a\xEF\xBC\x8F"
         "b",
         "", true},            // full-width solidus
        {"sheet2", "", false}, // another tab, other case
        {"Sheet1", "", true},  // the current tab's own name
        {"SHEET1", "", false}, // the current tab matches without case
    };
    for (const TCase& c : cases) {
        Model.PreSheetChange(first);
        Model.V.Material = c.Material;
        Model.V.Thickness = c.Thickness;
        Host.Errors.clear();
        EXPECT_EQ(Model.OKButtonClick(false), c.Accepted) << c.Material;
        EXPECT_EQ(Host.Errors.empty(), c.Accepted) << c.Material;
    }
    EXPECT_EQ(JoinSheetName("A", ""), "A");
    EXPECT_EQ(JoinSheetName("", "B"), "B");
    EXPECT_EQ(JoinSheetName("A", "B"), "A_B");

    Model.V.Material = n256 + "y";
    Host.Errors.clear();
    Model.OKButtonClick(false);
    ASSERT_EQ(Host.Errors.size(), 1u);
    EXPECT_NE(Host.Errors[0].find("256文字以下"), std::string::npos);
}

TEST_F(SheetPropertyTest, NameCheckUnderRunReplacesBadNamesAndListsTheLongNameCodeOnce) {
    OpenActive(AddSheet());
    AddSheet(); // Sheet2
    for (const std::string& bad : {std::string(300, 'x'), std::string(300, 'y'), std::string("a?b")}) {
        Model.V.Material = bad;
        Model.V.Thickness = "T";
        EXPECT_TRUE(Model.OKButtonClick(true));
        EXPECT_EQ(Model.V.Material.rfind("Sheet", 0), 0u);
        EXPECT_EQ(Model.V.Thickness, "");
    }
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_EQ(Host.Listed, std::vector<int>({141, 141}));
    EXPECT_TRUE(Shell.Codes.empty());

    Model.Caption = "シートの追加";
    Model.V.Material = "SHEET2";
    EXPECT_TRUE(Model.OKButtonClick(true));
    EXPECT_EQ(Model.V.Material, "Sheet3");
}

TEST_F(SheetPropertyTest, LoweringTheCommentCountAsksOnlyWhenTextWouldGo) {
    SetIniInt("Option", "DescriptionCount", 2);
    PSheet s = OpenActive(AddSheet());
    Model.V.DescriptionCount = 1;
    EXPECT_TRUE(Model.OKButtonClick(false));
    EXPECT_TRUE(Host.Questions.empty());

    const int col = Book->PartsBoardSizeSetFrame.DataItemColNum.colDescription.at(1);
    Book->PartsBoardSizeSetFrame.Grid.SetCell(col, 0, "note");
    Model.PreSheetChange(s);
    Model.V.DescriptionCount = 1;
    Host.Answer = false;
    EXPECT_FALSE(Model.OKButtonClick(false));
    EXPECT_EQ(Host.Questions.size(), 1u);
}

TEST_F(SheetPropertyTest, StoredDefaultsUseTheFormatKeysAndKeepAKerfOfZero) {
    PSheet s = OpenActive(AddSheet());
    Model.V.LengthFormatIndex = ftFeetDecimalInches;
    Model.LengthFormatChange(true);
    Model.V.PrecisionIndex = 1;
    Model.PrecisionChange();
    Model.V.KerfSize = " 0 ";
    Model.V.Trim1DLeft = "0";
    Model.V.Trim2DTop = "2\"";
    Model.V.ProcessingCost = "12.34";
    Model.V.PlacementRemnantsIndex = 2;
    Model.V.MinimizeCost = true;
    Model.WriteReg();
    const auto str = [this](const char* sec, const char* id) {
        return Ini->ReadString(QString::fromUtf8(sec), QString::fromUtf8(id), "<none>").toStdString();
    };
    EXPECT_EQ(str("Option", "KerfSize_FeetDec_2"), "0");
    EXPECT_EQ(str("Option", "InchDecimals"), "0.01\"");
    EXPECT_EQ(Ini->ReadInteger("Option", "LengthFormat", -1), 1);
    EXPECT_EQ(str("Option\\Trim1DftFeetDecimalInches", "Left"), "0");
    EXPECT_EQ(str("Option\\Trim2DftFeetDecimalInches", "Top"), "2\"");
    EXPECT_EQ(str("Option\\EdgeProcessing", "ProcessingCost"), "12.34");
    EXPECT_EQ(str("Option", "MethodOfLeavingRemnants"), "lrVertical");
    EXPECT_EQ(str("Option", "Objective"), "MinimizeCost");
    (void)s;

    PSheet next = AddSheet();
    EXPECT_EQ(next->Options.LengthFormat, ftFeetDecimalInches);
    EXPECT_EQ(next->Options.Precision, 2);
    EXPECT_EQ(next->Options.KerfSize, 0);
    EXPECT_TRUE(next->Options.MinimizeCost);
}

TEST_F(SheetPropertyTest, ApplyToAllCopiesPerKindSkipsOtherFormatsAndMarksEdited) {
    PSheet a = OpenActive(AddSheet());
    PSheet b = AddSheet();
    PSheet inch = AddSheet();
    inch->Options.LengthFormat = ftFractionalInches;
    inch->Options.Precision = 16;
    inch->StrKerfSize = "1/8\"";
    SetIniInt("Option", "Problem", 0);
    PSheet line = AddSheet();
    const int lineMaxCut = line->Options.MaxCutLength;

    Model.PreSheetChange(a);
    Model.V.KerfSize = "4.5";
    Model.ApplyToAllSheets(TSheetSetting::KerfSize, "アサリ寸法(&K)");
    for (PSheet s : {a, b, line}) {
        EXPECT_EQ(s->StrKerfSize, "4.5");
        EXPECT_EQ(s->Options.KerfSize, 45);
    }
    EXPECT_EQ(inch->StrKerfSize, "1/8\"");
    EXPECT_TRUE(Book->Edited());
    ASSERT_EQ(Host.Infos.size(), 1u);
    EXPECT_NE(Host.Infos[0].find("[アサリ寸法]"), std::string::npos);
    EXPECT_NE(Host.Infos[0].find("Sheet3"), std::string::npos);

    Model.V.MaxCutLength = "100";
    Model.ApplyToAllSheets(TSheetSetting::MaxCutLength, "最大切断可能長(&T): ");
    EXPECT_EQ(a->Options.MaxCutLength, 1000);
    EXPECT_EQ(line->Options.MaxCutLength, lineMaxCut);
    EXPECT_EQ(CleanControlLabel("最大切断可能長(&T): "), "最大切断可能長");
}

TEST_F(SheetPropertyTest, ApplyingEndProcessingToAnotherSheetMovesItsListsIntoTheNewColumns) {
    SetIniInt("Option", "Problem", 0);
    PSheet shown = OpenActive(AddSheet());
    PSheet other = AddSheet();
    other->PartsGridItemColNum = DefaultColumnMap(modeLine, 1);
    other->StocksGridItemColNum = DefaultColumnMap(modeLineSource, 1);
    other->FirstUsageStocksGridItemColNum = DefaultColumnMap(modeLineSource, 1);
    const TDataItemColNum m = other->PartsGridItemColNum;
    std::vector<std::string> fields(static_cast<std::size_t>(LayoutColumnCount(m)));
    fields[static_cast<std::size_t>(m.colDescription[0])] = "A";
    fields[static_cast<std::size_t>(m.colSizeX)] = "1200";
    fields[static_cast<std::size_t>(m.colCount)] = "3";
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + fields[i];
    other->PartsGridData = {line};

    Model.PreSheetChange(shown);
    Model.V.EdgeProcessing = true;
    Model.ApplyToAllSheets(TSheetSetting::EdgeProcessing, "片側端加工あり");
    EXPECT_TRUE(other->Options.EdgeProcessing);
    EXPECT_TRUE(shown->Options.EdgeProcessing);
    const TDataItemColNum& n = other->PartsGridItemColNum;
    EXPECT_EQ(n, DefaultColumnMap(modeOneSidedProcessing, 1));
    ASSERT_GE(n.colLEnd, 0);
    std::vector<std::string> remapped = {line};
    RemapRowColumns(m, n, &remapped);
    EXPECT_EQ(other->PartsGridData, remapped);
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Mode(), modeOneSidedProcessing);
}

TEST_F(SheetPropertyTest, EndProcessingOffForAllSheetsIsAskedOnceAndARefusalChangesNoSheet) {
    SetIniInt("Option", "Problem", 0);
    Ini->WriteBool(QStringLiteral("Option\\EdgeProcessing"), QString(), true);
    PSheet first = AddSheet();
    PSheet shown = AddSheet();
    PSheet last = AddSheet();
    for (PSheet s : {first, shown, last}) {
        ASSERT_TRUE(s->Options.EdgeProcessing);
        s->PartsGridItemColNum = DefaultColumnMap(modeOneSidedProcessing, 1);
        s->StocksGridItemColNum = DefaultColumnMap(modeOneSidedProcessingSource, 1);
        s->FirstUsageStocksGridItemColNum = DefaultColumnMap(modeOneSidedProcessingSource, 1);
    }
    OpenActive(shown);
    Book->SetEditedNoRectPackingFree(false);

    Host.Answer = false;
    Model.V.EdgeProcessing = false;
    Model.ApplyToAllSheets(TSheetSetting::EdgeProcessing, "片側端加工あり");
    EXPECT_EQ(Host.Questions.size(), 1u);
    for (PSheet s : {first, shown, last})
        EXPECT_TRUE(s->Options.EdgeProcessing) << GetSheetName(s);
    EXPECT_EQ(first->PartsGridItemColNum, DefaultColumnMap(modeOneSidedProcessing, 1));
    EXPECT_FALSE(Book->Edited());
    EXPECT_TRUE(Host.Infos.empty());

    Host.Answer = true;
    Model.V.EdgeProcessing = false;
    Model.ApplyToAllSheets(TSheetSetting::EdgeProcessing, "片側端加工あり");
    EXPECT_EQ(Host.Questions.size(), 2u); // once more, not once per sheet
    for (PSheet s : {first, shown, last})
        EXPECT_FALSE(s->Options.EdgeProcessing) << GetSheetName(s);
    EXPECT_EQ(first->PartsGridItemColNum, DefaultColumnMap(modeLine, 1));
    EXPECT_EQ(last->PartsGridItemColNum, DefaultColumnMap(modeLine, 1));
    EXPECT_EQ(Book->PartsBoardSizeSetFrame.Mode(), modeLine);
    EXPECT_TRUE(Book->Edited());
}

TEST_F(SheetPropertyTest, RotationChanges) {
    SetIniInt("Option", "RotateRadioGroup", 1);
    PSheet s = OpenActive(AddSheet());
    TBoardSizeSetModel& parts = Book->PartsBoardSizeSetFrame;
    parts.Grid.SetRowCount(3);
    parts.Grid.SetCell(parts.DataItemColNum.colSizeX, 0, "100");
    Model.V.RotateIndex = 2;
    EXPECT_TRUE(Model.ApplyRotateSetting(s));
    ASSERT_GE(s->PartsGridItemColNum.colRotation, 0);
    for (int r = 0; r < parts.Grid.RowCount(); ++r)
        EXPECT_EQ(parts.Grid.Cell(s->PartsGridItemColNum.colRotation, r), "0");
    EXPECT_EQ(parts.Grid.Cell(parts.DataItemColNum.colSizeX, 0), "100");
    EXPECT_TRUE(Host.Questions.empty());

    Book->SetEditedNoRectPackingFree(false);
    Host.Answer = false;
    Model.V.RotateIndex = 0;
    Model.ApplyRotateSetting(s);
    EXPECT_EQ(Host.Questions.size(), 1u);
    EXPECT_EQ(s->RotateRadioGroupIndex, 2);
    EXPECT_FALSE(Book->Edited());
    EXPECT_EQ(parts.Mode(), modeCheck);
}

TEST_F(SheetPropertyTest, EndProcessingOffAskedAndRefusedRechecksTheBox) {
    SetIniInt("Option", "Problem", 0);
    Ini->WriteBool(QStringLiteral("Option\\EdgeProcessing"), QString(), true);
    PSheet s = OpenActive(AddSheet());
    Host.Answer = false;
    Model.V.EdgeProcessing = false;
    EXPECT_FALSE(Model.ApplyEdgeProcessingChange(s));
    EXPECT_TRUE(Model.V.EdgeProcessing);
    EXPECT_TRUE(s->Options.EdgeProcessing);
    EXPECT_FALSE(Book->Edited());
}

// Returns queued values; the bounds of every draw are recorded.
class TScriptedRandom : public IRandomSource {
public:
    void Reseed() override { ++Reseeds; }
    std::int64_t Range(std::int64_t a, std::int64_t b) override {
        Draws.push_back({a, b});
        if (UseHigh) return a == b ? a : std::max(a, b) - 1;
        return std::min(a, b);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> Draws;
    bool UseHigh = false;
    int Reseeds = 0;
};

class RandomDataTest : public SheetBookTest {
protected:
    RandomDataTest() : Model(*Book, Random) {}
    PSheet Open(PSheet s) {
        s->Options.Precision = 0;
        Activate(s);
        return s;
    }
    TScriptedRandom Random;
    TRandomDataModel Model;
};

TEST_F(RandomDataTest, RangesComeFromTheWidestStockTheLongestCutAndTheTrims) {
    PSheet s = Open(AddSheet());
    s->StrMaxCutLength = "2000";
    s->StrLeftTrimSize = "10";
    s->StrRightTrimSize = "10";
    TBoardSizeSetModel& stock = Book->SourceBoardSizeSetFrame;
    stock.Grid.SetRowCount(2);
    stock.Grid.SetCell(stock.DataItemColNum.colSizeX, 0, "2440");
    stock.Grid.SetCell(stock.DataItemColNum.colSizeY, 0, "1220");
    stock.Grid.SetCell(stock.DataItemColNum.colSizeX, 1, "1000");
    Model.UpdateButtonClick();
    using P = std::pair<std::int64_t, std::int64_t>;
    // height draws first, then width (1980 after the cut and trims), then counts
    ASSERT_EQ(Random.Draws.size(), 6u);
    EXPECT_EQ(Random.Draws[0], P(305, 1220));
    EXPECT_EQ(Random.Draws[1], P(76, 122));
    EXPECT_EQ(Random.Draws[2], P(495, 1980));
    EXPECT_EQ(Random.Draws[3], P(123, 198));
    EXPECT_EQ(Random.Draws[4], P(10, 50));
    EXPECT_EQ(Random.Draws[5], P(3, 20));
    EXPECT_EQ(Model.V.MaxX, "495");
    EXPECT_EQ(Model.V.MinX, "123");
    EXPECT_EQ(Model.V.DataCount, 10);
}

TEST_F(RandomDataTest, RowsAreNumberedAndDrawnWithinTheRanges) {
    PSheet s = Open(AddSheet());
    Model.V = {"10", "20", "30", "40", 5, 12};
    Random.UseHigh = true;
    int failed = -1;
    ASSERT_TRUE(Model.CreateData(failed));
    const TBoardSizeSetModel& parts = Book->PartsBoardSizeSetFrame;
    const TDataItemColNum& m = parts.DataItemColNum;
    ASSERT_EQ(parts.Grid.RowCount(), 12);
    EXPECT_EQ(parts.Grid.Cell(m.colDescription[0], 0), "#0000");
    EXPECT_EQ(parts.Grid.Cell(m.colDescription[0], 11), "#0011");
    EXPECT_EQ(parts.Grid.Cell(m.colSizeX, 3), "20");
    EXPECT_EQ(parts.Grid.Cell(m.colSizeY, 3), "40");
    EXPECT_EQ(parts.Grid.Cell(m.colCount, 3), "5");
    EXPECT_TRUE(Book->Edited());
    (void)s;
}

TEST_F(RandomDataTest, ABadRangeChangesNothing) {
    Open(AddSheet());
    TBoardSizeSetModel& parts = Book->PartsBoardSizeSetFrame;
    parts.Grid.SetCell(parts.DataItemColNum.colSizeX, 0, "777");
    Model.V = {"abc", "20", "30", "-4", 5, 12};
    int failed = -1;
    EXPECT_FALSE(Model.CreateData(failed));
    EXPECT_EQ(failed, 3); // MaxY, the last failing edit
    EXPECT_EQ(Model.V.MinX, "");
    EXPECT_EQ(Model.V.MaxY, "");
    EXPECT_EQ(Model.V.MaxX, "20");
    EXPECT_EQ(parts.Grid.Cell(parts.DataItemColNum.colSizeX, 0), "777");
    EXPECT_FALSE(Book->Edited());
}

TEST_F(RandomDataTest, OneDimensionalSheetsWriteNoHeightsAndGetAProcessedSampleTwin) {
    SetIniInt("Option", "Problem", 0);
    Ini->WriteBool(QStringLiteral("Option\\EdgeProcessing"), QString(), true);
    PSheet s = Open(AddSheet());
    s->Options.ProcessingCost = 10;
    EXPECT_FALSE(Model.HasUsableStock());
    EXPECT_NE(Model.SampleQuestion().find("[1800]"), std::string::npos);
    Model.EnterSampleStock();
    const TBoardSizeSetModel& stock = Book->SourceBoardSizeSetFrame;
    const TDataItemColNum& m = stock.DataItemColNum;
    ASSERT_GE(m.colLEnd, 0);
    EXPECT_EQ(stock.Grid.Cell(m.colSizeX, 1), "1800");
    EXPECT_EQ(stock.Grid.Cell(m.colLEnd, 1), "1");
    if (m.colCost >= 0) {
        EXPECT_EQ(stock.Grid.Cell(m.colCost, 0), "1800");
        EXPECT_EQ(stock.Grid.Cell(m.colCost, 1), "1805");
    }
    EXPECT_TRUE(Model.HasUsableStock());

    Model.UpdateButtonClick();
    EXPECT_EQ(Model.V.MinY, "");
    EXPECT_EQ(Model.V.MaxY, "");
    Model.V.MinX = "5";
    Model.V.MaxX = "9";
    int failed = -1;
    ASSERT_TRUE(Model.CreateData(failed));
    EXPECT_GT(Book->PartsBoardSizeSetFrame.Grid.RowCount(), 0);
}

} // namespace
} // namespace tvm::testing

namespace tvm::testing {
namespace {

TEST_F(SheetPropertyTest, KerfTextsThatDoNotReadAreStoredAsTypedAndRefusedAtTheSolve) {
    for (const char* kerf : {"3,5", "501", "1/8\""}) {
        PSheet s = OpenActive(AddSheet());
        s->Options.Precision = 0;
        Model.SetOptionsSheetToForm(s);
        Model.V.KerfSize = kerf;
        EXPECT_FALSE(Model.KerfUsable()) << kerf;
        Model.SetOptionsFromToSheet(s);
        EXPECT_EQ(s->StrKerfSize, kerf);
        EXPECT_THROW(Book->GetSheetData(s), TSheetInputError) << kerf;
    }
}

} // namespace
} // namespace tvm::testing
