// The host's own drawing of the K-line chart: candles, two moving averages and the
// cursor line, in the host's colours.
#pragma once

#include "ColorScheme.h"
#include "FormulaIndex.h"
#include "SampleData.h"

#include <windows.h>

#include <vector>

namespace devhost {

// Which bars the chart shows: as many as fit its width, from the first.
struct SChartView {
    int nFirstBar;
    int nBarCount;
};

// The view that ends a few bars after the cursor.
SChartView ChartViewFor(int nCursorBar, int nTotalBars, int nWidth);
// The view of the new width that keeps its first bar, moved only as far as it must be to
// show the cursor bar; a view that stays put while the cursor moves inside it.
SChartView ChartViewKeeping(const SChartView& view, int nCursorBar, int nTotalBars, int nWidth);
// The bar drawn at x of the chart's area, clamped to the view's bars.
int BarAt(const SChartView& view, const RECT& rcArea, int x);

void PaintChart(HDC hDC, const RECT& rcArea, const std::vector<SBar>& bars,
                const CFormulaIndex& index, const SChartView& view, int nCursorBar,
                const SColorScheme& colors);

} // namespace devhost
