// The options dialog's font on the main window: the panes take it (the lists
// size their rows and headers for it), the status panels make room for it, and
// every pane keeps a minimum extent derived from it, so that no splitter hides
// a pane.
#pragma once

class QFontMetrics;
class QSplitter;

namespace tvm {

class TMainForm;

struct TBoardFontExtents {
    int RowHeight = 0;        // list rows and list headers: the text, a grid line and 4 pixels
    int BoardSplitterMin = 0; // stock list and use-first stock: two rows
    int LSplitterMin = 0;     // lists and result side: 16 letters "A"
    int TopSplitterMin = 0;   // candidates, layouts, 1D text, debug panes and value panel: two letters high
    int RSplitterMin = 0;     // result side and debug panel: as the board splitter
};
TBoardFontExtents BoardFontExtents(const QFontMetrics& grid, const QFontMetrics& window, int gridLineWidth);

// Moves a splitter of two shown panes so that each is at least pixels, where there is room.
void KeepPaneMinimum(QSplitter& splitter, int pixels);

// Gives the options dialog's font to the main window's panes and status bar and derives the
// status panel widths and pane minimums from it; on a hidden window, just before it is shown.
void SetBoardFont(TMainForm& form);
// The same at once.
void ApplyBoardFont(TMainForm& form);

} // namespace tvm
