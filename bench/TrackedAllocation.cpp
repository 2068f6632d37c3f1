/*
 * Allocate stores each request's size in front of its block and adds it to a running total, and
 * Free reads it back to subtract it. The totals are therefore the bytes asked for, without
 * headers. The peak follows the total upwards and comes down only through ResetPeak.
 */
#include "TrackedAllocation.h"

#include "tests/support/AllocationFunctions.h"

#include <cstdlib>

namespace {

std::size_t g_nCurrent = 0;
std::size_t g_nPeak = 0;

// Each block carries its size in front, so that delete knows what it frees.
constexpr std::size_t kHeader = alignof(std::max_align_t);

} // namespace

void* allocation_functions::Allocate(std::size_t nBytes) noexcept {
    auto* p = static_cast<unsigned char*>(std::malloc(nBytes + kHeader));
    if (!p)
        return nullptr;
    *reinterpret_cast<std::size_t*>(p) = nBytes;
    g_nCurrent += nBytes;
    if (g_nCurrent > g_nPeak)
        g_nPeak = g_nCurrent;
    // The header is as long as the strictest basic alignment, so the address handed out stays as
    // well aligned as malloc's own.
    return p + kHeader;
}

void allocation_functions::Free(void* pBlock) noexcept {
    if (!pBlock)
        return;
    auto* p = static_cast<unsigned char*>(pBlock) - kHeader;
    g_nCurrent -= *reinterpret_cast<std::size_t*>(p);
    std::free(p);
}

namespace tracked_allocation {

std::size_t CurrentBytes() {
    return g_nCurrent;
}
std::size_t PeakBytes() {
    return g_nPeak;
}
void ResetPeak() {
    g_nPeak = g_nCurrent;
}

} // namespace tracked_allocation
