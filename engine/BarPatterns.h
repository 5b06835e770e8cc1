// Enumeration of bar cutting patterns: a bounded subset-sum over the free
// length of a bar, with the reachability table kept as bits.
#pragma once

#include "engine/Records.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tvm {

// One part type within a pattern (inside the enumeration: a group of pieces).
struct TPartsItem {
    std::int32_t Length = 0; // length of one piece (of the whole group inside the enumeration)
    std::int32_t Index = 0;  // part row
    std::int32_t Count = 0;  // pieces on one bar
    double ItemCost = 0.0;   // never read
    friend bool operator==(const TPartsItem&, const TPartsItem&) = default;
};
using TPartsItemDynArray = std::vector<TPartsItem>;

// Selects rows by their processed end: 0 every row, 1 only rows with one, 2 only rows without.
using TFilterCode = std::int32_t;
inline constexpr TFilterCode FilterAll = 0;
inline constexpr TFilterCode FilterProcessed = 1;
inline constexpr TFilterCode FilterUnprocessed = 2;

inline bool FilterAccepts(TFilterCode filter, bool processedEnd) {
    return filter == FilterAll || (filter == FilterProcessed) == processedEnd;
}

// Groups of a part's pieces offered to the enumeration, largest first: 1, then
// g split into 1, 2, 4, ... and the rest, so that every quantity up to g + 1
// is the sum of some of them.
std::vector<std::int32_t> QuantityGroups(std::int32_t g);

// Most items offered to one enumeration.
inline constexpr std::size_t MaxPatternItems = 2400;

// Subset sums of a list of weights: row k, column s is set when some selection
// of the first k weights sums to exactly s (s up to the capacity). Rows are
// stored as 64-bit words; the storage is kept between builds and grows only
// when a larger table is needed.
class TSubsetSumTable {
public:
    void Build(std::span<const std::int32_t> weights, std::int32_t capacity);
    bool Test(std::size_t row, std::int32_t sum) const {
        if (sum < 0 || sum > FBound[row]) return false;
        const std::uint64_t word = FWords[row * FStride + static_cast<std::size_t>(sum) / 64];
        return (word >> (static_cast<unsigned>(sum) % 64)) & 1u;
    }
    // The largest sum up to `sum` that row `row` holds; -1 when none.
    std::int32_t HighestAtMost(std::size_t row, std::int32_t sum) const;
    std::size_t Rows() const { return FBound.size(); }
    std::size_t AllocatedBytes() const { return FAllocatedWords * sizeof(std::uint64_t); }
    void Release();

private:
    std::unique_ptr<std::uint64_t[]> FWords;
    std::size_t FAllocatedWords = 0;
    std::size_t FStride = 0;          // words per row
    std::vector<std::int32_t> FBound; // highest sum a row can hold
};

// Sets of 64-bit states, each emptied in constant time (a set's slots hold the
// stamp of the filling they belong to); the storage is kept between uses.
class TStateSets {
public:
    // Sets 0 to count - 1, all empty.
    void Reset(std::size_t count);
    void Clear(std::size_t set);
    // False when the state is in the set already.
    bool Insert(std::size_t set, std::uint64_t state);
    void Release();

private:
    struct TSlot {
        std::uint64_t State = 0;
        std::uint32_t Stamp = 0;
    };
    struct TSet {
        std::vector<TSlot> Slots; // a power of two, at most half full
        std::uint32_t Stamp = 1;
        std::size_t Count = 0;
    };
    static void Place(std::vector<TSlot>& slots, std::uint64_t state, std::uint32_t stamp);
    std::vector<TSet> FSets;
};

// Storage an enumeration reuses from call to call.
struct TPatternScratch {
    TStateSets Seen;
    std::vector<TPartsItem> Items;
    std::vector<std::int32_t> Weights;
    std::vector<std::size_t> BlockOf;
    std::vector<bool> IsTop;
    std::vector<std::size_t> Stack;
    TPartsItemDynArray Pieces;
    void Release();
};

// What the enumeration reads of the solution it builds for.
struct TPatternSearch {
    std::span<const TBoard> Parts;
    std::span<const std::uint32_t> RemainingParts; // open quantities, target included
    std::uint32_t RemainingSumParts = 0;
    std::int64_t RemainingSumLength = 0;
    bool EdgeProcessing = false;
};

// Patterns of open pieces that fill up to `capacity` beside one piece of the
// target part, fullest first, at most `limit` of them. Each pattern is single
// pieces followed by the target piece. `table` and `scratch` are scratch
// storage (without `scratch`, the call uses its own).
void EnumeratePatterns(const TPatternSearch& search, std::int32_t target, std::int32_t capacity,
                       std::int32_t limit, std::vector<TPartsItemDynArray>& patterns, std::int32_t start,
                       TFilterCode fillFilter, TSubsetSumTable& table, TPatternScratch* scratch = nullptr);

} // namespace tvm
