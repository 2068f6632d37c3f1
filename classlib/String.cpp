#include "String.h"

#include "Platform.h"
#include "WhiteSpace.h"

#include <algorithm>
#include <cstring>

CString::CString(const char* psz) : m_str(psz ? psz : "") {}

CString::CString(const char* pch, int nLength) : m_str(pch, static_cast<size_t>(nLength)) {}

char CString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetLength())
        AfxThrowInvalidArgException();
    return m_str[static_cast<size_t>(nIndex)];
}

int FindOnCharacters(const char* pText, int nLength, int nFrom, int nEnd, const char* pszToken) {
    const int nToken = static_cast<int>(std::strlen(pszToken));
    if (nToken == 0)
        return -1;
    for (int i = nFrom; i < nEnd; i = NextCharacter(pText, nLength, i)) {
        if (pText[i] == pszToken[0] && nEnd - i >= nToken &&
            std::memcmp(pText + i, pszToken, static_cast<size_t>(nToken)) == 0)
            return i;
    }
    return -1;
}

int CString::Find(const char* pszSub, int nStart) const {
    const char* p = m_str.data();
    const int nLength = GetLength();
    // Walk character by character from the start: only there are the boundaries known.
    int nFrom = 0;
    while (nFrom < nStart && nFrom < nLength)
        nFrom = NextCharacter(p, nLength, nFrom);
    return FindOnCharacters(p, nLength, nFrom, nLength, pszSub);
}

CString CString::Left(int nCount) const {
    const int n = std::clamp(nCount, 0, GetLength());
    return CString(m_str.substr(0, static_cast<size_t>(n)));
}

CString CString::Mid(int nFirst) const {
    const int nStart = std::clamp(nFirst, 0, GetLength());
    return CString(m_str.substr(static_cast<size_t>(nStart)));
}

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft() {
    const auto it = std::find_if_not(m_str.begin(), m_str.end(), IsWhiteSpace);
    m_str.erase(m_str.begin(), it);
    return *this;
}

CString& CString::TrimRight() {
    const auto it = std::find_if_not(m_str.rbegin(), m_str.rend(), IsWhiteSpace);
    m_str.erase(it.base(), m_str.end());
    return *this;
}

CString& CString::operator+=(const CString& str) {
    m_str += str.m_str;
    return *this;
}

CString& CString::operator+=(const char* psz) {
    m_str += psz;
    return *this;
}
