// Allocator of the class library's containers: a failed allocation raises the class
// library's memory exception rather than the standard one.
#pragma once

#include "Exceptions.h"

#include <cstddef>
#include <new>

template <class T> class CAllocator {
public:
    using value_type = T;

    CAllocator() = default;
    template <class U> CAllocator(const CAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            AfxThrowMemoryException();
        try {
            return static_cast<T*>(::operator new(n * sizeof(T)));
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }

    template <class U> bool operator==(const CAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const CAllocator<U>&) const noexcept { return false; }
};
