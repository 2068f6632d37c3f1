// The C runtime's allocation functions for everything linked into the module, on a heap of
// the module's own that is destroyed when the module is unloaded. The runtime pieces keep
// blocks for the life of the process: libstdc++'s emergency pool for exceptions (about 19 KB)
// and winpthread's state of each static mutex (of libgcc's unwinder and of the guard of
// function-local statics). In the process heap they would pile up at every reload.
//
// Linked into the module itself, so that these definitions, not msvcrt's, are the ones its
// code and the static runtime libraries call. No block may pass between this heap and
// msvcrt's: the module imports none of msvcrt's functions that allocate or free.
#include "DllRuntime.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

HANDLE g_hHeap = nullptr;

void* Failed() {
    errno = ENOMEM;
    return nullptr;
}

} // namespace

bool dllruntime::StartHeap() {
    g_hHeap = ::HeapCreate(0, 0, 0);
    return g_hHeap != nullptr;
}

void dllruntime::EndHeap() {
    ::HeapDestroy(g_hHeap);
    g_hHeap = nullptr;
}

HANDLE dllruntime::Heap() {
    return g_hHeap;
}

extern "C" void* malloc(size_t nBytes) {
    void* p = ::HeapAlloc(g_hHeap, 0, nBytes);
    return p ? p : Failed();
}

extern "C" void* calloc(size_t nCount, size_t nSize) {
    if (nSize != 0 && nCount > SIZE_MAX / nSize)
        return Failed();
    void* p = ::HeapAlloc(g_hHeap, HEAP_ZERO_MEMORY, nCount * nSize);
    return p ? p : Failed();
}

extern "C" void* realloc(void* p, size_t nBytes) {
    if (!p)
        return malloc(nBytes);
    if (nBytes == 0) {
        // As msvcrt's realloc does.
        free(p);
        return nullptr;
    }
    void* pNew = ::HeapReAlloc(g_hHeap, 0, p, nBytes);
    return pNew ? pNew : Failed();
}

extern "C" void free(void* p) {
    if (p)
        ::HeapFree(g_hHeap, 0, p);
}

// winpthread names threads with it and frees the copy with free.
extern "C" char* strdup(const char* psz) {
    const size_t nBytes = std::strlen(psz) + 1;
    void* pCopy = malloc(nBytes);
    return pCopy ? static_cast<char*>(std::memcpy(pCopy, psz, nBytes)) : nullptr;
}
