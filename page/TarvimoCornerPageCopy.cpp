// The copy command: the page's rows, every one, on the clipboard as text.
#include "CopiedRows.h"
#include "TarvimoCornerPage.h"
#include "classlib/ClipboardPut.h"
#include "host/CornerPageContext.h"

// Read as a paint reads them, at the moment of the command, with the chart window as the
// clipboard's owner. A clipboard that cannot be written is left as it was, and nothing is
// shown.
void CTarvimoCornerPage::CopyRows(HWND hChart) {
    if (m_arrItems.GetSize() != m_listObservers.GetCount())
        ParseArgLines();
    const SChartReading chart = ReadChart();
    IBarSeries* pBars = chart.pBars;
    const std::string text = CopiedRowsText(
        m_listObservers, ItemsInStep(), chart.bCursor ? &chart.cursor : nullptr, chart.pPinned,
        [pBars](int nBar, int nLineIndex) { return pBars->GetLineValue(nBar, nLineIndex); },
        LineFormats());
    PutClipboardText(hChart, text.data(), text.size());
}
