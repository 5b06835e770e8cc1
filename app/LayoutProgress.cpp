#include "app/LayoutProgress.h"

#include "engine/Numeric.h"

namespace tvm {

void TLayoutProgress::Step(ILayoutProgressView& View, bool Writer) {
    const bool counting = Writer
                              ? PreSaveFileName.empty() && SumPanelSawCount > 0 && View.ProgressBarMax() > 0
                              : SumPanelSawCount != 0;
    if (counting) {
        const double done = static_cast<double>(ProcessedPanelSawCount) / SumPanelSawCount;
        if (!View.ProgressPanelVisible() && View.TickCount() - ProgressTickCount > 200 && done < 0.7)
            View.ShowProgressPanel();
        ++ProcessedPanelSawCount;
        const int max = View.ProgressBarMax();
        double share = static_cast<double>(ProcessedPanelSawCount) / SumPanelSawCount;
        share = share < 0 ? 0 : share > 1 ? 1 : share;
        const int pos = RoundHalfEvenToInt32(share * max);
        // Stepping back and forth makes the bar draw the new position at once.
        View.SetProgressBarPosition(pos);
        View.SetProgressBarPosition(pos - 1);
        View.SetProgressBarPosition(pos);
    }
    if (counting || !Writer) View.ProcessMessages();
}

} // namespace tvm
