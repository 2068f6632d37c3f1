/*
 * Ties window handles to wrapper objects through the current module's window map, and passes text
 * and messages to the ANSI window calls. Attached wrappers are permanent entries that the map does
 * not own, while FromHandle adds temporary ones that it does.
 */
#include "Wnd.h"

#include "ModuleState.h"
#include "WinApp.h"

#include <memory>
#include <vector>

CWnd::~CWnd() {
    // Only the tie to the handle ends here; the window itself is not destroyed.
    Detach();
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    CHandleMap& map = AfxGetModuleState()->m_mapWindows;
    if (CObject* pObject = map.LookupPermanent(hWnd))
        return static_cast<CWnd*>(pObject);
    if (CObject* pObject = map.LookupTemporary(hWnd))
        return static_cast<CWnd*>(pObject);
    auto pWnd = std::make_unique<CWnd>();
    pWnd->m_hWnd = hWnd; // not attached: the map owns it and frees it at idle time
    return static_cast<CWnd*>(map.AddTemporary(hWnd, std::move(pWnd)));
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return static_cast<CWnd*>(AfxGetModuleState()->m_mapWindows.LookupPermanent(hWnd));
}

BOOL CWnd::Attach(HWND hWnd) {
    // A wrapper holds one window at a time, so a second Attach fails until Detach is called.
    if (!hWnd || m_hWnd)
        return FALSE;
    AfxGetModuleState()->m_mapWindows.SetPermanent(hWnd, this);
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd) {
        CHandleMap& map = AfxGetModuleState()->m_mapWindows;
        // A temporary wrapper has a handle but no permanent entry, and must not remove one that
        // belongs to another wrapper.
        if (map.LookupPermanent(hWnd) == this)
            map.RemovePermanent(hWnd);
        m_hWnd = nullptr;
    }
    return hWnd;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, nMessage, wParam, lParam);
}

void CWnd::SetWindowText(const char* pszText) {
    ::SetWindowTextA(m_hWnd, pszText);
}

void CWnd::GetWindowText(CString& strText) const {
    const int nLength = ::GetWindowTextLengthA(m_hWnd);
    std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
    const int nCopied = ::GetWindowTextA(m_hWnd, buffer.data(), nLength + 1);
    // The count copied is used, not the length asked for earlier, as the text may have become
    // shorter in between.
    strText = CString(buffer.data(), nCopied > 0 ? nCopied : 0);
}

int CWnd::MessageBox(const char* pszText, const char* pszCaption, UINT nType) {
    return ::MessageBoxA(m_hWnd, pszText, pszCaption ? pszCaption : AfxGetAppName(), nType);
}
