// Tolerant comparison of doubles and rounding rules shared by every layer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tvm {

// a and b are equal when |a - b| <= max(1e-12 * min(|a|, |b|), 1e-12).
inline bool SameValue(double a, double b) {
    constexpr double epsilon = 1e-12;
    const double tol = std::max(epsilon * std::min(std::fabs(a), std::fabs(b)), epsilon);
    return std::fabs(a - b) <= tol;
}
// A value within 1e-12 of 0 counts as 0.
inline bool IsZero(double a) {
    return std::fabs(a) <= 1e-12;
}
// -1, 0 or 1 under the tolerance of SameValue.
inline int CompareValue(double a, double b) {
    if (SameValue(a, b)) return 0;
    return a < b ? -1 : 1;
}
// Nearest integer, halves to the even one (banker's rounding).
double RoundHalfEven(double x);
std::int64_t RoundHalfEvenToInt64(double x);
std::int32_t RoundHalfEvenToInt32(double x);
// RoundHalfEvenToInt32(quarters / 4.0) in integers.
inline std::int32_t RoundHalfEvenQuarters(std::int64_t quarters) {
    std::int64_t whole = quarters >> 2; // rounded down, also below 0
    const std::int64_t rest = quarters & 3;
    if (rest > 2 || (rest == 2 && (whole & 1) != 0)) ++whole;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(whole, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace tvm
