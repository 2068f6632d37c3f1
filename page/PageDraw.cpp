// Painting the page: the background, then either the empty-list message or the cursor
// bar's date and time and one row per observer line with its value.
#include "TarvimoCornerPage.h"
#include "ValueText.h"
#include "classlib/DC.h"
#include "host/CornerPageContext.h"
#include "plugin/EntryPoint.h"

#include <cstring>

namespace {

constexpr int kBackgroundRole = 1;
constexpr int kTextRole = 0;
constexpr int kMargin = 10;
// Rows start 30, 50, 70 and so on below the page's top edge; the header sits at 10, so it keeps
// the same distance of 20 to the first row.
constexpr int kFirstRow = 30;
constexpr int kRowPitch = 20;
constexpr int kValueGap = 20;
constexpr int kMinValueOffset = 150;

int Length(const char* psz) {
    return static_cast<int>(std::strlen(psz));
}

} // namespace

void __stdcall CTarvimoCornerPage::Draw(HDC hDC) {
    CallInModuleState([&] {
        CDC* pDC = CDC::FromHandle(hDC);
        IColorScheme* pColors = m_pContext->pColorScheme;
        pDC->FillSolidRect(&m_rcPage, pColors->GetColor(kBackgroundRole));
        // Reset empties the item table and leaves the list alone, so differing counts mean the
        // table must be rebuilt before the rows index it. A changed line with an equal count goes
        // unnoticed here; the editor command covers that by calling ParseArgLines itself.
        if (m_arrItems.GetSize() != m_listObservers.GetCount())
            ParseArgLines();
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(pColors->GetColor(kTextRole));

        const int x = m_rcPage.left + kMargin;
        if (m_arrItems.GetSize() == 0) {
            pDC->TextOut(x, m_rcPage.top + kMargin, kEmptyListText, Length(kEmptyListText));
            return;
        }

        IBarSeries* pBars = m_pContext->pBarSeries;
        const int nCursorBar = GetChartCursor(*m_pContext)->GetCursorBar();
        char szText[kValueTextSize];
        const unsigned nDate = pBars->GetBarDate(nCursorBar);
        const unsigned nTime = pBars->GetBarTime(nCursorBar);
        // FormatBarStamp fills szText and returns its length before TextOut runs; the rows below
        // reuse the buffer once this text is drawn.
        pDC->TextOut(x, m_rcPage.top + kMargin, szText, FormatBarStamp(nDate, nTime, szText));

        int i = 0;
        for (POSITION pos = m_listObservers.GetHeadPosition(); pos; ++i) {
            const CString& strLine = m_listObservers.GetNext(pos);
            const int y = m_rcPage.top + kFirstRow + kRowPitch * i;
            pDC->TextOut(x, y, strLine, strLine.GetLength());
            SIZE extent = {0, 0};
            ::GetTextExtentPoint32A(pDC->m_hDC, strLine, strLine.GetLength(), &extent);
            const int nValueOffset =
                extent.cx + kValueGap > kMinValueOffset ? extent.cx + kValueGap : kMinValueOffset;

            const SArgLineItem& item = m_arrItems[i];
            // GetNext has already moved pos and the loop header steps i, so continue keeps line
            // and item paired.
            if (item.nLineIndex == -1) {
                pDC->TextOut(x + nValueOffset, y, kUnresolvedText, Length(kUnresolvedText));
                continue;
            }
            const float fValue = pBars->GetLineValue(BarOfItem(nCursorBar, item), item.nLineIndex);
            pDC->TextOut(x + nValueOffset, y, szText, FormatValueText(item, fValue, szText));
        }
    });
}
