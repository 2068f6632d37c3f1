#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

int g_nFailAfter = -1;
long g_nLiveBlocks = 0;
long g_nAttempts = 0;

void* Allocate(std::size_t nBytes) noexcept {
    ++g_nAttempts;
    if (g_nFailAfter >= 0 && g_nFailAfter-- == 0)
        return nullptr;
    void* p = std::malloc(nBytes ? nBytes : 1);
    if (p)
        ++g_nLiveBlocks;
    return p;
}

void Free(void* p) noexcept {
    if (p) {
        --g_nLiveBlocks;
        std::free(p);
    }
}

void* AllocateOrThrow(std::size_t nBytes) {
    if (void* p = Allocate(nBytes))
        return p;
    throw std::bad_alloc();
}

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

void* operator new(std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
