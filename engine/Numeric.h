// Tolerant comparison of doubles and rounding rules shared by every layer.
#pragma once

#include <cstdint>

namespace tvm {

// a and b are equal when |a - b| <= max(1e-12 * min(|a|, |b|), 1e-12).
bool SameValue(double a, double b);
// A value within 1e-12 of 0 counts as 0.
bool IsZero(double a);
// -1, 0 or 1 under the tolerance of SameValue.
int CompareValue(double a, double b);
// Nearest integer, halves to the even one (banker's rounding).
double RoundHalfEven(double x);
std::int64_t RoundHalfEvenToInt64(double x);
std::int32_t RoundHalfEvenToInt32(double x);
// RoundHalfEvenToInt32(quarters / 4.0) in integers.
std::int32_t RoundHalfEvenQuarters(std::int64_t quarters);

} // namespace tvm
