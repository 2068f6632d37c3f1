#include "ArgLineParser.h"
#include "TarvimoCornerPage.h"
#include "host/CornerPageContext.h"

namespace {

constexpr int kFindLineFlags = 2;

} // namespace

void CTarvimoCornerPage::ParseArgLines() {
    m_arrItems.SetSize(m_listObservers.GetCount(), -1);
    IFormulaLineIndex* pLineIndex =
        m_pContext->pFormulaContext->GetFormulaManager()->GetLineIndex();
    int i = 0;
    for (POSITION pos = m_listObservers.GetHeadPosition(); pos; ++i) {
        SArgLineItem& item = m_arrItems[i];
        const CString strName = ParseArgLine(m_listObservers.GetNext(pos), item);
        // The host writes the resolved index straight into the item; it holds -1 here.
        pLineIndex->FindLine(strName, &item.nLineIndex, kFindLineFlags);
    }
}
