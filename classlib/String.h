// Narrow string of the ANSI code page. Positions and lengths are in bytes; searches
// know double-byte characters, so a match never starts on a trail byte.
#pragma once

#include "Allocator.h"
#include "Platform.h"

#include <cstdint>
#include <cstring>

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

// Sixteen bytes on every build: a text of up to 15 bytes is held in the object itself, a
// longer one in one block of the heap of exactly its size, so that a list of many short
// lines costs little more than their bytes.
class CString {
public:
    CString() noexcept { SetInlineLength(0); }
    CString(const char* psz);
    // Inline for a short text, as every line loaded is made this way.
    CString(const char* pch, int nLength) {
        if (nLength < 0 || nLength > kInline) {
            MakeLong(pch, nLength);
            return;
        }
        CopyShort(reinterpret_cast<char*>(m_bytes), pch, nLength);
        SetInlineLength(nLength);
    }
    CString(const CString& str) : CString(str.GetString(), str.GetLength()) {}
    CString(CString&& str) noexcept;
    CString& operator=(const CString& str);
    CString& operator=(CString&& str) noexcept;
    ~CString() { FreeHeap(); }

    int GetLength() const { return IsInline() ? kInline - m_bytes[kInline] : HeapLength(); }
    bool IsEmpty() const { return GetLength() == 0; }
    const char* GetString() const {
        return IsInline() ? reinterpret_cast<const char*>(m_bytes) : HeapText();
    }
    operator const char*() const { return GetString(); }
    char GetAt(int nIndex) const;

    // First occurrence of pszSub that begins on a character at or after nStart; -1 if none.
    int Find(const char* pszSub, int nStart = 0) const;

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;

    // White space is the bytes 9 to 13 and 32; bytes of 0x80 and above never are.
    CString& Trim();

    void Empty() noexcept;

    CString& operator+=(const CString& str);
    CString& operator+=(const char* psz);

    // Without these a comparison would compare the pointers the conversion gives.
    friend bool operator==(const CString& a, const CString& b);
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }

private:
    static constexpr int kInline = 15;
    static constexpr unsigned char kHeapMark = 0xFF; // in the last byte: the text is on the heap

    bool IsInline() const { return m_bytes[kInline] != kHeapMark; }
    // Inline, the last byte holds 15 less the length, so that a text of 15 bytes has its
    // terminator there.
    void SetInlineLength(int nLength) noexcept {
        m_bytes[nLength] = 0;
        m_bytes[kInline] = static_cast<unsigned char>(kInline - nLength);
    }
    // Inline, as every read of a long text's bytes or length asks them.
    char* HeapText() const {
        char* p = nullptr;
        std::memcpy(&p, m_bytes, sizeof p);
        return p;
    }
    int HeapLength() const {
        int nLength = 0;
        std::memcpy(&nLength, m_bytes + sizeof(char*), sizeof nLength);
        return nLength;
    }
    void SetHeap(char* pText, int nLength) noexcept;
    // Copies nLength bytes, at most kInline, with copies of fixed sizes that overlap where
    // the length falls between them, rather than a call for a few bytes.
    static void CopyShort(char* pTo, const char* pFrom, int nLength) noexcept {
        const auto copy = [&](auto word, int nAt) {
            std::memcpy(&word, pFrom + nAt, sizeof word);
            std::memcpy(pTo + nAt, &word, sizeof word);
        };
        if (nLength >= 8) {
            copy(std::uint64_t(), 0);
            copy(std::uint64_t(), nLength - 8);
        } else if (nLength >= 4) {
            copy(std::uint32_t(), 0);
            copy(std::uint32_t(), nLength - 4);
        } else {
            for (int i = 0; i < nLength; ++i)
                pTo[i] = pFrom[i];
        }
    }
    // A text of more than kInline bytes, or a length that is no length.
    void MakeLong(const char* pch, int nLength);
    // Inline, as every string's end asks it, and most strings have nothing to free.
    void FreeHeap() noexcept {
        if (!IsInline())
            CAllocator<char>().deallocate(HeapText(), 0);
    }
    // Makes the text the bytes [pch, pch + nLength), which may lie within the text itself.
    void Assign(const char* pch, int nLength);
    // A new text of the two pieces; the old one is freed only once the new one is whole.
    void AssignJoined(const char* pFirst, int nFirst, const char* pSecond, int nSecond);

    alignas(char*) unsigned char m_bytes[kInline + 1];
};

static_assert(sizeof(CString) == 16);
