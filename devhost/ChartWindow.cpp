#include "ChartWindow.h"

#include "Slots.h"

#include "Canvas.h"
#include "ChartLayout.h"
#include "ChartPainter.h"
#include "DemoCommand.h"
#include "HomeDirectory.h"
#include "HostSession.h"
#include "CallSlot.h"
#include "IndicatorPicker.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>

namespace devhost {

namespace {

class CChartWindow {
public:
    CChartWindow(CHostSession& session, const std::vector<SBar>& bars, const CFormulaIndex& index,
                 int nCursorBar)
        : m_session(session), m_bars(bars), m_index(index), m_nCursorBar(nCursorBar) {}

    HWND Create() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
        wc.lpszClassName = "TarvimoDevhostChart";
        ::RegisterClassA(&wc);
        RECT rc = {0, 0, kChartWidth, kChartHeight};
        ::AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
        return ::CreateWindowExA(0, wc.lpszClassName, "Tarvimo devhost",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                 rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr,
                                 wc.hInstance, this);
    }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
        if (nMessage == WM_NCCREATE) {
            auto* pSelf = static_cast<CChartWindow*>(
                reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pSelf));
            pSelf->Attach(hWnd);
        }
        auto* pSelf = reinterpret_cast<CChartWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        return pSelf ? pSelf->OnMessage(nMessage, wParam, lParam)
                     : ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
    }

    void Attach(HWND hWnd) {
        m_hWnd = hWnd;
        m_session.Services().window.hWnd = hWnd;
        m_session.Services().cursor.nBar = m_nCursorBar;
        m_session.SetRect(kCornerPage);
        m_session.Services().manager.onPick = [this](HWND hOwner, std::string& strName) {
            return PickIndicator(hOwner, m_index, strName);
        };
        m_session.Host().onTrackPageMenu = [this](void* pItems) { ShowPageMenu(pItems); };
    }

    // The host shows the module's menu where the user clicked and hands the choice to the
    // module's command provider.
    void ShowPageMenu(void* pItems) {
        POINT pt = m_ptMenu;
        ::ClientToScreen(m_hWnd, &pt);
        const UINT nChosen = static_cast<UINT>(::TrackPopupMenu(m_session.Host().menus.back().hMenu,
                                                                TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                                pt.x, pt.y, 0, m_hWnd, nullptr));
        if (nChosen == 0)
            return;
        CHostCommandItem item(m_session.Log(), static_cast<int>(nChosen));
        CallSlot<void>(pItems, slot::kExecuteCommandItem, &item);
    }

    LRESULT OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) {
        switch (nMessage) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(m_hWnd, &ps);
            CCanvas canvas(kChartWidth, kChartHeight);
            PaintChart(canvas.DC(), canvas.Area(), m_bars, m_index,
                       ChartViewFor(m_nCursorBar, kSampleBarCount, kChartWidth), m_nCursorBar);
            m_session.Draw(canvas.DC());
            ::BitBlt(hDC, 0, 0, kChartWidth, kChartHeight, canvas.DC(), 0, 0, SRCCOPY);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1; // the paint covers everything
        case WM_KEYDOWN:
            if (wParam == VK_LEFT || wParam == VK_RIGHT) {
                m_nCursorBar =
                    std::clamp(m_nCursorBar + (wParam == VK_LEFT ? -1 : 1), 0, kSampleBarCount - 1);
                m_session.Services().cursor.nBar = m_nCursorBar;
                ::InvalidateRect(m_hWnd, nullptr, FALSE);
            }
            return 0;
        case WM_RBUTTONUP: {
            const POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (::PtInRect(&kCornerPage, pt)) {
                m_ptMenu = pt;
                m_session.OnContextMenu(static_cast<int>(lParam));
            }
            return 0;
        }
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcA(m_hWnd, nMessage, wParam, lParam);
        }
    }

    CHostSession& m_session;
    const std::vector<SBar>& m_bars;
    const CFormulaIndex& m_index;
    int m_nCursorBar;
    HWND m_hWnd = nullptr;
    POINT m_ptMenu = {0, 0};
};

} // namespace

int RunChartWindow(const SOptions& options) {
    if (!PrepareHome(options.strHome, options.strObservers, kSampleObservers))
        return 1;
    const std::vector<SBar> bars = MakeSampleBars(kSampleBarCount);
    const CFormulaIndex index(bars);
    {
        CHostSession session(options.strModule, options.strHome, bars, index);
        CChartWindow window(session, bars, index,
                            std::clamp(options.nCursorBar, 0, kSampleBarCount - 1));
        if (!window.Create()) {
            std::fprintf(stderr, "devhost: cannot create the chart window\n");
            return 1;
        }
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (session.PreTranslateMessage(&msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
                session.Idle();
        }
    }
    std::printf("observer list saved to %sSettings\\observers.txt\n", options.strHome.c_str());
    return 0;
}

} // namespace devhost
