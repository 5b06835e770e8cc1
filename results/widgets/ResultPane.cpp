/*
 * Builds the result pane and fills it: the 1D switch, the candidate list, the layout view, the 1D
 * text, the zoom slider with its caption, the status panels and the value list. Zoom runs both
 * ways: moving the slider sets the layout view's zoom, and SyncZoom brings the sheet's zoom back
 * to the slider and caption with signals blocked. Several parts start hidden, and Clear empties
 * the pane when the sheet has no result to show or changes.
 */
#include "results/widgets/ResultPane.h"

#include "results/CandidateList.h"
#include "results/ResultTexts.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"
#include "sheets/Sheet.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tvm {

namespace {

const QString NoZoomCaption = QStringLiteral("---%");

// Wide enough for the longest zoom in the font in force.
class TZoomCaption : public QLabel {
public:
    using QLabel::QLabel;
    // Keeps the width steady while the digits change: "95.00%" takes as much room as "1000.00%".
    QSize minimumSizeHint() const override {
        const QSize hint = QLabel::minimumSizeHint();
        return {std::max(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("1000.00% "))),
                hint.height()};
    }
    // Without this the preferred width could be smaller than the minimum above.
    QSize sizeHint() const override { return QLabel::sizeHint().expandedTo(minimumSizeHint()); }
};

// A status panel: as wide as its reserve or its text, but it gives way in a narrow window.
class TStatusPanel : public QLabel {
public:
    using QLabel::QLabel;
    // In pixels. SetResultStatusFont sets it from sample texts, and SetResultStatus may raise it
    // for the layouts' panel.
    int Reserve = 0;
    // A minimum width of 0 lets the layout squeeze the panel below its text.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override {
        const QSize hint = QLabel::sizeHint();
        return {std::max(hint.width(), Reserve), hint.height()};
    }
};

} // namespace

TResultPane::TResultPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BackPanel"));
    // Returns the widget with its own type, so that creating, naming and storing fit in one
    // expression.
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The 1D result switch above the candidate list.
    FPlacementPanel = named(new QWidget(this), "PlacementPriority1DPanel");
    auto* panelLayout = new QHBoxLayout(FPlacementPanel);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    auto* processes = new QRadioButton(tr("工程数優先"), FPlacementPanel);
    auto* remnants =
        named(new QRadioButton(tr("残材長さ優先"), FPlacementPanel), "PlacementPriority1DToggleSwitch");
    processes->setChecked(true);
    for (QRadioButton* b : {processes, remnants}) {
        b->setFocusPolicy(Qt::ClickFocus);
        panelLayout->addWidget(b);
    }
    panelLayout->addStretch(1);
    FPlacementPanel->hide();
    FProcessesButton = processes;
    FRemnantsButton = remnants;
    // One connection is enough: the two buttons share a parent and exclude each other, so this one
    // toggles at every change of choice. It is made after the first setChecked, which therefore
    // announces nothing.
    connect(remnants, &QRadioButton::toggled, this, &TResultPane::PlacementPriority1DChosen);
    layout->addWidget(FPlacementPanel);

    // The candidates over the layouts and the 1D text.
    FTopSplitter = named(new QSplitter(Qt::Vertical, this), "TopSplitter");
    layout->addWidget(FTopSplitter);
    FCandidateList = named(new TCandidateListView(FTopSplitter), "ListView");
    FCandidateList->setRootIsDecorated(false);
    FCandidateList->hide();
    FBottomSplitter = named(new QSplitter(Qt::Vertical, FTopSplitter), "BottomSplitter");
    FLayoutView = named(new TLayoutView(FBottomSplitter), "ScrollBox");
    FLineModeMemo = named(new QPlainTextEdit(FBottomSplitter), "LineModeMemo");
    FLineModeMemo->setReadOnly(true);
    // Each formula line and table row stays one line; the text scrolls sideways.
    FLineModeMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FLineModeMemo->hide();

    // Placed by the window: hidden until then.
    FZoomTrackBar = named(new QSlider(Qt::Horizontal, this), "MagnifyingRatioTrackBar");
    // In percent of the sheet's ScreenWidthRatio, not of true size.
    FZoomTrackBar->setRange(5, 200);
    FZoomTrackBar->setPageStep(1);
    FZoomTrackBar->setValue(100);
    FZoomTrackBar->setFixedWidth(160);
    FZoomTrackBar->hide();
    FResultStatus = named(new QWidget(this), "ResultStatusPanels");
    auto* statusLayout = new QHBoxLayout(FResultStatus);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    // The reference to the pointer makes the loop store each new label in FStatusLabels.
    for (QLabel*& l : FStatusLabels) {
        l = new TStatusPanel(FResultStatus);
        l->setFrameShape(QFrame::StyledPanel);
        statusLayout->addWidget(l);
    }
    FResultStatus->hide();
    // Needs the labels made just above.
    SetResultStatusFont(font());
    FZoomCaption = named(new TZoomCaption(NoZoomCaption, this), "MagnifyingRatioPanel");
    FZoomCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FZoomCaption->hide();
    connect(FZoomTrackBar, &QSlider::valueChanged, this, [this](int pos) {
        TSheet* s = FLayoutView->Sheet();
        // Without a result, a sheet or a positive ratio there is no zoom to set.
        if (!FLayoutView->Result() || !s || s->ScreenWidthRatio <= 0) return;
        FLayoutView->SetFitWidth(false);
        // With ScreenWidthRatio 0.4, position 50 gives a zoom ratio of 0.2. SyncZoom reverses
        // this: 0.2 / 0.4 * 100 = 50.
        FLayoutView->SetZoomRatio(pos / 100.0 * s->ScreenWidthRatio);
        FLayoutView->ApplyZoomRatio();
    });

    FValuePanel = named(new QWidget(this), "ValuePanel");
    auto* valueLayout = new QVBoxLayout(FValuePanel);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    // A read-only list of names and values: no headers, no row numbers, the names never cut.
    FValueListEditor = named(new QTableWidget(0, 2, FValuePanel), "ValueListEditor");
    FValueListEditor->setShowGrid(true);
    FValueListEditor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FValueListEditor->setSelectionBehavior(QAbstractItemView::SelectRows);
    FValueListEditor->horizontalHeader()->hide();
    FValueListEditor->verticalHeader()->hide();
    FValueListEditor->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FValueListEditor->horizontalHeader()->setStretchLastSection(true);
    auto* copy = named(new QAction(tr("コピー(&C)"), FValueListEditor), "mnuValueListCopy");
    FValueListEditor->addAction(copy);
    // Makes Qt build the context menu from the table's own actions, here the copy action.
    FValueListEditor->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(ValueListText()); });
    valueLayout->addWidget(FValueListEditor);
    FValuePanel->hide();
}

void TResultPane::SyncZoom() {
    const QString caption = FLayoutView->ZoomCaptionText();
    FZoomCaption->setText(caption.isEmpty() ? NoZoomCaption : caption);
    const TSheet* s = FLayoutView->Sheet();
    // The caption is already up to date here; only the slider needs a ratio it can divide by.
    if (!s || s->ScreenWidthRatio <= 0) return;
    // Unblocked, the slider would switch off the fit to width and write its rounded value back: a
    // ratio of 0.333 at ScreenWidthRatio 1 would become 0.33.
    const QSignalBlocker block(FZoomTrackBar);
    // The slider stops at its range, so a zoom of 250 percent shows as 200.
    FZoomTrackBar->setValue(static_cast<int>(std::lround(s->ZoomRatio / s->ScreenWidthRatio * 100.0)));
}

void TResultPane::SetPlacementPriority1D(bool remnants) {
    // Blocked so that setting the switch from code does not emit PlacementPriority1DChosen as a
    // user's click does.
    const QSignalBlocker blockRemnants(FRemnantsButton);
    const QSignalBlocker blockProcesses(FProcessesButton);
    FRemnantsButton->setChecked(remnants);
    // Both calls are needed. Qt ignores setChecked(false) on the checked button of an exclusive
    // pair, so going back to processes happens here, and checking this button unchecks the other.
    FProcessesButton->setChecked(!remnants);
}

void TResultPane::SetPlacementPriority1DSwitch(bool remnants, bool enabled, bool panelVisible) {
    SetPlacementPriority1D(remnants);
    FRemnantsButton->setEnabled(enabled);
    FProcessesButton->setEnabled(enabled);
    FPlacementPanel->setVisible(panelVisible);
}

bool TResultPane::PlacementPriority1D() const {
    return FRemnantsButton->isChecked();
}

void TResultPane::SetLineModeText(const QStringList& lines) {
    FLineModeMemo->setPlainText(lines.join(QLatin1Char('\n')));
    // Tab stops are as wide as a report column caption plus two spaces, measured in the memo's
    // present font; after a font change they are right again at the next call.
    FLineModeMemo->setTabStopDistance(FLineModeMemo->fontMetrics().horizontalAdvance(
        QString::fromStdString(
            ReportColumnCaption(TReportWord::UsedStock, ReportWord(TReportWord::Comment))) +
        QStringLiteral("  ")));
}

int TResultPane::DefaultLineModeMemoHeight() const {
    // 38 percent of the splitter: 190 for a height of 500. The lower bound of 1 covers a splitter
    // that has no height yet.
    return static_cast<int>(std::lround(0.38 * std::max(FBottomSplitter->height(), 1)));
}

void TResultPane::SetLineModeMemoHeight(int height) {
    const int total = std::max(FBottomSplitter->height(), 1);
    // Leaves 80 pixels to each part where there is room: a total of 500 allows 80 to 420. The memo
    // goes first when space is short: a total of 100 gives it 80, and a total of 50 gives it all
    // 50. The outer max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int memo = std::clamp(height, std::min(80, total), std::max(total - 80, std::min(80, total)));
    FBottomSplitter->setSizes({total - memo, memo});
}

void TResultPane::SetValueLines(const QStringList& lines) {
    if (!FValueListEditor) return;
    // The rows must exist before setItem fills them. The table owns its items and deletes those it
    // replaces.
    FValueListEditor->setRowCount(static_cast<int>(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        // Splits at the first equals sign, so "a=b=c" becomes "a" and "b=c". Without one, indexOf
        // gives -1, left(-1) returns the whole line as the name, and the value stays empty.
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        FValueListEditor->setItem(i, 0, new QTableWidgetItem(lines[i].left(eq)));
        FValueListEditor->setItem(i, 1, new QTableWidgetItem(eq < 0 ? QString() : lines[i].mid(eq + 1)));
    }
    FValueListEditor->resizeColumnToContents(0);
}

QString TResultPane::ValueListText() const {
    QString text;
    if (!FValueListEditor) return text;
    for (int i = 0; i < FValueListEditor->rowCount(); ++i) {
        const QTableWidgetItem* name = FValueListEditor->item(i, 0);
        const QTableWidgetItem* value = FValueListEditor->item(i, 1);
        // Joins the rows again as name=value with CRLF ends. A line that had no equals sign gets
        // one here.
        text += (name ? name->text() : QString()) + QLatin1Char('=') + (value ? value->text() : QString()) +
                QStringLiteral("\r\n");
    }
    return text;
}

namespace {

// Looks the text up under the context "TMainForm", not this class's own, so the translations must
// be kept there.
QString StatusLabel(const char* source) {
    return QCoreApplication::translate("TMainForm", source) + QStringLiteral(": ");
}
// Only marks the text for translation; StatusLabel translates it at each call.
const char* const RunTimeLabel = QT_TRANSLATE_NOOP("TMainForm", "実行時間");

} // namespace

void TResultPane::SetResultStatus(TRectPacking& result, const QString& runTime) {
    if (!FResultStatus) return;
    FStatusLabels[0]->setText(StatusLabel(RunTimeLabel) + runTime);
    FStatusLabels[1]->setText(RectCompTypeToColumnCaption(rtYield, false) + QStringLiteral(": ") +
                              YieldValueText(result.VRatio(), locale()) + u'%');
    FStatusLabels[2]->setText(RectCompTypeToColumnCaption(rtDrawingsQty, false) + QStringLiteral(": ") +
                              QString::number(result.PanelSawList.size()));
    // The layouts' panel: its text and a little more, never less than the font's room.
    auto* layouts = static_cast<TStatusPanel*>(FStatusLabels[2]);
    // Only grows here, so the panel does not shrink when a later result has fewer layouts.
    layouts->Reserve =
        std::max(layouts->Reserve,
                 QFontMetrics(layouts->font()).horizontalAdvance(layouts->text() + QStringLiteral("__")));
    // The layout does not notice a new Reserve by itself and has to be told that the size hint
    // changed.
    layouts->updateGeometry();
}

// A panel number outside 0 to 2 gives an empty text.
QString TResultPane::ResultStatusText(int panel) const {
    return FResultStatus && panel >= 0 && panel < 3 ? FStatusLabels[panel]->text() : QString();
}

void TResultPane::SetResultStatusFont(const QFont& font) {
    if (!FResultStatus) return;
    const QFontMetrics m(font);
    // Sample texts as long as the values expected, so the panels need not change width from result
    // to result.
    const QString templates[3] = {StatusLabel(RunTimeLabel) + QStringLiteral("00:00:00.000 "),
                                  RectCompTypeToColumnCaption(rtYield, false) + QStringLiteral(": 100.00% "),
                                  RectCompTypeToColumnCaption(rtDrawingsQty, false) +
                                      QStringLiteral(": 1000 ")};
    for (int i = 0; i < 3; ++i) {
        FStatusLabels[i]->setFont(font);
        const QMargins frame = FStatusLabels[i]->contentsMargins();
        auto* panel = static_cast<TStatusPanel*>(FStatusLabels[i]);
        // Replaces the old reserve instead of keeping the larger one, so a smaller font makes the
        // panels narrower again.
        panel->Reserve =
            m.horizontalAdvance(templates[i]) + frame.left() + frame.right() + 2 * panel->frameWidth();
        panel->updateGeometry();
    }
}

void TResultPane::Clear(TSheet* sheet) {
    if (FResultStatus)
        for (QLabel* l : FStatusLabels)
            l->clear();
    FCandidateList->Clear();
    FCandidateList->hide();
    if (FValueListEditor) FValueListEditor->setRowCount(0);
    FLineModeMemo->clear();
    FLineModeMemo->hide();
    FPlacementPanel->hide();
    FLayoutView->SetSheet(sheet);
    // The slider keeps its position; its handler does nothing while the layout view has no result.
    FZoomCaption->setText(NoZoomCaption);
}

} // namespace tvm
