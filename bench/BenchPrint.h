// Print figures of tavelmorin-bench: composing the print pages of a large result.
#pragma once

namespace tvm::bench {

// "print [--layouts N] [--columns C] [--no-drawing] [--no-wrap] [--no-lists]": composes the
// pages of a 2D result of N layouts (default 1000) with a parts list under every layout, and
// prints the time and the peak memory with their ratios against the targets (2 s, 300 MiB).
// The switches leave out the layout drawings, the comment wrapping or the per-layout lists.
int RunPrint(int argc, char** argv);

} // namespace tvm::bench
