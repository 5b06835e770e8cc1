// oneTBB's library is not built for the thread checker, so the hand-over of a
// task from one pool thread to another is invisible to it and every access in
// a stolen task would be reported. Under the checker the pool gets no threads
// of its own: each parallel loop runs on the thread that starts it, while the
// solver's worker threads still run side by side.
#if defined(__SANITIZE_THREAD__)
#include <tbb/global_control.h>

namespace {
const tbb::global_control SerialPool(tbb::global_control::max_allowed_parallelism, 1);
} // namespace
#endif
