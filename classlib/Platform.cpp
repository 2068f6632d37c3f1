#include "Platform.h"

#include <cstdio>

#include <array>

namespace platform {

#ifdef _WIN32
bool IsLeadByte(unsigned char ch) {
    static const std::array<bool, 256> s_leadBytes = [] {
        std::array<bool, 256> leadBytes = {};
        for (int i = 0; i < 256; ++i)
            leadBytes[static_cast<size_t>(i)] = ::IsDBCSLeadByte(static_cast<BYTE>(i)) != 0;
        return leadBytes;
    }();
    return s_leadBytes[ch];
}
#endif

// The module formats with the system C runtime, as the texts it draws are defined by it
// (msvcrt's forms of NaN and infinity among them); the native build uses its own.
void FormatInto(char* pszBuffer, int cchBuffer, const char* pszFormat, va_list args) {
#ifdef _WIN32
    _vsnprintf(pszBuffer, static_cast<size_t>(cchBuffer), pszFormat, args);
    pszBuffer[cchBuffer - 1] = '\0';
#else
    std::vsnprintf(pszBuffer, static_cast<size_t>(cchBuffer), pszFormat, args);
#endif
}

} // namespace platform
