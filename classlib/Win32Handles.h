// The owners of the kinds of Win32 handle that must be given back, and the scoped states
// that must be ended: written once for the module, the development host and the tests.
#pragma once

#include "UniqueHandle.h"

#include <windows.h>

// A kernel handle (file, event, process, thread), closed with CloseHandle. Both null and
// INVALID_HANDLE_VALUE mean none.
struct SKernelHandleTraits {
    using Handle = HANDLE;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h && h != INVALID_HANDLE_VALUE; }
    static bool Close(Handle h) { return ::CloseHandle(h) != 0; }
};
using CKernelHandle = CUniqueHandle<SKernelHandleTraits>;

// A search of FindFirstFile, ended with FindClose.
struct SFindHandleTraits {
    using Handle = HANDLE;
    static Handle None() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Handle h) { return h != INVALID_HANDLE_VALUE; }
    static bool Close(Handle h) { return ::FindClose(h) != 0; }
};
using CFindHandle = CUniqueHandle<SFindHandleTraits>;

// A GDI object made here, deleted at the end (after any CSelectObject made later).
template <class H> struct SGdiObjectTraits {
    using Handle = H;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return ::DeleteObject(h) != 0; }
};
template <class H> using CGdiObject = CUniqueHandle<SGdiObjectTraits<H>>;

// A DC made here, deleted with DeleteDC.
struct SDcTraits {
    using Handle = HDC;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return ::DeleteDC(h) != 0; }
};
using CDcHandle = CUniqueHandle<SDcTraits>;

// A memory DC compatible with the screen.
inline CDcHandle CreateMemoryDC() {
    return CDcHandle(::CreateCompatibleDC(nullptr));
}

// A window made here, destroyed with DestroyWindow.
struct SWindowTraits {
    using Handle = HWND;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return ::DestroyWindow(h) != 0; }
};
using CWindowHandle = CUniqueHandle<SWindowTraits>;

// A menu loaded or made here, destroyed with DestroyMenu.
struct SMenuTraits {
    using Handle = HMENU;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return ::DestroyMenu(h) != 0; }
};
using CMenuHandle = CUniqueHandle<SMenuTraits>;

// The clipboard, open for the life of the object when OpenClipboard succeeded.
class CClipboardOpen {
public:
    explicit CClipboardOpen(HWND hOwner) noexcept : m_bOpen(::OpenClipboard(hOwner) != FALSE) {}
    ~CClipboardOpen() {
        if (m_bOpen)
            ::CloseClipboard();
    }
    CClipboardOpen(const CClipboardOpen&) = delete;
    CClipboardOpen& operator=(const CClipboardOpen&) = delete;

    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

// A global memory block, locked for the life of the object.
class CGlobalLock {
public:
    explicit CGlobalLock(HGLOBAL hMemory) noexcept
        : m_hMemory(hMemory), m_p(hMemory ? ::GlobalLock(hMemory) : nullptr) {}
    ~CGlobalLock() {
        if (m_p)
            ::GlobalUnlock(m_hMemory);
    }
    CGlobalLock(const CGlobalLock&) = delete;
    CGlobalLock& operator=(const CGlobalLock&) = delete;

    void* Data() const { return m_p; }

private:
    HGLOBAL m_hMemory;
    void* m_p;
};

// A GDI object selected into a DC, the one it replaced selected again at the end.
class CSelectObject {
public:
    CSelectObject(HDC hDC, HGDIOBJ hObject) noexcept
        : m_hDC(hDC), m_hOld(::SelectObject(hDC, hObject)) {}
    ~CSelectObject() {
        if (m_hOld)
            ::SelectObject(m_hDC, m_hOld);
    }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};
