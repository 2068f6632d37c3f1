#include "PageRows.h"

#include "Condition.h"
#include "PageTexts.h"

#include <cstring>

int RowPitch(int nHeight, int nExternalLeading) {
    const int nLine = nHeight + nExternalLeading;
    return nLine > kLeastPitch ? nLine : kLeastPitch;
}

int ValueOffset(int nLineWidth) {
    return nLineWidth + kValueGap > kMinValueOffset ? nLineWidth + kValueGap : kMinValueOffset;
}

SPlacedText EmptyListMessage(const SPageFrame& frame) {
    return {frame.nLeft + kMargin, frame.nTop + kMargin, kEmptyListText,
            static_cast<int>(std::strlen(kEmptyListText))};
}

SPlacedText CursorHeader(const SPageFrame& frame, const SPageCursor& cursor,
                         char (&szText)[kValueTextSize]) {
    return {frame.nLeft + kMargin, frame.nTop + kMargin, szText,
            FormatBarStamp(cursor.nDate, cursor.nTime, szText)};
}

const SPageRow& CPageRows::Row(int nIndex, const CString& strLine) {
    const int x = m_frame.nLeft + kMargin;
    const int y = RowY(m_frame, nIndex);
    const SVisiblePrefix shown =
        m_source.ShownPrefix(strLine, strLine.GetLength(), m_frame.nTextLimit - x);
    m_row = {nIndex,
             x < m_frame.nTextLimit,
             {x, y, strLine, shown.nBytes},
             ERowValue::kNone,
             {x + ValueOffset(shown.nWidth), y, nullptr, 0},
             false};
    // The value follows the whole line; a line cut short reaches the limit already.
    if (m_row.value.x >= m_frame.nTextLimit)
        return m_row;
    // Only -1 means unresolved: any other index the host wrote goes back to it as is.
    const SArgLineItem* pItem = m_pItems ? &(*m_pItems)[nIndex] : nullptr;
    if (!pItem || pItem->nLineIndex == -1) {
        m_row.eValue = ERowValue::kUnresolved;
        m_row.value.pch = kUnresolvedText;
        m_row.value.nLength = static_cast<int>(std::strlen(kUnresolvedText));
        return m_row;
    }
    if (!m_pCursor)
        return m_row;
    const float fValue = m_source.LineValue(BarOfItem(m_pCursor->nBar, *pItem), pItem->nLineIndex);
    m_row.eValue = ERowValue::kValue;
    m_row.bMark = ConditionHolds(*pItem, fValue);
    m_row.value.pch = m_szValue;
    m_row.value.nLength = FormatValueText(fValue, m_row.bMark, m_szValue);
    return m_row;
}
