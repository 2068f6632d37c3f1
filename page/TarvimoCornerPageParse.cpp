#include "ArgLineParser.h"
#include "FormatRuleFile.h"
#include "ObserverFilePath.h"
#include "TarvimoCornerPage.h"
#include "host/CornerPageContext.h"

void CTarvimoCornerPage::ParseArgLines() {
    IFormulaManager* pFormulaManager = GetFormulaManager(m_pContext);
    IFormulaLineIndex* pLineIndex = pFormulaManager ? pFormulaManager->GetLineIndex() : nullptr;
    if (!pLineIndex) {
        // Nothing to look the names up with: the table stays out of step with any lines, so
        // the next paint parses again, and meanwhile every line shows as unresolved.
        m_arrItems.SetSize(0, -1);
        m_arrFormats.SetSize(0, -1);
        return;
    }
    // The formats first: a table that cannot grow leaves the items out of step too.
    m_arrFormats.SetSize(m_listObservers.GetCount(), -1);
    m_arrItems.SetSize(m_listObservers.GetCount(), -1);
    int i = 0;
    for (POSITION pos = m_listObservers.GetHeadPosition(); pos; ++i) {
        SArgLineItem& item = m_arrItems[i];
        const CString strName = ParseArgLine(m_listObservers.GetNext(pos), item);
        // Looked up here, once a parse, so that a paint costs no more than without rules.
        m_arrFormats[i] =
            FormatOfName(m_formatRules, std::string_view(strName.GetString(),
                                                         static_cast<size_t>(strName.GetLength())));
        // The host writes the resolved index straight into the item; it holds -1 here.
        pLineIndex->FindLine(strName, &item.nLineIndex, kFindLineFlags);
    }
}

const CValueFormatArray* CTarvimoCornerPage::LineFormats() const {
    return m_arrFormats.GetSize() == m_listObservers.GetCount() ? &m_arrFormats : nullptr;
}

// A file that cannot be read leaves three decimals everywhere, and nothing is said: the
// file is optional. Memory for its bytes is another matter: that fails the call, as the
// list's own would. A page without a list's path has no folder to look in.
void CTarvimoCornerPage::ReadFormatFile() {
    if (m_strObserverFile.IsEmpty())
        m_formatRules = SFormatRules();
    else
        LoadFormatRules(FormatFilePath(m_strObserverFile), m_formatRules);
}
