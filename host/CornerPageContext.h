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

inline IChartCursor* GetChartCursor(const SCornerPageContext& context) {
    constexpr std::size_t kCursorOffset = 72;
    IChartCursor* pCursor;
    std::memcpy(&pCursor, static_cast<const char*>(context.pChartView) + kCursorOffset,
                sizeof pCursor);
    return pCursor;
}
