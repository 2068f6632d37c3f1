/*
 * Puts text on the system clipboard, empties it, and names its holder when it cannot be opened.
 * Both changes go through a scope object that waits for the clipboard, throws when the wait runs
 * out, and closes it on the way out, also when a later call throws. A block of text stays this
 * code's to free until the clipboard has taken it.
 */
#include "Clipboard.h"

#include "classlib/Win32Handles.h"

#include "BoundedWait.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace devhost {

namespace {

std::runtime_error CallFailed(const char* pszCall) {
    return std::runtime_error(std::string(pszCall) + " failed with error " +
                              std::to_string(::GetLastError()));
}

// The clipboard open for the window until the end of the scope.
class CClipboardHeld {
public:
    // A constructor that throws runs no destructor, so CloseClipboard is called only after an open
    // that succeeded.
    explicit CClipboardHeld(HWND hOwner) {
        if (!OpenClipboardWithin(hOwner))
            throw std::runtime_error("the clipboard stayed held for " +
                                     std::to_string(kWaitBoundMs) + " ms, by " + ClipboardHolder());
    }
    ~CClipboardHeld() { ::CloseClipboard(); }
    CClipboardHeld(const CClipboardHeld&) = delete;
    CClipboardHeld& operator=(const CClipboardHeld&) = delete;
};

// A movable block holding the bytes, or an exception.
HGLOBAL GlobalCopy(const void* pData, size_t nBytes) {
    // SetClipboardData needs memory allocated as movable.
    HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (!hMemory)
        throw CallFailed("GlobalAlloc");
    const CGlobalLock lock(hMemory);
    if (!lock.Data()) {
        ::GlobalFree(hMemory);
        throw CallFailed("GlobalLock");
    }
    std::memcpy(lock.Data(), pData, nBytes);
    return hMemory;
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
    // A window handle has 32 significant bits even in a 64-bit program, so the cast loses nothing.
    std::snprintf(szWindow, sizeof szWindow, "window 0x%lX",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hWnd)));
    return szWindow + std::string(" of process ") + std::to_string(dwProcess) + ", thread " +
           std::to_string(dwThread) +
           (dwProcess == ::GetCurrentProcessId() ? " (this process)" : "");
}

void SetClipboardText(const std::wstring& text) {
    // The clipboard's owner while text is put on it: SetClipboardData fails on a clipboard
    // opened without one.
    const CWindowHandle owner(
        ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    if (!owner.IsValid())
        throw CallFailed("CreateWindowEx of the clipboard's owner");
    // Declared after the owner, so the clipboard is closed before its window is destroyed.
    const CClipboardHeld clipboard(owner.Get());
    // Emptying makes the window that opened the clipboard its owner, so it must come before
    // SetClipboardData.
    if (!::EmptyClipboard())
        throw CallFailed("EmptyClipboard");
    // The size counts the terminator: "ab" takes 3 units, 6 bytes.
    HGLOBAL hMemory = GlobalCopy(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    if (!::SetClipboardData(CF_UNICODETEXT, hMemory)) {
        ::GlobalFree(hMemory); // the clipboard owns it only once it took it
        throw CallFailed("SetClipboardData");
    }
}

void EmptyTheClipboard() {
    const CClipboardHeld clipboard(nullptr);
    if (!::EmptyClipboard())
        throw CallFailed("EmptyClipboard");
}

} // namespace devhost
