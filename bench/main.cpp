// tavelmorin-bench: solves benchmark instances and jobs with the engines and reports.
#include "bench/Bench1d.h"
#include "bench/Bench2d.h"
#include "bench/BenchPrint.h"

#include <cstdio>
#include <cstring>

namespace {

// Writes to stderr, which keeps the help text out of redirected results.
void Usage() {
    std::fprintf(stderr,
                 "usage: tavelmorin-bench 1d PATH|JOB.json [--csp] [--kerf K] [--threads T]\n"
                 "                          [--cjt S] [--memory-mib M] [--json DIR] [--csv OUT]\n"
                 "       tavelmorin-bench 2d FILE.2bp|JOB.json... [--n N] [--rotate] [--threads T]\n"
                 "                          [--cjt S] [--memory-mib M] [--json DIR] [--csv OUT] [--draw]\n"
                 "       tavelmorin-bench print [--layouts N] [--columns C] [--no-drawing] [--no-wrap] "
                 "[--no-lists] [--digest]\n");
}

} // namespace

// Passes on the arguments shifted by one, so the mode word becomes argv[0] of the chosen run and
// its options start at index 1. The exit code is that run's own. A missing or unknown mode prints
// the usage and returns 2. The argc test comes first because argv[1] is null without arguments.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "1d") == 0) return tvm::bench::Run1d(argc - 1, argv + 1);
    if (argc >= 2 && std::strcmp(argv[1], "2d") == 0) return tvm::bench::Run2d(argc - 1, argv + 1);
    if (argc >= 2 && std::strcmp(argv[1], "print") == 0) return tvm::bench::RunPrint(argc - 1, argv + 1);
    Usage();
    return 2;
}
