// Owners of the Win32 handles this host opens: each closes its handle once, at its end.
#pragma once

#include "Win32.h"

template <class Handle, class Close> class COwned {
public:
    explicit COwned(Handle h) : m_h(h) {}
    ~COwned() {
        if (m_h)
            Close()(m_h);
    }
    COwned(const COwned&) = delete;
    COwned& operator=(const COwned&) = delete;

    Handle Get() const { return m_h; }

private:
    Handle m_h;
};

struct CDeleteDC {
    void operator()(HDC h) const { DeleteDC(h); }
};
struct CDeleteEnhMetaFile {
    void operator()(HENHMETAFILE h) const { DeleteEnhMetaFile(h); }
};
struct CCloseFile {
    void operator()(HANDLE h) const {
        if (h != Invalid())
            CloseHandle(h);
    }
    static HANDLE Invalid() { return reinterpret_cast<HANDLE>(-1); }
};

struct CDestroyMenu {
    void operator()(HMENU h) const { DestroyMenu(h); }
};

using CMemoryDC = COwned<HDC, CDeleteDC>;
using CMetafile = COwned<HENHMETAFILE, CDeleteEnhMetaFile>;
using CFile = COwned<HANDLE, CCloseFile>;
using CMenu = COwned<HMENU, CDestroyMenu>;

// An object selected into a DC for the owner's life; the one it replaced comes back.
class CSelection {
public:
    CSelection(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC), m_hOld(SelectObject(hDC, hObject)) {}
    ~CSelection() { SelectObject(m_hDC, m_hOld); }
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};
