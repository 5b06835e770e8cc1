#include "platform/widgets/MessageBoxes.h"

#include "QtTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace tvm {
namespace {

TEST(MessageBoxes, UnderRunNothingIsShownAndTheCodeIsRecorded) {
    test::TestApplication();
    std::vector<int> codes;
    std::vector<QString> texts;
    TMessageBoxes boxes(
        QStringLiteral("Tavelmorin"), [] { return true; },
        [&](int Code, const QString& Text) {
            codes.push_back(Code);
            texts.push_back(Text);
        },
        [] { return nullptr; });
    // A shown box would block the test here.
    boxes.Error(QStringLiteral("failed"), {}, 112);
    boxes.Information(QStringLiteral("done"));
    EXPECT_EQ(codes, std::vector<int>{112});
    EXPECT_EQ(texts, std::vector<QString>{QStringLiteral("failed")});
    EXPECT_TRUE(boxes.AskYesNo(QStringLiteral("go on?"), {}, true));
    EXPECT_FALSE(boxes.AskYesNo(QStringLiteral("go on?"), {}, false));
    EXPECT_EQ(boxes.Ask(TMessageIcon::Question, QStringLiteral("save?"), {}, mbYes | mbNo | mbCancel, mbNo),
              mbNo);
}

} // namespace
} // namespace tvm
