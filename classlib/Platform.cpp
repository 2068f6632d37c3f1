#include "Platform.h"

#include <cstdio>

namespace platform {

// The module formats with the system C runtime, as the texts it draws are defined by it
// (msvcrt's forms of NaN and infinity among them); the native build uses its own.
int FormattedLength(const char* pszFormat, va_list args) {
#ifdef _WIN32
    return _vscprintf(pszFormat, args);
#else
    return std::vsnprintf(nullptr, 0, pszFormat, args);
#endif
}

void FormatInto(char* pszBuffer, int cchBuffer, const char* pszFormat, va_list args) {
#ifdef _WIN32
    _vsnprintf(pszBuffer, static_cast<size_t>(cchBuffer), pszFormat, args);
    pszBuffer[cchBuffer - 1] = '\0';
#else
    std::vsnprintf(pszBuffer, static_cast<size_t>(cchBuffer), pszFormat, args);
#endif
}

} // namespace platform
