/*
 * Checks the tolerant comparison and half-to-even rounding helpers through tables of inputs and
 * expected results, and holds the integer quarter rounding to the floating-point rounding of the
 * same quotient.
 */
#include "engine/Numeric.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tvm {
namespace {

// The allowed difference is 1e-12 near zero and grows with the values: at 1e6 it is 1e-6, so a gap
// of 1e-7 passes and one of 1e-5 fails.
TEST(Numeric, SameValueUsesRelativeAndAbsoluteTolerance) {
    struct Case {
        double a, b;
        bool same;
    };
    const Case cases[] = {
        {0.0, 0.0, true},         {0.0, 1e-12, true},         {0.0, 2e-12, false},
        {1e6, 1e6 + 1e-7, true}, // within 1e-12 relative
        {1e6, 1e6 + 1e-5, false}, {-3.0, -3.0 + 5e-13, true}, {1.0, 1.0 + 1e-11, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameValue(c.a, c.b), c.same) << c.a << " vs " << c.b;
        EXPECT_EQ(SameValue(c.b, c.a), c.same);
    }
}

TEST(Numeric, CompareValueReturnsSign) {
    EXPECT_EQ(CompareValue(1.0, 2.0), -1);
    EXPECT_EQ(CompareValue(2.0, 1.0), 1);
    EXPECT_EQ(CompareValue(1.0, 1.0 + 1e-13), 0);
    EXPECT_TRUE(IsZero(-9e-13));
    EXPECT_FALSE(IsZero(1.1e-12));
}

TEST(Numeric, RoundsHalvesToEven) {
    struct Case {
        double x;
        double r;
    };
    const Case cases[] = {
        {0.5, 0.0},   {1.5, 2.0},    {2.5, 2.0},    {-0.5, -0.0}, {-1.5, -2.0},
        {-2.5, -2.0}, {2.4999, 2.0}, {2.5001, 3.0}, {7.0, 7.0},   {-7.2, -7.0},
    };
    // -0.0 compares equal to 0.0, so the sign of a zero result is not checked.
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.x), c.r) << c.x;
    EXPECT_EQ(RoundHalfEvenToInt64(1e30), INT64_MAX);
    EXPECT_EQ(RoundHalfEvenToInt32(-1e30), INT32_MIN);
    EXPECT_EQ(RoundHalfEvenToInt32(41.5), 42);
}

TEST(Numeric, QuartersRoundAsTheirQuotient) {
    // Every remainder of 4 on both sides of 0, odd and even wholes, and the
    // ends where the result is clamped.
    for (std::int64_t q = -41; q <= 41; ++q)
        EXPECT_EQ(RoundHalfEvenQuarters(q), RoundHalfEvenToInt32(static_cast<double>(q) / 4.0)) << q;
    // The 64-bit factors keep the products from overflowing. 4 * INT32_MAX + 2 divides to
    // INT32_MAX + 0.5, which would round to the even 2147483648 and is clamped instead.
    const std::int64_t wide[] = {std::int64_t{5} * INT32_MAX,     std::int64_t{3} * INT32_MAX,
                                 std::int64_t{4} * INT32_MAX + 2, std::int64_t{4} * INT32_MIN - 3,
                                 std::int64_t{4} * INT32_MIN,     std::int64_t{3} * 1234567891};
    for (const std::int64_t q : wide)
        EXPECT_EQ(RoundHalfEvenQuarters(q), RoundHalfEvenToInt32(static_cast<double>(q) / 4.0)) << q;
}

} // namespace
} // namespace tvm
