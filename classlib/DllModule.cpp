// Entry point of a module built on the class library: start-up at load, shut-down at
// unload. Linked into the module itself, not into the class library, so that the system
// runtime's default entry point cannot be chosen in its place.
#include "DllRuntime.h"
#include "WinApp.h"

// The C runtime's entry point of a DLL (mingw-w64's crtdll.c): it runs the static
// constructors, DllMain, and at unload the static destructors and atexit functions.
extern "C" BOOL WINAPI DllMainCRTStartup(HANDLE hDllHandle, DWORD dwReason, LPVOID pReserved);

namespace {

bool StartRuntime() {
    if (!dllruntime::StartHeap())
        return false;
    if (dllruntime::StartThreadState())
        return true;
    dllruntime::EndHeap();
    return false;
}

void EndRuntime() {
    dllruntime::EndThreadState();
    dllruntime::EndHeap();
}

} // namespace

// The module's real entry point (-Wl,--entry, classlib/CMakeLists.txt): the C runtime runs
// inside what DllRuntime.h adds to it, from before its first allocation to after its last.
extern "C" BOOL WINAPI DllModuleEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved) {
    if (dwReason == DLL_PROCESS_ATTACH && !StartRuntime())
        return FALSE;
    const BOOL bResult = DllMainCRTStartup(hInstance, dwReason, pReserved);
    if (dwReason == DLL_THREAD_DETACH)
        dllruntime::EndThread();
    // A start-up that failed has shut the C runtime down again. At process exit (pReserved
    // set) the system takes everything back, and the threads it ended may hold the heap.
    if ((dwReason == DLL_PROCESS_ATTACH && !bResult) ||
        (dwReason == DLL_PROCESS_DETACH && !pReserved))
        EndRuntime();
    return bResult;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        try {
            return AfxInitDllModule(hInstance);
        } catch (...) {
            return FALSE;
        }
    case DLL_PROCESS_DETACH:
        try {
            AfxTermDllModule();
        } catch (...) {
        }
        return TRUE;
    default:
        return TRUE;
    }
}
