// Painting the page: the background, then either the empty-list message or the cursor
// bar's date and time and one row per observer line with its value, for what the device
// context's clip box lets show.
#include "PageLayout.h"
#include "PaintClip.h"
#include "TarvimoCornerPage.h"
#include "PageTexts.h"
#include "ValueText.h"
#include "VisiblePrefix.h"
#include "classlib/DC.h"
#include "host/CornerPageContext.h"
#include "classlib/EntryPoint.h"

#include <cstring>

namespace {

constexpr int kBackgroundRole = 1;
constexpr int kTextRole = 0;

int Length(const char* psz) {
    return static_cast<int>(std::strlen(psz));
}

} // namespace

// What the host does not give is left out and the rest is painted as always: without the
// colour scheme no fill and the device context's own text colour; without the bar series
// or the cursor no header and no values; a line whose name could not be looked up shows as
// unresolved.
void __stdcall CTarvimoCornerPage::Draw(HDC hDC) {
    CallInModuleState([&] {
        CDC* pDC = CDC::FromHandle(hDC);
        if (!pDC)
            return;
        IColorScheme* pColors = GetContextObject(m_pContext, &SCornerPageContext::pColorScheme);
        if (pColors)
            pDC->FillSolidRect(&m_rcPage, pColors->GetColor(kBackgroundRole));
        if (m_arrItems.GetSize() != m_listObservers.GetCount())
            ParseArgLines();
        pDC->SetBkMode(TRANSPARENT);
        if (pColors)
            pDC->SetTextColor(pColors->GetColor(kTextRole));

        const int x = m_rcPage.left + kMargin;
        if (m_listObservers.IsEmpty()) {
            pDC->TextOut(x, m_rcPage.top + kMargin, kEmptyListText, Length(kEmptyListText));
            return;
        }
        // A parse that could not reach the host's line index leaves the table out of step;
        // no row has its item then.
        const bool bItems = m_arrItems.GetSize() == m_listObservers.GetCount();

        IBarSeries* pBars = GetContextObject(m_pContext, &SCornerPageContext::pBarSeries);
        IChartCursor* pCursor = pBars ? GetChartCursor(m_pContext) : nullptr;
        const int nCursorBar = pCursor ? pCursor->GetCursorBar() : 0;
        char szText[kValueTextSize];
        if (pCursor) {
            const unsigned nDate = pBars->GetBarDate(nCursorBar);
            const unsigned nTime = pBars->GetBarTime(nCursorBar);
            pDC->TextOut(x, m_rcPage.top + kMargin, szText, FormatBarStamp(nDate, nTime, szText));
        }

        TEXTMETRICA tm;
        const TEXTMETRICA* ptm = ::GetTextMetricsA(pDC->m_hDC, &tm) ? &tm : nullptr;
        const int nPitch = RowPitch(ptm);
        const int nFirstY = m_rcPage.top + kMargin + nPitch;
        const CPaintClip clip(pDC->m_hDC, ptm);
        const long long nTextLimit = clip.TextLimit();
        const SRowRange rows = clip.Rows(nFirstY, nPitch, m_listObservers.GetCount());
        POSITION pos = m_listObservers.GetHeadPosition();
        for (int i = 0; i < rows.nFirst; ++i)
            m_listObservers.GetNext(pos);
        for (int i = rows.nFirst; i < rows.nEnd; ++i) {
            const CString& strLine = m_listObservers.GetNext(pos);
            const int y = nFirstY + nPitch * i;
            const SVisiblePrefix shown =
                VisiblePrefix(pDC->m_hDC, strLine, strLine.GetLength(), nTextLimit - x);
            if (x < nTextLimit)
                pDC->TextOut(x, y, strLine, shown.nBytes);
            // The value follows the whole line; a line cut short reaches the limit already.
            const int xValue = x + ValueOffset(shown.nWidth);
            if (xValue >= nTextLimit)
                continue;

            // Only -1 means unresolved: any other index the host wrote goes back to it as is.
            const SArgLineItem* pItem = bItems ? &m_arrItems[i] : nullptr;
            if (!pItem || pItem->nLineIndex == -1) {
                pDC->TextOut(xValue, y, kUnresolvedText, Length(kUnresolvedText));
                continue;
            }
            if (!pCursor)
                continue;
            const float fValue =
                pBars->GetLineValue(BarOfItem(nCursorBar, *pItem), pItem->nLineIndex);
            pDC->TextOut(xValue, y, szText, FormatValueText(*pItem, fValue, szText));
        }
    });
}
