#include "ChartPainter.h"

#include "classlib/Win32Handles.h"

#include <algorithm>
#include <cmath>

namespace devhost {

namespace {

constexpr int kBarPitch = 7;
constexpr int kCandleWidth = 5;
const COLORREF kUp = RGB(255, 60, 60);    // rising bars red, as Chinese charts draw them
const COLORREF kDown = RGB(84, 255, 255); // falling bars cyan
const COLORREF kGrid = RGB(90, 0, 0);
const COLORREF kCursor = RGB(200, 200, 200);
const COLORREF kMa1 = RGB(255, 255, 255);
const COLORREF kMa2 = RGB(255, 255, 0);

// A pen made for one drawing step and selected for it.
class CSelectPen {
public:
    CSelectPen(HDC hDC, COLORREF clr, int nStyle = PS_SOLID)
        : m_pen(::CreatePen(nStyle, 1, clr)), m_select(hDC, m_pen.Get()) {}

private:
    CGdiObject<HPEN> m_pen;
    CSelectObject m_select;
};

class CPriceScale {
public:
    CPriceScale(const RECT& rc, float fLow, float fHigh) : m_rc(rc), m_fLow(fLow), m_fHigh(fHigh) {}
    int Y(float fPrice) const {
        const float fSpan = m_fHigh > m_fLow ? m_fHigh - m_fLow : 1.0f;
        return m_rc.bottom -
               static_cast<int>(std::lround((fPrice - m_fLow) / fSpan * (m_rc.bottom - m_rc.top)));
    }

private:
    RECT m_rc;
    float m_fLow;
    float m_fHigh;
};

void Line(HDC hDC, int x1, int y1, int x2, int y2) {
    ::MoveToEx(hDC, x1, y1, nullptr);
    ::LineTo(hDC, x2, y2);
}

void PaintAverage(HDC hDC, const CFormulaIndex& index, int nLine, const SChartView& view,
                  const RECT& rc, const CPriceScale& scale, COLORREF clr) {
    CSelectPen pen(hDC, clr);
    bool bDrawing = false;
    for (int i = 0; i < view.nBarCount; ++i) {
        const float fValue = index.Value(view.nFirstBar + i, nLine);
        if (std::isnan(fValue)) {
            bDrawing = false;
            continue;
        }
        const int x = rc.left + i * kBarPitch + kCandleWidth / 2;
        if (bDrawing)
            ::LineTo(hDC, x, scale.Y(fValue));
        else
            ::MoveToEx(hDC, x, scale.Y(fValue), nullptr);
        bDrawing = true;
    }
}

} // namespace

SChartView ChartViewFor(int nCursorBar, int nTotalBars, int nWidth) {
    const int nCount = std::min(nTotalBars, std::max(1, nWidth / kBarPitch));
    const int nFirst = std::clamp(nCursorBar - nCount * 3 / 4, 0, std::max(0, nTotalBars - nCount));
    return {nFirst, nCount};
}

void PaintChart(HDC hDC, const RECT& rcArea, const std::vector<SBar>& bars,
                const CFormulaIndex& index, const SChartView& view, int nCursorBar) {
    HBRUSH hBlack = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::FillRect(hDC, &rcArea, hBlack);
    if (bars.empty())
        return;

    float fLow = bars[static_cast<size_t>(view.nFirstBar)].fLow;
    float fHigh = bars[static_cast<size_t>(view.nFirstBar)].fHigh;
    for (int i = 0; i < view.nBarCount; ++i) {
        const SBar& bar = bars[static_cast<size_t>(view.nFirstBar + i)];
        fLow = std::min(fLow, bar.fLow);
        fHigh = std::max(fHigh, bar.fHigh);
    }
    const RECT rcPrices = {rcArea.left + 4, rcArea.top + 20, rcArea.right - 4, rcArea.bottom - 20};
    const CPriceScale scale(rcPrices, fLow, fHigh);

    {
        CSelectPen grid(hDC, kGrid, PS_DOT);
        for (int i = 0; i <= 4; ++i) {
            const int y = rcPrices.top + (rcPrices.bottom - rcPrices.top) * i / 4;
            Line(hDC, rcArea.left, y, rcArea.right, y);
        }
    }

    for (int i = 0; i < view.nBarCount; ++i) {
        const SBar& bar = bars[static_cast<size_t>(view.nFirstBar + i)];
        const bool bUp = bar.fClose >= bar.fOpen;
        const int x = rcPrices.left + i * kBarPitch;
        CSelectPen pen(hDC, bUp ? kUp : kDown);
        Line(hDC, x + kCandleWidth / 2, scale.Y(bar.fHigh), x + kCandleWidth / 2,
             scale.Y(bar.fLow) + 1);
        RECT rcBody = {x, scale.Y(std::max(bar.fOpen, bar.fClose)), x + kCandleWidth,
                       scale.Y(std::min(bar.fOpen, bar.fClose)) + 1};
        if (bUp) {
            const CSelectObject brush(hDC, hBlack);
            ::Rectangle(hDC, rcBody.left, rcBody.top, rcBody.right, rcBody.bottom);
        } else {
            const CGdiObject<HBRUSH> brush(::CreateSolidBrush(kDown));
            ::FillRect(hDC, &rcBody, brush.Get());
        }
    }
    PaintAverage(hDC, index, index.Find("MA.MA1"), view, rcPrices, scale, kMa1);
    PaintAverage(hDC, index, index.Find("MA.MA2"), view, rcPrices, scale, kMa2);

    if (nCursorBar >= view.nFirstBar && nCursorBar < view.nFirstBar + view.nBarCount) {
        CSelectPen pen(hDC, kCursor);
        const int x = rcPrices.left + (nCursorBar - view.nFirstBar) * kBarPitch + kCandleWidth / 2;
        Line(hDC, x, rcArea.top, x, rcArea.bottom);
    }
}

} // namespace devhost
