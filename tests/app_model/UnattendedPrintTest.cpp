// Printing under "Print" over the model libraries alone: this test program links no Qt Widgets and
// no Qt PrintSupport, and runs under a QGuiApplication.
#include "app/UnattendedPrint.h"

#include "RecordingMessages.h"
#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/OptionsModel.h"
#include "engine/ExitCode.h"
#include "results/FakePrinter.h"
#include "results/result_fixtures.h"
#include "sheets/SheetFixture.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace tvm::testing {
namespace {

// The options model and text measuring need the application object before they are made.
struct TGuiApplicationFirst {
    TGuiApplicationFirst() {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char name[] = "tavelmorin_app_model_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv); // lives to the end of the process
        (void)app;
    }
};

class UnattendedPrintTest : public SheetBookTest {
protected:
    UnattendedPrintTest() {
        // The sheet holds a hand-built result of two layouts.
        Sheet = AddSheet();
        Activate(Sheet);
        test::PanelJob job;
        Sheet->Options = job.s.sheet.Options;
        Sheet->DescriptionCount = job.s.sheet.DescriptionCount;
        Sheet->RectPackingList.push_back(std::move(job.s.rp));
        Sheet->RectPacking = Sheet->RectPackingList.back().get();
        Sheet->PrintingTarget = true;
        auto printer = std::make_unique<test::TFakePrinter>();
        Fake = printer.get();
        SetPrinter(std::move(printer));
    }
    ~UnattendedPrintTest() override { SetPrinter(nullptr); }

    // Prints under the command line's options as the windowless run does; whether the finish
    // records 247 is the answer.
    bool Print(const QStringList& options) {
        TCommandLine line(QStringList{QStringLiteral("tavelmorin"), QStringLiteral("/Print")} + options);
        TPageSetUpHost host(*Ini, line, Codes, *Book, Messages);
        TPrintSetUp pageSetUp;
        pageSetUp.SetHost(host);
        return TUnattendedPrint(pageSetUp, *Book, OptionsModel, QString(), Messages)
            .Print(Printer(), QStringLiteral("job"));
    }

    TGuiApplicationFirst App;
    TOptionsModel OptionsModel;
    TExitCodes Codes;
    test::TRecordingMessages Messages;
    PSheet Sheet = nullptr;
    test::TFakePrinter* Fake = nullptr;
};

TEST_F(UnattendedPrintTest, EveryPageGoesOutInOneJobAndBadOptionsAreOnlyRecorded) {
    const struct {
        QStringList Options;
        std::vector<int> Codes;
    } cases[] = {
        {{}, {}},
        {{QStringLiteral("/PrintColumns=9")}, {ecPrintColumns}},
        {{QStringLiteral("/PrinterName=NoSuchPrinter")}, {ecPrinterName}},
        {{QStringLiteral("/PrinterCopies=0"), QStringLiteral("/PrintUnit=cm")},
         {ecPrinterCopies, ecPrintUnit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options.join(QLatin1Char(' ')).toStdString());
        Codes.Clear();
        Fake->Begun = Fake->Ended = Fake->Aborted = Fake->Pages = 0;
        EXPECT_TRUE(Print(c.Options));
        EXPECT_EQ(Fake->Begun, 1);
        EXPECT_EQ(Fake->Ended, 1);
        EXPECT_EQ(Fake->Aborted, 0);
        EXPECT_GE(Fake->Pages, 1);
        EXPECT_EQ(Codes.Codes(), c.Codes);
    }
}

TEST_F(UnattendedPrintTest, TheSettingsOfTheCommandLineShapeThePages) {
    ASSERT_TRUE(Print({}));
    const int portrait = Fake->Pages;
    // Four columns of a large font on an A5 page take more pages than the defaults on A4.
    ASSERT_TRUE(Print({QStringLiteral("/PrinterPaperSize=A5"), QStringLiteral("/PrintFontSize=20")}));
    EXPECT_GT(Fake->Pages, portrait);
    EXPECT_EQ(Fake->Paper, 11);
    EXPECT_TRUE(Codes.Codes().empty());
}

TEST_F(UnattendedPrintTest, NothingToPrintOrAFailedJobIsTheFinishsFailure) {
    const struct {
        const char* Name;
        QStringList Options;
        bool Marked;
        bool FailEnd;
        int Begun;
        int Message; // the exit code of the message told, 0 for none
    } cases[] = {
        {"no sheet marked for printing", {}, false, false, 0, 0},
        {"a page setup that lays out no page",
         {QStringLiteral("/PrintFontSize=200")},
         true,
         false,
         0,
         ecPrinting},
        {"a job that fails at its end", {}, true, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.Records.clear();
        Fake->Begun = 0;
        Fake->FailEnd = c.FailEnd;
        Sheet->PrintingTarget = c.Marked;
        EXPECT_FALSE(Print(c.Options));
        EXPECT_EQ(Fake->Begun, c.Begun);
        if (c.Message == 0) {
            EXPECT_TRUE(Messages.Records.empty());
        } else {
            ASSERT_EQ(Messages.Records.size(), 1u);
            EXPECT_EQ(Messages.Records[0].ExitCode, c.Message);
        }
    }
}

} // namespace
} // namespace tvm::testing
