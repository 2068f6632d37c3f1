// Non-owning wrapper of a window handle.
#pragma once

#include "Object.h"

#include <windows.h>

class CWnd : public CObject {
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

    HWND m_hWnd = nullptr;
};
