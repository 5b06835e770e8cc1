// Lowers the address-space limit of the test process while it lives, so that
// large allocations fail.
#pragma once

#include <cstdint>
#include <fstream>
#include <sys/resource.h>

namespace tvm::test {

class TAddressSpaceLimit {
public:
    explicit TAddressSpaceLimit(std::uint64_t headroomBytes) {
        getrlimit(RLIMIT_AS, &FSaved);
        std::ifstream statm("/proc/self/statm");
        std::uint64_t pages = 0;
        statm >> pages;
        rlimit lower = FSaved;
        lower.rlim_cur = pages * 4096 + headroomBytes;
        FActive = setrlimit(RLIMIT_AS, &lower) == 0;
    }
    ~TAddressSpaceLimit() { setrlimit(RLIMIT_AS, &FSaved); }
    TAddressSpaceLimit(const TAddressSpaceLimit&) = delete;
    TAddressSpaceLimit& operator=(const TAddressSpaceLimit&) = delete;
    bool Active() const { return FActive; }

private:
    rlimit FSaved{};
    bool FActive = false;
};

} // namespace tvm::test
