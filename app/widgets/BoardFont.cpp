#include "app/widgets/BoardFont.h"

#include "app/OptionsModel.h"
#include "app/widgets/TavelmorinMain.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/DebugPane.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultPane.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

namespace tvm {

TBoardFontExtents BoardFontExtents(const QFontMetrics& grid, const QFontMetrics& window, int gridLineWidth) {
    TBoardFontExtents e;
    e.RowHeight = GridRowHeight(grid, gridLineWidth);
    e.BoardSplitterMin = 2 * e.RowHeight;
    e.LSplitterMin = window.horizontalAdvance(QString(16, QLatin1Char('A')));
    e.TopSplitterMin = 2 * window.height();
    e.RSplitterMin = e.BoardSplitterMin;
    return e;
}

void KeepPaneMinimum(QSplitter& splitter, int pixels) {
    if (splitter.count() != 2 || !splitter.widget(0)->isVisibleTo(&splitter) ||
        !splitter.widget(1)->isVisibleTo(&splitter))
        return;
    QList<int> sizes = splitter.sizes();
    const int total = sizes[0] + sizes[1];
    if (total < 2 * pixels) return;
    if (sizes[0] < pixels)
        sizes = {pixels, total - pixels};
    else if (sizes[1] < pixels)
        sizes = {total - pixels, pixels};
    else
        return;
    splitter.setSizes(sizes);
}

namespace {

// A moved splitter leaves each of its two shown panes at least pixels, where
// there is room for both; the window itself may still be made smaller.
void MinExtent(QSplitter* splitter, int pixels) {
    if (!splitter) return;
    splitter->setProperty("PaneMinimum", pixels);
    if (splitter->property("PaneMinimumBound").toBool()) return;
    splitter->setProperty("PaneMinimumBound", true);
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter,
                     [splitter] { KeepPaneMinimum(*splitter, splitter->property("PaneMinimum").toInt()); });
}

} // namespace

void SetBoardFont(TMainForm& f) {
    // A window not on the screen takes the font just before it is shown: measuring it now only
    // loads fonts, and a run without a window never needs them.
    if (!f.isVisible()) {
        f.SetBoardFontDue();
        return;
    }
    ApplyBoardFont(f);
}

void ApplyBoardFont(TMainForm& f) {
    if (!f.HasOptions() || !f.centralWidget()) return;
    const TOptionsModel& o = f.Options();
    QWidget* central = f.centralWidget();
    central->setUpdatesEnabled(false);
    QFont font = central->font();
    if (!o.FontName.trimmed().isEmpty()) font.setFamily(o.FontName);
    if (o.FontSize > 0) font.setPointSize(o.FontSize);
    font.setBold(o.FontStyle & fsBold);
    font.setItalic(o.FontStyle & fsItalic);
    font.setUnderline(o.FontStyle & fsUnderline);
    font.setStrikeOut(o.FontStyle & fsStrikeOut);
    // The window's own font (its menus) takes the size, as when the window is first shown; the
    // panes and the status bar take the whole font.
    if (o.FontSize > 0 && f.font().pointSize() != o.FontSize) {
        QFont own = f.font();
        own.setPointSize(o.FontSize);
        f.setFont(own);
    }
    central->setFont(font);
    f.statusBar()->setFont(font);

    const QFontMetrics window(font);
    const TBoardFontExtents e = BoardFontExtents(window, window, 1);
    TListPages* pages = f.ListPages();
    if (pages) {
        // The lists follow their font themselves: rows and headers as high as its text needs.
        if (pages->StockBoardTitlePanel) pages->StockBoardTitlePanel->setMinimumHeight(e.RowHeight);
        MinExtent(pages->BoardSplitter, e.BoardSplitterMin);
        MinExtent(pages->ValueListSplitter, e.TopSplitterMin);
    }

    TResultPane& pane = f.ResultPane();
    pane.SetResultStatusFont(font);
    MinExtent(f.LSplitter(), e.LSplitterMin);
    MinExtent(f.RSplitter(), e.RSplitterMin);
    MinExtent(f.DebugPane().Splitter(), e.TopSplitterMin);
    pane.CandidateList()->SetMinSize(e.TopSplitterMin);
    MinExtent(qobject_cast<QSplitter*>(pane.CandidateList()->parentWidget()), e.TopSplitterMin);
    MinExtent(pane.BottomSplitter(), e.TopSplitterMin);
    central->setUpdatesEnabled(true);
}

} // namespace tvm
