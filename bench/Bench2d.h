// The 2D part of tavelmorin-bench.
#pragma once

namespace tvm::bench {

// tavelmorin-bench 2d FILE.2bp|JOB.json... [options]; argv[0] is "2d".
int Run2d(int argc, char** argv);

} // namespace tvm::bench
