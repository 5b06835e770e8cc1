// A stable merge sort that stays in bounds and terminates for any comparator,
// including tolerant ones that are not strict weak orderings.
// std::sort and std::stable_sort must not be used with such comparators.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace tvm {

// Sorts [first, last) so that no element is preceded by one for which
// less(later, earlier) held when they were merged. Equal elements keep their order.
template <class RandomIt, class Less> void SafeStableSort(RandomIt first, RandomIt last, Less less) {
    using Value = typename std::iterator_traits<RandomIt>::value_type;
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n < 2) return;
    constexpr std::size_t kRun = 16;
    // Insertion sort of short runs; bounded by the run start whatever less returns.
    for (std::size_t start = 0; start < n; start += kRun) {
        const std::size_t end = start + kRun < n ? start + kRun : n;
        for (std::size_t i = start + 1; i < end; ++i) {
            std::size_t j = i;
            while (j > start && less(first[j], first[j - 1])) {
                std::swap(first[j], first[j - 1]);
                --j;
            }
        }
    }
    if (n <= kRun) return;
    std::vector<Value> buffer;
    buffer.reserve(n);
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t lo = 0; lo + width < n; lo += 2 * width) {
            const std::size_t mid = lo + width;
            const std::size_t hi = mid + width < n ? mid + width : n;
            if (!less(first[mid], first[mid - 1])) continue; // already in order
            buffer.clear();
            std::size_t a = lo;
            std::size_t b = mid;
            while (a < mid && b < hi) {
                if (less(first[b], first[a]))
                    buffer.push_back(std::move(first[b++]));
                else
                    buffer.push_back(std::move(first[a++]));
            }
            while (a < mid)
                buffer.push_back(std::move(first[a++]));
            while (b < hi)
                buffer.push_back(std::move(first[b++]));
            for (std::size_t k = 0; k < buffer.size(); ++k)
                first[lo + k] = std::move(buffer[k]);
        }
    }
}

template <class Container, class Less> void SafeStableSort(Container& items, Less less) {
    SafeStableSort(std::begin(items), std::end(items), less);
}

} // namespace tvm
