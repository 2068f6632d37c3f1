// Narrow string of the ANSI code page. Positions and lengths are in bytes; searches
// know double-byte characters, so a match never starts on a trail byte.
#pragma once

#include "Allocator.h"
#include "Platform.h"

#include <string>

// Where the character that begins at byte i of the nLength-byte text ends: a lead byte
// and the byte after it form one character, but a lead byte that ends the text is one
// character by itself.
inline int NextCharacter(const char* pText, int nLength, int i) {
    return platform::IsLeadByte(static_cast<unsigned char>(pText[i])) && i + 1 < nLength ? i + 2
                                                                                         : i + 1;
}

// First occurrence of the token within bytes [nFrom, nEnd) of the nLength-byte text that
// begins on a character; nFrom must itself begin a character. -1 if none, or for an empty
// token.
int FindOnCharacters(const char* pText, int nLength, int nFrom, int nEnd, const char* pszToken);

class CString {
public:
    CString() = default;
    CString(const char* psz);
    CString(const char* pch, int nLength);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    const char* GetString() const { return m_str.c_str(); }
    operator const char*() const { return m_str.c_str(); }
    char GetAt(int nIndex) const;

    // First occurrence of pszSub that begins on a character at or after nStart; -1 if none.
    int Find(const char* pszSub, int nStart = 0) const;

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;

    // White space is the bytes 9 to 13 and 32; bytes of 0x80 and above never are.
    CString& Trim();

    void Empty() { m_str.clear(); }

    CString& operator+=(const CString& str);
    CString& operator+=(const char* psz);

    // Without these a comparison would compare the pointers the conversion gives.
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_str != b.m_str; }

private:
    CString& TrimLeft();
    CString& TrimRight();

    using Storage = std::basic_string<char, std::char_traits<char>, CAllocator<char>>;
    explicit CString(Storage str) : m_str(std::move(str)) {}

    Storage m_str;
};
