// The copy command: the page's rows, every one, on the clipboard as text.
#include "CopiedRows.h"
#include "TarvimoCornerPage.h"
#include "classlib/ClipboardPut.h"
#include "host/CornerPageContext.h"

// Read as a paint reads them, at the moment of the command. Without the chart window there
// is no owner for the clipboard, and a clipboard that cannot be written is left as it was;
// nothing is shown either way.
void CTarvimoCornerPage::CopyRows() {
    HWND hChart = GetChartWindow(m_pContext);
    if (!hChart)
        return;
    if (m_arrItems.GetSize() != m_listObservers.GetCount())
        ParseArgLines();
    IBarSeries* pBars = GetContextObject(m_pContext, &SCornerPageContext::pBarSeries);
    SPageCursor cursor = {};
    const bool bCursor = ReadCursor(pBars, cursor);
    const SPageCursor* pPinned = bCursor ? PinnedBar(pBars) : nullptr;
    const bool bItems = m_arrItems.GetSize() == m_listObservers.GetCount();
    const std::string text = CopiedRowsText(
        m_listObservers, bItems ? &m_arrItems : nullptr, bCursor ? &cursor : nullptr, pPinned,
        [pBars](int nBar, int nLineIndex) { return pBars->GetLineValue(nBar, nLineIndex); });
    PutClipboardText(hChart, text.data(), text.size());
}
