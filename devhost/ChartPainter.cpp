/*
 * Works out which bars fit a width, which bar lies under a pixel, and draws them. Each bar takes a
 * column of fixed width, so a wider area shows more bars, not wider ones. Painting goes from back
 * to front: background, grid, candles, averages, cursor line. The price range comes from the
 * visible bars alone, so the same bar can change height when the view moves. BarAt and PaintChart
 * must agree on the margin and the pitch, or the mouse would pick a neighbouring bar.
 */
#include "ChartPainter.h"

#include "classlib/Win32Handles.h"

#include <algorithm>
#include <cmath>

namespace devhost {

namespace {

// From one candle's left edge to the next: 5 pixels of candle and 2 of gap, so a width of 960
// holds 137 bars.
constexpr int kBarPitch = 7;
constexpr int kCandleWidth = 5;
constexpr int kMargin = 4; // between the area's left edge and the first candle

// A pen made for one drawing step and selected for it.
class CSelectPen {
public:
    CSelectPen(HDC hDC, COLORREF clr, int nStyle = PS_SOLID)
        : m_pen(::CreatePen(nStyle, 1, clr)), m_select(hDC, m_pen.Get()) {}

private:
    // The pen is declared first, so it exists before it is selected and is destroyed after the
    // selection.
    CGdiObject<HPEN> m_pen;
    CSelectObject m_select;
};

// Maps the low price to the bottom of the rectangle and the high to its top. With prices 10 to 20
// over rows 20 to 520, 15 gives 520 - 250 = 270.
class CPriceScale {
public:
    CPriceScale(const RECT& rc, float fLow, float fHigh) : m_rc(rc), m_fLow(fLow), m_fHigh(fHigh) {}
    int Y(float fPrice) const {
        // Bars that all have one price would divide by zero; a span of 1 puts that price on the
        // bottom row.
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
        // A bar without a value breaks the line: the next value only moves the pen, so nothing is
        // drawn across the gap.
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

int BarsThatFit(int nTotalBars, int nWidth) {
    // However narrow the area, one bar is asked for, but no more than exist.
    return std::min(nTotalBars, std::max(1, nWidth / kBarPitch));
}

} // namespace

SChartView ChartViewFor(int nCursorBar, int nTotalBars, int nWidth) {
    const int nCount = BarsThatFit(nTotalBars, nWidth);
    // About three quarters of the view lies before the cursor: with 300 bars, 137 fitting and the
    // cursor at 200, the first is 200 - 102 = 98. The clamp stops the view at either end of the
    // bars.
    const int nFirst = std::clamp(nCursorBar - nCount * 3 / 4, 0, std::max(0, nTotalBars - nCount));
    return {nFirst, nCount};
}

SChartView ChartViewKeeping(const SChartView& view, int nCursorBar, int nTotalBars, int nWidth) {
    // With 137 bars from 98 the last one shown is 234; a cursor at 235 moves the first to 99, and
    // one at 97 moves it to 97.
    const int nCount = BarsThatFit(nTotalBars, nWidth);
    int nFirst = view.nFirstBar;
    if (nCursorBar < nFirst)
        nFirst = nCursorBar;
    else if (nCursorBar >= nFirst + nCount)
        nFirst = nCursorBar - nCount + 1;
    return {std::clamp(nFirst, 0, std::max(0, nTotalBars - nCount)), nCount};
}

int BarAt(const SChartView& view, const RECT& rcArea, int x) {
    const int nOffset = x - rcArea.left - kMargin;
    // The gap after a candle belongs to that candle: offsets 0 to 6 give index 0, and 7 gives 1.
    const int nIndex = nOffset < 0 ? 0 : nOffset / kBarPitch;
    return view.nFirstBar + std::min(nIndex, view.nBarCount - 1);
}

void PaintChart(HDC hDC, const RECT& rcArea, const std::vector<SBar>& bars,
                const CFormulaIndex& index, const SChartView& view, int nCursorBar,
                const SColorScheme& colors) {
    const CGdiObject<HBRUSH> background(::CreateSolidBrush(colors.background));
    ::FillRect(hDC, &rcArea, background.Get());
    // The view's first bar is read unchecked below, so an empty list has to stop here.
    if (bars.empty())
        return;

    float fLow = bars[static_cast<size_t>(view.nFirstBar)].fLow;
    float fHigh = bars[static_cast<size_t>(view.nFirstBar)].fHigh;
    for (int i = 0; i < view.nBarCount; ++i) {
        const SBar& bar = bars[static_cast<size_t>(view.nFirstBar + i)];
        fLow = std::min(fLow, bar.fLow);
        fHigh = std::max(fHigh, bar.fHigh);
    }
    const RECT rcPrices = {rcArea.left + kMargin, rcArea.top + 20, rcArea.right - kMargin,
                           rcArea.bottom - 20};
    const CPriceScale scale(rcPrices, fLow, fHigh);

    {
        CSelectPen grid(hDC, colors.grid, PS_DOT);
        for (int i = 0; i <= 4; ++i) {
            const int y = rcPrices.top + (rcPrices.bottom - rcPrices.top) * i / 4;
            Line(hDC, rcArea.left, y, rcArea.right, y);
        }
    }

    for (int i = 0; i < view.nBarCount; ++i) {
        const SBar& bar = bars[static_cast<size_t>(view.nFirstBar + i)];
        const bool bUp = bar.fClose >= bar.fOpen;
        const int x = rcPrices.left + i * kBarPitch;
        CSelectPen pen(hDC, bUp ? colors.up : colors.down);
        // LineTo leaves out its end point, so the wick needs one more row to reach the low.
        Line(hDC, x + kCandleWidth / 2, scale.Y(bar.fHigh), x + kCandleWidth / 2,
             scale.Y(bar.fLow) + 1);
        // The extra row leaves a body one row high when open and close fall on the same row.
        RECT rcBody = {x, scale.Y(std::max(bar.fOpen, bar.fClose)), x + kCandleWidth,
                       scale.Y(std::min(bar.fOpen, bar.fClose)) + 1};
        if (bUp) {
            // Filling with the background colour hides the wick inside a rising body, which is why
            // the wick is drawn first.
            const CSelectObject brush(hDC, background.Get());
            ::Rectangle(hDC, rcBody.left, rcBody.top, rcBody.right, rcBody.bottom);
        } else {
            const CGdiObject<HBRUSH> brush(::CreateSolidBrush(colors.down));
            ::FillRect(hDC, &rcBody, brush.Get());
        }
    }
    PaintAverage(hDC, index, index.Find("MA.MA1"), view, rcPrices, scale, colors.average1);
    PaintAverage(hDC, index, index.Find("MA.MA2"), view, rcPrices, scale, colors.average2);

    if (nCursorBar >= view.nFirstBar && nCursorBar < view.nFirstBar + view.nBarCount) {
        CSelectPen pen(hDC, colors.cursor);
        const int x = rcPrices.left + (nCursorBar - view.nFirstBar) * kBarPitch + kCandleWidth / 2;
        Line(hDC, x, rcArea.top, x, rcArea.bottom);
    }
}

} // namespace devhost
