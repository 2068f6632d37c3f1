// The C++ runtime's one-time initialisations and per-thread exception state, kept in Win32
// objects instead of winpthread's. The runtime pieces are built for the posix thread model:
// left to themselves they run pthread_once at load (libgcc registers the module's unwind
// tables) and keep the exception state in an emulated thread_local, that is in a pthread
// key. Either makes winpthread give the thread a record of its own, with a TLS index and
// handles that it never frees: more of them at every load, until TlsAlloc fails and
// winpthread aborts the process.
//
// Linked into the module itself: these definitions replace libstdc++'s exception globals,
// and the link wraps pthread_once (-Wl,--wrap=pthread_once, classlib/CMakeLists.txt).
#include "DllRuntime.h"

#include <windows.h>

#include <pthread.h>

#include <cstdlib>
#include <cxxabi.h>
#include <exception>

// The C++ ABI's per-thread exception state, laid out as the ABI has it.
struct __cxxabiv1::__cxa_eh_globals {
    __cxa_exception* caughtExceptions;
    unsigned int uncaughtExceptions;
};

namespace {

DWORD g_nGlobalsIndex = TLS_OUT_OF_INDEXES;

BOOL CALLBACK RunInit(PINIT_ONCE, void* pInit, void**) {
    (*static_cast<void (**)()>(pInit))();
    return TRUE;
}

} // namespace

bool dllruntime::StartThreadState() {
    g_nGlobalsIndex = ::TlsAlloc();
    return g_nGlobalsIndex != TLS_OUT_OF_INDEXES;
}

void dllruntime::EndThread() {
    std::free(::TlsGetValue(g_nGlobalsIndex));
}

void dllruntime::EndThreadState() {
    ::TlsFree(g_nGlobalsIndex);
    g_nGlobalsIndex = TLS_OUT_OF_INDEXES;
}

__cxxabiv1::__cxa_eh_globals* __cxxabiv1::__cxa_get_globals() noexcept {
    // TlsGetValue clears the last error; code that throws after a failed call may still
    // want it.
    const DWORD dwError = ::GetLastError();
    auto* pGlobals = static_cast<__cxa_eh_globals*>(::TlsGetValue(g_nGlobalsIndex));
    if (!pGlobals) {
        pGlobals = static_cast<__cxa_eh_globals*>(std::calloc(1, sizeof(__cxa_eh_globals)));
        if (!pGlobals || !::TlsSetValue(g_nGlobalsIndex, pGlobals))
            std::terminate();
    }
    ::SetLastError(dwError);
    return pGlobals;
}

// In libstdc++ too both give the calling thread's state, made at its first use.
__cxxabiv1::__cxa_eh_globals* __cxxabiv1::__cxa_get_globals_fast() noexcept {
    return __cxa_get_globals();
}

static_assert(sizeof(pthread_once_t) == sizeof(INIT_ONCE) &&
                  alignof(pthread_once_t) == alignof(INIT_ONCE),
              "a pthread_once_t holds an INIT_ONCE");

// PTHREAD_ONCE_INIT and INIT_ONCE_STATIC_INIT are both all zero bits.
extern "C" int __wrap_pthread_once(pthread_once_t* pOnce, void (*pfnInit)()) {
    ::InitOnceExecuteOnce(reinterpret_cast<PINIT_ONCE>(pOnce), RunInit, &pfnInit, nullptr);
    return 0;
}
