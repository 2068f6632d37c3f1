#include "ArgLineParser.h"

#include "NumberReader.h"
#include "classlib/WhiteSpace.h"

#include <cstring>

// The steps work on positions in the line rather than on copies of its parts: every cut
// falls where a character begins, so a search may start at a cut and still see the
// characters the line has. Numbers are read in place, each between its text's two cuts.

// Code page 936 bytes, spelt out so that every compiler stores them alike; defined before
// their use, so that their lengths are known there.
const char kRangePhrase[] =
    "\xD2\xBB\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1"; // 一分钟线本股票
const char kRangeIn[] = "\xD4\xDA";                             // 在
const char kRangeTo[] = "\xD6\xC1";                             // 至
const char kRangeEnd[] = "\xD6\xAE\xBC\xE4";                    // 之间

namespace {

constexpr int Length(const char* psz) {
    return static_cast<int>(std::char_traits<char>::length(psz));
}

// No double-byte character has a lead byte below 0x80: a line without such bytes is one
// character per byte, and is searched byte by byte.
bool IsSingleByteText(const char* p, int n) {
    unsigned char nBits = 0;
    for (int i = 0; i < n; ++i)
        nBits |= static_cast<unsigned char>(p[i]);
    return nBits < 0x80;
}

class CLine {
public:
    explicit CLine(const CString& str)
        : m_p(str.GetString()), m_n(str.GetLength()), m_bSingleBytes(IsSingleByteText(m_p, m_n)) {}

    // First occurrence of the token that begins on a character at or after nFrom, which
    // must itself begin a character, and ends by nEnd; -1 if none. The tokens are the
    // parser's own, of a length known where they are sought. The token's first byte is
    // sought, and only where it stands are the characters walked to, to see whether one
    // begins there.
    template <size_t N> int Find(const char (&szToken)[N], int nFrom, int nEnd) const {
        static_assert(N > 1, "a token has bytes");
        constexpr int nToken = static_cast<int>(N - 1);
        int nCharacter = nFrom; // a position where a character begins
        for (int i = nFrom; (i = FindByte(szToken[0], i, nEnd - nToken + 1)) >= 0; ++i) {
            if (!AdvanceTo(nCharacter, i))
                continue;
            if (std::memcmp(m_p + i, szToken, static_cast<size_t>(nToken)) == 0)
                return i;
        }
        return -1;
    }

    // The first of the three operators that stands at position 1 or later, "<=" before
    // ">=" before "=="; the first occurrence of each only. Every operator ends in "=": only
    // where one begins before an "=" does the line need a look.
    bool FindComparison(int& nPos, int& nKind) const {
        int nAtMost = -1, nAtLeast = -1, nEqual = -1;
        int nCharacter = 0;
        for (int j = 1; (j = FindByte('=', j, m_n)) >= 0; ++j) {
            const int i = j - 1;
            if (!AdvanceTo(nCharacter, i))
                continue;
            if (m_p[i] == '<' && nAtMost < 0)
                nAtMost = i;
            else if (m_p[i] == '>' && nAtLeast < 0)
                nAtLeast = i;
            else if (m_p[i] == '=' && nEqual < 0)
                nEqual = i;
        }
        for (const auto& [nFound, nFoundKind] : {std::pair{nAtMost, kCompareAtMost},
                                                 {nAtLeast, kCompareAtLeast},
                                                 {nEqual, kCompareEqual}}) {
            if (nFound >= 1) {
                nPos = nFound;
                nKind = nFoundKind;
                return true;
            }
        }
        return false;
    }

    bool StartsWith(const char* pszToken) const {
        const int nToken = Length(pszToken);
        return m_n >= nToken && std::memcmp(m_p, pszToken, static_cast<size_t>(nToken)) == 0;
    }

    void Trim(int& nStart, int& nEnd) const { TrimRange(m_p, nStart, nEnd); }

    const char* At(int i) const { return m_p + i; }
    int Size() const { return m_n; }

private:
    // The first position in [nFrom, nEnd) that holds the byte; -1 if none.
    int FindByte(char ch, int nFrom, int nEnd) const {
        if (nFrom >= nEnd)
            return -1;
        const void* p = std::memchr(m_p + nFrom, ch, static_cast<size_t>(nEnd - nFrom));
        return p ? static_cast<int>(static_cast<const char*>(p) - m_p) : -1;
    }

    // Walks nCharacter, where a character begins, on by characters to i or just past it:
    // true when a character begins at i. Every byte is a character of a line without
    // double-byte characters.
    bool AdvanceTo(int& nCharacter, int i) const {
        if (m_bSingleBytes)
            return true;
        while (nCharacter < i)
            nCharacter = NextCharacter(m_p, m_n, nCharacter);
        return nCharacter == i;
    }

    const char* m_p;
    int m_n;
    bool m_bSingleBytes;
};

// "一分钟线本股票 name 在 low 至 high 之间", the phrase already seen at the start. Narrows
// the name to the text between the phrase and "在" as far as it gets; the condition is set
// only when every part is there.
void TakeRange(const CLine& line, int& nNameStart, int& nNameEnd, SArgLineItem& item) {
    nNameStart = Length(kRangePhrase);
    const int nIn = line.Find(kRangeIn, nNameStart, line.Size());
    if (nIn < nNameStart + 1)
        return;
    nNameEnd = nIn;
    const int nLower = nIn + Length(kRangeIn);
    const int nTo = line.Find(kRangeTo, nLower, line.Size());
    if (nTo < nLower + 1)
        return;
    const int nUpper = nTo + Length(kRangeTo);
    const int nEnd = line.Find(kRangeEnd, nUpper, line.Size());
    if (nEnd < nUpper + 1)
        return;
    item.nCompareKind = kCompareRange;
    item.fFirstValue = ReadFloat(line.At(nLower), line.At(nTo));
    item.fSecondValue = ReadFloat(line.At(nUpper), line.At(nEnd));
}

} // namespace

CString ParseArgLine(const CString& strLine, SArgLineItem& item) {
    const CLine line(strLine);
    item.nLineIndex = -1;
    item.nBarOffset = 0;
    item.nCompareKind = kCompareNone;

    int nNameStart = 0;
    int nNameEnd = line.Size();
    int nOperator = 0;
    int nKind = kCompareNone;
    if (line.FindComparison(nOperator, nKind)) {
        item.fFirstValue = ReadFloat(line.At(nOperator + 2), line.At(line.Size()));
        item.nCompareKind = nKind;
        nNameEnd = nOperator;
    } else if (line.StartsWith(kRangePhrase)) {
        TakeRange(line, nNameStart, nNameEnd, item);
    }

    line.Trim(nNameStart, nNameEnd);
    const int nOpen = line.Find("[", nNameStart, nNameEnd);
    if (nOpen >= nNameStart + 1) {
        item.nBarOffset = ReadInteger(line.At(nOpen + 1), line.At(nNameEnd));
        nNameEnd = nOpen;
    }
    return CString(line.At(nNameStart), nNameEnd - nNameStart);
}
