/*
 * Forwards drawing calls to the system on the wrapped handle. FromHandle reuses the temporary
 * wrapper the current module state's map holds for a handle, and adds one only when there is none.
 */
#include "DC.h"

#include "ModuleState.h"

#include <memory>

CDC* CDC::FromHandle(HDC hDC) {
    if (!hDC)
        return nullptr;
    CHandleMap& map = AfxGetModuleState()->m_mapDCs;
    if (CObject* pObject = map.LookupTemporary(hDC))
        return static_cast<CDC*>(pObject);
    auto pDC = std::make_unique<CDC>();
    pDC->m_hDC = hDC;
    return static_cast<CDC*>(map.AddTemporary(hDC, std::move(pDC)));
}

void CDC::FillSolidRect(const RECT* pRect, COLORREF clr) {
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, pRect, nullptr, 0, nullptr);
}

int CDC::SetBkMode(int nBkMode) {
    // The leading :: is needed: unqualified, the name would find this method.
    return ::SetBkMode(m_hDC, nBkMode);
}

COLORREF CDC::SetTextColor(COLORREF clr) {
    return ::SetTextColor(m_hDC, clr);
}

BOOL CDC::TextOut(int x, int y, const char* pszText, int nCount) {
    return ::TextOutA(m_hDC, x, y, pszText, nCount);
}
