/*
 * Builds, changes and searches a sixteen-byte string whose last byte tells whether the text lies
 * in the object or in a heap block. Text is replaced through Assign and grown through
 * AssignJoined, and both accept source bytes that lie in the string being changed. A heap block's
 * pointer is kept in the object's own bytes, so the block must be freed or handed over before
 * another text overwrites them.
 */
#include "String.h"

#include "Platform.h"
#include "WhiteSpace.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// memcpy, which must not be given a null pointer even for no bytes.
void CopyBytes(char* pTo, const char* pFrom, int nLength) {
    if (nLength > 0)
        std::memcpy(pTo, pFrom, static_cast<size_t>(nLength));
}

} // namespace

CString::CString(const char* psz) : CString(psz, psz ? static_cast<int>(std::strlen(psz)) : 0) {}

void CString::MakeLong(const char* pch, int nLength) {
    // Made in place: a new string has no text of its own to keep or free.
    if (nLength < 0)
        AfxThrowInvalidArgException();
    char* p = CAllocator<char>().allocate(static_cast<size_t>(nLength) + 1);
    CopyBytes(p, pch, nLength);
    p[nLength] = '\0';
    SetHeap(p, nLength);
}

CString::CString(CString&& str) noexcept {
    std::memcpy(m_bytes, str.m_bytes, sizeof m_bytes);
    // The block now belongs to this string; marking str inline and empty keeps its destructor from
    // freeing it too.
    str.SetInlineLength(0);
}

CString& CString::operator=(const CString& str) {
    if (this != &str)
        Assign(str.GetString(), str.GetLength());
    return *this;
}

CString& CString::operator=(CString&& str) noexcept {
    // Moved onto itself, a string would free its own block and end up empty.
    if (this != &str) {
        FreeHeap();
        std::memcpy(m_bytes, str.m_bytes, sizeof m_bytes);
        str.SetInlineLength(0);
    }
    return *this;
}

void CString::SetHeap(char* pText, int nLength) noexcept {
    std::memcpy(m_bytes, &pText, sizeof pText);
    // With eight-byte pointers the length takes bytes 8 to 11, clear of the mark in byte 15.
    std::memcpy(m_bytes + sizeof(char*), &nLength, sizeof nLength);
    m_bytes[kInline] = kHeapMark;
}

void CString::Empty() noexcept {
    // Must come first: FreeHeap reads the mark and the pointer that SetInlineLength overwrites.
    FreeHeap();
    SetInlineLength(0);
}

void CString::Assign(const char* pch, int nLength) {
    if (nLength < 0)
        AfxThrowInvalidArgException();
    // A shorter text fits where a longer one was: moved there, as a trim does.
    if (!IsInline() && nLength <= HeapLength() && nLength > kInline) {
        // A 40-byte text cut to 30 keeps its block; cut to 10 it goes to AssignJoined, which moves
        // it inline.
        char* p = HeapText();
        std::memmove(p, pch, static_cast<size_t>(nLength));
        p[nLength] = '\0';
        SetHeap(p, nLength);
        return;
    }
    AssignJoined(pch, nLength, nullptr, 0);
}

void CString::AssignJoined(const char* pFirst, int nFirst, const char* pSecond, int nSecond) {
    // Tested by subtraction, since the sum itself could overflow.
    if (nSecond > INT_MAX - nFirst)
        AfxThrowMemoryException();
    const int nLength = nFirst + nSecond;
    if (nLength <= kInline) {
        // Through a copy: the pieces may lie in the text's own storage.
        char joined[kInline];
        CopyBytes(joined, pFirst, nFirst);
        CopyBytes(joined + nFirst, pSecond, nSecond);
        FreeHeap();
        CopyBytes(reinterpret_cast<char*>(m_bytes), joined, nLength);
        // For 3 bytes the terminator goes to byte 3 and 12 to byte 15; for 15 bytes both are the
        // same zero byte.
        SetInlineLength(nLength);
        return;
    }
    char* p = CAllocator<char>().allocate(static_cast<size_t>(nLength) + 1);
    CopyBytes(p, pFirst, nFirst);
    CopyBytes(p + nFirst, pSecond, nSecond);
    p[nLength] = '\0';
    // Only now, as the pieces may lie in the old block, and a failed allocation must leave the old
    // text whole.
    FreeHeap();
    SetHeap(p, nLength);
}

bool operator==(const CString& a, const CString& b) {
    return a.GetLength() == b.GetLength() &&
           std::memcmp(a.GetString(), b.GetString(), static_cast<size_t>(a.GetLength())) == 0;
}

char CString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetLength())
        AfxThrowInvalidArgException();
    return GetString()[nIndex];
}

int FindOnCharacters(const char* pText, int nLength, int nFrom, int nEnd, const char* pszToken) {
    const int nToken = static_cast<int>(std::strlen(pszToken));
    if (nToken == 0)
        return -1;
    // Where 0x83 is a lead byte, the pair 0x83 0x5C is stepped over as one, so its second byte is
    // not found as a backslash.
    for (int i = nFrom; i < nEnd; i = NextCharacter(pText, nLength, i)) {
        if (pText[i] == pszToken[0] && nEnd - i >= nToken &&
            std::memcmp(pText + i, pszToken, static_cast<size_t>(nToken)) == 0)
            return i;
    }
    return -1;
}

int CString::Find(const char* pszSub, int nStart) const {
    const char* p = GetString();
    const int nLength = GetLength();
    // Walk character by character from the start: only there are the boundaries known.
    int nFrom = 0;
    // A start inside a character moves on to the next one: 1 becomes 2 when the text opens with a
    // double-byte character.
    while (nFrom < nStart && nFrom < nLength)
        nFrom = NextCharacter(p, nLength, nFrom);
    return FindOnCharacters(p, nLength, nFrom, nLength, pszSub);
}

CString CString::Left(int nCount) const {
    return CString(GetString(), std::clamp(nCount, 0, GetLength()));
}

CString CString::Mid(int nFirst) const {
    // A start past the end gives an empty string, a negative one the whole text.
    const int nStart = std::clamp(nFirst, 0, GetLength());
    return CString(GetString() + nStart, GetLength() - nStart);
}

CString& CString::Trim() {
    const char* p = GetString();
    int nStart = 0;
    int nEnd = GetLength();
    TrimRange(p, nStart, nEnd);
    if (nStart > 0 || nEnd < GetLength())
        Assign(p + nStart, nEnd - nStart);
    return *this;
}

CString& CString::operator+=(const CString& str) {
    AssignJoined(GetString(), GetLength(), str.GetString(), str.GetLength());
    return *this;
}

CString& CString::operator+=(const char* psz) {
    AssignJoined(GetString(), GetLength(), psz, static_cast<int>(std::strlen(psz)));
    return *this;
}
