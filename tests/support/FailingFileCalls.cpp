// Linked into the module's fault build in place of classlib/FileCallFaultNone.cpp.
#include "FailingFileCalls.h"

#include "classlib/FileCallFault.h"

namespace {

long g_nCalls = 0;
long g_nFailAt = -1;
unsigned long g_dwError = 0;
bool g_bShort = false;

} // namespace

namespace failing_file_calls {

void FailAfter(long nAfter, unsigned long dwError, bool bShort) {
    // Stored as an absolute call number: after 5 calls, FailAfter(2) gives 7, so calls 5 and 6
    // pass and the one numbered 7 is hit, once.
    g_nFailAt = nAfter < 0 ? -1 : g_nCalls + nAfter;
    g_dwError = dwError;
    g_bShort = bShort;
}

long Calls() {
    return g_nCalls;
}

} // namespace failing_file_calls

unsigned long platform::fs::InjectedFault(Call eCall, std::size_t& nBytes) {
    if (g_nCalls++ != g_nFailAt)
        return 0;
    if (!g_bShort)
        return g_dwError;
    // A single byte is not halved, as a read of 0 bytes would look like the end of the file.
    if ((eCall == Call::Read || eCall == Call::Write) && nBytes > 1)
        nBytes /= 2;
    return 0;
}
