// A warning as the checker prints it: "警告[keyword] " and the explanation, in UTF-8. The
// keyword is a stable English word to search for.
#pragma once

#include <string>

namespace checker {

inline std::string WarningText(const char* pszKeyword, const std::string& strText) {
    return u8"警告[" + std::string(pszKeyword) + "] " + strText;
}

} // namespace checker
