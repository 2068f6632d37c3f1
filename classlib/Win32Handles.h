// One small owner for each kind of Win32 handle or state that must be given back: written
// once for the module, the development host and the tests.
#pragma once

#include <windows.h>

// A kernel handle (file, event, process, thread), closed with CloseHandle. Both null and
// INVALID_HANDLE_VALUE mean none.
class CKernelHandle {
public:
    explicit CKernelHandle(HANDLE h = nullptr) noexcept : m_h(h) {}
    ~CKernelHandle() { Reset(); }
    CKernelHandle(const CKernelHandle&) = delete;
    CKernelHandle& operator=(const CKernelHandle&) = delete;

    bool IsValid() const { return m_h && m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }
    // Closes the handle now; false when closing failed.
    bool Close() noexcept {
        const bool bClosed = !IsValid() || ::CloseHandle(m_h);
        m_h = nullptr;
        return bClosed;
    }
    void Reset(HANDLE h = nullptr) noexcept {
        Close();
        m_h = h;
    }

private:
    HANDLE m_h;
};

// A search of FindFirstFile, ended with FindClose.
class CFindHandle {
public:
    explicit CFindHandle(HANDLE h) noexcept : m_h(h) {}
    ~CFindHandle() {
        if (IsValid())
            ::FindClose(m_h);
    }
    CFindHandle(const CFindHandle&) = delete;
    CFindHandle& operator=(const CFindHandle&) = delete;

    bool IsValid() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};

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

// A GDI object made here, deleted at the end (after any CSelectObject made later).
template <class H> class CGdiObject {
public:
    explicit CGdiObject(H h) noexcept : m_h(h) {}
    ~CGdiObject() {
        if (m_h)
            ::DeleteObject(m_h);
    }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    H Get() const { return m_h; }

private:
    H m_h;
};

// A memory DC compatible with the screen, deleted at the end.
class CMemoryDC {
public:
    CMemoryDC() noexcept : m_hDC(::CreateCompatibleDC(nullptr)) {}
    ~CMemoryDC() {
        if (m_hDC)
            ::DeleteDC(m_hDC);
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    HDC Get() const { return m_hDC; }

private:
    HDC m_hDC;
};
