/*
 * Rounds to the nearest integer with halves to even; each narrower form builds on the wider one
 * and saturates at its type's limits.
 */
#include "engine/Numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvm {

double RoundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1.0;
    // An exact half: 2.5 has f = 2 and stays 2, -2.5 has f = -3 and becomes -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

std::int64_t RoundHalfEvenToInt64(double x) {
    const double r = RoundHalfEven(x);
    if (std::isnan(r)) return 0;
    // As a double this literal is 2^63, one past the int64 maximum, so equality must saturate too.
    if (r >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

std::int32_t RoundHalfEvenToInt32(double x) {
    const std::int64_t r = RoundHalfEvenToInt64(x);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace tvm
