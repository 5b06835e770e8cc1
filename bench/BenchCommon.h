// Small pieces shared by the parts of tavelmorin-bench.
#pragma once

#include "engine/Records.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tvm::bench {

inline int CompareOrdinal(std::string_view a, std::string_view b) { return CompareTextOrdinal(a, b); }

// The value below which the given share of the times lies (nearest rank), rounded.
inline std::int64_t PercentileMs(std::vector<double> ms, double fraction) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    const std::size_t rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(ms.size())));
    return std::llround(ms[std::max<std::size_t>(rank, 1) - 1]);
}

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Peak resident set size of this process in MiB (0 when unknown).
inline double PeakResidentMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

} // namespace tvm::bench
