// The observer lines this host's page shows, with what each row must show at the chart's
// cursor bar, worked out from the chart's own values.
#pragma once

#include "PaintRecord.h"

struct SObserverRow {
    const char* pszLine; // UTF-8, as written in the observer file (in code page 936)
    const char* pszName; // what the host is asked to find
    int nLineIndex;      // the chart's index of that name, -1 when it has none
    int nBarOffset;
    bool bMarked; // whether the value earns "   OK"
};

// The rows in their order on the page.
struct SRowList {
    const SObserverRow* rows[8];
    int nCount;
};

// The observer file holding these rows' lines.
CText ObserverFile(const SRowList& list);

// The paint of a page at (left, top, right, bottom) showing these rows; bPinned when the
// cursor bar itself is pinned to compare with, so that each value is followed by a
// difference of +0.000.
CText ExpectedPaint(const SRowList& list, const RECT& rcPage, const CPageFont& font,
                    bool bPinned = false);

// The host calls of that paint; bParse when the page resolves its names first.
CText ExpectedPaintCalls(const SRowList& list, bool bParse, bool bPinned = false);

// The host calls of reading the chart for these rows: the cursor bar, the pinned bar's
// stamp, the values.
CText ExpectedChartCalls(const SRowList& list, bool bPinned);

// What the page's copy puts on the clipboard for these rows, no bar pinned.
CText ExpectedCopy(const SRowList& list);

// The host calls of a parse.
CText ExpectedParseCalls(const SRowList& list);
