/*
 * Checks how the options of a command line turn into sheet settings, program settings and error
 * codes. Apply makes a sheet with one decimal place, lets the test alter it, runs
 * ApplySheetOptions over the text and hands back the sheet, the program options and the codes in
 * the order they were reported. Lengths are kept both as typed text and as whole units of the
 * sheet's precision, so with precision 1 a length of 2.5 is 25.
 */
#include "app/CmdLineOptions.h"

#include "sheets/Sheet.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace tvm {
namespace {

// The text goes in as CMDParamLine, whose first token stands for the program path, so the "tvm "
// in front keeps the first option from being swallowed.
TCommandLine Line(const char* text) {
    TCommandLine cmd({QStringLiteral("tavelmorin")}, QStringLiteral("tavelmorin"));
    cmd.CMDParamLine = QString::fromUtf8("tvm ") + QString::fromUtf8(text);
    return cmd;
}

// Built out of line: g++ 12 warns wrongly on short literals assigned at -O3.
std::string Text(const char* s) {
    return QString::fromUtf8(s).toStdString();
}

struct TApplied {
    TSheet Sheet;
    TCmdLineProgramOptions Program;
    std::vector<int> Codes;
};

// prepare runs after the default format is set and before the options are applied, so a test can
// override the format or leave old values behind to see whether they survive.
TApplied Apply(const char* text, const std::function<void(TSheet&)>& prepare = {},
               const TCmdLineContext& context = {}) {
    TApplied r;
    r.Sheet.Options.LengthFormat = ftDecimals;
    r.Sheet.Options.Precision = 1;
    if (prepare) prepare(r.Sheet);
    ApplySheetOptions(Line(text), r.Sheet, context, r.Program, [&r](int c) { r.Codes.push_back(c); });
    return r;
}

struct TRefusedCase {
    const char* line;
    int code;
};

TEST(CmdLineOptions, EachRefusedValueRecordsItsCode) {
    // The sheet has one decimal place, so 6500.1 is 65001 units, one more than the 65000 that
    // AcceptedValues shows to be taken.
    const TRefusedCase cases[] = {
        {"/Problem=3D", 51},
        {"/D=3", 52},
        {"/LengthFormat=ftFractionalInches /D=1", 52}, // fractional formats take no /D=
        {"/K=500.1", 53},                              // above 500 at any precision
        {"/SawKerfSize=-1", 53},
        {"/R=3", 54},
        {"/PartsRotation=x", 54},
        {"/CutTableLength=0", 56},
        {"/MaxCutLength=6500.1", 56},
        {"/SmallSourcePriorityPoint=100", 58},
        {"/SmallSourcePriorityPoint=-1", 58},
        {"/LengthFormat=ftMeters", 59},
        {"/LengthFormat=ftdecimals", 59}, // format names in their own letter case only
        {"/Precision=3", 60},
        {"/LengthFormat=ftFractionalInches /Precision=2", 60},
        {"/LengthFormat=ftFeetDecimalInches /Precision=0", 60},
        {"/ConvergenceJudgmentTime=100000", 61},
        {"/ConvergenceJudgmentTime=-1", 61},
        {"/PartsLayout=Left", 231}, // 2D sheet
        {"/PartsLayout=Middle", 231},
        {"/PartsLayout=lefttop", 231}, // layout names in their own letter case only
        {"/PlacementRemnants1D=lrLongest", 250},
    };
    for (const TRefusedCase& c : cases) {
        const TApplied r = Apply(c.line);
        EXPECT_EQ(r.Codes, std::vector<int>{c.code}) << c.line;
    }
}

TEST(CmdLineOptions, RefusedValuesLeaveTheSettingAndOthersStillApply) {
    // Old values are put in first: a kerf of 3, which is 30 units at one decimal place, and
    // rotation 1. The refused /K=600 and /R=9 must leave them, while the valid time of 7 is still
    // taken.
    const TApplied r = Apply("/Problem=3D /K=600 /ConvergenceJudgmentTime=7 /R=9", [](TSheet& s) {
        s.StrKerfSize = Text("3");
        s.Options.KerfSize = 30;
        s.RotateRadioGroupIndex = 1;
    });
    EXPECT_EQ(r.Codes, (std::vector<int>{51, 54, 53})); // in the order of the options table
    EXPECT_FALSE(r.Sheet.Options.LineMode);
    EXPECT_EQ(r.Sheet.StrKerfSize, "3");
    EXPECT_EQ(r.Sheet.Options.KerfSize, 30);
    EXPECT_EQ(r.Sheet.RotateRadioGroupIndex, 1);
    EXPECT_EQ(r.Sheet.Options.ConvergenceJudgmentTime, 7);
}

TEST(CmdLineOptions, AcceptedValues) {
    // Values such as 1d, minimizecost and LRREMNANTS are taken in another letter case, unlike the
    // names of formats and layouts.
    TApplied r = Apply("/Problem=1d /Objective=minimizecost /LengthFormat=ftFeetDecimalInches /Precision=3 "
                       "/K=0.125 /CutTableLength=65 /SmallSourcePriorityPoint=12.5 /SameSizePartsMerge=1 "
                       "/PartsLayout=RightBottom /PlacementRemnants1D=LRREMNANTS /Material=Oak /Thickness=18 "
                       "/ShowPanelNumberCheckBox=true /SwapXY=False /ThreadCount=64");
    EXPECT_EQ(r.Codes, std::vector<int>{});
    const TRectPackingOptions& o = r.Sheet.Options;
    EXPECT_TRUE(o.LineMode);
    EXPECT_TRUE(o.MinimizeCost);
    EXPECT_EQ(o.LengthFormat, ftFeetDecimalInches);
    EXPECT_EQ(o.Precision, 3);
    // Precision 3 gives 1000 units to the inch, so 0.125 is stored as 125, and the 65 of
    // /CutTableLength= becomes 65000.
    EXPECT_EQ(o.KerfSize, 125);
    EXPECT_EQ(r.Sheet.StrKerfSize, "0.125");
    EXPECT_EQ(o.MaxCutLength, 65000);
    EXPECT_EQ(r.Sheet.StrMaxCutLength, ""); // 65000 units: no limit
    // Given as a percentage and kept as a fraction: 12.5 becomes 0.125.
    EXPECT_DOUBLE_EQ(o.SmallSourcePriorityPoint, 0.125);
    EXPECT_TRUE(o.SameSizePartsMerge);
    // On a 1D sheet the layout goes to the 1D alignment; the 2D one stays unset.
    EXPECT_EQ(r.Program.PartsAlignment1D, 1);
    EXPECT_FALSE(r.Program.PartsAlignment2D.has_value());
    EXPECT_EQ(r.Program.PlacementRemnants1D, true);
    EXPECT_EQ(r.Sheet.Name1, "Oak");
    EXPECT_EQ(r.Sheet.Name2, "18");
    EXPECT_EQ(r.Program.ShowPanelNumber, true);
    EXPECT_EQ(r.Program.SwapXY, false);
    EXPECT_EQ(r.Program.ThreadCount, 1); // at most the logical processors

    r = Apply("/LengthFormat=ftFractionalInches /Precision=16 /MaxCutLength=12 /Objective=cheap "
              "/PartsLayout=LeftBottom");
    EXPECT_TRUE(r.Codes.empty());
    EXPECT_EQ(r.Sheet.Options.Precision, 16);
    EXPECT_EQ(r.Sheet.Options.MaxCutLength, 12 * 16);
    EXPECT_EQ(r.Sheet.StrMaxCutLength, "12");
    // An unknown objective is no error: it gives no code, and MinimizeCost is false.
    EXPECT_FALSE(r.Sheet.Options.MinimizeCost);
    EXPECT_EQ(r.Program.PartsAlignment2D, 1);
}

TEST(CmdLineOptions, AbsentOptionsGiveTheirDefaults) {
    TCmdLineContext context;
    context.DefaultEdgeProcessing = QStringLiteral("True");
    context.DefaultProcessedPartLength = QStringLiteral("12.5");
    context.DefaultLengthsChangeAfterProcessing = QStringLiteral("-2");
    context.DefaultProcessingCost = QStringLiteral("3.5");
    const TApplied r = Apply(
        "",
        [](TSheet& s) {
            s.Name1 = Text("Old");
            s.Name2 = Text("Older");
            s.Options.LengthFormat = ftFeetFractionalInches;
            s.Options.Precision = 16;
            s.Options.ConvergenceJudgmentTime = 9;
        },
        context);
    EXPECT_TRUE(r.Codes.empty());
    EXPECT_EQ(r.Sheet.Name1, "Sheet1");
    EXPECT_EQ(r.Sheet.Name2, "");
    EXPECT_EQ(r.Sheet.Options.LengthFormat, ftFeetFractionalInches); // no "Run": the format stays
    EXPECT_EQ(r.Sheet.Options.ConvergenceJudgmentTime, 9);
    EXPECT_TRUE(r.Sheet.Options.EdgeProcessing);
    EXPECT_EQ(r.Sheet.StrProcessedPartLength, "12.5");
    EXPECT_EQ(r.Sheet.Options.ProcessedPartLength, 0); // not a fractional-inch length
    // -2 inches at 16 units to the inch is -32.
    EXPECT_EQ(r.Sheet.Options.LengthsChangeAfterProcessing, -32);
    EXPECT_DOUBLE_EQ(r.Sheet.Options.ProcessingCost, 3.5);
    EXPECT_EQ(r.Program.ThreadCount, -1);

    // /Run without /LengthFormat= puts the format back to decimals, so the run does not depend on
    // the format the sheet had before.
    const TApplied run = Apply("/Run", [](TSheet& s) { s.Options.LengthFormat = ftFractionalInches; });
    EXPECT_EQ(run.Sheet.Options.LengthFormat, ftDecimals);
    EXPECT_FALSE(run.Sheet.Options.EdgeProcessing); // nothing stored: False
}

TEST(CmdLineOptions, TrimsOf1DSheetsAndUnreadableLengths) {
    // On a 1D sheet the top and bottom trims are emptied, even the stored 1 with its 10 units.
    // Left 2.5 becomes 25, and the unreadable abc keeps its text but counts as 0.
    TApplied r = Apply("/Problem=1D /TopTrimSize=5 /BottomTrimSize=5 /LeftTrimSize=2.5 /RightTrimSize=abc",
                       [](TSheet& s) {
                           s.StrTopTrimSize = Text("1");
                           s.Options.TopTrimSize = 10;
                       });
    EXPECT_EQ(r.Sheet.StrTopTrimSize, "");
    EXPECT_EQ(r.Sheet.Options.TopTrimSize, 0);
    EXPECT_EQ(r.Sheet.StrBottomTrimSize, "");
    EXPECT_EQ(r.Sheet.Options.LeftTrimSize, 25);
    EXPECT_EQ(r.Sheet.StrRightTrimSize, "abc");
    EXPECT_EQ(r.Sheet.Options.RightTrimSize, 0);

    r = Apply("/TopTrimSize=5 /BottomTrimSize=-5");
    EXPECT_EQ(r.Sheet.Options.TopTrimSize, 50);
    EXPECT_EQ(r.Sheet.Options.BottomTrimSize, 0); // negative values refused
}

TEST(CmdLineOptions, LaterNameReadOnlyWhenTheFirstIsAbsent) {
    // /K= is looked up before /SawKerfSize=, so 3 wins although 4 comes first on the line;
    // /PartsRotation= counts because /R= is absent.
    TApplied r = Apply("/SawKerfSize=4 /K=3 /PartsRotation=2");
    EXPECT_EQ(r.Sheet.StrKerfSize, "3");
    EXPECT_EQ(r.Sheet.RotateRadioGroupIndex, 2);
    r = Apply("/SheetName1=A /SheetName2=B");
    EXPECT_EQ(r.Sheet.Name1, "A");
    EXPECT_EQ(r.Sheet.Name2, "B");
}

TEST(CmdLineOptions, BooleanTexts) {
    // A number is true when it is not zero, so 0.5 is true. Text that is neither a number nor True
    // or False gives nullopt, which a caller can tell from false.
    struct {
        const char* text;
        std::optional<bool> value;
    } cases[] = {
        {"True", true}, {"false", false}, {"TRUE", true},        {"0", false},
        {"2", true},    {"0.5", true},    {"yes", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToBool(QString::fromUtf8(c.text)), c.value) << c.text;
}

} // namespace
} // namespace tvm
