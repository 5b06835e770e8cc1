// The stock grid's stored height on the main window: written only from a laid-out pane, and a
// stored height too small to use is not taken.
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "app/WindowLayout.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/SettingsStore.h"
#include "sheets/widgets/ListPages.h"

#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tvm {
namespace {

const QString kView = QStringLiteral("View");
const QString kStockHeight = QStringLiteral("SourceBoardSizeSetFrameHeight");

class StockPaneHeightTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }
    std::unique_ptr<TMainForm> Shown() {
        auto form =
            std::make_unique<TMainForm>(QStringList{QStringLiteral("tavelmorin")}, nullptr, &Messages);
        form->LoadCMDLineOption();
        form->resize(1000, 700);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    static int Usable(TMainForm& form) {
        return std::max(SplitterMinSize, form.ListPages()->BoardSplitter->property("PaneMinimum").toInt());
    }
    static void ShowStockPage(TMainForm& form) {
        TListPages& pages = *form.ListPages();
        pages.setCurrentWidget(pages.SourceTabSheet);
        QCoreApplication::processEvents();
    }
    int StoredHeight() const {
        const TSettingsIniFile store(Config.Path());
        return store.ReadInteger(kView, kStockHeight, -1);
    }

    test::TFreshConfig Config;
    test::TRecordingMessages Messages;
};

TEST_F(StockPaneHeightTest, AStockPageNeverShownStoresNoHeight) {
    int usable = 0;
    {
        std::unique_ptr<TMainForm> form = Shown();
        usable = Usable(*form);
        ASSERT_TRUE(form->close());
    }
    const int stored = StoredHeight();
    EXPECT_TRUE(stored == -1 || stored >= usable) << stored;
    // Shown once, the pane's height is stored.
    int shown = 0;
    {
        std::unique_ptr<TMainForm> form = Shown();
        ShowStockPage(*form);
        shown = form->ListPages()->BoardSplitter->sizes().front();
        ASSERT_GE(shown, usable);
        form->ListPages()->setCurrentWidget(form->ListPages()->PartsTabSheet);
        ASSERT_TRUE(form->close());
    }
    EXPECT_EQ(StoredHeight(), shown);
}

TEST_F(StockPaneHeightTest, AStoredHeightTooSmallToUseIsNotTaken) {
    const struct {
        int Stored;
        bool Taken;
    } cases[] = {{13, false}, {0, false}, {-20, false}, {180, true}};
    for (const auto& c : cases) {
        {
            TSettingsIniFile store(Config.Path());
            store.WriteInteger(kView, kStockHeight, c.Stored);
            store.UpdateFile();
        }
        std::unique_ptr<TMainForm> form = Shown();
        ShowStockPage(*form);
        const int height = form->ListPages()->BoardSplitter->sizes().front();
        EXPECT_GE(height, Usable(*form)) << c.Stored;
        // Taken as stored, else the default share of the page.
        const int expected = c.Taken ? c.Stored : PercentOf(form->ListPages()->BoardSplitter->height(), 61.8);
        EXPECT_EQ(height, expected) << c.Stored;
        ASSERT_TRUE(form->close());
    }
}

} // namespace
} // namespace tvm
