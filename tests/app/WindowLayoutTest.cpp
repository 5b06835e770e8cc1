#include "app/WindowLayout.h"

#include "QtTestSupport.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

TEST(WindowLayoutTest, PlacesArePulledOntoTheDesktop) {
    const QSize desktop(1920, 1080);
    const struct {
        const char* Why;
        QRect Window;
        QPoint Place;
    } cases[] = {
        {"inside stays", {100, 50, 800, 600}, {100, 50}},
        {"negative left and top become 0", {-50, -20, 800, 600}, {0, 0}},
        {"right edge beyond moves left", {1500, 100, 800, 600}, {1120, 100}},
        {"bottom edge beyond moves up", {100, 900, 800, 600}, {100, 480}},
        {"far off-screen comes back", {30000, 30000, 800, 600}, {1120, 480}},
        {"wider than the desktop ends at 0", {200, 0, 2500, 600}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PullOntoDesktop(c.Window, desktop), c.Place) << c.Why;
}

TEST(WindowLayoutTest, BoundsAndSwitchExtents) {
    EXPECT_EQ(KeepBetween(50, 10, 100), 50);
    EXPECT_EQ(KeepBetween(150, 10, 100), 100);
    EXPECT_EQ(KeepBetween(5, 10, 100), 10);
    EXPECT_EQ(KeepBetween(50, 30, 20), 30); // crossing bounds: the lower one wins
    // A stored debug panel wider than the window: the client width less the left splitter's minimum.
    EXPECT_EQ(DebugPanelWidth(5000, 1000, 40, 30), 970);
    EXPECT_EQ(DebugPanelWidth(10, 1000, 40, 30), 40);
    EXPECT_EQ(LeftPanelWidth(900, 400, 30), 370);
    EXPECT_EQ(StockGridHeight(-5, 300, 30), 30);
    EXPECT_EQ(StockGridHeight(500, 40, 30), 30); // a page lower than two minimums

    EXPECT_EQ(SwitchExtent(QStringLiteral("800"), 1920), 800);
    EXPECT_EQ(SwitchExtent(QStringLiteral("3000"), 1920), 1920);
    EXPECT_EQ(SwitchExtent(QStringLiteral("2"), 1920), 2);
    for (const char* ignored : {"1", "0", "-800", "", "wide", "800px"})
        EXPECT_FALSE(SwitchExtent(QString::fromLatin1(ignored), 1920).has_value()) << ignored;

    EXPECT_EQ(PercentOf(1000, 38), 380);
    EXPECT_EQ(PercentOf(50, 1), 0);  // 0.5: halves to the even number
    EXPECT_EQ(PercentOf(150, 1), 2); // 1.5 rounded up
    EXPECT_EQ(PercentOf(500, 61.8), 309);
}

TEST(WindowLayoutTest, DefaultsComeFromTheWindowsMeasures) {
    test::TFreshConfig config;
    const TSettingsIniFile ri(config.Path());
    const TMainWindowLayout l = TMainWindowLayout::Read(ri, {1000, 500, 11});
    EXPECT_FALSE(l.Place.has_value());
    EXPECT_EQ(l.WindowState, wsNormal);
    EXPECT_EQ(l.BoardEditPageControlWidth, 380);
    EXPECT_EQ(l.DebugPanelWidth, 380);
    EXPECT_EQ(l.SourceBoardSizeSetFrameHeight, 309);
    EXPECT_TRUE(l.FitWidth);
    EXPECT_FALSE(l.LineModeMemoHeight.has_value());
    EXPECT_EQ(l.MagnifyingRatioTrackBarPosition, 100);
    EXPECT_TRUE(l.View1DText);
    EXPECT_FALSE(l.ViewDebugTreeView);
    EXPECT_EQ(l.DebugTreeViewWidth, 200);
    EXPECT_EQ(l.BoardFontSize, 11);
}

TEST(WindowLayoutTest, WrittenValuesReadBackUnderTheirKeys) {
    test::TFreshConfig config;
    TSettingsIniFile ri(config.Path());
    TMainWindowLayout l;
    l.Place = QRect(-50, 40, 900, 700);
    l.WindowState = wsNormal;
    l.BoardEditPageControlWidth = 321;
    l.DebugPanelWidth = 222;
    l.SourceBoardSizeSetFrameHeight = 111;
    l.FitWidth = false;
    l.LineModeMemoHeight = 77;
    l.MagnifyingRatioTrackBarPosition = 250;
    l.ViewDebugTreeView = true;
    l.DebugTreeViewWidth = 99;
    l.Write(ri, TMainWindowLayout::TWhen::Close);
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("Position"), QStringLiteral("Left"), 0), -50);
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("Position"), QStringLiteral("Height"), 0), 700);
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("View"), QStringLiteral("BoardEditPageControlWidth"), 0), 321);
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("Option"), QStringLiteral("DebugTreeViewWidth"), 0), 99);
    const TMainWindowLayout back = TMainWindowLayout::Read(TSettingsIniFile(config.Path()), {1000, 500, 9});
    EXPECT_EQ(back.Place, l.Place);
    EXPECT_EQ(back.DebugPanelWidth, 222);
    EXPECT_EQ(back.SourceBoardSizeSetFrameHeight, 111);
    EXPECT_FALSE(back.FitWidth);
    EXPECT_EQ(back.LineModeMemoHeight, 77);
    EXPECT_EQ(back.MagnifyingRatioTrackBarPosition, 250);
    EXPECT_TRUE(back.ViewDebugTreeView);
}

TEST(WindowLayoutTest, WhatIsLeftOutOfTheStore) {
    test::TFreshConfig config;
    TSettingsIniFile ri(config.Path());
    TMainWindowLayout l;
    // A maximised window keeps its last normal place; New writes no zoom.
    l.Place = QRect(10, 10, 800, 600);
    l.WindowState = wsMaximized;
    l.MagnifyingRatioTrackBarPosition = 300;
    l.Write(ri, TMainWindowLayout::TWhen::NewWindow);
    EXPECT_FALSE(ri.ValueExists(QStringLiteral("Position"), QStringLiteral("Left")));
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("Position"), QStringLiteral("WindowState"), -1), wsMaximized);
    EXPECT_FALSE(ri.ValueExists(QStringLiteral("Option"), QStringLiteral("MagnifyingRatioTrackBarPosition")));
    EXPECT_FALSE(ri.ValueExists(QStringLiteral("View"), QStringLiteral("LineModeMemoHeight")));
    // A window 30 pixels high is no real place.
    l.WindowState = wsNormal;
    l.Place = QRect(10, 10, 800, 30);
    l.Write(ri, TMainWindowLayout::TWhen::Close);
    EXPECT_FALSE(ri.ValueExists(QStringLiteral("Position"), QStringLiteral("Left")));
    EXPECT_EQ(ri.ReadInteger(QStringLiteral("Option"), QStringLiteral("MagnifyingRatioTrackBarPosition"), 0),
              300);
    // A stored state out of range reads as normal.
    ri.WriteInteger(QStringLiteral("Position"), QStringLiteral("WindowState"), 7);
    EXPECT_EQ(TMainWindowLayout::Read(ri, {}).WindowState, wsNormal);
}

} // namespace
} // namespace tvm
