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

TBoardFontExtents BoardFontExtents(const QFontMetrics& Grid, const QFontMetrics& Window, int GridLineWidth) {
    TBoardFontExtents e;
    e.RowHeight = GridRowHeight(Grid, GridLineWidth);
    e.BoardSplitterMin = 2 * e.RowHeight;
    e.LSplitterMin = Window.horizontalAdvance(QString(16, QLatin1Char('A')));
    e.TopSplitterMin = 2 * Window.height();
    e.RSplitterMin = e.BoardSplitterMin;
    return e;
}

void KeepPaneMinimum(QSplitter& Splitter, int Pixels) {
    if (Splitter.count() != 2 || !Splitter.widget(0)->isVisibleTo(&Splitter) ||
        !Splitter.widget(1)->isVisibleTo(&Splitter))
        return;
    QList<int> sizes = Splitter.sizes();
    const int total = sizes[0] + sizes[1];
    if (total < 2 * Pixels) return;
    if (sizes[0] < Pixels)
        sizes = {Pixels, total - Pixels};
    else if (sizes[1] < Pixels)
        sizes = {total - Pixels, Pixels};
    else
        return;
    Splitter.setSizes(sizes);
}

namespace {

// A moved splitter leaves each of its two shown panes at least Pixels, where
// there is room for both; the window itself may still be made smaller.
void MinExtent(QSplitter* Splitter, int Pixels) {
    if (!Splitter) return;
    Splitter->setProperty("PaneMinimum", Pixels);
    if (Splitter->property("PaneMinimumBound").toBool()) return;
    Splitter->setProperty("PaneMinimumBound", true);
    QObject::connect(Splitter, &QSplitter::splitterMoved, Splitter,
                     [Splitter] { KeepPaneMinimum(*Splitter, Splitter->property("PaneMinimum").toInt()); });
}

} // namespace

void SetBoardFont(TMainForm& F) {
    // A window not on the screen takes the font just before it is shown: measuring it now only
    // loads fonts, and a run without a window never needs them.
    if (!F.isVisible()) {
        F.SetBoardFontDue();
        return;
    }
    ApplyBoardFont(F);
}

void ApplyBoardFont(TMainForm& F) {
    if (!F.HasOptions() || !F.centralWidget()) return;
    const TOptionsModel& o = F.Options();
    QWidget* central = F.centralWidget();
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
    if (o.FontSize > 0 && F.font().pointSize() != o.FontSize) {
        QFont own = F.font();
        own.setPointSize(o.FontSize);
        F.setFont(own);
    }
    central->setFont(font);
    F.statusBar()->setFont(font);

    const QFontMetrics window(font);
    const TBoardFontExtents e = BoardFontExtents(window, window, 1);
    TListPages* pages = F.ListPages();
    if (pages) {
        // The lists follow their font themselves: rows and headers as high as its text needs.
        if (pages->StockBoardTitlePanel) pages->StockBoardTitlePanel->setMinimumHeight(e.RowHeight);
        MinExtent(pages->BoardSplitter, e.BoardSplitterMin);
        MinExtent(pages->ValueListSplitter, e.TopSplitterMin);
    }

    TResultPane& pane = F.ResultPane();
    pane.SetResultStatusFont(font);
    MinExtent(F.LSplitter(), e.LSplitterMin);
    MinExtent(F.RSplitter(), e.RSplitterMin);
    MinExtent(F.DebugPane().Splitter(), e.TopSplitterMin);
    pane.CandidateList()->SetMinSize(e.TopSplitterMin);
    MinExtent(qobject_cast<QSplitter*>(pane.CandidateList()->parentWidget()), e.TopSplitterMin);
    MinExtent(pane.BottomSplitter(), e.TopSplitterMin);
    central->setUpdatesEnabled(true);
}

} // namespace tvm
