#include "app/WindowLayout.h"

#include "platform/SettingsStore.h"

#include <cmath>

namespace tvm {

namespace {

const QString Position = QStringLiteral("Position");
const QString View = QStringLiteral("View");
const QString Option = QStringLiteral("Option");
const QString OptionFont = QStringLiteral("Option\\Font");

} // namespace

int KeepBetween(int Value, int Lower, int Upper) {
    if (Value > Upper) Value = Upper;
    if (Value < Lower) Value = Lower;
    return Value;
}

int PercentOf(int Extent, double Percent) {
    return static_cast<int>(std::nearbyint(Extent * Percent / 100.0));
}

QPoint PullOntoDesktop(QRect Window, QSize Desktop) {
    int left = Window.left();
    int top = Window.top();
    if (left + Window.width() > Desktop.width()) left = Desktop.width() - Window.width();
    if (top + Window.height() > Desktop.height()) top = Desktop.height() - Window.height();
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

std::optional<int> SwitchExtent(const QString& Value, int DesktopExtent) {
    bool ok = false;
    const int extent = Value.trimmed().toInt(&ok);
    if (!ok || extent <= 1) return std::nullopt;
    return extent < DesktopExtent ? extent : DesktopExtent;
}

TMainWindowLayout TMainWindowLayout::Read(const TSettingsIniFile& RI, const TLayoutMeasures& M) {
    TMainWindowLayout l;
    const auto has = [&RI](const QString& Section, const char* Name) {
        return RI.ValueExists(Section, QString::fromLatin1(Name));
    };
    if (has(Position, "Left") && has(Position, "Top") && has(Position, "Width") && has(Position, "Height"))
        l.Place = QRect(RI.ReadInteger(Position, QStringLiteral("Left"), 0),
                        RI.ReadInteger(Position, QStringLiteral("Top"), 0),
                        RI.ReadInteger(Position, QStringLiteral("Width"), 0),
                        RI.ReadInteger(Position, QStringLiteral("Height"), 0));
    l.WindowState = RI.ReadInteger(Position, QStringLiteral("WindowState"), wsNormal);
    if (l.WindowState < wsNormal || l.WindowState > wsMaximized) l.WindowState = wsNormal;

    l.BoardEditPageControlWidth =
        RI.ReadInteger(View, QStringLiteral("BoardEditPageControlWidth"), PercentOf(M.ClientWidth, 38));
    l.DebugPanelWidth = RI.ReadInteger(View, QStringLiteral("DebugPanelWidth"), PercentOf(M.ClientWidth, 38));
    l.SourceBoardSizeSetFrameHeight = RI.ReadInteger(View, QStringLiteral("SourceBoardSizeSetFrameHeight"),
                                                     PercentOf(M.PageClientHeight, 61.8));
    l.FitWidth = RI.ReadBool(View, QStringLiteral("FitWidth"), true);
    if (RI.ValueExists(View, QStringLiteral("LineModeMemoHeight")))
        l.LineModeMemoHeight = RI.ReadInteger(View, QStringLiteral("LineModeMemoHeight"), 0);

    l.MagnifyingRatioTrackBarPosition =
        RI.ReadInteger(Option, QStringLiteral("MagnifyingRatioTrackBarPosition"), 100);
    l.View1DText = RI.ReadBool(Option, QStringLiteral("View1DText"), true);
    l.ViewDebugTreeView = RI.ReadBool(Option, QStringLiteral("ViewDebugTreeView"), false);
    l.DebugTreeViewWidth =
        RI.ReadInteger(Option, QStringLiteral("DebugTreeViewWidth"), PercentOf(M.ClientWidth, 20));
    l.BoardFontSize = RI.ReadInteger(OptionFont, QStringLiteral("BoardFontSize"), M.BoardFontSize);
    return l;
}

void TMainWindowLayout::Write(TSettingsIniFile& RI, TWhen When) const {
    if (WindowState == wsNormal && Place && Place->width() > 30 && Place->height() > 30) {
        RI.WriteInteger(Position, QStringLiteral("Left"), Place->left());
        RI.WriteInteger(Position, QStringLiteral("Top"), Place->top());
        RI.WriteInteger(Position, QStringLiteral("Width"), Place->width());
        RI.WriteInteger(Position, QStringLiteral("Height"), Place->height());
    }
    if (When == TWhen::Close)
        RI.WriteInteger(Option, QStringLiteral("MagnifyingRatioTrackBarPosition"),
                        MagnifyingRatioTrackBarPosition);
    RI.WriteInteger(Position, QStringLiteral("WindowState"), WindowState);
    RI.WriteInteger(View, QStringLiteral("BoardEditPageControlWidth"), BoardEditPageControlWidth);
    RI.WriteInteger(View, QStringLiteral("DebugPanelWidth"), DebugPanelWidth);
    RI.WriteInteger(View, QStringLiteral("SourceBoardSizeSetFrameHeight"), SourceBoardSizeSetFrameHeight);
    RI.WriteBool(View, QStringLiteral("FitWidth"), FitWidth);
    if (LineModeMemoHeight) RI.WriteInteger(View, QStringLiteral("LineModeMemoHeight"), *LineModeMemoHeight);
    RI.WriteBool(Option, QStringLiteral("ViewDebugTreeView"), ViewDebugTreeView);
    RI.WriteInteger(Option, QStringLiteral("DebugTreeViewWidth"), DebugTreeViewWidth);
}

int StockGridHeight(int Stored, int PageClientHeight, int SplitterMinSize) {
    return KeepBetween(Stored, SplitterMinSize, PageClientHeight - SplitterMinSize);
}

int LeftPanelWidth(int Stored, int ClientWidth, int SplitterMinSize) {
    return KeepBetween(Stored, SplitterMinSize, ClientWidth - SplitterMinSize);
}

int DebugPanelWidth(int Stored, int ClientWidth, int RightSplitterMinSize, int LeftSplitterMinSize) {
    return KeepBetween(Stored, RightSplitterMinSize, ClientWidth - LeftSplitterMinSize);
}

} // namespace tvm
