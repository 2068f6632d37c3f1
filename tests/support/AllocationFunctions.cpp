/*
 * Routes the plain, array, sized and nothrow forms of global operator new and delete to Allocate
 * and Free, so that one allocator sees both ends of a block's life.
 */
#include "AllocationFunctions.h"

#include <new>

namespace {

// The throwing forms must not return null, so a refused block becomes std::bad_alloc here.
void* AllocateOrThrow(std::size_t nBytes) {
    if (void* p = allocation_functions::Allocate(nBytes))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocation_functions::Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocation_functions::Allocate(n);
}
void operator delete(void* p) noexcept {
    allocation_functions::Free(p);
}
void operator delete[](void* p) noexcept {
    allocation_functions::Free(p);
}
// The size is dropped, as Free takes the pointer alone.
void operator delete(void* p, std::size_t) noexcept {
    allocation_functions::Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    allocation_functions::Free(p);
}
// Runs when a constructor throws after a nothrow new.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    allocation_functions::Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    allocation_functions::Free(p);
}
