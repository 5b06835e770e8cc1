// tavelmorin-bench 2d: solves 2D bin-packing classes files or one JSON job
// with a single solve and reports panels used against a reference.
#include "bench/Bench2d.h"

#include "bench/BenchCommon.h"
#include "bench/BenchDraw.h"
#include "bench/BenchSolver.h"
#include "engine/JobInput.h"
#include "engine/RectPacking.h"
#include "engine/RectSolve.h"
#include "engine/ZKMSolverThread.h"

#include <algorithm>
#include <atomic>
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
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvm::bench {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One row of demand. Both readers build it by position in braces, so a field added or moved here
// must be matched there. Rotate counts only when the job's rotation is "per-part".
struct TJobPart {
    std::int32_t W = 0;
    std::int32_t H = 0;
    std::uint32_t Count = 1;
    bool Rotate = true;
    std::string Comment;
};

// One row of sheets, with W and H as the full size before trimming; Prepare takes the trims off.
// It is also built by position, so the field order matters.
struct TJobStock {
    std::int32_t W = 0;
    std::int32_t H = 0;
    std::uint32_t Count = 0; // 0: unlimited
    double Cost = 0.0;
    bool UseFirst = false;
    std::string Comment;
};

// A job in the same form whichever reader made it. The positions in Parts and Stock serve as row
// numbers throughout: Prepare stores them as ListIndex and the JSON output reports them, so
// neither list may be reordered after reading.
struct TJob {
    std::string Name;
    std::int32_t Kerf = 0;
    std::int32_t TrimLeft = 0, TrimRight = 0, TrimTop = 0, TrimBottom = 0;
    std::string Rotation = "all"; // all, none, per-part
    std::int32_t MaxCutLength = NoCutLengthLimit;
    bool MinimizeCost = false;
    TMethodOfLeavingRemnants Remnants = lrArea;
    bool SameSizeMerge = false;
    std::vector<TJobPart> Parts;
    std::vector<TJobStock> Stock;
    std::optional<std::int64_t> BestKnown; // classes files only
};

// Derives from TCommonArgs so that TakeCommonOption can fill the shared options in place. N and
// Rotate act on classes files only; a JSON job carries its own rotation.
struct TArgs : TCommonArgs {
    std::vector<std::string> Inputs;
    std::int32_t N = 0; // 0: every size
    bool Rotate = false;
    bool Draw = false;  // also time the drawing of every layout
    bool Stats = false; // print the search's counters after the summary
};

// The leading integers of each non-empty line.
std::vector<std::vector<std::int64_t>> ReadIntegerLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::vector<std::int64_t>> lines;
    std::string line;
    // Reading stops at the first token that is not an integer, so a line such as "20 items" gives
    // {20} and trailing text does no harm.
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::vector<std::int64_t> values;
        std::int64_t v = 0;
        while (s >> v)
            values.push_back(v);
        // Lines that do not start with a number are dropped, so the indexes used by
        // ReadClassesFile count number lines and not lines of the file.
        if (!values.empty()) lines.push_back(std::move(values));
    }
    return lines;
}

// Best known values by instance name ("Class_01.2bp_20_1").
std::map<std::string, std::int64_t> ReadBestKnown(const fs::path& path) {
    // A file that cannot be opened is no error here: the loop reads nothing, the map stays empty
    // and Run2d falls back to the area bound.
    std::map<std::string, std::int64_t> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Splitting at the last comma and then cutting any folder turns "a/Class_01.2bp_20_1,7"
        // into the key "Class_01.2bp_20_1" with the value 7.
        const auto comma = line.rfind(',');
        if (comma == std::string::npos) continue;
        std::string name = line.substr(0, comma);
        if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        char* end = nullptr;
        const long long v = std::strtoll(line.c_str() + comma + 1, &end, 10);
        // When no digits follow the comma, strtoll leaves end at its start, so a heading row is
        // skipped. A name that occurs twice keeps its later value.
        if (end != line.c_str() + comma + 1) values[name] = v;
    }
    return values;
}

// Walks the number lines block by block. A block has four heading lines, of which the first is not
// used, then the part count, the instance number and the bin size, followed by one line per part.
// With 20 parts a block takes 24 lines.
std::vector<TJob> ReadClassesFile(const std::string& input, const TArgs& args) {
    const fs::path path(input);
    const auto lines = ReadIntegerLines(input);
    const auto best =
        ReadBestKnown(path.parent_path() / (args.Rotate ? "best_known_3nhr.csv" : "best_known_3nho.csv"));
    std::vector<TJob> jobs;
    std::size_t at = 0;
    // Fewer than four lines at the end are ignored, but a block that promises more parts than
    // there are lines makes lines.at throw, which ends the run in Run2d.
    while (at + 4 <= lines.size()) {
        const std::int64_t n = lines[at + 1].at(0);
        const std::int64_t relative = lines[at + 2].at(0);
        const std::int64_t binH = lines[at + 3].at(0);
        const std::int64_t binW = lines[at + 3].at(1);
        TJob job;
        // This name is the key into the best known values and also names the JSON output, so its
        // form must stay equal to the one in the CSV files.
        job.Name = path.filename().string() + "_" + std::to_string(n) + "_" + std::to_string(relative);
        job.Rotation = args.Rotate ? "all" : "none";
        // The file gives height before width, both for bins and for parts, hence the swapped
        // indexes. The count of 0 becomes UnlimitedCount in Prepare.
        job.Stock.push_back(
            TJobStock{static_cast<std::int32_t>(binW), static_cast<std::int32_t>(binH), 0, 0.0, false, ""});
        for (std::int64_t k = 0; k < n; ++k) {
            const auto& item = lines.at(at + 4 + static_cast<std::size_t>(k));
            job.Parts.push_back(TJobPart{static_cast<std::int32_t>(item.at(1)),
                                         static_cast<std::int32_t>(item.at(0)), 1, args.Rotate, ""});
        }
        // Must come before the size filter: the continue below would otherwise return to the same
        // block for ever.
        at += 4 + static_cast<std::size_t>(n);
        if (args.N != 0 && n != args.N) continue;
        if (const auto it = best.find(job.Name); it != best.end()) job.BestKnown = it->second;
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// Reads one job in JSON. Only "parts", "stock" and the sizes in their rows are required, and at()
// throws without them; the other keys have defaults, and a missing "kind" counts as 2d.
TJob ReadJobFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    const json j = json::parse(in);
    if (j.value("kind", "2d") != "2d") throw std::runtime_error(path + ": not a 2d job");
    TJob job;
    job.Name = j.value("name", fs::path(path).stem().string());
    job.Kerf = j.value("kerf", 0);
    if (j.contains("trims")) {
        const json& t = j["trims"];
        job.TrimLeft = t.value("left", 0);
        job.TrimRight = t.value("right", 0);
        job.TrimTop = t.value("top", 0);
        job.TrimBottom = t.value("bottom", 0);
    }
    job.Rotation = j.value("rotation", "all");
    // An unknown word has to stop here. Prepare would otherwise turn off CanRotate for each part
    // while leaving AllNoRotate unset.
    if (job.Rotation != "all" && job.Rotation != "none" && job.Rotation != "per-part")
        throw std::runtime_error(path + ": unknown rotation " + job.Rotation);
    job.MaxCutLength = j.value("max_cut_length", NoCutLengthLimit);
    // Zero or a negative length in the file means no limit.
    if (job.MaxCutLength <= 0) job.MaxCutLength = NoCutLengthLimit;
    // Any objective other than "cost" means yield, and below any unknown remnants word means area;
    // neither is reported as an error.
    job.MinimizeCost = j.value("objective", "yield") == "cost";
    const std::string remnants = j.value("remnants", "area");
    job.Remnants = remnants == "horizontal" ? lrHorizontal : (remnants == "vertical" ? lrVertical : lrArea);
    job.SameSizeMerge = j.value("same_size_merge", false);
    for (const json& p : j.at("parts"))
        job.Parts.push_back(TJobPart{p.at("w").get<std::int32_t>(), p.at("h").get<std::int32_t>(),
                                     p.value("count", 1u), p.value("rotate", true), p.value("comment", "")});
    for (const json& s : j.at("stock"))
        job.Stock.push_back(TJobStock{s.at("w").get<std::int32_t>(), s.at("h").get<std::int32_t>(),
                                      s.value("count", 0u), s.value("cost", 0.0), s.value("use_first", false),
                                      s.value("comment", "")});
    return job;
}

// The engine's options together with the way back to the job's rows: PartMembers gives, for the
// ListIndex of a row handed to the engine, the job rows that were joined into it.
struct TPrepared {
    TRectPackingOptions Options;
    std::map<std::int32_t, std::vector<std::int32_t>> PartMembers;
};

// Translates a job into engine options and rows. The options keep the memory pointer, so the
// counter must outlive the solve; Run2d passes the one in its TBenchRun, which lives through the
// whole loop.
TPrepared Prepare(const TJob& job, const std::atomic<std::size_t>* memory) {
    TPrepared out;
    TRectPackingOptions& o = out.Options;
    o.KerfSize = job.Kerf;
    o.LeftTrimSize = job.TrimLeft;
    o.RightTrimSize = job.TrimRight;
    o.TopTrimSize = job.TrimTop;
    o.BottomTrimSize = job.TrimBottom;
    o.MaxCutLength = job.MaxCutLength;
    o.AllNoRotate = job.Rotation == "none";
    o.MinimizeCost = job.MinimizeCost;
    o.MethodOfLeavingRemnants = job.Remnants;
    o.SameSizePartsMerge = job.SameSizeMerge;
    // These two settings are fixed for the benchmark; no job key or option changes them.
    o.StradPointReducSearch = false;
    o.SearchLevel = 1;
    o.PUsedMemory = memory;

    TBoardDynArray parts;
    for (std::size_t i = 0; i < job.Parts.size(); ++i) {
        const TJobPart& p = job.Parts[i];
        TBoard b;
        b.Size = {p.W, p.H};
        b.Count = p.Count;
        // The position in the job survives the skipping, sorting and merging below, and lets the
        // output name parts by job row.
        b.ListIndex = static_cast<std::int32_t>(i);
        b.IsParts = true;
        b.Comment = {p.Comment};
        b.CanRotate = job.Rotation == "all" || (job.Rotation == "per-part" && p.Rotate);
        // Rows without a positive size or count never reach the engine. SolutionJson still starts
        // from the job's full list, so a row of 3 pieces with zero width is reported with 3
        // remaining.
        if (b.Size.cx > 0 && b.Size.cy > 0 && b.Count > 0) parts.push_back(std::move(b));
    }
    // Ordinary stock first, then the rows to be used first.
    TBoardDynArray stock;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < job.Stock.size(); ++i) {
            const TJobStock& s = job.Stock[i];
            if (s.UseFirst != (pass == 1)) continue;
            TBoard b;
            // The engine gets the usable area: a sheet 2800 wide with trims of 10 left and right
            // becomes 2780. Trims larger than the sheet give 0 instead of a negative size.
            b.Size = {std::max(0, s.W - job.TrimLeft - job.TrimRight),
                      std::max(0, s.H - job.TrimTop - job.TrimBottom)};
            // Clearing the width of a sheet without height lets the single width test below drop
            // both kinds of empty sheet.
            if (b.Size.cy == 0) b.Size.cx = 0;
            b.Count = s.Count == 0 ? UnlimitedCount : s.Count;
            b.Cost = s.Cost;
            b.ListIndex = static_cast<std::int32_t>(i);
            b.Comment = {s.Comment};
            b.Priority = s.UseFirst;
            if (b.Size.cx > 0) stock.push_back(std::move(b));
        }
    }
    // The stock's member lists are not kept, because a layout names its sheet by ListIndex, which
    // after a merge is that of the group's first row.
    std::map<std::int32_t, std::vector<std::int32_t>> stockMembers;
    // Called even when merging is off, since it also sorts the rows and enters each one as its own
    // member. RemainingPerJobRow looks rows up with at() and would throw on a missing entry.
    MergeSameSize(parts, out.PartMembers, job.SameSizeMerge);
    MergeSameSize(stock, stockMembers, job.SameSizeMerge);
    SetJobRows(o, std::move(parts), std::move(stock), CompareOrdinal);
    return out;
}

// Fewest sheets by area alone: the total part area divided by the largest usable sheet, rounded
// up. Parts of 250 on sheets of 100 give (250 + 99) / 100 = 3. Kerf, shapes and limited stock are
// left out, so the true optimum may be higher.
std::int64_t AreaLowerBound(const TJob& job) {
    std::uint64_t parts = 0;
    // The width is widened before the product, as a part of 50000 by 50000 already exceeds 32
    // bits.
    for (const TJobPart& p : job.Parts)
        parts += std::uint64_t(std::int64_t{p.W} * p.H) * p.Count;
    std::int64_t largest = 0;
    for (const TJobStock& s : job.Stock)
        largest = std::max(largest, std::int64_t{std::max(0, s.W - job.TrimLeft - job.TrimRight)} *
                                        std::max(0, s.H - job.TrimTop - job.TrimBottom));
    // No usable sheet means no bound, and the division below must not see a zero.
    if (largest == 0) return 0;
    return static_cast<std::int64_t>((parts + static_cast<std::uint64_t>(largest) - 1) /
                                     static_cast<std::uint64_t>(largest));
}

// The cut tree; "part" is the job's part index of a block, -1 elsewhere.
json TreeJson(const TBoardNode* node, const TRectPacking& rp) {
    json j;
    j["cat"] = std::string(EnumToIdent(node->Category));
    j["x"] = node->Origin.x;
    j["y"] = node->Origin.y;
    j["w"] = node->Size.cx;
    j["h"] = node->Size.cy;
    j["cols"] = node->colCount;
    j["rows"] = node->RowCount;
    j["part"] =
        node->IsPartsBlock() ? rp.PartsList()[static_cast<std::size_t>(node->PartsIndex)].ListIndex : -1;
    json children = json::array();
    // Only cuts have children to descend into. An empty slot is written as null rather than
    // skipped, so the position of each child in the tree is preserved.
    if (node->IsCut())
        for (const auto& child : node->Child)
            children.push_back(child ? TreeJson(child.get(), rp) : json(nullptr));
    j["children"] = std::move(children);
    return j;
}

// Flattens the cut tree into single pieces with absolute positions. Cuts are followed down to the
// parts blocks, and each block is a grid of equal pieces.
void PiecesJson(const TBoardNode* node, const TRectPacking& rp, std::int32_t kerf, json& pieces) {
    if (node == nullptr) return;
    if (node->IsPartsBlock()) {
        const TBoard& part = rp.PartsList()[static_cast<std::size_t>(node->PartsIndex)];
        // In a cgPartsLength block the pieces lie turned, so width and height swap before the grid
        // is laid out.
        const bool turned = node->Category == cgPartsLength;
        const std::int32_t w = turned ? part.Size.cy : part.Size.cx;
        const std::int32_t h = turned ? part.Size.cx : part.Size.cy;
        // Neighbours are one piece plus one kerf apart: with a width of 300 and a kerf of 4, the
        // third column starts 608 from the block's origin.
        for (std::int32_t r = 0; r < node->RowCount; ++r)
            for (std::int32_t c = 0; c < node->colCount; ++c)
                pieces.push_back({{"part", part.ListIndex},
                                  {"x", node->Origin.x + c * (w + kerf)},
                                  {"y", node->Origin.y + r * (h + kerf)},
                                  {"w", w},
                                  {"h", h}});
        return;
    }
    for (const auto& child : node->Child)
        PiecesJson(child.get(), rp, kerf, pieces);
}

// Builds the result document for one job. Stock and part numbers are the job's own row positions,
// taken from ListIndex, not the engine's sorted order.
json SolutionJson(const TJob& job, const TPrepared& prepared, TRectPacking& rp, double ms) {
    json j;
    j["name"] = job.Name;
    j["kind"] = "2d";
    j["kerf"] = job.Kerf;
    json layouts = json::array();
    for (const auto& layout : rp.PanelSawList) {
        json l;
        l["stock"] = rp.SourceList()[static_cast<std::size_t>(layout->SourceIndex)].ListIndex;
        l["count"] = layout->Count;
        l["width"] = layout->RootNode->Size.cx;
        l["height"] = layout->RootNode->Size.cy;
        json pieces = json::array();
        PiecesJson(layout->RootNode.get(), rp, rp.KerfSize(), pieces);
        l["pieces"] = std::move(pieces);
        l["tree"] = TreeJson(layout->RootNode.get(), rp);
        layouts.push_back(std::move(l));
    }
    j["layouts"] = std::move(layouts);
    // Starts from the full demand in job order and takes off what was placed. If rows of 5 and 3
    // were merged and 2 of the 8 remain, the 6 placed pieces fill the first row and one of the
    // second, leaving 0 and 2.
    std::vector<std::uint32_t> demand;
    for (const TJobPart& p : job.Parts)
        demand.push_back(p.Count);
    const std::vector<std::uint32_t> remaining =
        RemainingPerJobRow(std::move(demand), rp.PartsList(), rp.RemainingParts, prepared.PartMembers);
    j["remaining"] = remaining;
    j["panels"] = UsedStockCount(rp);
    const double yield = rp.Ratio();
    // JSON has no NaN, so an undefined yield is written as null.
    j["yield"] = std::isnan(yield) ? json(nullptr) : json(yield);
    j["ms"] = ms;
    return j;
}

// One line of the search's counters with the shares they stand for.
void PrintSearchCounters() {
    // Run2d resets these counters once before the first job, so the line covers all jobs of the
    // run together.
    const TRectSearchCounters& c = RectSearchCounters();
    // A percentage, with 0 for an empty whole so that a run without such steps does not divide by
    // zero.
    auto share = [](std::uint64_t part, std::uint64_t whole) {
        return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
    };
    const std::uint64_t steps = c.PanelSteps.load(), single = c.SingleAnswerSteps.load();
    const std::uint64_t pushed = c.BranchesPushed.load(), taken = c.BranchesTakenUp.load();
    const std::uint64_t popped = c.CandidatesPopped.load(), pruned = c.CandidatesPruned.load();
    std::printf("stats: panel_steps=%llu single_answer=%llu (%.1f%%) branches_pushed=%llu taken_up=%llu "
                "(%.1f%%) popped=%llu pruned_by_bound=%llu (%.1f%%)\n",
                static_cast<unsigned long long>(steps), static_cast<unsigned long long>(single),
                share(single, steps), static_cast<unsigned long long>(pushed),
                static_cast<unsigned long long>(taken), share(taken, pushed),
                static_cast<unsigned long long>(popped), static_cast<unsigned long long>(pruned),
                share(pruned, popped));
}

// Returns false, which makes Run2d print the usage, on an unknown option, a missing value or when
// no input is named.
bool ParseArgs(int argc, char** argv, TArgs& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // TakeCommonOption moves i past the value it takes. Its -1 for a missing value also enters
        // this branch, and only 0 goes on to the options below.
        if (const int taken = TakeCommonOption(argc, argv, i, args)) {
            if (taken < 0) return false;
        } else if (a == "--rotate") {
            args.Rotate = true;
        } else if (a == "--draw") {
            args.Draw = true;
        } else if (a == "--stats") {
            args.Stats = true;
        } else if (a == "--n") {
            if (i + 1 >= argc) return false;
            // atoi gives 0 for text that is no number, which means every size.
            args.N = std::atoi(argv[++i]);
        } else if (!a.empty() && a[0] != '-') {
            args.Inputs.push_back(a);
        } else {
            return false;
        }
    }
    return !args.Inputs.empty();
}

} // namespace

// Reads the inputs, solves the jobs one after another and prints a line for each, then the
// summary. Returns 2 for wrong arguments, 1 when an exception ends the run and 0 otherwise, even
// if a job has unplaced parts.
int Run2d(int argc, char** argv) {
    TArgs args;
    if (!ParseArgs(argc, argv, args)) {
        std::fprintf(
            stderr,
            "usage: tavelmorin-bench 2d FILE.2bp|JOB.json... [--n N] [--rotate] [--threads T] [--cjt S] "
            "[--memory-mib M] [--json DIR] [--csv OUT] [--draw] [--stats]\n");
        return 2;
    }
    try {
        // All inputs are read before the first solve, so a broken file ends the run before any job
        // is solved.
        std::vector<TJob> jobs;
        for (const std::string& input : args.Inputs) {
            if (fs::path(input).extension() == ".json") {
                jobs.push_back(ReadJobFile(input));
            } else {
                std::vector<TJob> more = ReadClassesFile(input, args);
                jobs.insert(jobs.end(), std::make_move_iterator(more.begin()),
                            std::make_move_iterator(more.end()));
            }
        }
        // Holds the thread limit for as long as it lives, so it is set up before the pool is
        // prepared and stays in scope until the last solve.
        TBenchRun run(args, "name,panels,best_known,lower_bound,ms");
        // As the program does at its start.
        PrepareSingleSolvePool();
        RectSearchCounters().Reset();
        std::uint64_t panels = 0;
        std::int64_t reference = 0;
        std::vector<double> times, drawMs, drawWideMs;
        for (const TJob& job : jobs) {
            const TPrepared prepared = Prepare(job, &run.Memory);
            const TJobSolve solve = SolveJob(prepared.Options, args, run, job.Name, [&](double& ms) {
                auto single =
                    std::make_unique<TRectPacking>(prepared.Options, TRectPackingThreadListDynArray{});
                // The clock starts after the packing is built, so ms covers SolveSingle alone.
                const auto start = std::chrono::steady_clock::now();
                SolveSingle(*single);
                ms = MillisecondsSince(start);
                return single;
            });
            TRectPacking& rp = *solve.Result;
            const double ms = solve.Ms;
            const std::uint64_t used = UsedStockCount(rp);
            const std::int64_t lowerBound = AreaLowerBound(job);
            // Without a published value the area bound stands in, as it does for each JSON job, so
            // the printed best_known and the summed reference can mix both.
            const std::int64_t best = job.BestKnown.value_or(lowerBound);
            const std::string trials =
                solve.Search.Sheet ? " trials=" + std::to_string(solve.Search.Sheet->Results.TrialsCount)
                                   : std::string();
            std::printf("%s panels=%llu best_known=%lld lower_bound=%lld ms=%.1f%s%s\n", job.Name.c_str(),
                        static_cast<unsigned long long>(used), static_cast<long long>(best),
                        static_cast<long long>(lowerBound), ms, trials.c_str(),
                        rp.RemainingSumParts != 0 ? " unplaced" : "");
            // Shows each result as soon as it is solved, even when the output goes to a pipe or
            // file.
            std::fflush(stdout);
            if (run.Csv)
                *run.Csv << job.Name << ',' << used << ',' << best << ',' << lowerBound << ',' << ms << '\n';
            if (run.WantsJson()) run.WriteJson(job.Name, SolutionJson(job, prepared, rp, ms));
            panels += used;
            reference += best;
            times.push_back(ms);
            // Drawing comes after the solve time was taken and does not add to it. Each layout is
            // timed at both scales.
            if (args.Draw) {
                TimeLayoutDrawing(rp, false, drawMs);
                TimeLayoutDrawing(rp, true, drawWideMs);
            }
        }

        // Sums over all jobs, not a mean of ratios: 105 panels against a reference of 100 give
        // 1.0500. A zero reference gives 0.
        const double ratio =
            reference > 0 ? static_cast<double>(panels) / static_cast<double>(reference) : 0.0;
        const std::string cjt = args.Cjt >= 0 ? " cjt=" + std::to_string(args.Cjt) : std::string();
        std::printf(
            "summary: instances=%zu panels=%llu best_known=%lld ratio=%.4f median_ms=%lld p90_ms=%lld "
            "threads=%d%s\n",
            jobs.size(), static_cast<unsigned long long>(panels), static_cast<long long>(reference), ratio,
            static_cast<long long>(PercentileMs(times, 0.5)),
            static_cast<long long>(PercentileMs(times, 0.9)), run.Threads, cjt.c_str());
        if (args.Stats) PrintSearchCounters();
        if (args.Draw) {
            PrintDrawSummary("100%", drawMs);
            PrintDrawSummary("fit-1920", drawWideMs);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavelmorin-bench: %s\n", e.what());
        return 1;
    }
}

} // namespace tvm::bench
