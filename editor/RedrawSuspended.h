// A window's redrawing held off for the life of the object, then restored with one repaint
// of the whole window, frame and scroll bars included. A list box that repaints after each
// of many added or deleted lines takes minutes where one repaint at the end takes none.
#pragma once

#include "classlib/Wnd.h"

class CRedrawSuspended {
public:
    explicit CRedrawSuspended(CWnd& wnd) : m_wnd(wnd) { m_wnd.SendMessage(WM_SETREDRAW, FALSE); }
    ~CRedrawSuspended() {
        m_wnd.SendMessage(WM_SETREDRAW, TRUE);
        ::RedrawWindow(m_wnd.m_hWnd, nullptr, nullptr,
                       RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    CRedrawSuspended(const CRedrawSuspended&) = delete;
    CRedrawSuspended& operator=(const CRedrawSuspended&) = delete;

private:
    CWnd& m_wnd;
};
