#include "platform/SystemInfo.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <pthread.h>
#include <sched.h>
#include <set>
#include <sstream>
#include <tuple>
#include <unistd.h>

namespace tvm {
namespace {

constexpr std::size_t kThreadNameBytes = 15;

// Reads one integer from a sysfs file.
bool ReadId(const std::filesystem::path& file, long& value) {
    std::ifstream in(file);
    return static_cast<bool>(in >> value);
}

} // namespace

std::vector<int> AffinityProcessors() {
    // The set may be larger than CPU_SETSIZE on big machines: grow until it fits.
    for (int size = 1024; size <= (1 << 20); size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (!set) break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        if (::sched_getaffinity(0, bytes, set) == 0) {
            std::vector<int> processors;
            for (int cpu = 0; cpu < size; ++cpu)
                if (CPU_ISSET_S(cpu, bytes, set)) processors.push_back(cpu);
            CPU_FREE(set);
            return processors;
        }
        CPU_FREE(set);
        if (errno != EINVAL) break;
    }
    return {};
}

int LogicalProcessorCount() {
    const auto processors = AffinityProcessors();
    if (!processors.empty()) return static_cast<int>(processors.size());
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

int CountPhysicalCores(const std::filesystem::path& cpuRoot, const std::vector<int>& processors) {
    std::set<std::tuple<long, long, long>> cores;
    int unknown = 0;
    for (int cpu : processors) {
        const auto topology = cpuRoot / ("cpu" + std::to_string(cpu)) / "topology";
        long package = 0, die = 0, core = 0;
        if (!ReadId(topology / "physical_package_id", package) || !ReadId(topology / "core_id", core)) {
            ++unknown;
            continue;
        }
        if (!ReadId(topology / "die_id", die)) die = 0; // older kernels have no die ids
        cores.emplace(package, die, core);
    }
    return static_cast<int>(cores.size()) + unknown;
}

int PhysicalCoreCount() {
    const auto processors = AffinityProcessors();
    if (processors.empty()) return LogicalProcessorCount();
    const int cores = CountPhysicalCores("/sys/devices/system/cpu", processors);
    return std::clamp(cores, 1, static_cast<int>(processors.size()));
}

std::uint64_t ResidentSetSize() {
    std::ifstream in("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    return resident * static_cast<std::uint64_t>(page > 0 ? page : 4096);
}

std::uint64_t TickCount64() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetCurrentThreadName(std::string_view name) {
    std::size_t length = std::min(name.size(), kThreadNameBytes);
    // Step back over UTF-8 continuation bytes so no character is cut.
    if (length < name.size())
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    const std::string cut(name.substr(0, length));
    ::pthread_setname_np(::pthread_self(), cut.c_str());
}

std::string CurrentThreadName() {
    char buffer[kThreadNameBytes + 1] = {};
    if (::pthread_getname_np(::pthread_self(), buffer, sizeof buffer) != 0) return {};
    return buffer;
}

} // namespace tvm
