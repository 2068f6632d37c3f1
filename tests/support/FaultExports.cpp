// Extra exports of the fault-injection build of the module, through which a test steers
// the module's own allocator and its file calls.
#include "FailingAllocation.h"
#include "FailingFileCalls.h"
#include "classlib/DllRuntime.h"

extern "C" void FaultsFailAfter(int nAfter) {
    failing_allocation::FailAfter(nAfter);
}
extern "C" long FaultsLiveBlocks() {
    return failing_allocation::LiveBlocks();
}
extern "C" long FaultsAttempts() {
    return failing_allocation::Attempts();
}
// The heap behind all of the module's allocations, the C++ runtime's own among them, which
// the counts above do not see.
extern "C" HANDLE FaultsHeap() {
    return dllruntime::Heap();
}

extern "C" void FaultsFailFileCall(long nAfter, unsigned long dwError, int bShort) {
    failing_file_calls::FailAfter(nAfter, dwError, bShort != 0);
}
extern "C" long FaultsFileCalls() {
    return failing_file_calls::Calls();
}
