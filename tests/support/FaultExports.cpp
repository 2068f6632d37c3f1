// Extra exports of the fault-injection build of the module, through which a test steers
// the module's own allocator.
#include "FailingAllocation.h"

extern "C" void FaultsFailAfter(int nAfter) {
    failing_allocation::FailAfter(nAfter);
}
extern "C" long FaultsLiveBlocks() {
    return failing_allocation::LiveBlocks();
}
extern "C" long FaultsAttempts() {
    return failing_allocation::Attempts();
}
