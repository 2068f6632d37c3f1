// One character at a time from one encoding to another through iconv, for the native build
// of the checker; the Windows build asks the system's code page functions instead.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>

namespace checker {

class CIconvConverter {
public:
    CIconvConverter(const char* pszTo, const char* pszFrom) : m_cd(::iconv_open(pszTo, pszFrom)) {}
    ~CIconvConverter() {
        if (IsOpen())
            ::iconv_close(m_cd);
    }
    CIconvConverter(const CIconvConverter&) = delete;
    CIconvConverter& operator=(const CIconvConverter&) = delete;

    // Appends the conversion of the bytes, which must be one whole character; false when they
    // are not one, the target has not got it, or the system has no such converter.
    bool Append(const char* pData, std::size_t nSize, std::string& out) {
        if (!IsOpen())
            return false;
        char* pIn = const_cast<char*>(pData);
        std::size_t nIn = nSize;
        char converted[8];
        char* pOut = converted;
        std::size_t nOut = sizeof converted;
        if (::iconv(m_cd, &pIn, &nIn, &pOut, &nOut) == static_cast<std::size_t>(-1) || nIn != 0) {
            ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            return false;
        }
        out.append(converted, static_cast<std::size_t>(pOut - converted));
        return true;
    }

private:
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    const iconv_t m_cd;
};

} // namespace checker
