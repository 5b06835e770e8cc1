// A list guarded by its own lock, shared between the threads of a run.
#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace tvm {

template <class E> class TThreadList {
public:
    void Add(E item) {
        std::lock_guard<std::mutex> guard(FLock);
        FItems.push_back(std::move(item));
    }
    std::size_t Count() const {
        std::lock_guard<std::mutex> guard(FLock);
        return FItems.size();
    }
    // Runs f on the items under the list's lock and returns its result.
    template <class F> decltype(auto) Locked(F&& f) {
        std::lock_guard<std::mutex> guard(FLock);
        return std::forward<F>(f)(FItems);
    }
    template <class F> decltype(auto) Locked(F&& f) const {
        std::lock_guard<std::mutex> guard(FLock);
        return std::forward<F>(f)(FItems);
    }

private:
    mutable std::mutex FLock;
    std::vector<E> FItems;
};

} // namespace tvm
