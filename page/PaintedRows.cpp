#include "PaintedRows.h"

#include <algorithm>

namespace {

long long FloorDiv(long long a, long long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

} // namespace

SRowRange PaintedRows(HDC hDC, int nFirstY, int nPitch, int nRows) {
    const SRowRange all = {0, nRows};
    RECT rcClip;
    const int nClip = ::GetClipBox(hDC, &rcClip);
    if (nClip != SIMPLEREGION && nClip != COMPLEXREGION)
        return all;
    if (::GetGraphicsMode(hDC) != GM_COMPATIBLE || ::GetMapMode(hDC) != MM_TEXT)
        return all;
    const UINT nAlign = ::GetTextAlign(hDC);
    TEXTMETRICA tm;
    if (nAlign == GDI_ERROR || (nAlign & TA_UPDATECP) || !::GetTextMetricsA(hDC, &tm))
        return all;
    // The text cell of a row at y spans [y - nAbove, y + nBelow).
    long long nAbove = 0;
    long long nBelow = tm.tmHeight;
    if ((nAlign & TA_BASELINE) == TA_BASELINE) {
        nAbove = tm.tmAscent;
        nBelow = tm.tmDescent;
    } else if (nAlign & TA_BOTTOM) {
        nAbove = tm.tmHeight;
        nBelow = 0;
    }
    // Row i shows when nFirstY + nPitch * i + nBelow > top and nFirstY + nPitch * i - nAbove
    // < bottom.
    const long long nFirst = FloorDiv(rcClip.top - nBelow - nFirstY, nPitch) + 1;
    const long long nEnd = FloorDiv(rcClip.bottom + nAbove - nFirstY - 1, nPitch) + 1;
    const auto clamp = [&](long long n) {
        return static_cast<int>(std::clamp(n, 0LL, 0LL + nRows));
    };
    return {clamp(nFirst), std::max(clamp(nFirst), clamp(nEnd))};
}
