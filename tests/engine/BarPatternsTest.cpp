/*
 * Checks the enumeration of bar patterns and the parts it rests on: quantity groups, the
 * subset-sum table and the state sets. TSearchFixture turns a short part list into a
 * TPatternSearch, and Run returns the patterns found for one target piece and the free length
 * beside it. Small jobs with answers worked out by hand pin down single rules, then random jobs
 * compare content and order with Reference, a plain recursive enumeration. Reference takes its
 * groups from QuantityGroups, so the test of the groups also supports that comparison. Tables,
 * scratch and state sets are used again between rounds, so that leftovers of an earlier call would
 * show up as differences.
 */
#include "engine/BarPatterns.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

namespace tvm {
namespace {

struct TOpenPart {
    std::int32_t Length;
    // Counts the target's own piece too: a target with Open 1 leaves nothing more of its row to
    // place.
    std::uint32_t Open;
    bool Processed = false;
};

// Parts and open quantities as the enumeration reads them from a solution.
struct TSearchFixture {
    std::vector<TBoard> Parts;
    std::vector<std::uint32_t> Open;
    TPatternSearch Search;

    explicit TSearchFixture(const std::vector<TOpenPart>& parts, bool edgeProcessing = false) {
        std::int64_t length = 0;
        std::uint32_t sum = 0;
        for (const TOpenPart& p : parts) {
            TBoard b;
            b.Size = {p.Length, 1};
            // The working length equals the plain length, so the tests can add up part lengths
            // without allowing for a kerf.
            b.Length = p.Length;
            b.Count = p.Open;
            b.ProcessedEnd = p.Processed;
            Parts.push_back(b);
            Open.push_back(p.Open);
            // Both totals include the target's piece. The parts 500, 300, 2 x 200 and 100 give a
            // length of 1300 and a sum of 5 pieces, of which 800 and 4 lie beside the target 500.
            length += std::int64_t{p.Length} * p.Open;
            sum += p.Open;
        }
        Search.Parts = Parts;
        Search.RemainingParts = Open;
        Search.RemainingSumParts = sum;
        Search.RemainingSumLength = length;
        Search.EdgeProcessing = edgeProcessing;
    }

    std::vector<TPartsItemDynArray> Run(std::int32_t target, std::int32_t capacity, std::int32_t limit,
                                        std::int32_t start = 0, TFilterCode fill = FilterAll) {
        std::vector<TPartsItemDynArray> patterns;
        // A new table for each call, so nothing carries over; the overload below is the one that
        // tests reuse.
        TSubsetSumTable table;
        EnumeratePatterns(Search, target, capacity, limit, patterns, start, fill, table);
        return patterns;
    }
    // The same with scratch storage the caller keeps from call to call.
    std::vector<TPartsItemDynArray> Run(std::int32_t target, std::int32_t capacity, std::int32_t limit,
                                        TSubsetSumTable& table, TPatternScratch& scratch) {
        std::vector<TPartsItemDynArray> patterns;
        EnumeratePatterns(Search, target, capacity, limit, patterns, 0, FilterAll, table, &scratch);
        return patterns;
    }
};

// Part rows of a pattern's pieces, in pattern order.
std::vector<std::int32_t> Rows(const TPartsItemDynArray& pattern) {
    std::vector<std::int32_t> rows;
    for (const TPartsItem& item : pattern) {
        // Patterns list pieces one by one, never as a quantity: two pieces of row 2 appear as 2,
        // 2.
        EXPECT_EQ(item.Count, 1);
        rows.push_back(item.Index);
    }
    return rows;
}

// Includes the target, so tests subtract its length before comparing with the free length.
std::int64_t Sum(const TPartsItemDynArray& pattern) {
    std::int64_t s = 0;
    for (const TPartsItem& item : pattern)
        s += std::int64_t{item.Length} * item.Count;
    return s;
}

// The groups of g add up to g + 1: for 5 they are 2 + 2 + 1 + 1 = 6. Few groups instead of single
// pieces keep the item list short, but only if no quantity in between is lost.
TEST(BarPatterns, QuantityGroupsCoverEveryQuantity) {
    struct Case {
        std::int32_t g;
        std::vector<std::int32_t> groups;
    };
    const Case cases[] = {
        {0, {1}},          {1, {1, 1}},       {2, {1, 1, 1}},       {5, {2, 2, 1, 1}},
        {6, {3, 2, 1, 1}}, {7, {4, 2, 1, 1}}, {8, {4, 2, 1, 1, 1}}, {20, {8, 5, 4, 2, 1, 1}}};
    for (const Case& c : cases) {
        EXPECT_EQ(QuantityGroups(c.g), c.groups) << "g = " << c.g;
        // every quantity from 0 to g + 1 is the sum of some groups
        std::vector<bool> reach(static_cast<std::size_t>(c.g) + 2, false);
        reach[0] = true;
        // The inner loop runs downwards so that each group counts once; upwards, a single group of
        // 2 would also reach 4 and 6.
        for (std::int32_t w : c.groups)
            for (std::size_t s = reach.size(); s-- > static_cast<std::size_t>(w);)
                if (reach[s - static_cast<std::size_t>(w)]) reach[s] = true;
        EXPECT_TRUE(std::all_of(reach.begin(), reach.end(), [](bool b) { return b; })) << "g = " << c.g;
    }
}

TEST(BarPatterns, SubsetSumTableMatchesBruteForce) {
    std::mt19937 rng(7);
    TSubsetSumTable table;
    for (int round = 0; round < 30; ++round) {
        const std::int32_t capacity = std::uniform_int_distribution<std::int32_t>(0, 300)(rng);
        std::vector<std::int32_t> weights(std::uniform_int_distribution<std::size_t>(0, 12)(rng));
        for (std::int32_t& w : weights)
            w = std::uniform_int_distribution<std::int32_t>(1, 130)(rng);
        table.Build(weights, capacity); // storage reused between rounds
        std::vector<bool> row(static_cast<std::size_t>(capacity) + 1, false);
        row[0] = true;
        // Row k knows only the first k weights, so row 0 reaches nothing but the sum 0.
        for (std::size_t k = 0; k <= weights.size(); ++k) {
            if (k > 0) {
                // Sums are read from the old row and written to a copy, otherwise one weight could
                // be added repeatedly in the same step.
                std::vector<bool> next = row;
                for (std::int32_t s = 0; s + weights[k - 1] <= capacity; ++s)
                    if (row[static_cast<std::size_t>(s)])
                        next[static_cast<std::size_t>(s + weights[k - 1])] = true;
                row = next;
            }
            std::int32_t highest = -1;
            // Runs from -1 to more than one 64-bit word past the capacity: Test must answer false
            // outside the range, and HighestAtMost must give -1 below 0 and the highest reachable
            // sum above the capacity.
            for (std::int32_t s = -1; s <= capacity + 70; ++s) {
                const bool expected = s >= 0 && s <= capacity && row[static_cast<std::size_t>(s)];
                ASSERT_EQ(table.Test(k, s), expected) << "round " << round << " row " << k << " sum " << s;
                if (expected) highest = s;
                ASSERT_EQ(table.HighestAtMost(k, s), highest)
                    << "round " << round << " row " << k << " sum " << s;
            }
        }
    }
}

TEST(BarPatterns, TableOfTheLargestJobIsBitsInWords) {
    std::vector<std::int32_t> weights(2400);
    for (std::size_t i = 0; i < weights.size(); ++i)
        weights[i] = 1000 + static_cast<std::int32_t>(i % 97);
    TSubsetSumTable table;
    const std::int32_t capacity = 130000 + 5;
    table.Build(weights, capacity);
    // One row for each count of weights from 0 to 2400, with one bit for each sum from 0 to the
    // capacity: 130005 / 64 + 1 = 2032 words a row, about 39 MB in all.
    const std::size_t words = (capacity / 64 + 1) * 2401;
    EXPECT_EQ(table.AllocatedBytes(), words * 8);
    EXPECT_TRUE(table.Test(2400, 1000 + 1001 + 1096));
    // The smallest weight is 1000, so no sum lies between 0 and 1000.
    EXPECT_FALSE(table.Test(2400, 999));
    table.Release();
    EXPECT_EQ(table.AllocatedBytes(), 0u);
}

TEST(BarPatterns, NothingBesideTheTargetGivesTheTargetAlone) {
    struct TCase {
        const char* Name;
        std::vector<TOpenPart> Parts;
    };
    const TCase cases[] = {
        {"only the target open", {{400, 1}}},
        {"nothing beside the target fits: the search goes down to zero", {{900, 2}, {700, 3}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSearchFixture f(c.Parts);
        // In the second case a 900 is still open beside the target, but neither it nor a 700 fits
        // into 600; the sum 0 remains, which is the target alone.
        const auto patterns = f.Run(0, 600, 15);
        ASSERT_EQ(patterns.size(), 1u);
        EXPECT_EQ(Rows(patterns[0]), (std::vector<std::int32_t>{0}));
    }
}

TEST(BarPatterns, AllOpenPiecesFittingGiveOnePattern) {
    // Target 500 and open pieces 300, 200, 200, 100 (800 in all) on a free length of 800.
    TSearchFixture f({{500, 1}, {300, 1}, {200, 2}, {100, 1}});
    const auto patterns = f.Run(0, 800, 15);
    ASSERT_EQ(patterns.size(), 1u);
    // When everything fits, the rows come in ascending order with the target last.
    EXPECT_EQ(Rows(patterns[0]), (std::vector<std::int32_t>{1, 2, 2, 3, 0}));
    // One piece more than fits: the enumeration runs instead and fills exactly.
    TSearchFixture g({{500, 1}, {300, 1}, {200, 2}, {100, 2}});
    const auto more = g.Run(0, 800, 15);
    ASSERT_GE(more.size(), 1u);
    EXPECT_EQ(Sum(more[0]) - 500, 800);
}

TEST(BarPatterns, PatternLimitOneGivesOnlyTheFullest) {
    TSearchFixture f({{500, 1}, {400, 2}, {300, 2}, {250, 3}});
    const auto one = f.Run(0, 1000, 1);
    ASSERT_EQ(one.size(), 1u);
    // 400 + 300 + 300 fills the free length exactly.
    EXPECT_EQ(Sum(one[0]) - 500, 1000);
    const auto many = f.Run(0, 1000, 15);
    ASSERT_GT(many.size(), 1u);
    // A higher limit may only append patterns; the first stays the same and the sums never rise
    // after it.
    EXPECT_EQ(many[0], one[0]);
    for (std::size_t i = 1; i < many.size(); ++i)
        EXPECT_LE(Sum(many[i]), Sum(many[i - 1]));
}

TEST(BarPatterns, EqualLengthPartsGiveOnePattern) {
    // Rows 1 and 2 have equal lengths: choosing one or the other is the same pattern.
    TSearchFixture f({{400, 1}, {300, 1}, {300, 1}});
    const auto patterns = f.Run(0, 300, 15);
    ASSERT_EQ(patterns.size(), 1u);
    // The lower row stands for both, since a pattern is told apart by its lengths and not by its
    // rows.
    EXPECT_EQ(Rows(patterns[0]), (std::vector<std::int32_t>{1, 0}));
}

TEST(BarPatterns, ItemCapLeavesTheShortestPartsOut) {
    // 2401 other long pieces fill the item list; the short part after them is not offered.
    for (const std::uint32_t longParts : {2399u, 2401u}) {
        std::vector<TOpenPart> parts{{1000, 1}};
        for (std::uint32_t i = 0; i < longParts; ++i)
            parts.push_back({1000, 1});
        parts.push_back({7, 1});
        TSearchFixture f(parts);
        // Each row has one open piece and so makes one item. With 2399 long parts the short one is
        // item 2400 and 3 x 1000 + 7 = 3007 is reached; with 2401 it is left out and 3000 is the
        // best.
        const auto patterns = f.Run(0, 3007, 1);
        ASSERT_EQ(patterns.size(), 1u);
        const bool shortOffered = longParts < 2400;
        EXPECT_EQ(Sum(patterns[0]) - 1000, shortOffered ? 3007 : 3000) << longParts << " long parts";
    }
}

TEST(BarPatterns, FillFilterAndStartSelectParts) {
    // Row 1 is processed; row 2 is before the start.
    TSearchFixture f({{500, 1}, {300, 1, true}, {200, 1}, {100, 1}}, false);
    // Without row 1 the length 300 can still be filled by 200 + 100.
    const auto plain = f.Run(0, 300, 15, 0, FilterUnprocessed);
    ASSERT_FALSE(plain.empty());
    for (const auto& p : plain)
        for (std::int32_t r : Rows(p))
            EXPECT_NE(r, 1);
    const auto fromThree = f.Run(0, 300, 15, 3, FilterAll);
    ASSERT_FALSE(fromThree.empty());
    // The target's row 0 lies before the start as well, yet it belongs to every pattern.
    for (const auto& p : fromThree)
        for (std::int32_t r : Rows(p))
            EXPECT_TRUE(r == 0 || r == 3);
}

// Literal enumeration with a table of Booleans, for comparison.
std::vector<TPartsItemDynArray> Reference(const TSearchFixture& f, std::int32_t target, std::int32_t c,
                                          std::int32_t limit) {
    std::vector<std::uint32_t> rem = f.Open;
    // The target's piece is set aside first and must be open, as the count is unsigned.
    rem[static_cast<std::size_t>(target)] -= 1;
    std::vector<TPartsItem> items;
    for (std::size_t p = 0; p < f.Parts.size(); ++p) {
        const std::int32_t len = f.Parts[p].Length;
        if (rem[p] == 0 || len > c) continue;
        // The groups cover g + 1 pieces, never more than are open. For length 20, 9 open and c =
        // 100, g = min(5, 8) = 5 gives 6 pieces; the one too many does no harm because sums stop
        // at c.
        const std::int32_t g = std::min<std::int32_t>(c / len, static_cast<std::int32_t>(rem[p]) - 1);
        for (std::int32_t group : QuantityGroups(g))
            items.push_back({len * group, static_cast<std::int32_t>(p), group});
    }
    const std::size_t n = items.size();
    std::vector<std::vector<bool>> t(n + 1, std::vector<bool>(static_cast<std::size_t>(c) + 1, false));
    t[0][0] = true;
    for (std::size_t k = 1; k <= n; ++k) {
        // Leaving item k out keeps every sum reached so far; the loop adds those that use it.
        t[k] = t[k - 1];
        for (std::int32_t s = 0; s + items[k - 1].Length <= c; ++s)
            if (t[k - 1][static_cast<std::size_t>(s)])
                t[k][static_cast<std::size_t>(s + items[k - 1].Length)] = true;
    }
    const TPartsItem T{f.Parts[static_cast<std::size_t>(target)].Length, target, 1};
    std::vector<TPartsItemDynArray> out;
    std::vector<std::size_t> stack;
    const auto at = [&](std::size_t k, std::int32_t s) {
        // Only the lower bound needs a check, as s starts at c or below and never grows.
        return s >= 0 && t[k][static_cast<std::size_t>(s)];
    };
    std::function<void(std::size_t, std::int32_t)> visit = [&](std::size_t k, std::int32_t s) {
        if (static_cast<std::int32_t>(out.size()) >= limit) return;
        if (k == 0) {
            // Matters when there are no items at all: then every s from c down arrives here, and
            // only 0 is a pattern.
            if (s != 0) return;
            TPartsItemDynArray pieces;
            for (std::size_t i : stack)
                for (std::int32_t j = 0; j < items[i].Count; ++j)
                    pieces.push_back(
                        {f.Parts[static_cast<std::size_t>(items[i].Index)].Length, items[i].Index, 1});
            // The lengths are compared in order, which finds equal patterns because the parts are
            // sorted by length. The stored pattern is one longer, as it ends with the target.
            for (const auto& e : out) {
                if (e.size() != pieces.size() + 1) continue;
                bool same = true;
                for (std::size_t i = 0; i < pieces.size(); ++i)
                    same = same && e[i].Length == pieces[i].Length;
                if (same) return;
            }
            pieces.push_back(T);
            out.push_back(pieces);
            return;
        }
        // Leaving the item out comes before taking it, which fixes the order of patterns with
        // equal sums. Items are visited from the last to the first, so the pieces come out
        // shortest first. Both branches are entered only if the rest can be reached.
        if (at(k - 1, s)) visit(k - 1, s);
        const std::int32_t w = items[k - 1].Length;
        if (at(k - 1, s - w)) {
            stack.push_back(k - 1);
            visit(k - 1, s - w);
            stack.pop_back();
        }
    };
    // With the parts sorted longest first, the last open row is the shortest; the target's own
    // piece counts as open here.
    std::size_t shortest = 0;
    for (std::size_t p = f.Parts.size(); p-- > 0;)
        if (f.Open[p] > 0) {
            shortest = p;
            break;
        }
    // For c = 300 and a shortest length of 100 the floor is 201. Sums from 300 to 201 are all
    // tried; lower ones only while no pattern has been found, down to 0, which gives the target
    // alone.
    const std::int32_t floor = c - f.Parts[shortest].Length + 1;
    for (std::int32_t s = c; s >= 0; --s) {
        visit(n, s);
        if (static_cast<std::int32_t>(out.size()) >= limit || (s <= floor && !out.empty())) break;
    }
    return out;
}

// With and without scratch kept between the calls (the solver keeps it for a
// whole solve), every enumeration gives the literal one's patterns in its order.
TEST(BarPatterns, OrderMatchesTheLiteralEnumeration) {
    std::mt19937 rng(11);
    TSubsetSumTable keptTable;
    TPatternScratch keptScratch;
    for (int round = 0; round < 200; ++round) {
        std::vector<TOpenPart> parts;
        const int rows = std::uniform_int_distribution<int>(1, 6)(rng);
        // Lengths are rounded down to multiples of 5, such as 87 to 85, so that equal lengths and
        // equal sums occur often.
        for (int i = 0; i < rows; ++i)
            parts.push_back({std::uniform_int_distribution<std::int32_t>(20, 90)(rng) / 5 * 5,
                             std::uniform_int_distribution<std::uint32_t>(1, 9)(rng)});
        // Reference relies on this order, both to drop repeated patterns and to find the shortest
        // part.
        std::sort(parts.begin(), parts.end(),
                  [](const TOpenPart& a, const TOpenPart& b) { return a.Length > b.Length; });
        TSearchFixture f(parts);
        // never the all-fit shortcut here: the reference does not take it
        f.Search.RemainingSumLength = std::int64_t{1} << 40;
        const std::int32_t target = std::uniform_int_distribution<std::int32_t>(0, rows - 1)(rng);
        const std::int32_t capacity = std::uniform_int_distribution<std::int32_t>(0, 260)(rng);
        const std::int32_t limit = std::uniform_int_distribution<std::int32_t>(1, 15)(rng);
        const std::vector<TPartsItemDynArray> expected = Reference(f, target, capacity, limit);
        ASSERT_EQ(f.Run(target, capacity, limit), expected)
            << "round " << round << " capacity " << capacity << " limit " << limit;
        // The table and scratch still hold the previous round's job, usually of another size; none
        // of it may reach this result.
        ASSERT_EQ(f.Run(target, capacity, limit, keptTable, keptScratch), expected)
            << "round " << round << " with kept scratch";
    }
}

// The state sets against ordered sets: inserts report whether the state was
// new, clearing one set leaves the others, and sets grow past their first size.
TEST(BarPatterns, StateSetsMatchOrderedSets) {
    std::mt19937_64 rng(5);
    TStateSets sets;
    for (const std::size_t count : {std::size_t{1}, std::size_t{4}, std::size_t{2}}) {
        // The number of sets goes up and down again, and after each Reset all sets must be empty,
        // as the new ordered sets are.
        sets.Reset(count);
        std::vector<std::set<std::uint64_t>> expected(count);
        for (int op = 0; op < 20000; ++op) {
            const std::size_t set = rng() % count;
            if (rng() % 500 == 0) {
                sets.Clear(set);
                expected[set].clear();
                continue;
            }
            // few distinct states, so that repeats are common; high bits set too
            const std::uint64_t state =
                (rng() % 3000) * 0x100000001ull + (rng() % 2) * (std::uint64_t{1} << 62);
            // Insert must return true just when the state was not in that set. The factor repeats
            // the value in both 32-bit halves, so 5 becomes 0x0000000500000005.
            ASSERT_EQ(sets.Insert(set, state), expected[set].insert(state).second)
                << count << " sets, op " << op << ", set " << set;
        }
    }
    sets.Release();
    // After Release the sets must be usable again and hold nothing.
    sets.Reset(1);
    EXPECT_TRUE(sets.Insert(0, 7));
    EXPECT_FALSE(sets.Insert(0, 7));
}

} // namespace
} // namespace tvm
