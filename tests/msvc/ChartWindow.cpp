/*
 * Shows an 800 by 600 window and reports what has been invalidated in it. TakeUpdate reads the
 * pending rectangle and then forces the paint, during which Proc notes an erase request in
 * g_bErased.
 */
#include "ChartWindow.h"

namespace {

constexpr char kClassName[] = "TarvimoMsvcHostChart";
// Set by the window procedure; one chart window exists at a time.
bool g_bErased = false;

HINSTANCE ThisProgram() {
    return GetModuleHandleA(nullptr);
}

} // namespace

CChartWindow::CChartWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = ThisProgram();
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    m_hWnd = CreateWindowExA(0, kClassName, "chart", win32::kOverlappedWindow | win32::kVisible, 0,
                             0, 800, 600, nullptr, nullptr, wc.hInstance, nullptr);
    // Paints at once, so that the first TakeUpdate does not report the new window's own area.
    UpdateWindow(m_hWnd);
}

CChartWindow::~CChartWindow() {
    DestroyWindow(m_hWnd);
    // A class can be unregistered only after its windows are gone.
    UnregisterClassA(kClassName, ThisProgram());
}

RECT CChartWindow::TakeUpdate(bool& bErased) {
    RECT rc = {0, 0, 0, 0};
    // Must come before UpdateWindow, which empties the region; the 0 keeps the query itself from
    // erasing.
    GetUpdateRect(m_hWnd, &rc, 0);
    g_bErased = false;
    UpdateWindow(m_hWnd);
    bErased = g_bErased;
    return rc;
}

LRESULT __stdcall CChartWindow::Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (nMessage == win32::kWmEraseBkgnd) {
        g_bErased = true;
        return 1;
    }
    return DefWindowProcA(hWnd, nMessage, wParam, lParam);
}
