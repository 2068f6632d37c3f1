// The global allocation functions of a program that counts its blocks: every form of
// operator new and delete, defined once (AllocationFunctions.cpp) over these two, which the
// program's counting allocator defines (FailingAllocation.cpp, bench/TrackedAllocation.cpp).
#pragma once

#include <cstddef>

namespace allocation_functions {

// A block of nBytes, or null when none is to be had.
void* Allocate(std::size_t nBytes) noexcept;
void Free(void* pBlock) noexcept;

} // namespace allocation_functions
