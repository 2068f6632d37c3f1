/*
 * Backs the allocation functions with malloc and free, counting attempts and live blocks and
 * refusing one chosen attempt.
 */
#include "FailingAllocation.h"

#include "AllocationFunctions.h"

#include <cstdlib>

namespace {

int g_nFailAfter = -1;
long g_nLiveBlocks = 0;
long g_nAttempts = 0;

} // namespace

namespace failing_allocation {

void FailAfter(int nAfter) {
    g_nFailAfter = nAfter;
}
long LiveBlocks() {
    return g_nLiveBlocks;
}
long Attempts() {
    return g_nAttempts;
}

} // namespace failing_allocation

void* allocation_functions::Allocate(std::size_t nBytes) noexcept {
    ++g_nAttempts;
    // After FailAfter(2) the counter goes 2, 1, 0: the third attempt fails and leaves -1, so later
    // ones go through.
    if (g_nFailAfter >= 0 && g_nFailAfter-- == 0)
        return nullptr;
    // malloc(0) may return null, which would pass for a failure.
    void* p = std::malloc(nBytes ? nBytes : 1);
    if (p)
        ++g_nLiveBlocks;
    return p;
}

void allocation_functions::Free(void* p) noexcept {
    if (p) {
        --g_nLiveBlocks;
        std::free(p);
    }
}
