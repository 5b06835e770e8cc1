/*
 * Checks the processor, memory, clock and thread name queries on the running Linux system. Since
 * real hardware differs, those tests compare results with each other or use bounds, while core
 * counting also runs on an invented topology tree with known answers. Tests that change thread
 * settings do so in threads of their own.
 */
#include "platform/SystemInfo.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace tvm {
namespace {

TEST(SystemInfoTest, LogicalProcessorsFollowTheAffinitySet) {
    const auto processors = AffinityProcessors();
    ASSERT_FALSE(processors.empty());
    EXPECT_TRUE(std::is_sorted(processors.begin(), processors.end()));
    EXPECT_EQ(LogicalProcessorCount(), static_cast<int>(processors.size()));
    const int physical = PhysicalCoreCount();
    EXPECT_GE(physical, 1);
    EXPECT_LE(physical, LogicalProcessorCount());

    // A thread bound to one processor sees one processor and one core.
    int logical = 0, cores = 0;
    // A separate thread is bound because sched_setaffinity with 0 changes the calling thread, and
    // the test's own thread has to keep its processors. If binding fails, both counts stay 0 and
    // the checks after join fail.
    std::thread bound([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        // Taken from the allowed set, since processor 0 may not be open to this process.
        CPU_SET(processors.back(), &set);
        if (::sched_setaffinity(0, sizeof set, &set) != 0) return;
        logical = LogicalProcessorCount();
        cores = PhysicalCoreCount();
    });
    bound.join();
    EXPECT_EQ(logical, 1);
    EXPECT_EQ(cores, 1);
}

TEST(SystemInfoTest, PhysicalCoresAreDistinctTopologyIds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root = dir.path().toStdString();
    // cpu: package, die (-1: no file), core
    const struct {
        int cpu, package, die, core;
    } topology[] = {
        {0, 0, 0, 0},  {1, 0, 0, 1},  {2, 0, 0, 0}, {3, 0, 0, 1}, // two cores with two threads each
        {4, 1, 0, 0},  {5, 1, 0, 0},                              // the same core id in another package
        {6, 0, 1, 0},                                             // another die of package 0
        {7, 2, -1, 5}, {8, 2, -1, 5},                             // a kernel without die ids
    };
    for (const auto& t : topology) {
        const auto folder = root / ("cpu" + std::to_string(t.cpu)) / "topology";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "physical_package_id") << t.package << "\n";
        std::ofstream(folder / "core_id") << t.core << "\n";
        // Without a die_id file the processors still have to be grouped, so 7 and 8 count as one
        // core.
        if (t.die >= 0) std::ofstream(folder / "die_id") << t.die << "\n";
    }
    const struct {
        std::vector<int> processors;
        int cores;
    } cases[] = {
        {{0, 1, 2, 3}, 2},
        {{0, 2}, 1},
        {{0, 4}, 2},
        {{4, 5}, 1},
        {{0, 6}, 2},
        {{7, 8}, 1},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 5},
        {{0, 9, 10}, 3}, // processors without topology count one each
        {{}, 0},
    };
    // A core is a distinct set of package, die and core id. All nine processors give five: two in
    // package 0 die 0, one in its die 1, and one each in packages 1 and 2.
    for (const auto& c : cases)
        EXPECT_EQ(CountPhysicalCores(root, c.processors), c.cores) << c.processors.size();
}

TEST(SystemInfoTest, ResidentSetGrowsWithTouchedMemory) {
    const std::uint64_t before = ResidentSetSize();
    ASSERT_GT(before, 0u);
    constexpr std::size_t kBytes = 64u << 20;
    // Filling with a value writes to the whole block, so its pages become resident and are not
    // merely reserved.
    std::vector<char> block(kBytes, '\1');
    const std::uint64_t after = ResidentSetSize();
    // Half the block is enough, which leaves room for other memory of the process being released
    // meanwhile.
    EXPECT_GE(after, before + kBytes / 2);
    EXPECT_EQ(block[kBytes - 1], '\1');
}

TEST(SystemInfoTest, TickNeverGoesBack) {
    const std::uint64_t first = TickCount64();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::uint64_t second = TickCount64();
    EXPECT_GE(second, first + 5);
}

TEST(SystemInfoTest, ThreadNamesAreCutAtFifteenBytesOnACharacterBoundary) {
    const struct {
        std::string name, kept;
    } cases[] = {
        {"Solver", "Solver"},
        {"TavelmorinSolverThread", "TavelmorinSolve"},
        {"解a解解解解", "解a解解解"}, // 13 bytes: the next character would cut at 16
        {"", ""},
    };
    for (const auto& c : cases) {
        // Differs from the names tested, so an empty result is told apart from a thread that
        // stored nothing.
        std::string seen = "unset";
        std::thread worker([&] {
            SetCurrentThreadName(c.name);
            seen = CurrentThreadName();
        });
        worker.join();
        EXPECT_EQ(seen, c.kept);
    }
}

} // namespace
} // namespace tvm
