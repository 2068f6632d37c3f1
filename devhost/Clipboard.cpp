/*
 * Puts text on the system clipboard or empties it, in one open, change and close each time.
 * Another program may hold the clipboard, so opening is retried within a bound, and a failure
 * names the holder. While it is open here no other window can open it, so nothing slow belongs
 * between opening and closing.
 */
#include "Clipboard.h"

#include "classlib/Win32Handles.h"

#include "BoundedWait.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace devhost {

namespace {

// The holder is looked up after the last attempt, so it may differ from the one that blocked the
// earlier ones.
void OpenClipboardOrThrow() {
    if (!OpenClipboardWithin(nullptr))
        throw std::runtime_error("the clipboard stayed held for " + std::to_string(kWaitBoundMs) +
                                 " ms, by " + ClipboardHolder());
}

} // namespace

bool OpenClipboardWithin(HWND hOwner) {
    return WaitUntil([hOwner] { return ::OpenClipboard(hOwner) != FALSE; });
}

std::string ClipboardHolder() {
    const HWND hWnd = ::GetOpenClipboardWindow();
    if (!hWnd)
        return "a thread that opened it without a window (or it is closed by now)";
    DWORD dwProcess = 0;
    const DWORD dwThread = ::GetWindowThreadProcessId(hWnd, &dwProcess);
    char szWindow[32] = {};
    std::snprintf(szWindow, sizeof szWindow, "window 0x%lX",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hWnd)));
    return szWindow + std::string(" of process ") + std::to_string(dwProcess) + ", thread " +
           std::to_string(dwThread) +
           (dwProcess == ::GetCurrentProcessId() ? " (this process)" : "");
}

void SetClipboardText(const std::wstring& text) {
    OpenClipboardOrThrow();
    ::EmptyClipboard();
    // Room for the terminator too: "ab" takes 3 * 2 = 6 bytes.
    const size_t nBytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    {
        // The inner block ends the lock before the memory is handed over.
        const CGlobalLock lock(hMemory);
        std::memcpy(lock.Data(), text.c_str(), nBytes);
    }
    ::SetClipboardData(CF_UNICODETEXT, hMemory); // the clipboard owns the memory now
    ::CloseClipboard();
}

void EmptyTheClipboard() {
    OpenClipboardOrThrow();
    ::EmptyClipboard();
    ::CloseClipboard();
}

} // namespace devhost
