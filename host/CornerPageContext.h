// The host's record of the objects that serve one corner page. The module reads only
// the words named here, at these byte offsets.
#pragma once

#include "HostServices.h"

#include <cstddef>
#include <cstring>

struct SCornerPageContext {
    void* pReserved0;
    IFormulaContext* pFormulaContext;
    IBarSeries* pBarSeries;
    IColorScheme* pColorScheme;
    IPageWindow* pPageWindow;
    void* pReserved20;
    void* pChartView; // called never; its word at byte 72 is the chart's cursor
};

static_assert(offsetof(SCornerPageContext, pFormulaContext) == 4);
static_assert(offsetof(SCornerPageContext, pBarSeries) == 8);
static_assert(offsetof(SCornerPageContext, pColorScheme) == 12);
static_assert(offsetof(SCornerPageContext, pPageWindow) == 16);
static_assert(offsetof(SCornerPageContext, pChartView) == 24);

// The host may give no context, or a context without some of its objects: each object
// comes back null then, and the caller does without it.
template <class T>
T* GetContextObject(const SCornerPageContext* pContext, T* SCornerPageContext::*pWord) {
    return pContext ? pContext->*pWord : nullptr;
}

inline IChartCursor* GetChartCursor(const SCornerPageContext* pContext) {
    constexpr std::size_t kCursorOffset = 72;
    const void* pChartView = GetContextObject(pContext, &SCornerPageContext::pChartView);
    if (!pChartView)
        return nullptr;
    IChartCursor* pCursor;
    std::memcpy(&pCursor, static_cast<const char*>(pChartView) + kCursorOffset, sizeof pCursor);
    return pCursor;
}

// The chart window that shows the page; null when the host gives none. InvalidateRect
// with a null window would repaint every window, and an editor or clipboard without it as
// owner would leave the chart live under the editor or the clipboard unwritten, so each is
// left undone then.
inline HWND GetChartWindow(const SCornerPageContext* pContext) {
    IPageWindow* pWindow = GetContextObject(pContext, &SCornerPageContext::pPageWindow);
    return pWindow ? pWindow->GetHwnd() : nullptr;
}

// The host's formula manager, reached through the context's formula context; null when
// either is missing.
inline IFormulaManager* GetFormulaManager(const SCornerPageContext* pContext) {
    IFormulaContext* pFormulas = GetContextObject(pContext, &SCornerPageContext::pFormulaContext);
    return pFormulas ? pFormulas->GetFormulaManager() : nullptr;
}
