// The guards of function-local statics, on one INIT_ONCE in each guard. libstdc++'s own
// wait on a condition variable of winpthread, which brings in its whole thread support
// (about 28 KB of the module) for the few statics the module has.
//
// Linked into the module itself: these definitions replace libstdc++'s. As the C++ ABI
// has it, the guard is 64 bits, and its first byte, which the compiler's code reads before
// each call, becomes nonzero once the object is made. The INIT_ONCE sits in the upper half;
// both halves start as zero bits, as INIT_ONCE_STATIC_INIT is. A thread that comes while
// another makes the object waits in InitOnceBeginInitialize; when a constructor throws, the
// next thread to come makes it again.
#include <windows.h>

#include <cxxabi.h>
#include <exception>

namespace {

static_assert(sizeof(__cxxabiv1::__guard) == 8 && sizeof(INIT_ONCE) <= 4,
              "an INIT_ONCE fits beside the first byte of a guard");

PINIT_ONCE OnceOf(__cxxabiv1::__guard* pGuard) {
    return reinterpret_cast<PINIT_ONCE>(reinterpret_cast<char*>(pGuard) + 4);
}

} // namespace

extern "C" int __cxxabiv1::__cxa_guard_acquire(__guard* pGuard) {
    BOOL bPending = FALSE;
    // Fails only for flags that are wrong.
    if (!::InitOnceBeginInitialize(OnceOf(pGuard), 0, &bPending, nullptr))
        std::terminate();
    return bPending ? 1 : 0;
}

extern "C" void __cxxabiv1::__cxa_guard_release(__guard* pGuard) noexcept {
    __atomic_store_n(reinterpret_cast<char*>(pGuard), 1, __ATOMIC_RELEASE);
    ::InitOnceComplete(OnceOf(pGuard), 0, nullptr);
}

extern "C" void __cxxabiv1::__cxa_guard_abort(__guard* pGuard) noexcept {
    ::InitOnceComplete(OnceOf(pGuard), INIT_ONCE_INIT_FAILED, nullptr);
}
