#include "engine/Numeric.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tvm {
namespace {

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
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.x), c.r) << c.x;
    EXPECT_EQ(RoundHalfEvenToInt64(1e30), INT64_MAX);
    EXPECT_EQ(RoundHalfEvenToInt32(-1e30), INT32_MIN);
    EXPECT_EQ(RoundHalfEvenToInt32(41.5), 42);
}

} // namespace
} // namespace tvm
