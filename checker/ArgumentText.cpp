/*
 * Goes from the ANSI code page through UTF-16 to UTF-8 on Windows, asking for each size before
 * filling the buffer, and returns the argument unchanged elsewhere.
 */
#include "ArgumentText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace checker {

std::string ArgumentText(const char* pszArgument) {
#ifdef _WIN32
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, pszArgument, -1, nullptr, 0);
    // The count includes the terminator, so 1 is an empty argument and 0 a failed conversion.
    if (nWide <= 1)
        return "";
    std::wstring wide(static_cast<size_t>(nWide), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, pszArgument, -1, &wide[0], nWide);
    const int nUtf8 =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(nUtf8), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], nUtf8, nullptr, nullptr);
    utf8.pop_back(); // the terminator
    return utf8;
#else
    return pszArgument;
#endif
}

} // namespace checker
