// The host's chart window: the page's editor is owned by it, its menu is shown on it, and
// it keeps what the page invalidates. Shown, as a hidden window keeps no update region.
#pragma once

#include "Win32.h"

class CChartWindow {
public:
    CChartWindow();
    ~CChartWindow();
    CChartWindow(const CChartWindow&) = delete;
    CChartWindow& operator=(const CChartWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    // The region invalidated since the last call, then painted; bErased tells whether the
    // background was to be erased with it.
    RECT TakeUpdate(bool& bErased);

private:
    static LRESULT __stdcall Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
};
