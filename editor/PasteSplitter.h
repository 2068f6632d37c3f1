// Splitting pasted text into observer lines: lines end at carriage returns, a line holds
// pieces joined by "&", and every line and piece is trimmed of white space at both ends.
#pragma once

#include "classlib/String.h"
#include "classlib/WhiteSpace.h"

#include <cstring>

namespace paste_detail {

inline int FindByte(const char* p, int nStart, int nEnd, char ch) {
    const void* pFound = std::memchr(p + nStart, ch, static_cast<size_t>(nEnd - nStart));
    return pFound ? static_cast<int>(static_cast<const char*>(pFound) - p) : -1;
}

} // namespace paste_detail

// Calls add with each non-empty piece, in the text's order; true when there was any.
// The separators and the white space are bytes below 0x40, which no double-byte code page
// uses as the second byte of a character, so they are searched for byte by byte.
template <class Add> bool SplitPastedText(const CString& strText, Add&& add) {
    using namespace paste_detail;
    const char* p = strText.GetString();
    const int nLength = strText.GetLength();
    bool bFound = false;
    for (int nLineStart = 0; nLineStart < nLength;) {
        int nLineEnd = FindByte(p, nLineStart, nLength, '\r');
        const int nNext = nLineEnd < 0 ? nLength : nLineEnd + 1;
        if (nLineEnd < 0)
            nLineEnd = nLength;
        TrimRange(p, nLineStart, nLineEnd);
        for (int nAmp;
             nLineStart < nLineEnd && (nAmp = FindByte(p, nLineStart, nLineEnd, '&')) >= 0;) {
            int nPieceStart = nLineStart;
            int nPieceEnd = nAmp;
            nLineStart = nAmp + 1;
            TrimRange(p, nPieceStart, nPieceEnd);
            TrimRange(p, nLineStart, nLineEnd);
            if (nPieceStart < nPieceEnd) {
                add(CString(p + nPieceStart, nPieceEnd - nPieceStart));
                bFound = true;
            }
        }
        if (nLineStart < nLineEnd) {
            add(CString(p + nLineStart, nLineEnd - nLineStart));
            bFound = true;
        }
        nLineStart = nNext;
    }
    return bFound;
}
