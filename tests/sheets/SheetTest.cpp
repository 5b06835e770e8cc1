#include "SheetFixture.h"
#include "engine/RectPacking.h"
#include "sheets/Precision.h"

namespace tvm::testing {
namespace {

TEST_F(SheetBookTest, NewSheetFromAnEmptyStore) {
    PSheet s = AddSheet();
    const TRectPackingOptions& o = s->Options;
    EXPECT_FALSE(o.LineMode);
    EXPECT_EQ(o.LengthFormat, ftDecimals);
    EXPECT_EQ(o.Precision, 1);
    EXPECT_EQ(s->StrKerfSize, "3");
    EXPECT_EQ(o.KerfSize, 30);
    for (const std::string* t :
         {&s->StrLeftTrimSize, &s->StrRightTrimSize, &s->StrTopTrimSize, &s->StrBottomTrimSize})
        EXPECT_EQ(*t, "");
    EXPECT_EQ(o.LeftTrimSize + o.RightTrimSize + o.TopTrimSize + o.BottomTrimSize, 0);
    EXPECT_EQ(o.MaxCutLength, 65000);
    EXPECT_EQ(s->StrMaxCutLength, "");
    EXPECT_EQ(o.ConvergenceJudgmentTime, 5);
    EXPECT_EQ(o.MaxTryCount, 3000);
    EXPECT_EQ(o.MaxImprovementCount, 1000);
    EXPECT_DOUBLE_EQ(o.SmallSourcePriorityPoint, 0.05);
    EXPECT_EQ(s->DescriptionCount, 1);
    EXPECT_EQ(s->Name1, "Sheet1");
    EXPECT_EQ(s->Name2, "");
    PSheet loose = Book->CreateSheet();
    EXPECT_EQ(loose->TabIndex, -1);
    Book->DisposeSheet(loose);
    EXPECT_TRUE(s->PrintingTarget);
    EXPECT_TRUE(o.ShowPanelNumber);
    EXPECT_EQ(s->Color, 0xF0F0F0);
    EXPECT_EQ(s->ComparisonOrder[0], rtYield);
    EXPECT_EQ(s->ComparisonOrder[5], rtMaxRemainingSize);
    EXPECT_DOUBLE_EQ(o.SolvedVersion, 1.0);
    EXPECT_EQ(o.MethodOfLeavingRemnants, lrArea);
    EXPECT_EQ(s->PartsGridItemColNum.colSizeX, -1);
    EXPECT_EQ(AddSheet()->Name1, "Sheet2");
    PSheet third = Book->CreateSheet();
    EXPECT_EQ(third->Name1, "Sheet3");
    Book->DisposeSheet(third);
}

TEST_F(SheetBookTest, NewSheetFromStoredDefaults) {
    SetIniInt("Option", "Problem", 0);
    SetIniInt("Option", "Decimals", 5); // outside 0..2
    SetIni("Option", "KerfSizeDec", "2.5");
    SetIni("Option", "MaxCutLength", "70000");
    SetIni("Option\\Trim1DftDecimals", "Left", "abc");
    SetIni("Option\\Trim1DftDecimals", "Right", "10");
    SetIni("Option", "MethodOfLeavingRemnants", "lrSomething");
    SetIni("Option", "Objective", "MinimizeCost");
    SetIniInt("Option", "DescriptionCount", 3);
    SetIniInt("Option", "RotateRadioGroup", 2);
    SetIni("Option\\EdgeProcessing", "LengthsChangeAfterProcessing", "-1.5");
    SetIni("Option\\EdgeProcessing", "ProcessingCost", "12.5");
    Ini->WriteBool(QStringLiteral("Option\\EdgeProcessing"), QString(), true);

    PSheet s = AddSheet();
    const TRectPackingOptions& o = s->Options;
    EXPECT_TRUE(o.LineMode);
    EXPECT_TRUE(o.AllNoRotate);
    EXPECT_EQ(o.Precision, 1);
    EXPECT_EQ(o.KerfSize, 25);
    EXPECT_EQ(o.MaxCutLength, 65000);
    EXPECT_EQ(s->StrMaxCutLength, "");
    EXPECT_EQ(o.LeftTrimSize, 0);
    EXPECT_EQ(s->StrLeftTrimSize, "");
    EXPECT_EQ(o.RightTrimSize, 100);
    EXPECT_EQ(s->StrRightTrimSize, "10");
    EXPECT_EQ(o.MethodOfLeavingRemnants, lrArea);
    EXPECT_TRUE(o.MinimizeCost);
    EXPECT_EQ(s->DescriptionCount, 3);
    EXPECT_EQ(s->RotateRadioGroupIndex, 2);
    EXPECT_TRUE(o.EdgeProcessing);
    EXPECT_EQ(o.LengthsChangeAfterProcessing, -15);
    EXPECT_DOUBLE_EQ(o.ProcessingCost, 12.5);
}

TEST_F(SheetBookTest, DefaultKerfByFormat) {
    struct Case {
        TLengthFormat format;
        int precision;
        const char* stored;
        const char* text;
        int value;
    };
    const Case cases[] = {
        {ftDecimals, 1, nullptr, "3", 30},
        {ftDecimals, 0, "", "", 0},    // a stored empty kerf is a kerf of 0
        {ftDecimals, 1, "x", "3", 30}, // unusable: the built-in default
        {ftFeetDecimalInches, 2, nullptr, "0.1\"", 10},
        {ftFractionalInches, 16, nullptr, "1/8\"", 2},
        {ftFeetFractionalInches, 16, "1/4\"", "1/4\"", 4},
    };
    for (const Case& c : cases) {
        const std::string ident = c.format == ftDecimals ? "KerfSizeDec"
                                  : c.format == ftFeetDecimalInches
                                      ? "KerfSize_FeetDec_" + std::to_string(c.precision)
                                      : "KerfSize_FactIn_" + std::to_string(c.precision);
        Ini->DeleteKey(QStringLiteral("Option"), QString::fromStdString(ident));
        if (c.stored) SetIni("Option", ident.c_str(), QString::fromUtf8(c.stored));
        std::string text;
        EXPECT_EQ(Book->GetDefaultKerfSize(c.format, c.precision, text), c.value) << ident;
        EXPECT_EQ(text, c.text) << ident;
    }
}

TEST_F(SheetBookTest, Precisions) {
    const TFormatSettings& inv = InvariantFormatSettings();
    EXPECT_EQ(StrToPrecision(" 0.01 ", ftDecimals, inv), 2);
    EXPECT_EQ(StrToPrecision("1", ftDecimals, inv), 0);
    EXPECT_EQ(StrToPrecision("0,1", ftDecimals, inv), 1);
    EXPECT_EQ(StrToPrecision("0.001\"", ftFeetDecimalInches, inv), 3);
    EXPECT_EQ(StrToPrecision("1/64\"", ftFractionalInches, inv), 64);
    EXPECT_EQ(StrToPrecision("1/3\"", ftFeetFractionalInches, inv), 16);
    for (TLengthFormat f : {ftDecimals, ftFeetDecimalInches, ftFractionalInches}) {
        for (int p : {0, 1, 2, 3, 8, 16, 128}) {
            const int back = StrToPrecision(PrecisionToComboBoxItem(p, f, inv), f, inv);
            EXPECT_EQ(PrecisionToComboBoxItem(back, f, inv), PrecisionToComboBoxItem(p, f, inv));
        }
    }
    SetIniInt("Option", "LengthFormat", 2);
    SetIni("Option", "Precision", "1/32\"");
    EXPECT_EQ(AddSheet()->Options.Precision, 32);
}

TEST_F(SheetBookTest, NamesAndTitles) {
    TSheet s;
    s.Name1 = "Oak";
    EXPECT_EQ(GetSheetName(&s), "Oak");
    s.Name2 = "18mm";
    EXPECT_EQ(GetSheetName(&s), "Oak_18mm");
    EXPECT_EQ(GetSheetName(nullptr), "");

    s.DescriptionCount = 3;
    EXPECT_EQ(GetDescriptionTitle(&s, 0), "コメント 1");
    EXPECT_EQ(GetDescriptionTitle(&s, 2), "コメント 3");
    s.DescriptionTitle = {"　Part no ", "  "};
    EXPECT_EQ(GetDescriptionTitle(&s, 0), "Part no");
    EXPECT_EQ(GetDescriptionTitle(&s, 1), "コメント 2");
    s.DescriptionCount = 1;
    s.DescriptionTitle.clear();
    EXPECT_EQ(GetDescriptionTitle(&s, 0), "コメント");
    EXPECT_EQ(GetDescriptionTitle(nullptr, 0), "");
}

TEST_F(SheetBookTest, CaptionAndEditedMark) {
    Book->SetEditedNoRectPackingFree(true);
    EXPECT_EQ(Book->Caption, "Tavelmorin - 無題 -(更新)-");
    EXPECT_TRUE(Book->Edited());
    Book->FileName = "/home/u/jobs/kitchen.tvmx";
    Book->SetEditedNoRectPackingFree(false);
    EXPECT_EQ(Book->Caption, "Tavelmorin - kitchen.tvmx");
    Book->SheetMemoModified = true;
    Book->SetEditedNoRectPackingFree(false);
    EXPECT_EQ(Book->Caption, "Tavelmorin - kitchen.tvmx -(更新)-");
    EXPECT_FALSE(Book->Edited());
}

// A result that counts its own destruction.
class TCountedResult : public TRectPacking {
public:
    TCountedResult(std::vector<std::string>& log, std::string name)
        : TRectPacking(TRectPackingOptions{}, {}), FLog(log), FName(std::move(name)) {}
    ~TCountedResult() override { FLog.push_back(FName); }

private:
    std::vector<std::string>& FLog;
    std::string FName;
};

TEST_F(SheetBookTest, FreeingResultsFreesEachOnce) {
    std::vector<std::string> log;
    PSheet s = AddSheet();
    s->ProcessNumberPriorityRP = std::make_unique<TCountedResult>(log, "process");
    s->RemnantsLengthPriorityRP = std::make_unique<TCountedResult>(log, "remnant");
    s->RectPackingList.push_back(std::make_unique<TCountedResult>(log, "other"));
    s->RectPacking = s->RemnantsLengthPriorityRP.get();
    s->VertScrollBarPosition = 7;
    s->Options.LeftTrimSize = 5;
    Book->ActiveSheet = s;
    Book->RectPackingFreeSub(s);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"other", "process", "remnant"}));
    EXPECT_EQ(s->RectPacking, nullptr);
    EXPECT_EQ(s->ProcessNumberPriorityRP, nullptr);
    EXPECT_EQ(s->RemnantsLengthPriorityRP, nullptr);
    EXPECT_TRUE(s->RectPackingList.empty());
    EXPECT_EQ(s->VertScrollBarPosition, 0);
    EXPECT_EQ(s->Options.LeftTrimSize, 0);
    EXPECT_EQ(Results.Resets, 1);

    // Edited := true frees the active sheet's results; the no-free form keeps them.
    s->SetSingleResult(std::make_unique<TCountedResult>(log, "shown"));
    Book->SetEditedNoRectPackingFree(true);
    EXPECT_NE(s->RectPacking, nullptr);
    Book->SetEdited(true);
    EXPECT_EQ(s->RectPacking, nullptr);
    EXPECT_EQ(log.back(), "shown");

    s->SetSingleResult(std::make_unique<TCountedResult>(log, "last"));
    Book->FreeAllSheets();
    EXPECT_EQ(log.back(), "last");
    EXPECT_TRUE(Book->Tabs().empty());
    EXPECT_EQ(Book->ActiveSheet, nullptr);
}

TEST_F(SheetBookTest, TabChangesAreToldOnceEachOrOncePerBatch) {
    int told = 0;
    QObject::connect(Book.get(), &TSheetBook::TabsChanged, [&told] { ++told; });
    PSheet a = Book->CreateSheet();
    PSheet b = Book->CreateSheet();
    Book->AppendTab({"A", 0, a});
    Book->InsertTab(0, {"B", 0, b});
    EXPECT_EQ(told, 2);
    ASSERT_EQ(Book->Tabs().size(), 2u);
    EXPECT_EQ(Book->Tabs()[0].Sheet, b);

    // Changes that change nothing are not told.
    Book->SetTabCaption(0, "B");
    Book->SetTabCaption(5, "X");
    Book->MoveTab(1, 1);
    Book->RemoveTab(-1);
    Book->RemoveFreedTabs();
    EXPECT_EQ(told, 2);

    {
        const TSheetBook::TTabsBatch outer(*Book);
        Book->MoveTab(0, 1);
        {
            const TSheetBook::TTabsBatch inner(*Book);
            Book->SetTabCaption(0, "First");
            Book->SetTabColor(1, 0x0000FF);
        }
        EXPECT_EQ(told, 2) << "held back until the outermost batch ends";
    }
    EXPECT_EQ(told, 3);
    EXPECT_EQ(Book->Tabs()[0].Caption, "First");
    EXPECT_EQ(Book->Tabs()[1].Sheet, b);
    EXPECT_EQ(Book->Tabs()[1].Color, 0x0000FFu);

    // The tabs take their sheets' colours in one change, and none when they already have them.
    a->Color = 0x00FF00;
    b->Color = 0x123456;
    Book->TakeSheetColors();
    EXPECT_EQ(told, 4);
    EXPECT_EQ(Book->Tabs()[0].Color, 0x00FF00u);
    EXPECT_EQ(Book->Tabs()[1].Color, 0x123456u);
    Book->TakeSheetColors();
    EXPECT_EQ(told, 4);

    // An empty batch tells nothing; freeing a sheet tells, dropping its tab tells again.
    { const TSheetBook::TTabsBatch idle(*Book); }
    EXPECT_EQ(told, 4);
    PSheet c = Book->CreateSheet();
    Book->AppendTab({"C", 0, c});
    EXPECT_EQ(told, 5);
    Book->FreeSheet(2);
    EXPECT_EQ(told, 6);
    EXPECT_EQ(Book->Tabs()[2].Sheet, nullptr);
    Book->FreeSheet(2);
    EXPECT_EQ(told, 6) << "a tab without a record has nothing to free";
    Book->RemoveFreedTabs();
    EXPECT_EQ(told, 7);
    ASSERT_EQ(Book->Tabs().size(), 2u);
    // Freeing every sheet tells once.
    Book->FreeAllSheets();
    EXPECT_EQ(told, 8);
    EXPECT_TRUE(Book->Tabs().empty());

    // A book that goes frees its sheets without telling: its views may be gone already.
    int caption = 0;
    QObject::connect(Book.get(), &TSheetBook::CaptionChanged, [&caption] { ++caption; });
    Book->AppendTab({"D", 0, Book->CreateSheet()});
    Book->SetEdited(true);
    EXPECT_EQ(told, 9);
    EXPECT_EQ(caption, 1);
    Book.reset();
    EXPECT_EQ(told, 9);
    EXPECT_EQ(caption, 1);
}

TEST_F(SheetBookTest, GridDataRoundTripAndIndexLists) {
    PSheet s = AddSheet();
    Activate(s);
    TGridModel& g = Book->PartsBoardSizeSetFrame.Grid;
    g.SetRowCount(3);
    g.SetRowCells(0, {"A,1", "100", "200", "2"});
    g.SetRowCells(2, {"B", "50", "60", ""});
    g.SetRowObject(0, 4);
    Book->SheetMemo = {"memo"};
    Book->SaveGridData(s);
    EXPECT_EQ(s->PartsGridData, (std::vector<std::string>{"\"A,1\",100,200,2", ",,,", "B,50,60,"}));
    EXPECT_EQ(s->PartsGridIndexList, (std::vector<std::int32_t>{4, -1, -1}));
    EXPECT_EQ(s->Memo, std::vector<std::string>{"memo"});
    EXPECT_FALSE(Book->PartsBoardSizeSetFrame.Edited);

    g.SetRowCount(1);
    g.SetRowCells(0, {"x"});
    Book->SetEditedNoRectPackingFree(true);
    Book->LoadGridData(s);
    EXPECT_TRUE(Book->Edited());
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cell(0, 0), "A,1");
    EXPECT_EQ(g.RowObject(0), 4);

    s->PartsGridIndexList = {1, 2}; // not one per row
    Book->LoadGridData(s);
    EXPECT_EQ(g.RowObject(0), -1);
    EXPECT_TRUE(s->PartsGridIndexList.empty());
}

TEST_F(SheetBookTest, UniqueTabCaptions) {
    Book->AppendTab({"sheet1", 0, nullptr});
    Book->AppendTab({"Sheet2", 0, nullptr});
    EXPECT_TRUE(Book->ExistTabCaption("SHEET1"));
    EXPECT_EQ(Book->GetUniqueTabCaption("Sheet"), "Sheet3");
    EXPECT_EQ(Book->GetUniqueTabCaption("Sheet42"), "Sheet3");
    EXPECT_EQ(Book->GetUniqueTabCaption("Board"), "Board3");
}

TEST_F(SheetBookTest, LengthWrappers) {
    TRectPackingOptions o;
    o.LengthFormat = ftDecimals;
    o.Precision = 2;
    EXPECT_EQ(Book->ValueToStr(o, 12345, "0.###"), "123.45");
    EXPECT_DOUBLE_EQ(Book->ValueToDouble(o, 12345), 123.45);
    std::int32_t v = 0;
    EXPECT_TRUE(Book->TryStrToValue(o, "1.5", v));
    EXPECT_EQ(v, 150);
    EXPECT_FALSE(Book->TryStrToValue(o, "-1", v));
    EXPECT_EQ(Book->StrToValueDef(o, "-1", 9), 9);
    EXPECT_EQ(Book->StrToValueDef(o, "-1", 9, InvariantFormatSettings(), true), -100);
    o.LengthFormat = ftFractionalInches;
    EXPECT_TRUE(std::isnan(Book->ValueToDouble(o, 3)));
}

} // namespace
} // namespace tvm::testing
