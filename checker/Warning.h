// A warning as the checker prints it: "警告[keyword] " and the explanation, in UTF-8. The
// keyword is a stable English word to search for.
#pragma once

#include <string>

namespace checker {

inline std::string WarningText(const char* pszKeyword, const std::string& strText) {
    return u8"警告[" + std::string(pszKeyword) + "] " + strText;
}

// The keyword of a warning that WarningText made.
inline std::string KeywordOf(const std::string& strWarning) {
    const size_t nOpen = strWarning.find('[');
    return strWarning.substr(nOpen + 1, strWarning.find(']', nOpen) - nOpen - 1);
}

} // namespace checker
