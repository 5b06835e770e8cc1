/*
 * Checks how parts are ordered before packing and how the smallest suitable stock and the smallest
 * part side are found. The order tests feed two parts both ways round, so that the result depends
 * on their keys and not on their input order.
 */
#include "engine/JobInput.h"

#include "engine_fixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tvm {
namespace {

using test::Row;

TBoard With(TBoard b, bool processed, std::vector<std::string> comment = {}) {
    b.ProcessedEnd = processed;
    b.Comment = std::move(comment);
    return b;
}

// Pairs of parts that differ in one key of the target order; First comes first
// whichever way round they are given.
TEST(JobInput, PartsOrderKeysInTurn) {
    // Index 0 is the large stock and index 1 the small one.
    const std::vector<TBoard> stock = {Row(1000, 1000, 1, false), Row(100, 100, 1, false)};
    struct Case {
        const char* Key;
        TBoard First;
        TBoard Second;
    };
    // In the first pair, 500 x 10 fits only stock 0 and 90 x 90 also fits stock 1; the lower index
    // wins although the area is smaller, 5000 against 8100. In the later pairs the earlier keys
    // tie, as with 50 x 20 and 20 x 50, both of area 1000.
    const Case cases[] = {
        {"smallest fitting stock", Row(500, 10, 1, false), Row(90, 90, 1, false)},
        {"area", Row(60, 60, 1, false), Row(50, 50, 1, false)},
        {"width", Row(50, 20, 1, false), Row(20, 50, 1, false)},
        {"rotation", Row(50, 20, 1, true), Row(50, 20, 1, false)},
        {"processed end", With(Row(50, 20, 1, false), true), With(Row(50, 20, 1, false), false)},
        {"comments, descending", With(Row(50, 20, 1, false), false, {"x", "b"}),
         With(Row(50, 20, 1, false), false, {"x", "a", "z"})},
        {"count", Row(50, 20, 7, false), Row(50, 20, 3, false)},
    };
    for (const Case& c : cases) {
        const std::vector<TBoard> firstThen = {c.First, c.Second};
        const std::vector<TBoard> secondThen = {c.Second, c.First};
        EXPECT_EQ(MakePartsOrder(firstThen, stock, CompareTextOrdinal), (std::vector<std::int32_t>{0, 1}))
            << c.Key;
        // The result lists input indices, so swapping the input gives {1, 0}.
        EXPECT_EQ(MakePartsOrder(secondThen, stock, CompareTextOrdinal), (std::vector<std::int32_t>{1, 0}))
            << c.Key;
    }
}

TEST(JobInput, SmallestFitStockAndSmallestSide) {
    const std::vector<TBoard> stock = {Row(1000, 500, 1, false), Row(300, 200, 1, false)};
    EXPECT_EQ(GetSmallestFitStockIndex(stock, Row(250, 150, 1, false)), 1);
    EXPECT_EQ(GetSmallestFitStockIndex(stock, Row(150, 250, 1, false)),
              0); // fits the small stock only turned
    EXPECT_EQ(GetSmallestFitStockIndex(stock, Row(150, 250, 1, true)), 1);
    EXPECT_EQ(GetSmallestFitStockIndex(stock, Row(2000, 10, 1, true)), 0); // fits none
    const std::vector<TBoard> parts = {Row(40, 70, 1), Row(90, 30, 1)};
    EXPECT_EQ(GetMinPartSide(parts, false), 30);
    // Here 40 is the smaller of the widths 40 and 90; the height of 30 no longer counts.
    EXPECT_EQ(GetMinPartSide(parts, true), 40);
}

} // namespace
} // namespace tvm
