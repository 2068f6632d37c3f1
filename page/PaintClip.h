// What of a paint can show inside the device context's clip box: rows of text whose cells
// lie wholly outside it, and the part of a line right of it, are neither measured, fetched
// nor drawn, so that a paint of 100,000 lines, or of a line of 50 MB, costs what a paint
// of what is in view costs.
#pragma once

#include "PageRows.h"

#include <windows.h>

class CPaintClip {
public:
    // ptm: the metrics of the DC's font, null when the DC gave none. An empty clip region
    // shows no row. A DC whose clip box says nothing (a metafile DC may have none) or whose
    // text cells cannot be placed from the coordinates alone (text at the current position,
    // a mapping other than pixels, a world transform, no metrics) shows every row, and
    // every line whole.
    CPaintClip(HDC hDC, const TEXTMETRICA* ptm);

    // Rows i in [0, nRows) put their text at y = nFirstY + nPitch * i (nPitch > 0).
    SRowRange Rows(int nFirstY, int nPitch, int nRows) const;

    // A text that starts at this x or right of it cannot show. Past the clip box's right
    // edge by the font's widest character, which is more than any glyph reaches back left
    // of where its character starts; none for text aligned at its centre or right, or read
    // right to left, which does not run rightwards from its x.
    long long TextLimit() const { return m_nTextLimit; }

private:
    enum class EClip { kUnknown, kEmpty, kBox };
    EClip m_eClip = EClip::kUnknown;
    RECT m_rcBox = {0, 0, 0, 0};
    // The text cell of a row at y spans [y - m_nAbove, y + m_nBelow).
    long long m_nAbove = 0;
    long long m_nBelow = 0;
    long long m_nTextLimit;
};
