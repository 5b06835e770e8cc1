#include "platform/widgets/MessageBoxes.h"

#include "QtTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace tvm {
namespace {

// The codes and texts the boxes record.
struct TRecord : IMessageRecord {
    std::vector<int> codes;
    std::vector<QString> texts;
    void RecordMessage(int code, const QString& text) override {
        codes.push_back(code);
        texts.push_back(text);
    }
};

TEST(MessageBoxes, UnderRunNothingIsShownAndTheCodeIsRecorded) {
    test::TestApplication();
    TRecord record;
    const std::vector<int>& codes = record.codes;
    const std::vector<QString>& texts = record.texts;
    const TFixedPresence unattended(true);
    TMessageBoxes boxes(QStringLiteral("Tavelmorin"), unattended, &record, nullptr);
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

// The details of a message are not part of its text: the box keeps them under its details button.
TEST(MessageBoxes, DetailsWaitUnderTheBoxsDetails) {
    test::TestApplication();
    TRecord record;
    const std::vector<QString>& texts = record.texts;
    const TFixedPresence attended(false);
    TMessageBoxes boxes(QStringLiteral("Tavelmorin"), attended, &record, nullptr);
    struct TCase {
        const char* Details;
        const char* Shown;
    } cases[] = {{"Cannot open: Permission denied", "Cannot open: Permission denied"}, {"", ""}};
    for (const TCase& c : cases) {
        QString text, details;
        bool found = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            found = true;
            text = box->text();
            details = box->detailedText();
            box->done(QMessageBox::Ok);
        });
        boxes.TellWithDetails(TMessageIcon::Error, QStringLiteral("保存できませんでした."),
                              QString::fromUtf8(c.Details), {}, 105);
        ASSERT_TRUE(found) << c.Details;
        EXPECT_EQ(text, QStringLiteral("保存できませんでした."));
        EXPECT_EQ(details, QString::fromUtf8(c.Shown));
    }
    // The exit code's record keeps the whole message.
    EXPECT_EQ(texts,
              (std::vector<QString>{QStringLiteral("保存できませんでした.\r\nCannot open: Permission denied"),
                                    QStringLiteral("保存できませんでした.")}));
}

} // namespace
} // namespace tvm
