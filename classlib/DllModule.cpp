// Entry point of a module built on the class library: start-up at load, shut-down at
// unload. Linked into the module itself, not into the class library, so that the system
// runtime's default entry point cannot be chosen in its place.
#include "WinApp.h"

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
