// The host's own drawing of the K-line chart: candles, two moving averages and the
// cursor line, in the host's colours.
#pragma once

#include "FormulaIndex.h"
#include "SampleData.h"

#include <windows.h>

#include <vector>

namespace devhost {

// How many bars the chart shows, ending a few bars after the cursor.
struct SChartView {
    int nFirstBar;
    int nBarCount;
};

SChartView ChartViewFor(int nCursorBar, int nTotalBars, int nWidth);

void PaintChart(HDC hDC, const RECT& rcArea, const std::vector<SBar>& bars,
                const CFormulaIndex& index, const SChartView& view, int nCursorBar);

} // namespace devhost
