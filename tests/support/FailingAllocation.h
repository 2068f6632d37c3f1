// Test builds replace the global allocation functions with counting ones, so that a test
// can make the n-th allocation from now fail and check what was left behind.
#pragma once

namespace failing_allocation {

// The allocation nAfter allocations from now fails (0: the next one); -1 fails none.
void FailAfter(int nAfter);
// Blocks allocated and not yet freed.
long LiveBlocks();
// Allocations attempted since the start.
long Attempts();

} // namespace failing_allocation
