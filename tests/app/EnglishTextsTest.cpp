// Texts worded outside the windows (models, reports, errors) come out in English once the
// English language file is loaded: each is looked up in the context it was collected in.
#include "AppTestSupport.h"
#include "app/ProjectFiles.h"
#include "platform/FileFilters.h"
#include "platform/Regex.h"
#include "platform/TextEncoding.h"
#include "platform/widgets/DialogButtons.h"
#include "results/PrintPreViewModel.h"
#include "results/ResultLists.h"
#include "results/ResultTexts.h"
#include "results/RunLifecycle.h"
#include "results/widgets/SetPartsColorForm.h"
#include "sheets/SheetData.h"
#include "sheets/SheetPropertyModel.h"

#include <QCoreApplication>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>

namespace tvm {
namespace {

std::string RegexErrorText() {
    try {
        TRegex("(", false, false);
    } catch (const ERegexError& e) {
        return e.what();
    }
    return {};
}

class EnglishTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApplication();
        ASSERT_TRUE(FEnglish.load(QStringLiteral(TAVELMORIN_BUILD_DIR "/tavelmorin.ENU")));
        ASSERT_TRUE(QCoreApplication::installTranslator(&FEnglish));
    }
    void TearDown() override { QCoreApplication::removeTranslator(&FEnglish); }

private:
    test::TFreshConfig FConfig;
    QTranslator FEnglish;
};

TEST_F(EnglishTextsTest, ModelTextsFollowTheLoadedLanguage) {
    struct TCase {
        const char* Name;
        std::function<std::string()> Text;
        std::string English;
    };
    const TCase cases[] = {
        {"sheet dialog caption", [] { return SheetPropertyCaption("Oak"); }, "Properties of Oak"},
        {"new sheet caption", [] { return AddSheetCaption(); }, "Add sheet"},
        {"printed dialog label", [] { return LengthFormatLabel(); }, "Length &format"},
        {"printed cost label", [] { return ProcessingCostLabel(); }, "Cost of processing a part later:"},
        {"default width caption", [] { return DefaultWidthCaption(); }, "Width"},
        {"default count label", [] { return DefaultClassifier1D(); }, "x%d pcs"},
        {"printed width caption", [] { return ShownWidthCaption({}); }, "Width"},
        {"report column",
         [] { return ReportColumnCaption(TReportWord::Part, ReportWord(TReportWord::Length)); },
         "Parts - Length"},
        {"progress caption", [] { return SolvingCaption().toStdString(); }, "Optimising..."},
        {"encoding entry", [] { return EncodingDialogText(TTextEncoding::ByBom).toStdString(); },
         "Detect from BOM"},
        {"dialog button", [] { return CancelButtonText().toStdString(); }, "Cancel"},
        {"file dialog filter", [] { return AllFilesFilter().toStdString(); }, "All files (*)"},
        {"opening progress", [] { return OpeningFileText(); }, "Opening the file..."},
        {"preview caption", [] { return PreviewCaption(PreviewTitle(), 1, 5).toStdString(); },
         "Print preview - page 2 of 5"},
        {"part colour sample", [] { return PartsColorItemLabel(3).toStdString(); }, "Sample"},
        {"regular expression error", [] { return RegexErrorText().substr(0, 28); },
         "Invalid regular expression: "},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Text(), c.English) << c.Name;
    // The result files keep their fixed headers whatever the language.
    EXPECT_EQ(WidthCaption({}), "横");
}

} // namespace
} // namespace tvm
