// Non-owning wrapper of a device context handle.
#pragma once

#include "Object.h"

#include <windows.h>

class CDC : public CObject {
public:
    CDC() = default;

    // A temporary wrapper of the handle, kept by the current module state until idle time.
    static CDC* FromHandle(HDC hDC);

    // Fills with a solid colour; leaves the colour as the background colour.
    void FillSolidRect(const RECT* pRect, COLORREF clr);
    int SetBkMode(int nBkMode);
    virtual COLORREF SetTextColor(COLORREF clr);
    virtual BOOL TextOut(int x, int y, const char* pszText, int nCount);

    HDC m_hDC = nullptr;
};
