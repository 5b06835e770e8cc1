/*
 * Times how long each layout of a solved packing takes to draw into an image and prints the median
 * and 90th percentile. TimeLayoutDrawing first makes sure the Qt application exists and colours
 * the part rows, then appends one time per layout to the caller's list. PrintDrawSummary reads
 * that list, so times from several packings can share one line.
 */
#include "bench/BenchDraw.h"

#include "bench/BenchCommon.h"
#include "platform/DrawingPlayer.h"
#include "results/LayoutDrawing.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tvm::bench {

namespace {

// Created on the first call and never deleted. QGuiApplication keeps references to argc and argv,
// hence the statics. The final 0 of setenv respects a platform already set.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "tavelmorin-bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// A part colour list as the colouring gives it: one colour per part row.
void ColourParts(TRectPacking& rp) {
    static const TColor palette[] = {0xC0FFC0, 0xFFC0C0, 0xC0C0FF, 0xFFFFC0, 0xC0FFFF, 0xFFC0FF, 0x80C0FF};
    rp.PartsBrushStyleList.clear();
    for (std::size_t i = 0; i < rp.PartsList().size(); ++i)
        rp.PartsBrushStyleList.push_back({palette[i % std::size(palette)], 0x808080, 0, 0, bsClear});
    rp.NotUsed = {0xFFFFFF, 0xC0C0C0, 0, 0, bsBDiagonal};
}

// Nearest rank without rounding to whole milliseconds: of 10 times, 0.9 picks the ninth smallest.
double Percentile(std::vector<double> ms, double fraction) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(ms.size())));
    return ms[std::max<std::size_t>(rank, 1) - 1];
}

} // namespace

void TimeLayoutDrawing(TRectPacking& rp, bool fitWidth, std::vector<double>& perLayoutMs) {
    App();
    ColourParts(rp);
    std::int32_t widest = 1;
    for (const auto& layout : rp.PanelSawList)
        widest = std::max(widest, layout->Width());
    // A widest layout of 3840 gives 0.5 when fitting; otherwise a precision of 1 gives 0.1.
    const double scale = fitWidth ? 1920.0 / widest : 1.0 / std::pow(10.0, rp.Precision());
    for (const auto& layout : rp.PanelSawList) {
        const auto start = std::chrono::steady_clock::now();
        const TLayoutRendering r = InDraw(*layout, scale, -1, -1, true);
        const QImage image = RenderToImage(*r.Drawing);
        perLayoutMs.push_back(MillisecondsSince(start));
        if (image.isNull()) std::fprintf(stderr, "tavelmorin-bench: a layout drew no image\n");
    }
}

void PrintDrawSummary(const char* label, const std::vector<double>& perLayoutMs) {
    const double median = Percentile(perLayoutMs, 0.5), p90 = Percentile(perLayoutMs, 0.9);
    std::printf("draw %s: layouts=%zu median_ms=%.3f p90_ms=%.3f median_ratio=%.3f p90_ratio=%.3f\n", label,
                perLayoutMs.size(), median, p90, median / 1.0, p90 / 5.0);
}

} // namespace tvm::bench
