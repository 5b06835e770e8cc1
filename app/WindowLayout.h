#pragma once
// The main window's stored layout without the window: the rules that keep a
// place on the desktop and a panel inside the window, and the values kept in
// the settings sections "Position", "View" and "Option".

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace tvm {

class TSettingsIniFile;

// value lowered to upper, then raised to lower: the lower bound wins when the
// two cross.
int KeepBetween(int value, int lower, int upper);

// percent of extent rounded to whole pixels, halves to the even number.
int PercentOf(int extent, double percent);

// The top-left corner that pulls window onto a desktop of the given size:
// a right or bottom edge beyond it moves the window back, then negative
// values become 0.
QPoint PullOntoDesktop(QRect window, QSize desktop);

// The extent "/Width=" or "/Height=" asks for: an integer above 1, at most
// the desktop's extent; nothing for any other text.
std::optional<int> SwitchExtent(const QString& value, int desktopExtent);

// The main window's state as stored: 0 normal, 1 minimised, 2 maximised.
enum TStoredWindowState : int { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// What the defaults of the stored layout are taken from.
struct TLayoutMeasures {
    int ClientWidth = 0;      // the main window's client area
    int PageClientHeight = 0; // the grid page control's client area
    int BoardFontSize = 9;    // the grid page control's font size
};

// The stored layout of the main window.
struct TMainWindowLayout {
    // Section "Position": the place is kept only for a normal window.
    std::optional<QRect> Place;
    int WindowState = wsNormal;
    // Section "View".
    int BoardEditPageControlWidth = 0;
    int DebugPanelWidth = 0;
    int SourceBoardSizeSetFrameHeight = 0;
    bool FitWidth = true;
    std::optional<int> LineModeMemoHeight; // written only while the 1D text is shown
    // Section "Option".
    int MagnifyingRatioTrackBarPosition = 100;
    bool View1DText = true;
    bool ViewDebugTreeView = false;
    int DebugTreeViewWidth = 0;
    // Section "Option\Font".
    int BoardFontSize = 9;

    // Every value with its default in place; Place is the stored place when
    // all four values exist.
    static TMainWindowLayout Read(const TSettingsIniFile& ri, const TLayoutMeasures& measures);

    // The values written when the window closes; the New command writes the
    // same but the zoom. A place of 30 pixels or less in either direction is
    // not written.
    enum class TWhen { Close, NewWindow };
    void Write(TSettingsIniFile& ri, TWhen when) const;
};

// Extents as the window applies them after reading: the stock grid's height
// within the page, the left panel's and the debug panel's width within the
// window, each between a splitter's minimum size and what is left.
int StockGridHeight(int stored, int pageClientHeight, int splitterMinSize);
int LeftPanelWidth(int stored, int clientWidth, int splitterMinSize);
int DebugPanelWidth(int stored, int clientWidth, int rightSplitterMinSize, int leftSplitterMinSize);

} // namespace tvm
