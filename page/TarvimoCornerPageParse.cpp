#include "ArgLineParser.h"
#include "TarvimoCornerPage.h"
#include "host/CornerPageContext.h"

void CTarvimoCornerPage::ParseArgLines() {
    IFormulaManager* pFormulaManager = GetFormulaManager(m_pContext);
    IFormulaLineIndex* pLineIndex = pFormulaManager ? pFormulaManager->GetLineIndex() : nullptr;
    if (!pLineIndex) {
        // Nothing to look the names up with: the table stays out of step with any lines, so
        // the next paint parses again, and meanwhile every line shows as unresolved.
        m_arrItems.SetSize(0, -1);
        return;
    }
    m_arrItems.SetSize(m_listObservers.GetCount(), -1);
    int i = 0;
    for (POSITION pos = m_listObservers.GetHeadPosition(); pos; ++i) {
        SArgLineItem& item = m_arrItems[i];
        const CString strName = ParseArgLine(m_listObservers.GetNext(pos), item);
        // The host writes the resolved index straight into the item; it holds -1 here.
        pLineIndex->FindLine(strName, &item.nLineIndex, kFindLineFlags);
    }
}
