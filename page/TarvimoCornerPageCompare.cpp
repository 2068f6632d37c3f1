// The cursor bar as the host gives it, and the bar pinned to compare it with: what a paint
// and a copy both read.
#include "TarvimoCornerPage.h"
#include "host/CornerPageContext.h"

// Reads the cursor bar and the pinned bar together through ReadChart, while the pin command fills
// its bar with the same ReadCursor. Each reading that has a cursor checks the pin again, so a
// paint or a copy can also end it.
bool CTarvimoCornerPage::ReadCursor(IBarSeries* pBars, SPageCursor& cursor) const {
    IChartCursor* pCursor = pBars ? GetChartCursor(m_pContext) : nullptr;
    if (!pCursor)
        return false;
    cursor.nBar = pCursor->GetCursorBar();
    cursor.nDate = pBars->GetBarDate(cursor.nBar);
    cursor.nTime = pBars->GetBarTime(cursor.nBar);
    return true;
}

// A mismatch in date or time at the stored index clears the flag for good; a null series leaves
// the pin set for a later reading.
const SPageCursor* CTarvimoCornerPage::PinnedBar(IBarSeries* pBars) {
    if (!m_bBarPinned || !pBars)
        return nullptr;
    m_bBarPinned = pBars->GetBarDate(m_pinnedBar.nBar) == m_pinnedBar.nDate &&
                   pBars->GetBarTime(m_pinnedBar.nBar) == m_pinnedBar.nTime;
    return m_bBarPinned ? &m_pinnedBar : nullptr;
}

CTarvimoCornerPage::SChartReading CTarvimoCornerPage::ReadChart() {
    SChartReading chart;
    chart.pBars = GetContextObject(m_pContext, &SCornerPageContext::pBarSeries);
    chart.bCursor = ReadCursor(chart.pBars, chart.cursor);
    chart.pPinned = chart.bCursor ? PinnedBar(chart.pBars) : nullptr;
    return chart;
}

// Non-null only when each list position has an element in the table; an empty list with an empty
// table counts as in step.
const CArgLineItemArray* CTarvimoCornerPage::ItemsInStep() const {
    return m_arrItems.GetSize() == m_listObservers.GetCount() ? &m_arrItems : nullptr;
}

void CTarvimoCornerPage::TogglePinnedBar(HWND) {
    if (m_bBarPinned) {
        m_bBarPinned = false;
    } else {
        IBarSeries* pBars = GetContextObject(m_pContext, &SCornerPageContext::pBarSeries);
        // Without a cursor this stays false and m_pinnedBar is not written.
        m_bBarPinned = ReadCursor(pBars, m_pinnedBar);
    }
    InvalidatePage();
}
