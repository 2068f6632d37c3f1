#include "PaintClip.h"

#include <algorithm>

namespace {

long long FloorDiv(long long a, long long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Nothing limits how far right a text may show: far right of any x, and of any width
// from any x.
constexpr long long kNoLimit = 1LL << 62;

} // namespace

CPaintClip::CPaintClip(HDC hDC, const TEXTMETRICA* ptm) : m_nTextLimit(kNoLimit) {
    const int nClip = ::GetClipBox(hDC, &m_rcBox);
    // An empty clip region lets nothing show, wherever the text goes.
    if (nClip == NULLREGION) {
        m_eClip = EClip::kEmpty;
        return;
    }
    if (nClip != SIMPLEREGION && nClip != COMPLEXREGION)
        return;
    const UINT nAlign = ::GetTextAlign(hDC);
    if (!ptm || nAlign == GDI_ERROR || (nAlign & TA_UPDATECP) ||
        ::GetGraphicsMode(hDC) != GM_COMPATIBLE || ::GetMapMode(hDC) != MM_TEXT)
        return;
    m_eClip = EClip::kBox;
    m_nBelow = ptm->tmHeight;
    if ((nAlign & TA_BASELINE) == TA_BASELINE) {
        m_nAbove = ptm->tmAscent;
        m_nBelow = ptm->tmDescent;
    } else if (nAlign & TA_BOTTOM) {
        m_nAbove = ptm->tmHeight;
        m_nBelow = 0;
    }
    if ((nAlign & (TA_CENTER | TA_RIGHT | TA_RTLREADING)) == TA_LEFT)
        m_nTextLimit = 0LL + m_rcBox.right + ptm->tmMaxCharWidth;
}

SRowRange CPaintClip::Rows(int nFirstY, int nPitch, int nRows) const {
    if (m_eClip == EClip::kEmpty)
        return {0, 0};
    if (m_eClip == EClip::kUnknown)
        return {0, nRows};
    // Row i shows when nFirstY + nPitch * i + nBelow > top and nFirstY + nPitch * i - nAbove
    // < bottom.
    const long long nFirst = FloorDiv(m_rcBox.top - m_nBelow - nFirstY, nPitch) + 1;
    const long long nEnd = FloorDiv(m_rcBox.bottom + m_nAbove - nFirstY - 1, nPitch) + 1;
    const auto clamp = [&](long long n) {
        return static_cast<int>(std::clamp(n, 0LL, 0LL + nRows));
    };
    return {clamp(nFirst), std::max(clamp(nFirst), clamp(nEnd))};
}
