// Through UTF-16, as Windows converts every code page.
#include "CharConversion.h"

#include <windows.h>

#include <cstring>

namespace platform {

namespace {

// Utf16Le would come out as 936 here, so Append handles it on both sides before asking for a code
// page.
UINT CodePage(Encoding eEncoding) {
    return eEncoding == Encoding::Utf8 ? CP_UTF8 : 936;
}

} // namespace

struct CCharConverter::SState {
    Encoding eTo;
    Encoding eFrom;
};

CCharConverter::CCharConverter(Encoding eTo, Encoding eFrom)
    : m_pState(std::make_unique<SState>(SState{eTo, eFrom})) {}

CCharConverter::~CCharConverter() = default;

bool CCharConverter::Append(const char* pData, std::size_t nSize, std::string& out) {
    const Encoding eTo = m_pState->eTo;
    const Encoding eFrom = m_pState->eFrom;
    wchar_t wide[2];
    int nWide = 0;
    if (eFrom == Encoding::Utf16Le) {
        // One UTF-16 unit, or two for a surrogate pair; a larger size would also overrun wide.
        if (nSize != 2 && nSize != 4)
            return false;
        std::memcpy(wide, pData, nSize);
        nWide = static_cast<int>(nSize / 2);
    } else {
        // The flag makes malformed bytes fail instead of being replaced. Input that needs more
        // than two units fails as well, with 0, since wide has no room for it.
        nWide = ::MultiByteToWideChar(CodePage(eFrom), MB_ERR_INVALID_CHARS, pData,
                                      static_cast<int>(nSize), wide, 2);
        if (nWide == 0)
            return false;
    }
    // Windows keeps wchar_t low byte first, so the units are already in the target's byte order.
    if (eTo == Encoding::Utf16Le) {
        out.append(reinterpret_cast<const char*>(wide), static_cast<std::size_t>(nWide) * 2);
        return true;
    }
    // UTF-8 takes neither the flag nor the default character.
    const bool bUtf8 = eTo == Encoding::Utf8;
    char bytes[8];
    BOOL bDefaultUsed = FALSE;
    const int nBytes =
        ::WideCharToMultiByte(CodePage(eTo), bUtf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, nWide, bytes,
                              sizeof bytes, nullptr, bUtf8 ? nullptr : &bDefaultUsed);
    // A character missing from code page 936 still gives a positive count, for the default
    // character put in its place; only bDefaultUsed tells.
    if (nBytes <= 0 || bDefaultUsed)
        return false;
    out.append(bytes, static_cast<std::size_t>(nBytes));
    return true;
}

} // namespace platform
