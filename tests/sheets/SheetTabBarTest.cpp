#include "sheets/widgets/SheetTabBar.h"

#include "QtTestSupport.h"
#include "SheetFixture.h"

#include <QTest>

namespace tvm::testing {
namespace {

class SheetTabBarTest : public SheetBookTest {
protected:
    SheetTabBarTest() {
        tvm::test::TestApplication();
        BarOwner = std::make_unique<TSheetTabBar>();
        Bar = BarOwner.get();
        for (int i = 0; i < 4; ++i) {
            PSheet s = AddSheet();
            Bar->AddSheetTab(s, QString::fromStdString(GetSheetName(s)));
        }
        Bar->SetVeto(&Veto);
        Bar->resize(600, 40);
        Bar->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Bar));
    }
    void Click(int index, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(Bar, Qt::LeftButton, mods, Bar->tabRect(index).center());
    }
    // The sheet commands' rule.
    struct TRuleVeto : ITabChangeVeto {
        TSheetTabBar** Bar;
        explicit TRuleVeto(TSheetTabBar** bar) : Bar(bar) {}
        bool TabChanging(int current, int target, const TRzTabMouse& press) override {
            std::vector<PSheet> sheets = (*Bar)->TabSheets();
            return TabChangeAllowed(sheets, current, target, press, std::chrono::steady_clock::now());
        }
    } Veto{&Bar};
    std::unique_ptr<TSheetTabBar> BarOwner;
    TSheetTabBar* Bar = nullptr;
};

TEST_F(SheetTabBarTest, ModifierClicksMarkAndPlainClicksSwitch) {
    Click(2, Qt::ControlModifier);
    EXPECT_EQ(Bar->currentIndex(), 0);
    EXPECT_TRUE(Bar->TabSheet(2)->Selected);
    Click(3, Qt::ShiftModifier);
    EXPECT_EQ(Bar->currentIndex(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Bar->TabSheet(i)->Selected) << i;
    Click(1);
    EXPECT_EQ(Bar->currentIndex(), 1);
}

TEST_F(SheetTabBarTest, AFillLaysTheTabsOutWithTheirRealSizesAtItsEnd) {
    std::vector<QRect> before;
    for (int i = 0; i < Bar->count(); ++i)
        before.push_back(Bar->tabRect(i));
    Bar->BeginFill();
    while (Bar->count() > 0)
        Bar->removeTab(Bar->count() - 1);
    for (std::size_t i = 0; i < Book->Tabs().size(); ++i)
        Bar->AddSheetTab(Book->Tabs()[i].Sheet, QString::fromStdString(GetSheetName(Book->Tabs()[i].Sheet)));
    Bar->EndFill();
    ASSERT_EQ(Bar->count(), static_cast<int>(before.size()));
    for (int i = 0; i < Bar->count(); ++i) {
        EXPECT_EQ(Bar->tabRect(i), before[i]) << i;
        EXPECT_GT(Bar->tabRect(i).width(), 10) << i;
    }
}

TEST_F(SheetTabBarTest, LockedBarRefusesClicksAndDrags) {
    Bar->SetLocked(true);
    Click(2);
    EXPECT_EQ(Bar->currentIndex(), 0);
    EXPECT_FALSE(Bar->isMovable());
    Bar->SetLocked(false);
    Click(2);
    EXPECT_EQ(Bar->currentIndex(), 2);
}

TEST_F(SheetTabBarTest, TabsAreDrawnInTheirSheetColourWithReadableText) {
    Bar->TabSheet(1)->Color = 0x00FFFF; // yellow
    Bar->TabSheet(2)->Color = 0xFF0000; // blue
    EXPECT_EQ(Bar->TabFillColor(1), QColor(255, 255, 0));
    EXPECT_EQ(Bar->TabLabelColor(1), QColor(Qt::black));
    EXPECT_EQ(Bar->TabLabelColor(2), QColor(Qt::white));
    const QImage shot = Bar->grab().toImage();
    const QPoint inYellow = Bar->tabRect(1).center() + QPoint(0, Bar->tabRect(1).height() / 4);
    EXPECT_EQ(shot.pixelColor(inYellow.x() + Bar->tabRect(1).width() / 3, inYellow.y()), QColor(255, 255, 0));
}

} // namespace
} // namespace tvm::testing
