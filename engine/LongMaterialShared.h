// Stand-ins until the shared helpers land.
#pragma once

#include <cstdint>
#include <numeric>
#include <span>
#include <stdexcept>

namespace tvm {

// The sum runs in 64 bits and is checked after each addition, so 0xFFFFFFFF still passes and one
// more throws. An empty span gives 0.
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
