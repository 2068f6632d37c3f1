/*
 * Shows the sample chart in a window with the module's page in its corner, and runs until that
 * window is closed. Window messages reach the chart object through a pointer stored with the
 * window; keys and the mouse move the cursor bar, which is passed to the session before a repaint
 * is asked for. Painting draws the chart and then the page over it into one bitmap. The session
 * calls back into the window for the indicator picker and the page's menu, so those callbacks are
 * set while the window is being created, before the message loop starts.
 */
#include "ChartWindow.h"

#include "Slots.h"

#include "CallSlot.h"
#include "Canvas.h"
#include "ChartLayout.h"
#include "ChartPainter.h"
#include "IndicatorPicker.h"
#include "PageMenu.h"
#include "SampleRun.h"
#include "WineGraphics.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace devhost {

namespace {

// Keeps references to the session, bars and index, which must outlive it. The window and the
// session's callbacks hold its address, so it must stay where it was made while they are in use.
class CChartWindow {
public:
    CChartWindow(CHostSession& session, const std::vector<SBar>& bars, const CFormulaIndex& index,
                 const SOptions& options)
        : m_session(session), m_bars(bars), m_index(index), m_colors(options.colors),
          m_pageSize(options.pageSize), m_font(CreateChartFont(options.nDpi)),
          m_nCursorBar(options.nCursorBar),
          m_view(ChartViewFor(options.nCursorBar, kSampleBarCount, kChartWidth)) {}

    // The constants give the client area, and AdjustWindowRect adds the frame around it, moving
    // left and top below zero; hence the differences for width and height. Null when the window
    // could not be made.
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
    // Messages that come before WM_NCCREATE find no stored pointer and get the default handling.
    // WM_NCCREATE itself goes on to OnMessage, whose default case gives the answer that lets
    // creation continue.
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
        if (nMessage == WM_NCCREATE) {
            auto* pSelf = static_cast<CChartWindow*>(
                reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pSelf));
            // Must come before OnMessage, which uses m_hWnd, as CreateWindowExA has not returned
            // yet.
            pSelf->Attach(hWnd);
        }
        auto* pSelf = reinterpret_cast<CChartWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        return pSelf ? pSelf->OnMessage(nMessage, wParam, lParam)
                     : ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
    }

    void Attach(HWND hWnd) {
        m_hWnd = hWnd;
        m_session.Services().window.hWnd = hWnd;
        // The whole page is the starting value that OnSize compares with, so the session hears of
        // a rectangle only when the window cuts the page.
        m_rcPage = PageRect(m_pageSize);
        m_session.Services().manager.onPick = [this](HWND hOwner, std::string& strName) {
            return PickIndicator(hOwner, m_index, strName);
        };
        m_session.Host().onTrackPageMenu = [this](void* pItems) { ShowPageMenu(pItems); };
    }

    // The host shows the module's menu where the user clicked and hands the choice to the
    // module's command provider.
    // The items' ids, in order, are said first, so that whoever drives the window can find
    // an item by its id.
    void ShowPageMenu(void* pItems) {
        // The click was stored in client coordinates, while the menu is placed on the screen.
        POINT pt = m_ptMenu;
        ::ClientToScreen(m_hWnd, &pt);
        // Needs the host to have recorded this menu before it calls back, as the newest entry is
        // taken.
        const STrackPageMenuCall& menu = m_session.Host().menus.back();
        std::string ids;
        for (const SMenuItem& item : menu.items)
            ids += " " + std::to_string(item.nId);
        std::fprintf(stderr, "devhost run: the page's menu holds the items%s\n", ids.c_str());
        const UINT nChosen = ChooseFromPageMenu(menu.hMenu, m_hWnd, pt);
        if (nChosen == 0)
            return;
        // Lives only until this function returns, so the command has to be finished with it within
        // the call.
        CHostCommandItem item(m_session.Log(), static_cast<int>(nChosen));
        CallSlot<void>(pItems, slot::kExecuteCommandItem, &item);
    }

    RECT ClientArea() const {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        return rc;
    }

    // Bars outside the chart are clamped to 0 or the last one, so the arrow keys stop at the ends.
    // An unchanged bar returns early, which spares a repaint for mouse moves within one bar.
    void MoveCursorTo(int nBar) {
        const int nNew = std::clamp(nBar, 0, kSampleBarCount - 1);
        if (nNew == m_nCursorBar)
            return;
        m_nCursorBar = nNew;
        m_view = ChartViewKeeping(m_view, m_nCursorBar, kSampleBarCount, ClientArea().right);
        // Set before the repaint, so that the page is drawn for the same bar as the chart.
        m_session.Services().cursor.nBar = m_nCursorBar;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }

    // The page keeps its size, cut to the window when the window is smaller.
    void OnSize(int nWidth, int nHeight) {
        m_view = ChartViewKeeping(m_view, m_nCursorBar, kSampleBarCount, nWidth);
        const RECT rcClient = {0, 0, nWidth, nHeight};
        // A page of 440 by 270 at (6, 6) spans 6 to 446 and 6 to 276; a client area of 300 by 200
        // cuts it to 300 and 200. With no overlap it becomes an empty rectangle at its own corner.
        const RECT rcWhole = PageRect(m_pageSize);
        RECT rcPage;
        if (!::IntersectRect(&rcPage, &rcWhole, &rcClient))
            rcPage = {rcWhole.left, rcWhole.top, rcWhole.left, rcWhole.top};
        if (!::EqualRect(&rcPage, &m_rcPage)) {
            m_rcPage = rcPage;
            m_session.SetRect(m_rcPage);
        }
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }

    void OnPaint() {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        const RECT rcClient = ClientArea();
        // Drawn off screen and copied in one go, so no half-drawn chart shows. A client area can
        // be empty, hence at least one pixel each way for the bitmap.
        CCanvas canvas(std::max(1L, rcClient.right), std::max(1L, rcClient.bottom), m_font.Get());
        PaintChart(canvas.DC(), canvas.Area(), m_bars, m_index, m_view, m_nCursorBar, m_colors);
        m_session.Draw(canvas.DC());
        ::BitBlt(hDC, 0, 0, rcClient.right, rcClient.bottom, canvas.DC(), 0, 0, SRCCOPY);
        ::EndPaint(m_hWnd, &ps);
    }

    LRESULT OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) {
        // Meaningful for the mouse messages only; the signed macros keep positions left of or
        // above the client area negative.
        const POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (nMessage) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return 1; // the paint covers everything
        case WM_SIZE:
            OnSize(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_LEFT || wParam == VK_RIGHT)
                MoveCursorTo(m_nCursorBar + (wParam == VK_LEFT ? -1 : 1));
            else if (wParam == VK_HOME)
                MoveCursorTo(0);
            else if (wParam == VK_END)
                MoveCursorTo(kSampleBarCount - 1);
            return 0;
        // The mouse over the chart moves the cursor; over the page it leaves it, so that
        // the page can be reached for its menu.
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
            if (!::PtInRect(&m_rcPage, pt))
                MoveCursorTo(BarAt(m_view, ClientArea(), pt.x));
            return 0;
        case WM_RBUTTONUP:
            if (::PtInRect(&m_rcPage, pt)) {
                // Stored first, because the menu may be shown from within OnContextMenu, and
                // ShowPageMenu reads the point.
                m_ptMenu = pt;
                m_session.OnContextMenu(static_cast<int>(lParam));
            }
            return 0;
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
    const SColorScheme m_colors;
    const SIZE m_pageSize;
    const CGdiObject<HFONT> m_font; // the chart font at the display's DPI
    int m_nCursorBar;
    SChartView m_view;
    HWND m_hWnd = nullptr;
    // The visible part of the page in client coordinates; it also decides whether the mouse is
    // over the page or the chart.
    RECT m_rcPage = {0, 0, 0, 0};
    POINT m_ptMenu = {0, 0};
};

// GetMessageA gives 0 for WM_QUIT and -1 for an error, and both end the loop. The session sees
// each message first, and one it handles is not dispatched. Idle runs after a dispatched message
// once the queue is empty.
void RunMessageLoop(CHostSession& session) {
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

// A window manager too: without one, Wine waits 2 s at every closing window and gives a new
// window no keyboard focus.
const char kWithoutAScreen[] =
    "(without a screen: Xvfb :99 &, DISPLAY=:99 and a window manager, openbox &)";

} // namespace

int RunChartWindow(const SOptions& options) {
    if (UsesNullGraphicsDriver()) {
        std::fprintf(stderr,
                     "devhost run: Wine's graphics driver here is the null one, which shows no "
                     "window. Run it with Wine's X11 driver on an X display:\n"
                     "  TARVIMO_WINE_GRAPHICS=x11 scripts/wine-run build/win32/devhost.exe run\n"
                     "with DISPLAY set %s.\n",
                     kWithoutAScreen);
        return 1;
    }
    const CSampleRun run(options);
    if (!run.PrepareHome())
        return 1;
    std::string before;
    // Read before the session starts, so that ReportList at the end has the earlier list to
    // compare with.
    const bool bHadList = run.Home().ReadList(before);
    {
        // The inner block ends the window object first and the session next, both before the list
        // is reported and while run still exists.
        const std::unique_ptr<CHostSession> pSession = run.StartSession();
        CChartWindow window(*pSession, run.Bars(), run.Index(), options);
        if (!window.Create()) {
            // Wine's X11 driver with no X server to talk to refuses every window.
            std::fprintf(stderr,
                         "devhost run: cannot create the chart window: Wine's X11 driver reached "
                         "no X display. Set DISPLAY to a running X server %s and run it again.\n",
                         kWithoutAScreen);
            return 1;
        }
        RunMessageLoop(*pSession);
    }
    run.Home().ReportList(bHadList, before);
    return 0;
}

} // namespace devhost
