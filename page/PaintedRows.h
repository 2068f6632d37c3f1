// Which rows of a long list a paint can show: rows of text whose cells lie wholly outside
// the device context's clip box are neither measured, fetched nor drawn, so that a paint
// of 100,000 lines costs what a paint of the rows in view costs.
#pragma once

#include <windows.h>

struct SRowRange {
    int nFirst; // the first row that may show
    int nEnd;   // one past the last
};

// Rows i in [0, nRows) put their text at y = nFirstY + nPitch * i (nPitch > 0). A DC whose
// clip box says nothing (a metafile DC may have none) or whose text cells cannot be placed
// from y alone (text at the current position, a mapping other than pixels, a world
// transform) shows every row.
SRowRange PaintedRows(HDC hDC, int nFirstY, int nPitch, int nRows);
