// The 1D part of tavelmorin-bench.
#pragma once

namespace tvm::bench {

// tavelmorin-bench 1d PATH|JOB.json [options]; argv[0] is "1d".
int Run1d(int argc, char** argv);

} // namespace tvm::bench
