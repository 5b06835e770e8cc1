// Stand-ins until the shared helpers land.
#pragma once

#include <bit>
#include <cstdint>
#include <numeric>
#include <span>
#include <stdexcept>

namespace tvm {

inline double Pow43(double a) {
    if (a == 0) return 0;
    double c = std::bit_cast<double>(std::bit_cast<std::int64_t>(a) / 3 + 0x2A9F7893F5A00000LL);
    for (int i = 0; i < 3; ++i) c = (2 * c + a / (c * c)) * 0.3333333333333333;
    return a * c;
}

inline std::uint32_t SumCardinals(std::span<const std::uint32_t> values) {
    std::uint64_t s = 0;
    for (auto v : values) {
        s += v;
        if (s > 0xFFFFFFFFull) throw std::overflow_error("Integer overflow");
    }
    return static_cast<std::uint32_t>(s);
}

inline std::int32_t LeastCommonMultiple(std::int32_t a, std::int32_t b) { return std::lcm(a, b); }

} // namespace tvm
