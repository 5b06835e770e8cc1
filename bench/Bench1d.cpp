// tavelmorin-bench 1d: solves BPPLIB instances (bin packing or cutting stock
// format) or one JSON bar job with the 1D engine and reports bars used
// against the optimum.
#include "bench/Bench1d.h"

#include "bench/BenchCommon.h"
#include "bench/BenchSolver.h"
#include "engine/LongMaterialOptimizer.h"
#include "engine/RectPacking.h"
#include "engine/ZKMSolverThread.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvm::bench {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One piece row as the job gives it, with the nominal length before kerf. Processed has an effect
// only when the job's EdgeProcessing is on, since Prepare combines the two.
struct TJobPart {
    std::int32_t Length = 0;
    std::uint32_t Count = 1;
    bool Processed = false;
    std::string Comment;
};

struct TJobStock {
    std::int32_t Length = 0;
    std::uint32_t Count = 0; // 0: unlimited
    double Cost = 0.0;
    bool Processed = false;
    bool UseFirst = false;
    std::string Comment;
};

// A job in the units of its file, filled by ReadInstance or ReadJobFile and turned into engine
// rows by Prepare. The positions in Parts and Stock are the row numbers the JSON output refers to,
// so neither list may be reordered after reading.
struct TJob {
    std::string Name;
    std::int32_t Kerf = 0;
    std::int32_t TrimLeft = 0, TrimRight = 0;
    bool MinimizeCost = false;
    TPlacementRemnants1D Placement = lrProcesses;
    bool SameSizeMerge = false;
    bool EdgeProcessing = false;
    std::int32_t ProcessedLength = 0;
    std::int32_t ChangeAfterProcessing = 0;
    double ProcessingCost = 0.0;
    std::vector<TJobPart> Parts;
    std::vector<TJobStock> Stock;
    std::optional<std::int64_t> Optimum; // instance files: from the bounds list
};

// Csp and Kerf act on instance files only, because a JSON job states its own kerf and counts. A
// Replay of 0 selects the ordinary solve.
struct TArgs : TCommonArgs {
    std::string Path;
    bool Csp = false;
    std::int32_t Kerf = 0;
    std::int64_t Replay = 0; // candidates the one-thread search replay takes off its stacks
    bool Digest = false;     // the replay also hashes every solution it solves
};

// Reading ends at the end of the file or at the first token that is not an integer, without an
// error, so the caller has to check how many values came back.
std::vector<std::int64_t> ReadIntegers(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<std::int64_t> values;
    std::int64_t v = 0;
    while (in >> v)
        values.push_back(v);
    return values;
}

// name -> lower bound (the optimum where it equals the upper bound).
std::map<std::string, std::int64_t> ReadBounds(const fs::path& start) {
    std::map<std::string, std::int64_t> bounds;
    fs::path dir = fs::is_directory(start) ? start : start.parent_path();
    // Climbs from the start directory through at most five levels, and the nearest Bounds.txt
    // wins. The counter is needed because the parent of a root directory is that root again; a
    // relative path ends earlier, when its parent becomes empty.
    for (int up = 0; up < 5 && !dir.empty(); ++up, dir = dir.parent_path()) {
        const fs::path file = dir / "Bounds.txt";
        if (!fs::exists(file)) continue;
        std::ifstream in(file);
        std::string name;
        std::int64_t lb = 0, ub = 0;
        // All three fields must parse for an entry to be kept. The upper bound is read only to
        // step past it.
        while (in >> name >> lb >> ub)
            bounds[name] = lb;
        break;
    }
    return bounds;
}

// One BPPLIB instance: bin packing (n, c, n weights) or cutting stock (m, c, m pairs).
TJob ReadInstance(const fs::path& path, const TArgs& args) {
    const std::vector<std::int64_t> v = ReadIntegers(path);
    if (v.size() < 2) throw std::runtime_error(path.string() + ": not an instance");
    const std::size_t n = static_cast<std::size_t>(v[0]);
    TJob job;
    job.Name = path.stem().string();
    job.Kerf = args.Kerf;
    job.SameSizeMerge = true;
    // The second value of the file becomes the only stock row, and its count of 0 makes the bars
    // unlimited, as the instances set no limit on bins.
    job.Stock.push_back(TJobStock{static_cast<std::int32_t>(v[1]), 0, 0.0, false, false, {}});
    const std::size_t per = args.Csp ? 2 : 1;
    // Guards each index the loop below uses. With cutting stock and n = 3, 2 + 3 * 2 = 8 values
    // are needed, and the last pair is v[6] and v[7].
    if (v.size() < 2 + n * per) throw std::runtime_error(path.string() + ": too few items");
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t length = v[2 + i * per];
        const std::int64_t count = args.Csp ? v[3 + i * per] : 1;
        job.Parts.push_back(
            TJobPart{static_cast<std::int32_t>(length), static_cast<std::uint32_t>(count), false, {}});
    }
    return job;
}

// Only the "parts" and "stock" arrays and the length in each of their rows are required; at()
// throws without them, and Run1d reports that as a failure. Everything else falls back to a
// default, and a missing "kind" counts as 1d.
TJob ReadJobFile(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    const json j = json::parse(in);
    if (j.value("kind", "1d") != "1d") throw std::runtime_error(path.string() + ": not a 1d job");
    TJob job;
    job.Name = j.value("name", path.stem().string());
    job.Kerf = j.value("kerf", 0);
    if (j.contains("trims")) {
        job.TrimLeft = j["trims"].value("left", 0);
        job.TrimRight = j["trims"].value("right", 0);
    }
    job.MinimizeCost = j.value("objective", "yield") == "cost";
    // Any word other than "remnants" selects lrProcesses, just as any objective other than "cost"
    // above means yield.
    job.Placement = j.value("placement", "processes") == "remnants" ? lrRemnants : lrProcesses;
    job.SameSizeMerge = j.value("same_size_merge", false);
    // The presence of the object switches edge processing on, even if it is empty. A null is
    // treated like a missing entry.
    if (j.contains("end_processing") && !j["end_processing"].is_null()) {
        const json& e = j["end_processing"];
        job.EdgeProcessing = true;
        job.ProcessedLength = e.value("processed_length", 0);
        job.ChangeAfterProcessing = e.value("change_after_processing", 0);
        job.ProcessingCost = e.value("cost", 0.0);
    }
    // A part without a count is wanted once, while a stock row without one, read below, gets 0 and
    // so is unlimited.
    for (const json& p : j.at("parts"))
        job.Parts.push_back(TJobPart{p.at("length").get<std::int32_t>(), p.value("count", 1u),
                                     p.value("processed", false), p.value("comment", "")});
    for (const json& s : j.at("stock"))
        job.Stock.push_back(TJobStock{s.at("length").get<std::int32_t>(), s.value("count", 0u),
                                      s.value("cost", 0.0), s.value("processed", false),
                                      s.value("use_first", false), s.value("comment", "")});
    return job;
}

// What one solve needs, together with the way back to the job's rows: PartMembers is filled when
// rows of equal size are merged, and SolutionJson hands it to RemainingPerJobRow.
struct TPrepared {
    TRectPackingOptions Options;
    std::map<std::int32_t, std::vector<std::int32_t>> PartMembers;
};

// The rows and the option record as a 1D sheet's conversion makes them.
TPrepared Prepare(const TJob& job, const std::atomic<std::size_t>* memory) {
    TPrepared out;
    TRectPackingOptions& o = out.Options;
    o.LineMode = true;
    o.AllNoRotate = true;
    o.KerfSize = job.Kerf;
    o.LeftTrimSize = job.TrimLeft;
    o.RightTrimSize = job.TrimRight;
    o.MaxCutLength = NoCutLengthLimit;
    o.MinimizeCost = job.MinimizeCost;
    o.PlacementPriority1D = job.Placement;
    o.SameSizePartsMerge = job.SameSizeMerge;
    o.EdgeProcessing = job.EdgeProcessing;
    o.ProcessedPartLength = job.ProcessedLength;
    o.LengthsChangeAfterProcessing = job.ChangeAfterProcessing;
    o.ProcessingCost = job.ProcessingCost;
    o.SearchLevel = 1;
    // Only the pointer is kept, so the counter has to outlive the options and everything solved
    // from them. Run1d passes the one in its TBenchRun.
    o.PUsedMemory = memory;

    TBoardDynArray parts;
    for (std::size_t i = 0; i < job.Parts.size(); ++i) {
        const TJobPart& p = job.Parts[i];
        TBoard b;
        // A bar job is expressed as rectangles of height 1. Size.cx stays the nominal length that
        // is reported, while Length, set below, is the working length with the kerf in it.
        b.Size = {p.Length, 1};
        b.Count = p.Count;
        b.ListIndex = static_cast<std::int32_t>(i);
        b.IsParts = true;
        b.Comment = {p.Comment};
        b.ProcessedEnd = job.EdgeProcessing && p.Processed;
        std::int64_t length = std::int64_t{p.Length} + job.Kerf;
        if (b.ProcessedEnd) {
            // A piece whose cut length would not be positive gets a length no bar holds.
            length -= job.ChangeAfterProcessing;
            // Both sides include the kerf, so the test is on the piece alone. With length 10, kerf
            // 3 and a change of 12, the working length is 13 - 12 = 1, which is not above 3, so it
            // becomes 3 + 65001 = 65004.
            if (length <= job.Kerf) length = job.Kerf + 65001;
        }
        b.Length = static_cast<std::int32_t>(length);
        // Rows without a length or a count never reach the engine. ListIndex was set from the
        // job's row beforehand, so the rows that follow a dropped one still report their own
        // number.
        if (p.Length > 0 && p.Count > 0) parts.push_back(std::move(b));
    }
    TBoardDynArray ordinary, useFirst;
    for (std::size_t i = 0; i < job.Stock.size(); ++i) {
        const TJobStock& s = job.Stock[i];
        TBoard b;
        b.ProcessedEnd = job.EdgeProcessing && s.Processed;
        // A processed-end bar keeps its end: only the trim away from the parts (aligned left) is taken off.
        const std::int32_t trims = b.ProcessedEnd ? job.TrimRight : job.TrimLeft + job.TrimRight;
        b.Size = {std::max(0, s.Length - trims), 1};
        // Each piece carries one kerf, yet the last one on a bar needs no cut after it, so the bar
        // gets one kerf more. With kerf 3, a bar of 99 counts as 102 and holds exactly three
        // pieces of 31, each counted as 34: 3 * 31 + 2 * 3 = 99.
        b.Length = b.Size.cx + job.Kerf;
        b.Count = s.Count == 0 ? UnlimitedCount : s.Count;
        b.Cost = s.Cost;
        b.ListIndex = static_cast<std::int32_t>(i);
        b.Comment = {s.Comment};
        b.Priority = s.UseFirst;
        // A bar whose trims use up its whole length was clamped to 0 above and is left out here.
        if (b.Size.cx > 0) (s.UseFirst ? useFirst : ordinary).push_back(std::move(b));
    }
    // Merging has to come before the indexes are assigned below, because it can change which rows
    // there are and where they stand.
    MergeSameSize(parts, out.PartMembers, job.SameSizeMerge);
    BoardDynArraySort(ordinary, CompareOrdinal);
    BoardDynArraySort(useFirst, CompareOrdinal);
    // The two groups are sorted apart and then joined, so the use-first bars stay together at the
    // end whatever their size.
    TBoardDynArray stock = std::move(ordinary);
    stock.insert(stock.end(), useFirst.begin(), useFirst.end());

    // The counts are 32-bit, so they are summed in 64 bits and capped at UnlimitedCount only when
    // stored in the options.
    std::uint64_t total = 0;
    std::int32_t shortest = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].Index = static_cast<std::int32_t>(i);
        total += parts[i].Count;
        // Zero stands for no part seen yet; it cannot be confused with a real length, since rows
        // without a positive length were dropped above.
        if (shortest == 0 || parts[i].Size.cx < shortest) shortest = parts[i].Size.cx;
    }
    // Index must equal the position in the final list, because a layout's SourceIndex is used
    // directly as a subscript into Source.
    for (std::size_t i = 0; i < stock.size(); ++i)
        stock[i].Index = static_cast<std::int32_t>(i);
    o.SRemainingSumParts = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UnlimitedCount));
    o.SumPartsQty = SumPartsQtyEstimate(static_cast<double>(total));
    o.MinimumNumber = shortest;
    o.Parts = std::move(parts);
    o.Source = std::move(stock);
    return out;
}

// Bars needed at least: the pieces' working length over the longest bar's.
std::int64_t LengthLowerBound(const TRectPackingOptions& o) {
    std::int64_t pieces = 0, longest = 0;
    for (const TBoard& p : o.Parts)
        pieces += std::int64_t{p.Length} * p.Count;
    for (const TBoard& s : o.Source)
        longest = std::max<std::int64_t>(longest, s.Length);
    // Division rounded up. Three pieces of 60 on bars of 100 give (180 + 99) / 100 = 2, although
    // no two of them share a bar and 3 are needed, so the bound can lie below the true optimum.
    // Stock counts are ignored, and without stock the result is 0.
    return longest > 0 ? (pieces + longest - 1) / longest : 0;
}

json SolutionJson(const TJob& job, const TPrepared& prepared, const TRectPacking& rp, double ms) {
    const TRectPackingOptions& o = prepared.Options;
    json j;
    j["name"] = job.Name;
    j["kind"] = "1d";
    j["kerf"] = job.Kerf;
    json layouts = json::array();
    for (const auto& layout : rp.PanelSawList) {
        json l;
        // The engine's positions are translated back through ListIndex, so the file speaks of the
        // job's own rows and not of the sorted and merged ones.
        l["stock"] = o.Source[static_cast<std::size_t>(layout->SourceIndex)].ListIndex;
        l["count"] = layout->Count;
        l["length"] = layout->RootNode->Size.cx;
        json pieces = json::array();
        for (const auto& [row, n] : layout->PartsQtyList) {
            const TBoard& part = o.Parts[static_cast<std::size_t>(row)];
            pieces.push_back({{"part", part.ListIndex}, {"length", part.Size.cx}, {"count", n}});
        }
        l["pieces"] = std::move(pieces);
        layouts.push_back(std::move(l));
    }
    j["layouts"] = std::move(layouts);
    // Taken from the job and not from the prepared parts, so there is one entry for each row of
    // the job, including those Prepare left out.
    std::vector<std::uint32_t> demand;
    for (const auto& p : job.Parts)
        demand.push_back(p.Count);
    const std::vector<std::uint32_t> remaining =
        RemainingPerJobRow(std::move(demand), o.Parts, rp.RemainingParts, prepared.PartMembers);
    j["remaining"] = remaining;
    j["bars"] = UsedStockCount(rp);
    j["ms"] = ms;
    return j;
}

// False makes Run1d print the usage and return 2. That happens for an unknown option, an option
// without its value, a second path, or no path at all.
bool ParseArgs(int argc, char** argv, TArgs& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A negative result is a malformed common option, a positive one means the argument was
        // consumed, and zero leaves it to the branches below.
        if (const int taken = TakeCommonOption(argc, argv, i, args)) {
            if (taken < 0) return false;
        } else if (a == "--csp") {
            args.Csp = true;
        } else if (a == "--kerf") {
            if (i + 1 >= argc) return false;
            args.Kerf = std::atoi(argv[++i]);
        } else if (a == "--replay") {
            if (i + 1 >= argc) return false;
            // Raised to at least 1, so the option always turns the replay on, even with 0 or text
            // that atoll reads as 0. ReplaySearch then solves at least one candidate, which Run1d
            // relies on.
            args.Replay = std::max<std::int64_t>(std::atoll(argv[++i]), 1);
        } else if (a == "--digest") {
            args.Digest = true;
        } else if (!a.empty() && a[0] != '-' && args.Path.empty()) {
            args.Path = a;
        } else {
            return false;
        }
    }
    return !args.Path.empty();
}

std::vector<TJob> ReadJobs(const TArgs& args) {
    const fs::path path(args.Path);
    std::vector<TJob> jobs;
    if (path.extension() == ".json") {
        jobs.push_back(ReadJobFile(path));
        return jobs;
    }
    std::vector<fs::path> files;
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file() && entry.path().extension() == ".txt" &&
                entry.path().filename() != "Bounds.txt")
                files.push_back(entry.path());
        // Directory iteration has no defined order. Sorting keeps the output lines, and the
        // summary digest that depends on job order, the same from run to run.
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    const std::map<std::string, std::int64_t> bounds = ReadBounds(path);
    for (const fs::path& file : files) {
        TJob job = ReadInstance(file, args);
        // Bounds are matched by the file name without its extension. A job without an entry keeps
        // Optimum empty, and Run1d then falls back on LengthLowerBound.
        if (auto it = bounds.find(job.Name); it != bounds.end()) job.Optimum = it->second;
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// FNV-1a, a word at a time, over the figures of a solution that the search's choices decide.
class TDigest {
public:
    void Add(std::uint64_t v) {
        FValue ^= v;
        FValue *= 0x100000001b3ull;
    }
    // Hashes the exact bits, so even a difference in the last place changes the digest.
    void Add(double v) { Add(std::bit_cast<std::uint64_t>(v)); }
    std::uint64_t Value() const { return FValue; }

private:
    std::uint64_t FValue = 0xcbf29ce484222325ull;
};

void AddSolution(TDigest& digest, const TLengthPacking& lp) {
    // The conversions to std::uint64_t pick the integer overload of Add. A plain int would be
    // ambiguous between that one and the overload for double.
    digest.Add(std::uint64_t{lp.RemainingSumParts.load()});
    digest.Add(static_cast<std::uint64_t>(lp.SumSourceLength()));
    digest.Add(std::uint64_t{lp.CrosscutList.size()});
    // Patterns and their items are hashed in list order, so the same patterns found in another
    // order give another digest.
    for (const TCrosscutOwner& c : lp.CrosscutList) {
        digest.Add(static_cast<std::uint64_t>(c->SourceIndex));
        digest.Add(std::uint64_t{c->Count});
        digest.Add(static_cast<std::uint64_t>(c->SumPartsLength));
        digest.Add(c->SqrValue);
        for (const TPartsItem& item : c->PartsItems) {
            digest.Add(static_cast<std::uint64_t>(item.Index));
            digest.Add(static_cast<std::uint64_t>(item.Count));
        }
    }
}

// Taken also counts the candidates dropped by the bound, so it is never below Solved. Best is null
// only until the first candidate has been solved.
struct TReplay {
    std::int64_t Taken = 0, Solved = 0;
    std::uint64_t Digest = 0;
    std::unique_ptr<TLengthPacking> Best;
};

// The full search on one thread, without time: candidates are taken off the
// first stack that holds any, dropped by the length bound as the workers do,
// solved and kept when better, until `limit` are taken. The same engine gives
// the same digest of every solved solution.
TReplay ReplaySearch(const TRectPackingOptions& base, std::int64_t limit, bool withDigest) {
    // The caller's options stay at search level 1, which the ordinary solve of the same job uses;
    // only this copy is raised.
    TRectPackingOptions options = base;
    options.SearchLevel = 2;
    std::vector<std::unique_ptr<TLengthPackingThreadList>> stacks;
    TLengthPackingThreadListDynArray lists;
    for (std::size_t i = 0; i < LengthPackingStackCount; ++i) {
        // stacks owns the lists, and lists holds plain pointers to the same objects in the same
        // order, which is the form the packing takes.
        stacks.push_back(std::make_unique<TLengthPackingThreadList>());
        lists.push_back(stacks.back().get());
    }
    stacks[0]->Add(
        std::make_unique<TLengthBranch>(std::make_unique<TLengthPacking>(options, nullptr, lists)));
    // The loop lowers Waiting by one for each branch it takes, so the first branch, put on its
    // stack by hand, has to be counted by hand too.
    LengthSearchCounters().Waiting.fetch_add(1, std::memory_order_relaxed);
    const auto used = [](std::int64_t source, std::size_t patterns, std::int32_t kerf) {
        return source + static_cast<std::int64_t>(patterns) * kerf;
    };
    TReplay out;
    TDigest digest;
    while (out.Taken < limit) {
        std::unique_ptr<TLengthBranch> branch;
        for (auto& stack : stacks) {
            stack->Locked([&](std::vector<std::unique_ptr<TLengthBranch>>& items) {
                if (items.empty()) return;
                // Taken from the back, so the newest branch of the stack goes first. An empty
                // stack only leaves the lambda, and the loop goes on to the next one.
                branch = std::move(items.back());
                items.pop_back();
                LengthSearchCounters().Waiting.fetch_sub(1, std::memory_order_relaxed);
            });
            if (branch) break;
        }
        if (!branch) break;
        ++out.Taken;
        // The length still to be placed must at least be added to what the branch has used, so a
        // sum above the best result cannot win. With kerf 0 and a best of 12000, a branch at 9000
        // with 3200 remaining is dropped, while one with 3000 remaining ties and is still solved.
        // Nothing is dropped before there is a best.
        if (out.Best &&
            used(branch->SumSourceLength(), branch->PatternCount(), branch->KerfSize()) +
                    branch->RemainingSumLength() >
                used(out.Best->SumSourceLength(), out.Best->PatternCount(), out.Best->Options().KerfSize))
            continue;
        std::unique_ptr<TLengthPacking> lp = branch->TakeUpDeferred();
        branch.reset();
        lp->Solve();
        ++out.Solved;
        if (withDigest) {
            // Has to run before the packing may be moved into Best below. It is done only for the
            // digest, and its time then counts in the replay's milliseconds.
            lp->MakeWhole();
            AddSolution(digest, *lp);
        }
        if (!out.Best || IsBetterLengthPacking(*lp, *out.Best, 0)) out.Best = std::move(lp);
    }
    // Reaching the limit can leave branches on the stacks. They are taken off the shared Waiting
    // count, so the next job's replay does not start with them included; the size must be read
    // before clear() makes it 0.
    for (auto& stack : stacks)
        stack->Locked([](std::vector<std::unique_ptr<TLengthBranch>>& items) {
            LengthSearchCounters().Waiting.fetch_sub(static_cast<std::int64_t>(items.size()),
                                                     std::memory_order_relaxed);
            items.clear();
        });
    out.Digest = digest.Value();
    return out;
}

} // namespace

// All jobs are read before the first one is solved, so an unreadable file stops the run before any
// result is printed. Returns 0 after a full run, 1 when an exception ends it and 2 for wrong
// arguments.
int Run1d(int argc, char** argv) {
    TArgs args;
    if (!ParseArgs(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: tavelmorin-bench 1d PATH|JOB.json [--csp] [--kerf K] [--threads T] [--cjt S] "
                     "[--replay N [--digest]] [--memory-mib M] [--json DIR] [--csv OUT]\n");
        return 2;
    }
    try {
        const std::vector<TJob> jobs = ReadJobs(args);
        if (jobs.empty()) throw std::runtime_error("no instances in " + args.Path);
        // The CSV header must keep the column order of the row written in the ordinary loop below.
        // The replay writes no CSV rows.
        TBenchRun run(args, "name,bars,optimum,ms");
        std::uint64_t bars = 0;
        std::int64_t optimum = 0;
        std::vector<double> times;
        std::int64_t waitingPeak = 0, waitingSum = 0;
        double waitingHeap = 0.0;
        if (args.Replay > 0) {
            // Combines the digests of the jobs in job order into the one on the summary line.
            TDigest digest;
            std::int64_t taken = 0, solved = 0;
            for (const TJob& job : jobs) {
                const TPrepared prepared = Prepare(job, &run.Memory);
                const auto start = std::chrono::steady_clock::now();
                TReplay replay = ReplaySearch(prepared.Options, args.Replay, args.Digest);
                const double ms = MillisecondsSince(start);
                // Best is set here because the limit is at least 1 and the first candidate is
                // always solved. Merging and conversion fall outside the measured time, unlike in
                // the ordinary solve below.
                replay.Best->Merge();
                const std::uint64_t used = UsedStockCount(*replay.Best->ToCreateRectPacking());
                // Stays empty without --digest, so the %s in the output line adds nothing.
                char hex[32] = "";
                if (args.Digest)
                    std::snprintf(hex, sizeof hex, " digest=%016llx",
                                  static_cast<unsigned long long>(replay.Digest));
                std::printf("%s bars=%llu ms=%.1f taken=%lld solved=%lld%s\n", job.Name.c_str(),
                            static_cast<unsigned long long>(used), ms, static_cast<long long>(replay.Taken),
                            static_cast<long long>(replay.Solved), hex);
                std::fflush(stdout);
                bars += used;
                taken += replay.Taken;
                solved += replay.Solved;
                times.push_back(ms);
                digest.Add(replay.Digest);
            }
            double total = 0.0;
            for (const double ms : times)
                total += ms;
            char hex[32] = "";
            if (args.Digest)
                std::snprintf(hex, sizeof hex, " digest=%016llx",
                              static_cast<unsigned long long>(digest.Value()));
            std::printf(
                "summary: instances=%zu bars=%llu taken=%lld solved=%lld ms=%.0f solved_per_s=%.0f%s\n",
                jobs.size(), static_cast<unsigned long long>(bars), static_cast<long long>(taken),
                static_cast<long long>(solved), total,
                total > 0 ? static_cast<double>(solved) * 1000.0 / total : 0.0, hex);
            return 0;
        }
        for (const TJob& job : jobs) {
            const TPrepared prepared = Prepare(job, &run.Memory);
            // The callback makes one solve without any search stacks and reports its own time
            // through ms, which covers solving, merging and conversion.
            const TJobSolve solve = SolveJob(prepared.Options, args, run, job.Name, [&](double& ms) {
                const auto start = std::chrono::steady_clock::now();
                TLengthPacking lp(prepared.Options, nullptr, {});
                lp.Solve();
                lp.Merge();
                std::unique_ptr<TRectPacking> single = lp.ToCreateRectPacking();
                ms = MillisecondsSince(start);
                return single;
            });
            const TRectPacking& rp = *solve.Result;
            const double ms = solve.Ms;
            const std::uint64_t used = UsedStockCount(rp);
            // Without a listed bound the reference is only the length bound, so the ratio can
            // exceed 1 even for an optimal result.
            const std::int64_t reference = job.Optimum.value_or(LengthLowerBound(prepared.Options));
            std::string waiting;
            if (args.Cjt >= 0) {
                const TSolverRun& s = solve.Search;
                waiting = " waiting=" + std::to_string(s.WaitingPeak) + " bytes_per_waiting=" +
                          std::to_string(s.WaitingPeak > 0 ? std::llround(s.HeapAtWaitingPeak /
                                                                          static_cast<double>(s.WaitingPeak))
                                                           : 0);
                waitingPeak = std::max(waitingPeak, s.WaitingPeak);
                // The summary divides the total heap by the total of the peaks, so large searches
                // weigh more. Peaks of 100 and 300 with heaps of 50000 and 90000 bytes give 140000
                // / 400 = 350, where the mean of the two quotients would be 400.
                waitingSum += s.WaitingPeak;
                waitingHeap += s.HeapAtWaitingPeak;
            }
            std::printf("%s bars=%llu optimum=%lld ms=%.1f trials=%u peak_rss_mib=%.1f%s%s\n",
                        job.Name.c_str(), static_cast<unsigned long long>(used),
                        static_cast<long long>(reference), ms,
                        solve.Search.Sheet ? solve.Search.Sheet->Results.TrialsCount : 0u, PeakResidentMiB(),
                        waiting.c_str(), rp.RemainingSumParts != 0 ? " unplaced" : "");
            // Flushed after each job, so finished results show at once even when the output goes
            // to a pipe or a file.
            std::fflush(stdout);
            if (run.Csv) *run.Csv << job.Name << ',' << used << ',' << reference << ',' << ms << '\n';
            // The JSON is built only when it is wanted, and after ms was taken, so it does not
            // affect the reported time.
            if (run.WantsJson()) run.WriteJson(job.Name, SolutionJson(job, prepared, rp, ms));
            bars += used;
            optimum += reference;
            times.push_back(ms);
        }
        const double ratio = optimum > 0 ? static_cast<double>(bars) / static_cast<double>(optimum) : 0.0;
        std::string waiting;
        if (args.Cjt >= 0)
            waiting = " waiting_peak=" + std::to_string(waitingPeak) + " bytes_per_waiting=" +
                      std::to_string(
                          waitingSum > 0 ? std::llround(waitingHeap / static_cast<double>(waitingSum)) : 0);
        std::printf("summary: instances=%zu bars=%llu optimum=%lld ratio=%.4f median_ms=%lld p90_ms=%lld "
                    "threads=%d cjt=%d%s\n",
                    jobs.size(), static_cast<unsigned long long>(bars), static_cast<long long>(optimum),
                    ratio, static_cast<long long>(PercentileMs(times, 0.5)),
                    static_cast<long long>(PercentileMs(times, 0.9)), run.Threads, args.Cjt, waiting.c_str());
        return 0;
    } catch (const std::exception& e) {
        // Lines already printed for earlier jobs stand, but there is no summary line after a
        // failure.
        std::fprintf(stderr, "tavelmorin-bench: %s\n", e.what());
        return 1;
    }
}

} // namespace tvm::bench
