#pragma once
// Facts about the machine and the process: processor counts, memory in use,
// a millisecond tick, thread names.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

// The processors the calling thread may run on (its affinity set); at least 1.
int LogicalProcessorCount();

// The processor numbers of the calling thread's affinity set, ascending.
std::vector<int> AffinityProcessors();

// Physical cores among the processors of the affinity set: distinct
// (package, die, core) ids of the kernel's CPU topology. Falls back to the
// logical count when the topology cannot be read.
int PhysicalCoreCount();

// The same count for given processors under a topology folder laid out as
// /sys/devices/system/cpu (cpuN/topology/{physical_package_id,die_id,core_id});
// a processor whose ids cannot be read counts as a core of its own.
int CountPhysicalCores(const std::filesystem::path& cpuRoot, const std::vector<int>& processors);

// The process's resident set size in bytes; 0 when it cannot be read.
std::uint64_t ResidentSetSize();

// Milliseconds of a steady clock that never goes back (not the time of day).
std::uint64_t TickCount64();

// Names the calling thread (as tools such as top and gdb show it). The kernel
// keeps 15 bytes; a longer name is cut there, never inside a UTF-8 character.
void SetCurrentThreadName(std::string_view name);
std::string CurrentThreadName();

} // namespace tvm
