#include "Clipboard.h"

#include <windows.h>

#include <cstring>

namespace devhost {

namespace {

void OpenClipboardWaiting() {
    while (!::OpenClipboard(nullptr))
        ::Sleep(10);
}

} // namespace

void SetClipboardText(const std::wstring& text) {
    OpenClipboardWaiting();
    ::EmptyClipboard();
    const size_t nBytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    std::memcpy(::GlobalLock(hMemory), text.c_str(), nBytes);
    ::GlobalUnlock(hMemory);
    ::SetClipboardData(CF_UNICODETEXT, hMemory); // the clipboard owns the memory now
    ::CloseClipboard();
}

void EmptyTheClipboard() {
    OpenClipboardWaiting();
    ::EmptyClipboard();
    ::CloseClipboard();
}

} // namespace devhost
