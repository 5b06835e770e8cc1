// Small pieces shared by the parts of tavelmorin-bench.
#pragma once

#include "engine/Records.h"
#include "engine/RectPacking.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <vector>

namespace tvm::bench {

inline int CompareOrdinal(std::string_view a, std::string_view b) {
    return CompareTextOrdinal(a, b);
}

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

// Stock pieces a solution uses: the layouts' repeat counts.
inline std::uint64_t UsedStockCount(const TRectPacking& rp) {
    std::uint64_t used = 0;
    for (const auto& layout : rp.PanelSawList)
        used += layout->Count;
    return used;
}

// The options that every part of the driver takes.
struct TCommonArgs {
    std::int32_t Threads = 0; // 0: all the machine allows
    std::int32_t Cjt = -1;    // convergence time; -1: one solve without the solver thread
    std::uint64_t MemoryMiB = 0;
    std::string JsonDir;
    std::string CsvPath;
};

// What one run of the driver sets up from the common options: the thread
// limit, the memory figure the engines read, the CSV file and the JSON folder.
class TBenchRun {
public:
    TBenchRun(const TCommonArgs& args, const char* csvHeader)
        : Threads(args.Threads > 0 ? args.Threads : tbb::info::default_concurrency()),
          Memory(static_cast<std::size_t>(args.MemoryMiB << 20)),
          FParallelism(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(Threads)),
          FJsonDir(args.JsonDir) {
        if (!FJsonDir.empty()) std::filesystem::create_directories(FJsonDir);
        if (!args.CsvPath.empty()) {
            Csv = std::make_unique<std::ofstream>(args.CsvPath);
            *Csv << csvHeader << '\n';
        }
    }
    bool WantsJson() const { return !FJsonDir.empty(); }
    void WriteJson(const std::string& name, const nlohmann::json& j) const {
        std::ofstream out(std::filesystem::path(FJsonDir) / (name + ".json"));
        out << j.dump(1) << '\n';
    }

    const int Threads;
    std::atomic<std::size_t> Memory;
    std::unique_ptr<std::ofstream> Csv; // null without --csv

private:
    tbb::global_control FParallelism;
    std::string FJsonDir;
};

// Takes argv[i] and its value when it is one of the common options: 1 when
// taken, 0 when it is not one of them, -1 when its value is missing.
inline int TakeCommonOption(int argc, char** argv, int& i, TCommonArgs& args) {
    const std::string_view a = argv[i];
    if (a != "--threads" && a != "--memory-mib" && a != "--json" && a != "--csv" && a != "--cjt") return 0;
    if (i + 1 >= argc) return -1;
    const char* v = argv[++i];
    if (a == "--threads") args.Threads = std::atoi(v);
    if (a == "--cjt") args.Cjt = std::max(std::atoi(v), 0);
    if (a == "--memory-mib") args.MemoryMiB = std::strtoull(v, nullptr, 10);
    if (a == "--json") args.JsonDir = v;
    if (a == "--csv") args.CsvPath = v;
    return 1;
}

// Pieces left of each job row: the placed pieces of a merged row go to its
// job rows in order. members[row ListIndex] lists each row's job rows.
inline std::vector<std::uint32_t>
RemainingPerJobRow(std::vector<std::uint32_t> demand, std::span<const TBoard> rows,
                   const std::vector<std::uint32_t>& remaining,
                   const std::map<std::int32_t, std::vector<std::int32_t>>& members) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::uint32_t placed = rows[row].Count - remaining[row];
        for (const std::int32_t member : members.at(rows[row].ListIndex)) {
            std::uint32_t& left = demand[static_cast<std::size_t>(member)];
            const std::uint32_t take = std::min(placed, left);
            left -= take;
            placed -= take;
        }
    }
    return demand;
}

// Sorts the rows into the list order and, when merging, joins rows of equal
// size, rotation (or use-first) flag and processed end into their first row
// while the count stays in range; members[row ListIndex] lists each group's job rows.
inline void MergeSameSize(TBoardDynArray& rows, std::map<std::int32_t, std::vector<std::int32_t>>& members,
                          bool merge) {
    BoardDynArraySort(rows, CompareOrdinal);
    TBoardDynArray kept;
    for (TBoard& row : rows) {
        if (merge && !kept.empty()) {
            TBoard& group = kept.back();
            const bool same = group.Size == row.Size && group.CanRotate == row.CanRotate &&
                              group.ProcessedEnd == row.ProcessedEnd;
            const bool fits =
                group.Count == UnlimitedCount || std::uint64_t{group.Count} + row.Count < UnlimitedCount;
            if (same && fits) {
                if (group.Count != UnlimitedCount) group.Count += row.Count;
                members[group.ListIndex].push_back(row.ListIndex);
                continue;
            }
        }
        members[row.ListIndex] = {row.ListIndex};
        kept.push_back(row);
    }
    rows = std::move(kept);
}

} // namespace tvm::bench
