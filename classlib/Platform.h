// The few places where the portable code differs between the Windows module and the
// native build used for sanitizers and fuzzing.
#pragma once

#include <cstdarg>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
#endif

namespace platform {

// True when the byte begins a double-byte character of the ANSI code page. The native
// build has no code page to ask and uses code page 936's lead bytes.
#ifdef _WIN32
// The process's ANSI code page never changes, so it is asked once for all 256 bytes.
bool IsLeadByte(unsigned char ch);
#else
inline bool IsLeadByte(unsigned char ch) {
    return ch >= 0x81 && ch <= 0xFE;
}
#endif

// Length of the formatted text, without the terminator; negative on a bad format.
int FormattedLength(const char* pszFormat, va_list args);

// Formats into a buffer of cchBuffer bytes, which the caller sized with FormattedLength.
void FormatInto(char* pszBuffer, int cchBuffer, const char* pszFormat, va_list args);

// Opens a file as the C runtime's fopen does, with sharing that denies nothing to others.
std::FILE* OpenShared(const char* pszPath, const char* pszMode);

enum class ReplaceResult { Replaced, HeldByOther, Failed };

// Puts pszNewFile in the place of pszTarget in one step, replacing it if it exists.
ReplaceResult ReplaceFileWith(const char* pszNewFile, const char* pszTarget);

void RemoveFile(const char* pszPath);

} // namespace platform
