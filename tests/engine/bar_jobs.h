// Bar jobs for the 1D engine tests: rows built as the sheet conversion builds
// them (working lengths with the kerf, trims off the stock, list order).
#pragma once

#include "engine/Records.h"

#include <cstdint>
#include <vector>

namespace tvm::test {

// Processed takes effect only when the job sets EdgeProcessing; otherwise the row is treated as
// ordinary.
struct TBarPart {
    std::int32_t Length = 0;
    std::uint32_t Count = 0;
    bool Processed = false;
};

struct TBarStock {
    std::int32_t Length = 0;
    std::uint32_t Count = UnlimitedCount;
    double Cost = 0.0;
    bool Processed = false;
    bool UseFirst = false;
};

struct TBarJob {
    std::vector<TBarPart> Parts;
    std::vector<TBarStock> Stock;
    std::int32_t Kerf = 0;
    std::int32_t LeftTrim = 0;
    std::int32_t RightTrim = 0;
    bool EdgeProcessing = false;
    std::int32_t ProcessedPartLength = 0;
    std::int32_t LengthsChangeAfterProcessing = 0;
    double ProcessingCost = 0.0;
    bool MinimizeCost = false;
    bool SameSizePartsMerge = false;
    std::int32_t SearchLevel = 1;
};

// Parts and stock get working lengths first, are then sorted, and are numbered last. Lengths,
// trims and kerf must share one unit, since they are added directly.
inline TRectPackingOptions MakeBarOptions(const TBarJob& job) {
    TRectPackingOptions o;
    o.LineMode = true;
    o.AllNoRotate = true;
    o.KerfSize = job.Kerf;
    o.LeftTrimSize = job.LeftTrim;
    o.RightTrimSize = job.RightTrim;
    o.EdgeProcessing = job.EdgeProcessing;
    o.ProcessedPartLength = job.ProcessedPartLength;
    o.LengthsChangeAfterProcessing = job.LengthsChangeAfterProcessing;
    o.ProcessingCost = job.ProcessingCost;
    o.MinimizeCost = job.MinimizeCost;
    o.SameSizePartsMerge = job.SameSizePartsMerge;
    o.SearchLevel = job.SearchLevel;
    TBoardDynArray parts;
    std::int32_t row = 0;
    std::uint32_t total = 0;
    std::int32_t shortest = 0;
    for (const TBarPart& p : job.Parts) {
        TBoard b;
        b.Size = {p.Length, 1};
        b.Count = p.Count;
        // ListIndex keeps the row's position in the job, so a row can be traced back after sorting
        // moves it.
        b.ListIndex = row++;
        b.IsParts = true;
        b.ProcessedEnd = job.EdgeProcessing && p.Processed;
        // Parts and bars both carry one extra kerf, because n pieces in a row need only n - 1 cuts
        // between them. With kerf 10, three parts of 100 take 3 * 110 = 330, exactly the working
        // length of a 320 bar.
        b.Length = p.Length + job.Kerf;
        if (b.ProcessedEnd) {
            // A piece whose cut length would not be positive gets a length no bar holds.
            b.Length -= job.LengthsChangeAfterProcessing;
            // Length already includes the kerf, so comparing with the kerf tests the cut length
            // itself. With length 10, kerf 4 and change 12, Length is 2 and becomes 65005.
            if (b.Length <= job.Kerf) b.Length = job.Kerf + 65001;
        }
        total += p.Count;
        // Zero marks "no part seen yet", so an empty part list leaves it at 0. The plain length is
        // compared, without kerf or processing change.
        if (shortest == 0 || p.Length < shortest) shortest = p.Length;
        parts.push_back(b);
    }
    TBoardDynArray stock;
    row = 0;
    for (const TBarStock& s : job.Stock) {
        TBoard b;
        b.ProcessedEnd = job.EdgeProcessing && s.Processed;
        // A processed-end bar loses only the trim away from the parts (parts aligned left).
        const std::int32_t trims = b.ProcessedEnd ? job.RightTrim : job.LeftTrim + job.RightTrim;
        // With trims of 10 left and 20 right, a 6000 bar keeps 5970, or 5980 when its end is
        // processed.
        b.Size = {s.Length - trims, 1};
        b.Length = b.Size.cx + job.Kerf;
        b.Count = s.Count;
        b.Cost = s.Cost;
        b.ListIndex = row++;
        b.Priority = s.UseFirst;
        stock.push_back(b);
    }
    BoardDynArraySort(parts, CompareTextOrdinal);
    BoardDynArraySort(stock, CompareTextOrdinal);
    // Ordinary rows first, then the use-first rows.
    TBoardDynArray ordered;
    // Two passes keep the sorted order within each group.
    for (const TBoard& b : stock)
        if (!b.Priority) ordered.push_back(b);
    for (const TBoard& b : stock)
        if (b.Priority) ordered.push_back(b);
    // Index must match the final position in the array, so it is set only after sorting and
    // regrouping.
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i].Index = static_cast<std::int32_t>(i);
    for (std::size_t i = 0; i < ordered.size(); ++i)
        ordered[i].Index = static_cast<std::int32_t>(i);
    o.Parts = std::move(parts);
    o.Source = std::move(ordered);
    o.SRemainingSumParts = total;
    o.MinimumNumber = shortest;
    o.MaxCutLength = NoCutLengthLimit;
    return o;
}

} // namespace tvm::test
