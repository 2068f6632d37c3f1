// Non-owning wrapper of a window handle.
#pragma once

#include "MessageMap.h"
#include "String.h"

#include <windows.h>

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    // The wrapper attached to hWnd, else a temporary one freed at idle time; null for null.
    static CWnd* FromHandle(HWND hWnd);
    // The wrapper attached to hWnd in the current module, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    BOOL Attach(HWND hWnd);
    HWND Detach();

    virtual BOOL PreTranslateMessage(MSG* pMsg);

    LRESULT SendMessage(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetWindowText(const char* pszText);
    void GetWindowText(CString& strText) const;
    // A message box owned by this window; without a caption it carries the application's
    // name.
    int MessageBox(const char* pszText, const char* pszCaption = nullptr, UINT nType = MB_OK);

    HWND m_hWnd = nullptr;
};
