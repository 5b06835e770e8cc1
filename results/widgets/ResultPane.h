#pragma once
// The result pane of the main window: the candidate list over the layout view
// and the 1D text, with the switch between the two 1D results above them. It
// also owns the zoom track bar with its caption and the value panel of the
// shown result's summary, which the window places elsewhere (the status bar,
// beside the used-stock list).

#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QSlider;
class QSplitter;

namespace tvm {

class TCandidateListView;
class TRectPacking;
class TLayoutView;
struct TSheet;

class TResultPane : public QWidget {
    Q_OBJECT
public:
    explicit TResultPane(QWidget* parent = nullptr);

    TCandidateListView* CandidateList() const { return FCandidateList; }
    TLayoutView* LayoutView() const { return FLayoutView; }
    // The zoom controls; the track bar's 100 is the zoom at which the widest layout fills the view.
    QSlider* ZoomTrackBar() const { return FZoomTrackBar; }
    QLabel* ZoomCaption() const { return FZoomCaption; }
    // The switch between the 1D result of fewest processes and that of longest remnants.
    QWidget* PlacementPriority1DPanel() const { return FPlacementPanel; }
    QAbstractButton* RemnantsPriorityButton() const { return FRemnantsButton; }
    QAbstractButton* ProcessesPriorityButton() const { return FProcessesButton; }
    QPlainTextEdit* LineModeMemo() const { return FLineModeMemo; }
    QWidget* ValuePanel() const { return FValuePanel; }
    QTableWidget* ValueListEditor() const { return FValueListEditor; }
    // The run time, yield and number of layouts of the shown result, for the status bar.
    QWidget* ResultStatus() const { return FResultStatus; }
    void SetResultStatus(TRectPacking& result, const QString& runTime);
    QString ResultStatusText(int panel) const;
    // The panels' widths for the window's font: room for a long run, 100 % and 1000 layouts.
    void SetResultStatusFont(const QFont& font);
    // Between the layout view and the 1D text.
    QSplitter* BottomSplitter() const { return FBottomSplitter; }

    // The zoom caption and track bar follow the layout view's sheet and zoom.
    void SyncZoom();
    // Shows which 1D result is chosen without telling PlacementPriority1DChosen.
    void SetPlacementPriority1D(bool remnants);
    bool PlacementPriority1D() const;
    // The switch's state, whether it can be used and whether its panel shows.
    void SetPlacementPriority1DSwitch(bool remnants, bool enabled, bool panelVisible);
    // The 1D text, its tab stops as wide as the table's headings.
    void SetLineModeText(const QStringList& lines);
    // The height the 1D text takes when none is stored: 38 % of the pane below the candidates.
    int DefaultLineModeMemoHeight() const;
    // Gives the 1D text this height, leaving the layouts and the text at least 80 pixels each
    // where the pane has room.
    void SetLineModeMemoHeight(int height);
    // The summary's "name=value" lines in the value panel.
    void SetValueLines(const QStringList& lines);
    // Its lines again, each ended by CR LF: what its Copy entry puts on the clipboard.
    QString ValueListText() const;
    // No result: no candidates, values, 1D text or switch; the view shows the sheet.
    void Clear(TSheet* sheet);

signals:
    // The user chose the 1D result to show.
    void PlacementPriority1DChosen(bool remnants);

private:
    TCandidateListView* FCandidateList = nullptr;
    TLayoutView* FLayoutView = nullptr;
    QSplitter* FTopSplitter = nullptr;
    QSplitter* FBottomSplitter = nullptr;
    QSlider* FZoomTrackBar = nullptr;
    QLabel* FZoomCaption = nullptr;
    QWidget* FPlacementPanel = nullptr;
    QAbstractButton* FProcessesButton = nullptr;
    QAbstractButton* FRemnantsButton = nullptr;
    QPlainTextEdit* FLineModeMemo = nullptr;
    // Placed in another pane, which may go first.
    QPointer<QWidget> FValuePanel;
    QPointer<QTableWidget> FValueListEditor;
    QPointer<QWidget> FResultStatus; // the labels are its children
    QLabel* FStatusLabels[3] = {};
};

} // namespace tvm
