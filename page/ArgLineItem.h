// One parsed observer line, and the kinds of condition a line can carry.
#pragma once

#include "classlib/Array.h"

#include <cstddef>

enum ECompareKind : int {
    kCompareNone = 0,
    kCompareAtLeast = 1, // ">="
    kCompareAtMost = 2,  // "<="
    kCompareEqual = 3,   // "=="
    kCompareRange = 4,   // "一分钟线本股票 name 在 low 至 high 之间"
};

struct SArgLineItem {
    int nLineIndex; // first: the host writes the resolved index here; -1 when unresolved
    int nBarOffset; // bars before the cursor bar; negative for bars after it
    int nCompareKind;
    float fFirstValue;  // threshold, or the range's lower bound
    float fSecondValue; // the range's upper bound
};

static_assert(sizeof(SArgLineItem) == 20);
static_assert(offsetof(SArgLineItem, nLineIndex) == 0);

using CArgLineItemArray = CArray<SArgLineItem>;

// The bar an item reads: the cursor bar less the item's offset, wrapping around in 32 bits
// as the machine does, so that no offset read from a line can overflow.
inline int BarOfItem(int nCursorBar, const SArgLineItem& item) {
    return static_cast<int>(static_cast<unsigned>(nCursorBar) -
                            static_cast<unsigned>(item.nBarOffset));
}
