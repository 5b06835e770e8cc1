// Drawing figures of tavelmorin-bench: recording and playing every layout of a solution.
#pragma once

#include "engine/RectPacking.h"

#include <vector>

namespace tvm::bench {

// Records each layout of the solution as the screen draws it (labels, remnant sizes,
// the colours of a coloured result), plays it onto an image, and appends the time of
// each layout in milliseconds. The scale is the zoom's 100 % (one pixel per length
// unit), or with fitWidth the one at which the widest layout fills 1920 pixels.
void TimeLayoutDrawing(TRectPacking& rp, bool fitWidth, std::vector<double>& perLayoutMs);

// "draw LABEL: layouts=N median_ms=... p90_ms=... median_ratio=... p90_ratio=..." with
// the ratios against the targets of 1 ms (median) and 5 ms (p90) per layout.
void PrintDrawSummary(const char* label, const std::vector<double>& perLayoutMs);

} // namespace tvm::bench
