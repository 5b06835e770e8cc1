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

int KeepBetween(int value, int lower, int upper) {
    if (value > upper) value = upper;
    if (value < lower) value = lower;
    return value;
}

int PercentOf(int extent, double percent) {
    return static_cast<int>(std::nearbyint(extent * percent / 100.0));
}

QPoint PullOntoDesktop(QRect window, QSize desktop) {
    int left = window.left();
    int top = window.top();
    if (left + window.width() > desktop.width()) left = desktop.width() - window.width();
    if (top + window.height() > desktop.height()) top = desktop.height() - window.height();
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

std::optional<int> SwitchExtent(const QString& value, int desktopExtent) {
    bool ok = false;
    const int extent = value.trimmed().toInt(&ok);
    if (!ok || extent <= 1) return std::nullopt;
    return extent < desktopExtent ? extent : desktopExtent;
}

TMainWindowLayout TMainWindowLayout::Read(const TSettingsIniFile& ri, const TLayoutMeasures& m) {
    TMainWindowLayout l;
    const auto has = [&ri](const QString& section, const char* name) {
        return ri.ValueExists(section, QString::fromLatin1(name));
    };
    if (has(Position, "Left") && has(Position, "Top") && has(Position, "Width") && has(Position, "Height"))
        l.Place = QRect(ri.ReadInteger(Position, QStringLiteral("Left"), 0),
                        ri.ReadInteger(Position, QStringLiteral("Top"), 0),
                        ri.ReadInteger(Position, QStringLiteral("Width"), 0),
                        ri.ReadInteger(Position, QStringLiteral("Height"), 0));
    l.WindowState = ri.ReadInteger(Position, QStringLiteral("WindowState"), wsNormal);
    if (l.WindowState < wsNormal || l.WindowState > wsMaximized) l.WindowState = wsNormal;

    l.BoardEditPageControlWidth =
        ri.ReadInteger(View, QStringLiteral("BoardEditPageControlWidth"), PercentOf(m.ClientWidth, 38));
    l.DebugPanelWidth = ri.ReadInteger(View, QStringLiteral("DebugPanelWidth"), PercentOf(m.ClientWidth, 38));
    l.SourceBoardSizeSetFrameHeight = ri.ReadInteger(View, QStringLiteral("SourceBoardSizeSetFrameHeight"),
                                                     PercentOf(m.PageClientHeight, 61.8));
    l.FitWidth = ri.ReadBool(View, QStringLiteral("FitWidth"), true);
    if (ri.ValueExists(View, QStringLiteral("LineModeMemoHeight")))
        l.LineModeMemoHeight = ri.ReadInteger(View, QStringLiteral("LineModeMemoHeight"), 0);

    l.MagnifyingRatioTrackBarPosition =
        ri.ReadInteger(Option, QStringLiteral("MagnifyingRatioTrackBarPosition"), 100);
    l.View1DText = ri.ReadBool(Option, QStringLiteral("View1DText"), true);
    l.ViewDebugTreeView = ri.ReadBool(Option, QStringLiteral("ViewDebugTreeView"), false);
    l.DebugTreeViewWidth =
        ri.ReadInteger(Option, QStringLiteral("DebugTreeViewWidth"), PercentOf(m.ClientWidth, 20));
    l.BoardFontSize = ri.ReadInteger(OptionFont, QStringLiteral("BoardFontSize"), m.BoardFontSize);
    return l;
}

void TMainWindowLayout::Write(TSettingsIniFile& ri, TWhen when) const {
    if (WindowState == wsNormal && Place && Place->width() > 30 && Place->height() > 30) {
        ri.WriteInteger(Position, QStringLiteral("Left"), Place->left());
        ri.WriteInteger(Position, QStringLiteral("Top"), Place->top());
        ri.WriteInteger(Position, QStringLiteral("Width"), Place->width());
        ri.WriteInteger(Position, QStringLiteral("Height"), Place->height());
    }
    if (when == TWhen::Close)
        ri.WriteInteger(Option, QStringLiteral("MagnifyingRatioTrackBarPosition"),
                        MagnifyingRatioTrackBarPosition);
    ri.WriteInteger(Position, QStringLiteral("WindowState"), WindowState);
    ri.WriteInteger(View, QStringLiteral("BoardEditPageControlWidth"), BoardEditPageControlWidth);
    ri.WriteInteger(View, QStringLiteral("DebugPanelWidth"), DebugPanelWidth);
    ri.WriteInteger(View, QStringLiteral("SourceBoardSizeSetFrameHeight"), SourceBoardSizeSetFrameHeight);
    ri.WriteBool(View, QStringLiteral("FitWidth"), FitWidth);
    if (LineModeMemoHeight) ri.WriteInteger(View, QStringLiteral("LineModeMemoHeight"), *LineModeMemoHeight);
    ri.WriteBool(Option, QStringLiteral("ViewDebugTreeView"), ViewDebugTreeView);
    ri.WriteInteger(Option, QStringLiteral("DebugTreeViewWidth"), DebugTreeViewWidth);
}

int StockGridHeight(int stored, int pageClientHeight, int splitterMinSize) {
    return KeepBetween(stored, splitterMinSize, pageClientHeight - splitterMinSize);
}

int LeftPanelWidth(int stored, int clientWidth, int splitterMinSize) {
    return KeepBetween(stored, splitterMinSize, clientWidth - splitterMinSize);
}

int DebugPanelWidth(int stored, int clientWidth, int rightSplitterMinSize, int leftSplitterMinSize) {
    return KeepBetween(stored, rightSplitterMinSize, clientWidth - leftSplitterMinSize);
}

} // namespace tvm
