/*
 * Injects no fault: returns 0 and leaves the byte count unchanged.
 */
#include "FileCallFault.h"

namespace platform::fs {

unsigned long InjectedFault(Call, std::size_t&) {
    return 0;
}

} // namespace platform::fs
