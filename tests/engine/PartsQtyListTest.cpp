/*
 * Holds TPartsQtyList to the behaviour of a std::map from row to quantity, by applying the same
 * additions to both and comparing them through lookups, copies, moves and construction.
 */
#include "engine/PartsQtyList.h"

#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

namespace tvm {
namespace {

// Rows added in a scattered order, some twice, to a list and to a std::map:
// both must hold the same rows in the same order, inline and beyond it.
std::pair<TPartsQtyList, std::map<std::int32_t, std::uint32_t>> Filled(std::size_t rows) {
    TPartsQtyList list;
    std::map<std::int32_t, std::uint32_t> expected;
    for (std::size_t k = 0; k < 2 * rows; ++k) {
        // 7919 shares no factor with the sizes used, so the 2 * rows steps visit each row exactly
        // twice. For 5 rows the order is 0, 4, 3, 2, 1 and then the same again, and row 0 gets 1 +
        // 6 = 7. With no rows the loop does not run, so there is no division by zero.
        const auto row = static_cast<std::int32_t>((k * 7919) % rows);
        const auto n = static_cast<std::uint32_t>(k + 1);
        list[row] += n;
        expected[row] += n;
    }
    return {std::move(list), std::move(expected)};
}

TEST(PartsQtyList, KeepsRowsSortedLikeAMapAcrossCopiesAndMoves) {
    for (const std::size_t rows : {0u, 1u, 5u, 12u, 13u, 17u, 40u, 600u}) {
        SCOPED_TRACE(rows);
        auto [list, expected] = Filled(rows);
        ASSERT_EQ(list.size(), expected.size());
        EXPECT_EQ(list, expected);
        EXPECT_EQ(std::vector(list.begin(), list.end()),
                  (std::vector<std::pair<std::int32_t, std::uint32_t>>(expected.begin(), expected.end())));
        for (const auto& [row, n] : expected) {
            ASSERT_EQ(list.count(row), 1u);
            EXPECT_EQ(list.at(row), n);
            EXPECT_EQ(list.find(row)->second, n);
        }
        EXPECT_EQ(list.find(static_cast<std::int32_t>(rows)), list.end());
        EXPECT_THROW(static_cast<void>(list.at(-1)), std::out_of_range);

        const TPartsQtyList copy = list;
        EXPECT_EQ(copy, expected);
        // Starts with three rows of its own, so that the assignment has to replace old content and
        // not add to it.
        TPartsQtyList assigned = Filled(3).first;
        assigned = copy;
        EXPECT_EQ(assigned, expected);
        // A change of the copy leaves the original as it was.
        assigned[-5] = 1;
        EXPECT_EQ(copy, expected);
        EXPECT_EQ(assigned.begin()->first, -5);

        TPartsQtyList moved = std::move(list);
        EXPECT_EQ(moved, expected);
        TPartsQtyList target = Filled(20).first;
        target = std::move(moved);
        EXPECT_EQ(target, expected);
        // Row 1000 lies above the largest row tested, 599, so this is a new entry at every size.
        target[1000] += 2;
        EXPECT_EQ(target.size(), expected.size() + 1);
        target.clear();
        EXPECT_TRUE(target.empty());
        target[3] = 4;
        EXPECT_EQ(target, (std::map<std::int32_t, std::uint32_t>{{3, 4}}));
    }
}

TEST(PartsQtyList, BuildsFromPairsOrAMap) {
    const TPartsQtyList fromPairs = {{4, 1}, {0, 2}, {2, 3}};
    EXPECT_EQ(fromPairs, (std::map<std::int32_t, std::uint32_t>{{0, 2}, {2, 3}, {4, 1}}));
    std::map<std::int32_t, std::uint32_t> big;
    // Row 0 gets the quantity 0 and must still count as an entry.
    for (std::int32_t row = 0; row < 30; ++row)
        big[row * 3] = static_cast<std::uint32_t>(row);
    const TPartsQtyList fromMap = big;
    EXPECT_EQ(fromMap, big);
    EXPECT_NE(fromMap, fromPairs);
}

} // namespace
} // namespace tvm
