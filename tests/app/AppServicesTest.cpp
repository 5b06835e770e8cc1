/*
 * Checks that the shell services answer from the live command line and options objects they were
 * given, and that exit codes reach the process-wide list. A second test fixes the byte order of
 * converted colours.
 */
#include "app/AppServices.h"

#include "QtTestSupport.h"
#include "app/CommandLine.h"
#include "app/OptionsModel.h"
#include "app/widgets/TavelmorinMain.h"

#include <QColor>
#include <gtest/gtest.h>

namespace tvm {
namespace {

// The services are built before the options and the command line are changed, so the later checks
// fail if values are copied at construction.
TEST(AppServices, AnswersFromCommandLineOptionsAndExitCodes) {
    test::TestApplication();
    // Upper case on purpose of the check below: the switch must be found as "-RUN" too.
    TCommandLine cmd({QStringLiteral("t"), QStringLiteral("-RUN")});
    TOptionsModel options;
    TAppShellServices services(cmd, options);
    EXPECT_FALSE(services.OptionValues().YieldIncSawTrimming); // the defaults
    options.YieldIncSawTrimmingCheckBox = true;
    options.ShowPanelNumberCheckBox = true;
    options.NoReCalcCheckBox = true;
    options.ShowTrimmingCheckBox = false;
    options.QuantityIndicationRadioGroup = qiOverall;
    options.Classifier1DLabeledEdit = QStringLiteral("×%d本");
    options.PartsAlignment1DComboBox = 1;
    options.PartsAlignment2DComboBox = 2;

    EXPECT_TRUE(services.RunSwitch());
    cmd.CMDParamLine = QStringLiteral("tvm /Problem=1D"); // a batch line without "Run"
    EXPECT_FALSE(services.RunSwitch());

    // The exit codes belong to the whole process, so they are cleared before the check, to compare
    // with exactly one code, and again afterwards so that 113 doesn't leak into later tests.
    ProcessExitCodes().Clear();
    services.AddExitCode(113);
    EXPECT_EQ(ProcessExitCodes().Codes(), std::vector<int>{113});
    EXPECT_EQ(ProcessExitCodes().ExitCode(), 113);
    ProcessExitCodes().Clear();
    ProcessExitCodes().SetExitCode(0);

    EXPECT_GT(services.ProgramVersion(), 0.0);
    EXPECT_EQ(services.ApplicationTitle(), "Lumen Tascade");

    // The options as they stand now.
    const TSheetOptionValues v = services.OptionValues();
    EXPECT_TRUE(v.YieldIncSawTrimming);
    EXPECT_TRUE(v.ShowPanelNumber);
    EXPECT_TRUE(v.NoReCalc);
    EXPECT_FALSE(v.ShowTrimming);
    EXPECT_EQ(v.QuantityIndication, qiOverall);
    EXPECT_EQ(v.Classifier1D, "×%d本");
    EXPECT_EQ(v.Classifier2D, "");
    EXPECT_EQ(v.PartsAlignment1DIndex, 1);
    EXPECT_EQ(v.PartsAlignment2DIndex, 2);
}

TEST(AppServices, ColoursAreBlueGreenRed) {
    // Blue lands in the high byte and red in the low one: 0x12, 0x34, 0x56 becomes 0x563412.
    EXPECT_EQ(ToTColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(ToTColor(QColor(Qt::red)), 0x0000FF);
}

} // namespace
} // namespace tvm
