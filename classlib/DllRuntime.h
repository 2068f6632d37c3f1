// What the module itself adds to the compiler's runtime linked into it, so that a host may
// load and unload the module again and again: a heap that goes with the module, and the
// runtime's per-thread and one-time state kept in Win32 objects the module gives back. The
// module's entry point (DllModule.cpp) starts both before the C runtime starts and ends them
// after it has ended.
#pragma once

#include <windows.h>

namespace dllruntime {

// The heap behind malloc, free and the rest in the module (DllHeap.cpp).
bool StartHeap();
void EndHeap();
// For the fault-injection build, whose tests walk the heap for blocks left behind.
HANDLE Heap();

// The TLS index of the C++ runtime's exception state (DllThreadState.cpp).
bool StartThreadState();
// Frees the calling thread's exception state; for a thread that is ending.
void EndThread();
// The exception state of threads still running is on the module's heap and goes with it.
void EndThreadState();

} // namespace dllruntime
