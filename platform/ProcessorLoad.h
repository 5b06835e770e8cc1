#pragma once
// The processor load of the whole system between two readings of its times.

#include <cstdint>
#include <functional>
#include <optional>

namespace tvm {

// The system's idle, kernel (idle included) and user processor times.
struct TSystemTimes {
    std::int64_t Idle = 0;
    std::int64_t Kernel = 0;
    std::int64_t User = 0;
};
// The times from /proc/stat; nothing when they cannot be read.
std::optional<TSystemTimes> ReadSystemTimes();

// The processor load between two readings.
struct TCPUUsageMonitor {
    std::int64_t FPrevIdle = 0;
    std::int64_t FPrevKernel = 0;
    std::int64_t FPrevUser = 0;
    bool FInitialized = false;
    std::function<std::optional<TSystemTimes>()> Read = ReadSystemTimes;

    void Reset();
    // 0..1; 0 before the first reset or when the times cannot be read.
    double GetUsageRate();
};

} // namespace tvm
