// Independent checker of finished solutions for the engine tests. It reads only
// the trees' part blocks (origins, counts, categories), the layouts' counts and
// the remaining quantities, and measures pieces from the job's own rows.
#pragma once

#include "engine/Records.h"
#include "engine/RectPacking.h"

#include <gtest/gtest.h>
#include <string>

namespace tvm::test {

// The first violation of one layout's geometry, in words; empty when sound:
// every piece inside the root (the root inside its stock row), pieces disjoint
// and at least a kerf apart along x or y, guillotine-separable by full cuts of
// kerf width, no turned piece of a part that may not rotate, bar pieces with
// their kerfs within the bar.
std::string FindLayoutViolation(const TPanelSaw& layout, const TRectPackingOptions& job);

// The first violation of a whole solution: each layout's geometry, then the
// quantities (placed pieces x layout counts + remaining = demand for each part
// row; stock used <= available and remaining = available - used for each stock
// row; every layout cut at least once; quantity maps equal to the trees).
std::string FindSolutionViolation(const TRectPacking& solution, const TRectPackingOptions& job);

// For EXPECT_TRUE / ASSERT_TRUE.
::testing::AssertionResult IsValidLayout(const TPanelSaw& layout, const TRectPackingOptions& job);
::testing::AssertionResult IsValidSolution(const TRectPacking& solution, const TRectPackingOptions& job);

} // namespace tvm::test
