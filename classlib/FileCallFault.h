// Where a test build of the module makes chosen file calls fail, as its allocation functions
// make chosen allocations fail. The module itself links FileCallFaultNone.cpp, which fails
// none; the fault build links its own in its place (tests/support/FailingFileCalls.cpp).
#pragma once

#include <cstddef>

namespace platform::fs {

enum class Call { Open, Read, Write, Flush, SetEnd, Close, Query, Replace, Rename, Remove, List };

// The system error code that this call is to fail with, or 0 for none. A read or write may
// be cut short instead: nBytes then comes back smaller, and 0 is returned.
unsigned long InjectedFault(Call eCall, std::size_t& nBytes);

} // namespace platform::fs
