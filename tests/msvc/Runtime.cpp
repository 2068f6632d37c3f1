// What the compiler expects of a C runtime, for a program that has none.

#include "Report.h"
#include "Win32.h"

extern "C" {

// The marker that floating-point code is linked in.
int _fltused = 0;

// Copies and fills that the compiler writes as calls.
void* __cdecl memcpy(void* pTo, const void* pFrom, unsigned int nBytes) {
    auto* pbTo = static_cast<unsigned char*>(pTo);
    const auto* pbFrom = static_cast<const unsigned char*>(pFrom);
    for (unsigned int i = 0; i < nBytes; ++i)
        pbTo[i] = pbFrom[i];
    return pTo;
}

void* __cdecl memset(void* pTo, int nByte, unsigned int nBytes) {
    auto* pbTo = static_cast<unsigned char*>(pTo);
    for (unsigned int i = 0; i < nBytes; ++i)
        pbTo[i] = static_cast<unsigned char>(nByte);
    return pTo;
}

// The abstract classes' tables point here; reached only through a broken table.
int __cdecl _purecall() {
    Fail(CText("a pure virtual operation was called"));
    ExitProcess(3);
}

} // extern "C"
