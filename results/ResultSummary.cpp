/*
 * Builds the "name=value" text that sums up a result and limits the height of the list that shows
 * it. The figures come from the result passed in, while the active sheet only decides whether the
 * total cost or the yield comes first. ValueListSplitterSize caps a proposed size with
 * ValueListHeightLimit.
 */
#include "results/ResultSummary.h"

#include "engine/NumberFormat.h"
#include "engine/Numeric.h"
#include "engine/RectPacking.h"
#include "results/ResultTexts.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace tvm {

std::string GetResultSummaryText(TRectPacking& packing, const TSheet* activeSheet,
                                 const TResultTextOptions& options) {
    const TFormatSettings fs = GlobalFormatSettings();
    std::string text;
    // The name is translated here, at the time of the call. QT_TRANSLATE_NOOP at the callers only
    // marks the text for Qt's translation tools.
    auto line = [&text](const char* name, const std::string& value) {
        text += QCoreApplication::translate("TMainForm", name).toStdString() + "=" + value + "\r\n";
    };
    if (activeSheet != nullptr && activeSheet->RectPacking != nullptr && activeSheet->Options.MinimizeCost)
        line(QT_TRANSLATE_NOOP("TMainForm", "資材価格合計"), FormatFloat("0,.##", packing.SumCost(), fs));
    else
        line(QT_TRANSLATE_NOOP("TMainForm", "歩留まり"),
             FloatToStrF(packing.VRatio() * 100.0, ffNumber, 3, 2, fs));
    line(QT_TRANSLATE_NOOP("TMainForm", "図数"), std::to_string(packing.PanelSawList.size()));
    if (!packing.LineMode()) {
        line(QT_TRANSLATE_NOOP("TMainForm", "連続配置"),
             FloatToStrF(packing.AvgNumArrayParts(), ffNumber, 15, 2, fs));
        line(QT_TRANSLATE_NOOP("TMainForm", "回転工程数"), std::to_string(packing.SumRotationsNumber()));
        line(QT_TRANSLATE_NOOP("TMainForm", "板またがり"), std::to_string(packing.PanelStraddlingPoint()));
        // The remnant is given as a percentage of the first stock row's area. Without stock or
        // with an area of 0 the share is NaN, which avoids a division by zero.
        const double stockArea =
            packing.SourceList().empty() ? 0.0 : static_cast<double>(Area(packing.SourceList()[0].Size));
        const double share = stockArea > 0.0 ? packing.RemainingArea() / stockArea * 100.0
                                             : std::numeric_limits<double>::quiet_NaN();
        line(QT_TRANSLATE_NOOP("TMainForm", "最大残材サイズ"), FormatFloat("0.00", share, fs));
    }
    line(QT_TRANSLATE_NOOP("TMainForm", "実行時間"),
         RunTimeText(packing.ExecutionTime, fs, options.TimeSeparator));
    return text;
}

// Rows of 17 and 2 lines give 17 x 2.5 = 42.5, which is rounded to 42.
int ValueListHeightLimit(int rowHeight, int lineCount) {
    return RoundHalfEvenToInt32(static_cast<double>(rowHeight) * (lineCount + 0.5));
}

int ValueListSplitterSize(int proposed, bool panelVisible, int rowHeight, int lineCount) {
    // Without lines the limit would be only half a row, so the proposed size passes unchanged.
    if (!panelVisible || lineCount < 1) return proposed;
    return std::min(proposed, ValueListHeightLimit(rowHeight, lineCount));
}

} // namespace tvm
