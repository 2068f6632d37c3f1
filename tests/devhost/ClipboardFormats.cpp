// Prints what the clipboard holds, for a test that reads it from outside Wine: the formats
// in the order enumerated (those put there first, those the system makes of them after),
// then the bytes of its Unicode text and of its text of the code page, in hexadecimal,
// without their terminators. Exits 1 when the clipboard stays held.
#include "devhost/Clipboard.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

void PrintHex(const char* pszName, const unsigned char* p, size_t nBytes) {
    std::printf("%s:", pszName);
    for (size_t i = 0; i < nBytes; ++i)
        std::printf("%02x", p[i]);
    std::printf("\n");
}

} // namespace

int main() {
    if (!devhost::OpenClipboardWithin(nullptr)) {
        std::fprintf(stderr, "the clipboard stayed held: %s\n", devhost::ClipboardHolder().c_str());
        return 1;
    }
    std::printf("formats:");
    for (UINT nFormat = 0; (nFormat = ::EnumClipboardFormats(nFormat)) != 0;)
        std::printf(" %u", nFormat);
    std::printf("\n");
    const HANDLE hWide = ::GetClipboardData(CF_UNICODETEXT);
    const auto* pwsz = hWide ? static_cast<const wchar_t*>(::GlobalLock(hWide)) : nullptr;
    PrintHex("unicode", reinterpret_cast<const unsigned char*>(pwsz),
             pwsz ? std::wcslen(pwsz) * sizeof(wchar_t) : 0);
    if (pwsz)
        ::GlobalUnlock(hWide);
    const HANDLE hText = ::GetClipboardData(CF_TEXT);
    const auto* psz = hText ? static_cast<const char*>(::GlobalLock(hText)) : nullptr;
    PrintHex("text", reinterpret_cast<const unsigned char*>(psz), psz ? std::strlen(psz) : 0);
    if (psz)
        ::GlobalUnlock(hText);
    ::CloseClipboard();
    return 0;
}
