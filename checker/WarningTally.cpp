/*
 * Each warning adds to a total and to a count under the keyword cut from its text, and the summary
 * line is built from these sums.
 */
#include "WarningTally.h"

#include "Warning.h"

namespace checker {

void CWarningTally::AddLine(const std::vector<std::string>& warnings) {
    ++m_nLines;
    if (!warnings.empty())
        ++m_nLinesWarned;
    // AddFile touches no line counter: a line with three warnings adds 3 to m_nWarnings but 1 to
    // m_nLinesWarned.
    AddFile(warnings);
}

void CWarningTally::AddFile(const std::vector<std::string>& warnings) {
    for (const std::string& strWarning : warnings)
        ++m_byKeyword[KeywordOf(strWarning)];
    m_nWarnings += static_cast<int>(warnings.size());
}

std::string CWarningTally::Text() const {
    std::string strText = u8"合计：" + std::to_string(m_nLines) + u8" 行，";
    if (m_nWarnings == 0)
        return strText + u8"没有警告\n";
    strText += std::to_string(m_nLinesWarned) + u8" 行有警告；警告 " + std::to_string(m_nWarnings) +
               u8" 个：";
    const char* pszSeparator = "";
    for (const auto& [strKeyword, nCount] : m_byKeyword) {
        strText += pszSeparator + strKeyword + " " + std::to_string(nCount) + u8" 个";
        pszSeparator = u8"、";
    }
    return strText + "\n";
}

} // namespace checker
