// A visible top-level window standing in for the host's chart window, for tests that read
// what the page invalidates and that need the editor's owner.
#pragma once

#include <windows.h>

// The chart window: records what it is asked to erase and paint.
struct CChartWindow {
    CChartWindow() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TarvimoTestChart";
        ::RegisterClassA(&wc);
        hWnd = ::CreateWindowExA(0, "TarvimoTestChart", "chart", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 800, 600, nullptr, nullptr, wc.hInstance, this);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::UpdateWindow(hWnd);
    }
    ~CChartWindow() { ::DestroyWindow(hWnd); }

    // The region the window was asked to repaint since the last call, and whether erasing.
    RECT TakeUpdate(bool& bErase) {
        RECT rc = {0, 0, 0, 0};
        ::GetUpdateRect(hWnd, &rc, FALSE);
        bErased = false;
        ::UpdateWindow(hWnd);
        bErase = bErased;
        return rc;
    }

    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
        auto* pSelf = reinterpret_cast<CChartWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (nMessage == WM_ERASEBKGND && pSelf) {
            pSelf->bErased = true;
            return 1;
        }
        return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
    }

    HWND hWnd;
    bool bErased = false;
};
