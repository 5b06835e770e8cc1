/*
 * Lists the ways to fill the room beside a target piece with other open parts, the fullest first.
 * EnumeratePatterns splits the open quantities into grouped items, TSubsetSumTable marks which
 * sums each prefix of the items can reach, and TSelectionWalk goes back through that table to turn
 * a sum into actual selections. TStateSets keeps the walk from following the same state twice. The
 * table must be built before it is queried or walked. Table and scratch keep their buffers between
 * calls, so one pair serves one search at a time.
 */
#include "engine/BarPatterns.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tvm {

// Bit s of row k is set when some choice among the first k weights adds up to s. For weights 3 and
// 5 and capacity 10, row 1 holds 0 and 3, and row 2 holds 0, 3, 5 and 8. Capacity must not be
// negative.
void TSubsetSumTable::Build(std::span<const std::int32_t> weights, std::int32_t capacity) {
    const std::size_t rows = weights.size() + 1;
    // The sum equal to the capacity needs a bit too: capacity 63 takes one word, 64 takes two.
    FStride = static_cast<std::size_t>(capacity) / 64 + 1;
    const std::size_t needed = rows * FStride;
    // The buffer only grows. The old one is freed before the new one is requested, so the two
    // never exist together, and the size is zeroed first so that a failed allocation leaves a
    // consistent empty table.
    if (needed > FAllocatedWords) {
        FWords.reset();
        FAllocatedWords = 0;
        // The words start uninitialized. Each row therefore has to write all words up to its
        // bound, and nothing may read beyond them.
        FWords = std::make_unique_for_overwrite<std::uint64_t[]>(needed);
        FAllocatedWords = needed;
    }
    FBound.assign(rows, 0);
    FWords[0] = 1; // row 0: only the empty selection
    for (std::size_t k = 1; k < rows; ++k) {
        const std::int32_t w = weights[k - 1];
        // The bound is the sum of the weights so far, limited to the capacity. No higher bit of
        // the row can be set.
        const std::int32_t prevBound = FBound[k - 1];
        std::int32_t bound = prevBound;
        if (bound < capacity)
            bound = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{bound} + w, capacity));
        FBound[k] = bound;
        const std::uint64_t* src = &FWords[(k - 1) * FStride];
        std::uint64_t* dst = &FWords[k * FStride];
        const std::size_t srcLast = static_cast<std::size_t>(prevBound) / 64;
        const std::size_t dstLast = static_cast<std::size_t>(bound) / 64;
        // Leaving the item out: what the previous row reaches stays reachable. Its words past
        // srcLast were never written, so they are not copied but set to zero below.
        std::memcpy(dst, src, (srcLast + 1) * sizeof(std::uint64_t));
        for (std::size_t i = srcLast + 1; i <= dstLast; ++i)
            dst[i] = 0;
        // An item heavier than the bound cannot be part of any sum that is kept, so its row equals
        // the previous one.
        if (w > 0 && w <= bound) {
            // dst |= src << w, limited to the sums up to bound
            const std::size_t q = static_cast<std::size_t>(w) / 64;
            const unsigned r = static_cast<unsigned>(w) % 64;
            // Words past the previous row's bound read as 0, because their memory holds no defined
            // value.
            const auto srcWord = [&](std::size_t j) -> std::uint64_t { return j <= srcLast ? src[j] : 0; };
            for (std::size_t i = q; i <= dstLast; ++i) {
                std::uint64_t v = srcWord(i - q) << r;
                // Brings in the bits that cross a word border. For w = 70, q is 1 and r is 6: sum
                // 0 moves to bit 6 of word 1, and the top six bits of word 0 go on into word 2.
                // With r = 0 the shift by 64 would be undefined.
                if (r != 0 && i > q) v |= srcWord(i - q - 1) >> (64 - r);
                dst[i] |= v;
            }
        }
        const unsigned top = static_cast<unsigned>(bound) % 64;
        // Clears sums above the bound that the shift may have produced in the last word. When top
        // is 63 the whole word is valid, and the mask would need an undefined shift by 64.
        if (top != 63) dst[dstLast] &= (std::uint64_t{1} << (top + 1)) - 1;
    }
}

// Returns the largest reachable sum not above the given one, or -1 for a negative sum. With the
// weights 3 and 5, row 2 and sum 7 give 5. The sum is first limited to the row's bound, since the
// words beyond it are not initialized.
std::int32_t TSubsetSumTable::HighestAtMost(std::size_t row, std::int32_t sum) const {
    if (sum > FBound[row]) sum = FBound[row];
    if (sum < 0) return -1;
    const std::uint64_t* words = &FWords[row * FStride];
    std::size_t w = static_cast<std::size_t>(sum) / 64;
    const unsigned top = static_cast<unsigned>(sum) % 64;
    // Only the first word needs a mask for bits above the sum; lower words count in full.
    std::uint64_t bits = words[w] & (top == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (top + 1)) - 1);
    for (;;) {
        if (bits != 0)
            return static_cast<std::int32_t>(w * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits)));
        if (w == 0) return -1;
        bits = words[--w];
    }
}

// Gives the memory back, whereas Build alone keeps it. The next Build allocates again.
void TSubsetSumTable::Release() {
    FWords.reset();
    FAllocatedWords = 0;
    FStride = 0;
    FBound.clear();
    FBound.shrink_to_fit();
}

// Grows the number of sets but does not shrink it, so slot arrays from earlier searches are
// reused.
void TStateSets::Reset(std::size_t count) {
    if (FSets.size() < count) FSets.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        Clear(i);
}

// Empties a set without touching its slots: raising the stamp makes older entries count as free.
// When the stamp wraps to 0, the slots are wiped and counting restarts at 1, since otherwise very
// old entries could match again.
void TStateSets::Clear(std::size_t set) {
    TSet& s = FSets[set];
    s.Count = 0;
    if (++s.Stamp == 0) {
        for (TSlot& slot : s.Slots)
            slot.Stamp = 0;
        s.Stamp = 1;
    }
}

namespace {

// The table index uses only the low bits, while a state carries its item number in the high 32.
// The shifts and the multiplication bring those high bits down.
std::size_t StateHash(std::uint64_t state) {
    state ^= state >> 31;
    state *= 0x9e3779b97f4a7c15ull;
    return static_cast<std::size_t>(state ^ (state >> 29));
}

} // namespace

// Linear probing to the first slot without the current stamp. The caller must know that the state
// is absent and a slot is free; the mask needs a power of two as the size.
void TStateSets::Place(std::vector<TSlot>& slots, std::uint64_t state, std::uint32_t stamp) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = StateHash(state) & mask;
    while (slots[i].Stamp == stamp)
        i = (i + 1) & mask;
    slots[i] = TSlot{state, stamp};
}

// Returns true if the state was new and false if the set already held it.
bool TStateSets::Insert(std::size_t set, std::uint64_t state) {
    TSet& s = FSets[set];
    if (s.Slots.empty()) s.Slots.resize(64);
    const std::size_t mask = s.Slots.size() - 1;
    // The search ends at the first slot that is not current. There is one, because at most half of
    // the slots are in use.
    for (std::size_t i = StateHash(state) & mask; s.Slots[i].Stamp == s.Stamp; i = (i + 1) & mask)
        if (s.Slots[i].State == state) return false;
    // Doubles the table before it is more than half full: with 64 slots the 33rd state moves the
    // set to 128.
    if (2 * (s.Count + 1) > s.Slots.size()) {
        std::vector<TSlot> larger(2 * s.Slots.size());
        // Only current entries move over, rewritten with stamp 1. The set's own stamp changes
        // after the loop, because the loop still compares against the old one.
        for (const TSlot& slot : s.Slots)
            if (slot.Stamp == s.Stamp) Place(larger, slot.State, 1);
        s.Slots = std::move(larger);
        s.Stamp = 1;
    }
    Place(s.Slots, state, s.Stamp);
    ++s.Count;
    return true;
}

void TStateSets::Release() {
    FSets.clear();
    FSets.shrink_to_fit();
}

void TPatternScratch::Release() {
    Seen.Release();
    Items = {};
    Weights = {};
    BlockOf = {};
    IsTop = {};
    Stack = {};
    Pieces = {};
}

namespace {

// Most groups of one quantity: 1, the powers of two up to 2^30 and the rest.
constexpr std::size_t MaxQuantityGroups = 33;

// Splits g + 1 pieces into groups whose combinations give every count from 0 to g + 1. For g = 5
// these are 1, then the powers 1 and 2, then the rest 2, sorted to 2, 2, 1, 1. If g is 0 or less,
// the single group of 1 remains. The buffer must hold MaxQuantityGroups values.
std::size_t WriteQuantityGroups(std::int32_t g, std::int32_t* out) {
    std::size_t n = 0;
    out[n++] = 1;
    std::int64_t power = 1;
    std::int64_t used = 0;
    // Both counters are 64 bits wide, so doubling the power cannot overflow for the largest g.
    while (g > 0 && used + power <= g) {
        out[n++] = static_cast<std::int32_t>(power);
        used += power;
        power *= 2;
    }
    if (g > 0 && g - used > 0) out[n++] = static_cast<std::int32_t>(g - used);
    std::sort(out, out + n, std::greater<>());
    return n;
}

} // namespace

std::vector<std::int32_t> QuantityGroups(std::int32_t g) {
    std::int32_t groups[MaxQuantityGroups];
    // The buffer is filled while the arguments are evaluated, before the constructor copies from
    // it.
    return std::vector<std::int32_t>(groups, groups + WriteQuantityGroups(g, groups));
}

namespace {

// Appends an item's pieces one by one, each of its part's length.
void AppendPieces(const TPartsItem& item, std::span<const TBoard> parts, TPartsItemDynArray& out) {
    // An item's Length covers its whole group, so the length of a single piece is taken from the
    // part. A group of three becomes three entries of count 1.
    const std::int32_t length = parts[static_cast<std::size_t>(item.Index)].Length;
    for (std::int32_t c = 0; c < item.Count; ++c)
        out.push_back(TPartsItem{length, item.Index, 1, 0.0});
}

// Lists the selections of a given sum from the table, newest items first,
// appending every pattern not seen before. Runs of items whose pieces have
// equal length form blocks: inside one pass through a block, two ways that
// reach the same item with the same sum left have chosen the same pieces and
// lead to the same patterns, so only the first is followed.
class TSelectionWalk {
public:
    TSelectionWalk(const TSubsetSumTable& table, const std::vector<TPartsItem>& items,
                   std::span<const TBoard> parts, const TPartsItem& targetPiece, std::int32_t limit,
                   std::vector<TPartsItemDynArray>& patterns, TPatternScratch& scratch)
        : FTable(table), FItems(items), FParts(parts), FTarget(targetPiece), FLimit(limit),
          FPatterns(patterns), FBlockOf(scratch.BlockOf), FIsTop(scratch.IsTop), FSeen(scratch.Seen),
          FStack(scratch.Stack), FPieces(scratch.Pieces) {
        FBlockOf.assign(items.size() + 1, 0);
        FIsTop.assign(items.size() + 1, false);
        FStack.clear();
        std::size_t block = 0;
        // k counts items from 1, so slot 0 of both lists is unused. For piece lengths 50, 50, 30
        // the blocks are 0, 0, 1, and the tops are items 2 and 3. Piece lengths are compared, not
        // group lengths, so groups of one part share a block.
        for (std::size_t k = 1; k <= items.size(); ++k) {
            if (k > 1 && PieceLength(items[k - 1]) != PieceLength(items[k - 2])) ++block;
            FBlockOf[k] = block;
            if (k == items.size() || PieceLength(items[k]) != PieceLength(items[k - 1])) FIsTop[k] = true;
        }
        FSeen.Reset(items.empty() ? 0 : block + 1);
        FStack.reserve(items.size());
    }

    // Decides item k with sum s still to be made: first without the item, then with it. The table
    // is asked before each step, so the walk enters only branches that can end at sum 0. The
    // recursion is as deep as the item list is long.
    void Visit(std::size_t k, std::int32_t s) {
        if (Full()) return;
        if (k == 0) {
            if (s == 0) Emit();
            return;
        }
        // A new pass through the block starts with an empty set. States of an earlier pass were
        // reached with other pieces chosen above, and keeping them would drop patterns that are
        // still new.
        if (FIsTop[k]) FSeen.Clear(FBlockOf[k]);
        const std::int32_t w = FItems[k - 1].Length;
        if (FTable.Test(k - 1, s)) Descend(k, s);
        // The branch without the item may have filled the list up to the limit.
        if (Full()) return;
        if (s - w >= 0 && FTable.Test(k - 1, s - w)) {
            // The stack holds zero-based indices of the items taken so far. It must be popped
            // after the descent, so that the caller's selection is unchanged.
            FStack.push_back(k - 1);
            Descend(k, s - w);
            FStack.pop_back();
        }
    }

private:
    std::int32_t PieceLength(const TPartsItem& item) const {
        return FParts[static_cast<std::size_t>(item.Index)].Length;
    }
    bool Full() const { return static_cast<std::int64_t>(FPatterns.size()) >= FLimit; }

    void Descend(std::size_t k, std::int32_t rest) {
        // The highest item of a block empties the block's set when it is
        // entered, and its own two ways differ in the sum left: never seen.
        if (!FIsTop[k]) {
            // The item number goes into the high 32 bits and the sum left, which is not negative,
            // into the low ones. Two different states thus never share a key.
            const std::int64_t state = static_cast<std::int64_t>(k - 1) * (std::int64_t{1} << 32) + rest;
            if (!FSeen.Insert(FBlockOf[k], static_cast<std::uint64_t>(state))) return;
        }
        Visit(k - 1, rest);
    }

    // Turns the stacked items into single pieces and adds the pattern if it is new. Comparison is
    // by piece lengths in order, so a pattern that differs only in which of several equally long
    // parts it uses counts as a repeat.
    void Emit() {
        FPieces.clear();
        for (std::size_t i : FStack)
            AppendPieces(FItems[i], FParts, FPieces);
        for (const TPartsItemDynArray& earlier : FPatterns) {
            // Stored patterns carry the target piece at the end, hence one more than the pieces
            // gathered here.
            if (earlier.size() != FPieces.size() + 1) continue;
            bool same = true;
            for (std::size_t i = 0; i < FPieces.size() && same; ++i)
                same = earlier[i].Length == FPieces[i].Length;
            if (same) return;
        }
        TPartsItemDynArray pattern;
        pattern.reserve(FPieces.size() + 1);
        // Copied, not moved, so that the scratch list keeps its capacity for the next pattern.
        pattern.assign(FPieces.begin(), FPieces.end());
        pattern.push_back(FTarget);
        FPatterns.push_back(std::move(pattern));
    }

    const TSubsetSumTable& FTable;
    const std::vector<TPartsItem>& FItems;
    std::span<const TBoard> FParts;
    const TPartsItem& FTarget;
    std::int32_t FLimit;
    std::vector<TPartsItemDynArray>& FPatterns;
    std::vector<std::size_t>& FBlockOf;
    std::vector<bool>& FIsTop; // highest item of its block (entered first)
    TStateSets& FSeen;         // states reached in the current pass of each block
    std::vector<std::size_t>& FStack;
    TPartsItemDynArray& FPieces;
};

} // namespace

// Replaces patterns with up to limit fillings, each ending with one piece of the target part.
// Capacity is the room left beside that piece. Without a scratch from the caller, a local one
// serves for this call.
void EnumeratePatterns(const TPatternSearch& search, std::int32_t target, std::int32_t capacity,
                       std::int32_t limit, std::vector<TPartsItemDynArray>& patterns, std::int32_t start,
                       TFilterCode fillFilter, TSubsetSumTable& table, TPatternScratch* scratch) {
    patterns.clear();
    TPatternScratch ownScratch;
    if (!scratch) scratch = &ownScratch;
    const std::span<const TBoard> parts = search.Parts;
    const TPartsItem targetPiece{parts[static_cast<std::size_t>(target)].Length, target, 1, 0.0};
    try {
        // Open quantities beside the target piece.
        const auto open = [&](std::size_t p) -> std::uint32_t {
            const std::uint32_t n = search.RemainingParts[p];
            // One target piece is already spoken for; the test for n > 0 keeps the unsigned value
            // from wrapping.
            return p == static_cast<std::size_t>(target) && n > 0 ? n - 1 : n;
        };
        const std::uint32_t others = search.RemainingSumParts > 0 ? search.RemainingSumParts - 1 : 0;
        if (others == 0) {
            // Nothing else is open, so the target piece alone is the only pattern.
            patterns.push_back({targetPiece});
            return;
        }

        // Items: each open part's quantity split into groups, longest parts first.
        const std::size_t room = std::min<std::size_t>(others, MaxPatternItems);
        std::vector<TPartsItem>& items = scratch->Items;
        items.clear();
        items.reserve(room);
        // With end processing the scan covers the parts from the first, whatever start was passed.
        if (search.EdgeProcessing) start = 0;
        bool full = false;
        std::int32_t groups[MaxQuantityGroups];
        for (std::size_t p = static_cast<std::size_t>(std::max(start, 0)); p < parts.size() && !full; ++p) {
            const std::int32_t len = parts[p].Length;
            const std::uint32_t rem = open(p);
            if (rem == 0 || !FilterAccepts(fillFilter, parts[p].ProcessedEnd) || len > capacity || len <= 0)
                continue;
            // g counts the pieces beyond the first. For capacity 100, length 30 and 10 open pieces
            // it is min(3, 9) = 3, giving groups 2, 1, 1. All four would need 120, but the table
            // drops sums above the capacity. Lengths of 0 were skipped above, so the division is
            // valid.
            const std::int64_t g = std::min<std::int64_t>(capacity / len, std::int64_t{rem} - 1);
            const std::size_t n = WriteQuantityGroups(static_cast<std::int32_t>(g), groups);
            for (std::size_t i = 0; i < n; ++i) {
                // The item limit can cut a part's groups short; the search then works with the
                // items listed so far.
                if (items.size() == room) {
                    full = true;
                    break;
                }
                // The product cannot overflow: a group has either one piece or at most capacity /
                // len pieces, so it stays within the capacity.
                items.push_back(TPartsItem{len * groups[i], static_cast<std::int32_t>(p), groups[i], 0.0});
            }
        }

        // All the open pieces fit: one pattern of all of them.
        if (search.RemainingSumLength - targetPiece.Length <= capacity) {
            // Added up again from the items, because the filter, the start row or the item limit
            // may have left some pieces out. If the items do not fit after all, the full search
            // below takes over.
            std::int64_t sum = 0;
            for (const TPartsItem& item : items) {
                sum += item.Length;
                if (sum > capacity) break;
            }
            if (sum <= capacity) {
                TPartsItemDynArray pattern;
                for (const TPartsItem& item : items)
                    AppendPieces(item, parts, pattern);
                pattern.push_back(targetPiece);
                patterns.push_back(std::move(pattern));
                return;
            }
        }

        std::vector<std::int32_t>& weights = scratch->Weights;
        weights.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            weights[i] = items[i].Length;
        table.Build(weights, capacity);

        // Floor: a selection lighter than this would still leave room for the shortest open part.
        std::size_t shortest = 0;
        // Parts run from longest to shortest, so the last open one is the shortest. With end
        // processing, parts the filter rejects are passed over.
        for (std::size_t p = parts.size(); p-- > 0;) {
            if (search.EdgeProcessing && fillFilter != FilterAll &&
                !FilterAccepts(fillFilter, parts[p].ProcessedEnd))
                continue;
            if (search.RemainingParts[p] > 0) {
                shortest = p;
                break;
            }
        }
        // For capacity 100 and a shortest part of 30 the floor is 71: a sum of 70 still leaves 30,
        // enough for one more piece.
        const std::int64_t floor = std::int64_t{capacity} - parts[shortest].Length + 1;

        // Sums from the capacity down; only those some selection reaches can give a pattern.
        TSelectionWalk walk(table, items, parts, targetPiece, limit, patterns, *scratch);
        // Jumps from one reachable sum to the next lower one. After sum 0 the query for -1 returns
        // -1 and ends the loop.
        for (std::int32_t s = table.HighestAtMost(items.size(), capacity); s >= 0;
             s = table.HighestAtMost(items.size(), s - 1)) {
            // Sums below the floor are tried only while no pattern has been found.
            if (!patterns.empty() && s < floor) break; // the scan would have stopped above this sum
            walk.Visit(items.size(), s);
            if (static_cast<std::int64_t>(patterns.size()) >= limit) break;
            if (s <= floor && !patterns.empty()) break;
        }
    } catch (...) {
        // On an exception such as a failed allocation, the caller gets an empty list and not a
        // partial one. The table is released before the exception is passed on.
        patterns.clear();
        table.Release();
        scratch->Release();
        throw;
    }
}

} // namespace tvm
