// The page's rows as the text a copy puts on the clipboard, built by the same row model as
// a paint, so that both say the same.
#pragma once

#include "PageRows.h"

#include <functional>
#include <string>

// The value of the host's line nLineIndex at bar nBar.
using LineValueSource = std::function<float(int nBar, int nLineIndex)>;

// Text of the code page, each row a line ended by CR LF: the header as drawn (empty without
// a cursor), then for every line of the list, however many, its text, a tab and its value
// text as drawn without the mark, a tab and "OK" where the mark shows, and with a pinned
// bar a tab and the pinned bar's value text, a tab and the difference. A tab or line end
// inside a line's text becomes a space, which keeps each row on a line and each text in its
// column. A list without lines copies the empty-list message. pFormats: the lines' formats,
// as CPageRows takes them.
std::string CopiedRowsText(const CStringList& lines, const CArgLineItemArray* pItems,
                           const SPageCursor* pCursor, const SPageCursor* pPinned,
                           const LineValueSource& value,
                           const CValueFormatArray* pFormats = nullptr);
