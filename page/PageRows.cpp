#include "PageRows.h"

#include "Condition.h"
#include "PageTexts.h"

#include <cmath>
#include <cstring>

int RowPitch(int nHeight, int nExternalLeading) {
    const int nLine = nHeight + nExternalLeading;
    return nLine > kLeastPitch ? nLine : kLeastPitch;
}

// Widths up to 130 give 150; a width of 131 gives 151.
int ValueOffset(int nLineWidth) {
    return nLineWidth + kValueGap > kMinValueOffset ? nLineWidth + kValueGap : kMinValueOffset;
}

SPlacedText EmptyListMessage(const SPageFrame& frame) {
    return {frame.nLeft + kMargin, frame.nTop + kMargin, kEmptyListText,
            static_cast<int>(std::strlen(kEmptyListText))};
}

SPlacedText CursorHeader(const SPageFrame& frame, const SPageCursor& cursor,
                         const SPageCursor* pPinned, char (&szText)[kValueTextSize]) {
    const int nLength = pPinned ? FormatComparedStamps(cursor.nDate, cursor.nTime, pPinned->nDate,
                                                       pPinned->nTime, szText)
                                : FormatBarStamp(cursor.nDate, cursor.nTime, szText);
    return {frame.nLeft + kMargin, frame.nTop + kMargin, szText, nLength};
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
             false,
             {0, 0, nullptr, 0},
             {0, 0, nullptr, 0}};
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
    const SValueFormat format = m_pFormats ? (*m_pFormats)[nIndex] : kThreeDecimals;
    m_row.value.nLength = FormatValueText(fValue, m_row.bMark, m_szValue, format);
    if (m_pPinned)
        ComparePinned(*pItem, fValue, format);
    return m_row;
}

// Asked of the host only for a row whose difference can show, as the value itself is; a
// value cut short at the limit leaves no room after it. The pinned bar's value is the
// line's, in its format, and so is the difference.
void CPageRows::ComparePinned(const SArgLineItem& item, float fValue, SValueFormat format) {
    const SVisiblePrefix shown = m_source.ShownPrefix(m_row.value.pch, m_row.value.nLength,
                                                      m_frame.nTextLimit - m_row.value.x);
    const int x = m_row.value.x + shown.nWidth + kValueGap;
    if (shown.nBytes < m_row.value.nLength || x >= m_frame.nTextLimit)
        return;
    const float fPinned = m_source.LineValue(BarOfItem(m_pPinned->nBar, item), item.nLineIndex);
    m_row.pinned = {0, 0, m_szPinned, FormatValueText(fPinned, false, m_szPinned, format)};
    // A difference with a value that is no number would be no number either.
    if (std::isfinite(fValue) && std::isfinite(fPinned))
        m_row.difference = {x, m_row.value.y, m_szDifference,
                            FormatDifference(fValue, fPinned, m_szDifference, format)};
}
