#include "app/LayoutProgress.h"

#include "engine/Numeric.h"

namespace tvm {

void TLayoutProgress::Step(ILayoutProgressView& view, bool writer) {
    const bool counting = writer
                              ? PreSaveFileName.empty() && SumPanelSawCount > 0 && view.ProgressBarMax() > 0
                              : SumPanelSawCount != 0;
    if (counting) {
        const double done = static_cast<double>(ProcessedPanelSawCount) / SumPanelSawCount;
        if (!view.ProgressPanelVisible() && view.TickCount() - ProgressTickCount > 200 && done < 0.7)
            view.ShowProgressPanel();
        ++ProcessedPanelSawCount;
        const int max = view.ProgressBarMax();
        double share = static_cast<double>(ProcessedPanelSawCount) / SumPanelSawCount;
        share = share < 0 ? 0 : share > 1 ? 1 : share;
        const int pos = RoundHalfEvenToInt32(share * max);
        // Stepping back and forth makes the bar draw the new position at once.
        view.SetProgressBarPosition(pos);
        view.SetProgressBarPosition(pos - 1);
        view.SetProgressBarPosition(pos);
    }
    if (counting || !writer) view.ProcessMessages();
}

} // namespace tvm
