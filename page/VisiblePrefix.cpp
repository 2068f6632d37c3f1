#include "VisiblePrefix.h"

#include <climits>

namespace {

// The first piece measured, in bytes; each next piece is twice as long, so a prefix of n
// bytes is found by measuring some 2n bytes, then searching the last piece.
constexpr int kFirstPiece = 64;

// The code page the ANSI text functions read the DC's text in: that of the font's
// character set.
UINT TextCodePage(HDC hDC) {
    CHARSETINFO info;
    const UINT_PTR nCharset = static_cast<UINT>(::GetTextCharset(hDC));
    if (::TranslateCharsetInfo(reinterpret_cast<DWORD*>(nCharset), &info, TCI_SRCCHARSET))
        return info.ciACP;
    return CP_ACP;
}

int Width(HDC hDC, const char* pch, int nBytes) {
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hDC, pch, nBytes, &size);
    return size.cx;
}

// Walks a line a character at a time. A trail byte can have the value of a lead byte, so
// characters are found only from a character's start.
class CCharWalk {
public:
    CCharWalk(const char* pch, int nLength, UINT nCodePage)
        : m_pch(pch), m_nLength(nLength), m_nCodePage(nCodePage) {}

    // The end of the character that starts at nStart; a lead byte that ends the line is a
    // character of its own.
    int End(int nStart) const {
        const bool bDouble = nStart + 1 < m_nLength &&
                             ::IsDBCSLeadByteEx(m_nCodePage, static_cast<BYTE>(m_pch[nStart]));
        return nStart + (bDouble ? 2 : 1);
    }

    int EndAfter(int nStart, int nChars) const {
        for (int i = 0; i < nChars; ++i)
            nStart = End(nStart);
        return nStart;
    }

private:
    const char* m_pch;
    int m_nLength;
    UINT m_nCodePage;
};

} // namespace

SVisiblePrefix VisiblePrefix(HDC hDC, const char* pchLine, int nLength, long long nRoom) {
    if (nRoom <= 0)
        return {0, 0};
    // No width reaches past INT_MAX: the whole line, measured once.
    if (nRoom > INT_MAX)
        return {nLength, Width(hDC, pchLine, nLength)};
    const CCharWalk walk(pchLine, nLength, TextCodePage(hDC));
    int nStart = 0; // a character's start; the prefix before it is narrower than nRoom
    int nWidth = 0;
    for (long long nPiece = kFirstPiece; nStart < nLength; nPiece *= 2) {
        int nEnd = nStart;
        int nChars = 0;
        for (; nEnd < nLength && nEnd - nStart < nPiece; ++nChars)
            nEnd = walk.End(nEnd);
        const int nEndWidth = Width(hDC, pchLine, nEnd);
        if (nEndWidth < nRoom) {
            nStart = nEnd;
            nWidth = nEndWidth;
            continue;
        }
        // The fewest of the piece's characters whose prefix reaches nRoom: nLow of them
        // fall short of it, nHigh reach it.
        int nLow = 0;
        int nHigh = nChars;
        nWidth = nEndWidth;
        while (nHigh - nLow > 1) {
            const int nMid = nLow + (nHigh - nLow) / 2;
            const int nMidEnd = walk.EndAfter(nStart, nMid);
            const int nMidWidth = Width(hDC, pchLine, nMidEnd);
            if (nMidWidth >= nRoom) {
                nHigh = nMid;
                nEnd = nMidEnd;
                nWidth = nMidWidth;
            } else {
                nLow = nMid;
            }
        }
        return {nEnd, nWidth};
    }
    return {nLength, nWidth};
}
