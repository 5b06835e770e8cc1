#include "sheets/SheetTabs.h"

#include "SheetFixture.h"

namespace tvm::testing {
namespace {

using Clock = std::chrono::steady_clock;

class SheetTabsTest : public SheetBookTest {
protected:
    std::vector<PSheet> Tabs(int n) {
        std::vector<PSheet> v;
        for (int i = 0; i < n; ++i)
            v.push_back(AddSheet());
        return v;
    }
    static TRzTabMouse Press(bool ctrl, bool shift, Clock::time_point t) {
        TRzTabMouse m;
        m.Pressed = true;
        m.LeftButton = true;
        m.Ctrl = ctrl;
        m.Shift = shift;
        m.Time = t;
        return m;
    }
    static std::vector<bool> Marks(const std::vector<PSheet>& v) {
        std::vector<bool> m;
        for (PSheet s : v)
            m.push_back(s->Selected);
        return m;
    }
};

TEST_F(SheetTabsTest, CtrlAndShiftClicksMarkTabsAndStayOnTheCurrentOne) {
    std::vector<PSheet> tabs = Tabs(6);
    const Clock::time_point now = Clock::now();
    EXPECT_FALSE(TabChangeAllowed(tabs, 1, 3, Press(true, false, now), now));
    EXPECT_EQ(Marks(tabs), std::vector<bool>({false, false, false, true, false, false}));
    EXPECT_FALSE(TabChangeAllowed(tabs, 1, 3, Press(true, false, now), now));
    EXPECT_FALSE(tabs[3]->Selected);
    // a press more than ten seconds old is a plain change
    EXPECT_TRUE(TabChangeAllowed(tabs, 1, 3, Press(true, false, now - std::chrono::seconds(11)), now));

    EXPECT_FALSE(TabChangeAllowed(tabs, 1, 4, Press(false, true, now), now));
    EXPECT_EQ(Marks(tabs), std::vector<bool>({false, true, true, true, true, false}));
    // a plain click on a marked tab keeps the marks, on another clears them
    EXPECT_TRUE(TabChangeAllowed(tabs, 1, 2, TRzTabMouse{}, now));
    EXPECT_TRUE(tabs[4]->Selected);
    EXPECT_TRUE(TabChangeAllowed(tabs, 2, 5, TRzTabMouse{}, now));
    EXPECT_EQ(Marks(tabs), std::vector<bool>(6, false));
    // all marked: a click on one of them clears them all
    for (PSheet s : tabs)
        s->Selected = true;
    EXPECT_TRUE(TabChangeAllowed(tabs, 0, 2, TRzTabMouse{}, now));
    EXPECT_EQ(Marks(tabs), std::vector<bool>(6, false));
}

TEST_F(SheetTabsTest, TextColourAndDeleteQuestion) {
    EXPECT_EQ(TabTextColor(0x00FFFF), 0x000000u); // yellow
    EXPECT_EQ(TabTextColor(0xFF0000), 0xFFFFFFu); // blue
    std::vector<PSheet> tabs = Tabs(3);
    tabs[2]->Selected = true;
    EXPECT_EQ(TabsToDelete(tabs, 0), std::vector<int>({0, 2}));
    EXPECT_EQ(DeleteSheetsQuestion({"A", "B"}), "A\r\nB\r\nを削除しますか？\r\n元に戻すことはできません.");
}

TEST_F(SheetTabsTest, CountersOnlyGrow) {
    AddSheet();
    PSheet second = AddSheet();
    AddSheet();
    Book->RemoveTab(1);
    Book->DisposeSheet(second);
    EXPECT_EQ(Book->GetUniqueTabCaption("Sheet"), "Sheet4");
}

TEST_F(SheetTabsTest, MovingAColumnMovesItInSheetsWithTheSameColumnsOnly) {
    PSheet active = AddSheet();
    Activate(active);
    PSheet same = AddSheet();
    PSheet moreComments = AddSheet();
    same->PartsGridItemColNum = active->PartsGridItemColNum;
    moreComments->PartsGridItemColNum = DefaultColumnMap(modeNoCheck, 2);
    same->PartsGridData = {"a,1,2,3", "b,4", ""};
    moreComments->PartsGridData = {"a,x,1,2,3"};
    const TDataItemColNum otherMap = moreComments->PartsGridItemColNum;
    MoveStringGridColumn(*Book, &Book->PartsBoardSizeSetFrame, 1, 3);
    EXPECT_EQ(same->PartsGridData, std::vector<std::string>({"a,2,3,1", "b,4", ""}));
    EXPECT_EQ(moreComments->PartsGridData, std::vector<std::string>({"a,x,1,2,3"}));
    // The moved rows' map follows them, so the rows read back as before; the other map stays.
    TDataItemColNum movedMap = active->PartsGridItemColNum;
    DataItemColMove(1, 3, movedMap);
    ASSERT_NE(movedMap, active->PartsGridItemColNum);
    EXPECT_EQ(same->PartsGridItemColNum, movedMap);
    EXPECT_EQ(moreComments->PartsGridItemColNum, otherMap);

    std::vector<std::string> rows = {"\"x,y\",1,2", "q"};
    MoveColumnInRows(rows, 0, 9);
    EXPECT_EQ(rows, std::vector<std::string>({"1,2,\"x,y\"", "q"}));
}

} // namespace
} // namespace tvm::testing
