// Painting the page: the background, then the texts of the page's rows for what the
// device context's clip box lets show.
#include "PageRows.h"
#include "PaintClip.h"
#include "TarvimoCornerPage.h"
#include "VisiblePrefix.h"
#include "classlib/DC.h"
#include "host/CornerPageContext.h"
#include "classlib/EntryPoint.h"

namespace {

constexpr int kBackgroundRole = 1;
constexpr int kTextRole = 0;

// Widths in the DC's font, values from the host's bar series.
class CPaintRowSource final : public IPageRowSource {
public:
    CPaintRowSource(HDC hDC, IBarSeries* pBars) : m_hDC(hDC), m_pBars(pBars) {}

    SVisiblePrefix ShownPrefix(const char* pchLine, int nLength, long long nRoom) override {
        return VisiblePrefix(m_hDC, pchLine, nLength, nRoom);
    }
    float LineValue(int nBar, int nLineIndex) override {
        return m_pBars->GetLineValue(nBar, nLineIndex);
    }

private:
    HDC m_hDC;
    IBarSeries* m_pBars;
};

void PutText(CDC& dc, const SPlacedText& text) {
    dc.TextOut(text.x, text.y, text.pch, text.nLength);
}

} // namespace

// What the host does not give is left out and the rest is painted as always: without the
// colour scheme no fill and the device context's own text colour; without the bar series
// or the cursor no header and no values; a line whose name could not be looked up shows as
// unresolved; a pinned bar whose bar the host cannot be asked about is left out too.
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

        TEXTMETRICA tm;
        const TEXTMETRICA* ptm = ::GetTextMetricsA(pDC->m_hDC, &tm) ? &tm : nullptr;
        const CPaintClip clip(pDC->m_hDC, ptm);
        const SPageFrame frame = {
            m_rcPage.left, m_rcPage.top,
            ptm ? RowPitch(ptm->tmHeight, ptm->tmExternalLeading) : kLeastPitch, clip.TextLimit()};
        if (m_listObservers.IsEmpty()) {
            PutText(*pDC, EmptyListMessage(frame));
            return;
        }

        const SChartReading chart = ReadChart();
        if (chart.bCursor) {
            char szHeader[kValueTextSize];
            PutText(*pDC, CursorHeader(frame, chart.cursor, chart.pPinned, szHeader));
        }
        CPaintRowSource source(pDC->m_hDC, chart.pBars);
        CPageRows rows(m_listObservers, ItemsInStep(), chart.bCursor ? &chart.cursor : nullptr,
                       frame, source, chart.pPinned, LineFormats());
        rows.ForEach(clip.Rows(RowY(frame, 0), frame.nPitch, m_listObservers.GetCount()),
                     [&](const SPageRow& row) {
                         if (row.bLineShown)
                             PutText(*pDC, row.line);
                         if (row.eValue != ERowValue::kNone)
                             PutText(*pDC, row.value);
                         if (row.difference.pch)
                             PutText(*pDC, row.difference);
                     });
    });
}
