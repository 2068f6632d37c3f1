#include "ArgLineParser.h"

#include "NumberReader.h"
#include "classlib/WhiteSpace.h"

#include <array>
#include <iterator>
#include <cstring>

// One walk over the line's characters finds every mark the parse may need: the first
// place of each operator and of "[", and on a line of the range form the range's words.
// The steps then work on positions in the line rather than on copies of its parts, and
// numbers are read in place, each between its text's two cuts.

namespace {

// The bytes where the walk stops to look: those that may begin a mark, and those of 0x80
// and above, which may begin a double-byte character or a range word. No double-byte
// character has a lead byte below 0x80, so every other byte is a character passed over.
constexpr std::array<bool, 0x100> StopBytes() {
    std::array<bool, 0x100> stops = {};
    for (const SComparisonOperator& op : kComparisonOperators)
        stops[static_cast<unsigned char>(op.szText[0])] = true;
    stops[static_cast<unsigned char>(kOffsetOpen)] = true;
    for (size_t i = 0x80; i < stops.size(); ++i)
        stops[i] = true;
    return stops;
}
constexpr auto kStopBytes = StopBytes();

constexpr int kOperatorCount = static_cast<int>(std::size(kComparisonOperators));

// What the walk finds: the first place where each mark begins on a character, -1 where it
// does not occur; and on a line of the range form, the places of its words.
struct SMarks {
    std::array<int, kOperatorCount> operators = NoPlaces<kOperatorCount>(); // as the table
    int nOpen = -1;                                                         // "["
    int nRangeWords = 0; // of the range's words found, in order
    int rangePlaces[kRangeWordCount] = {};
    bool bRangeTextMissing = false;
};

bool WordAt(const char* p, int n, int i, const SRangeWord& word) {
    return p[i] == word.psz[0] && n - i >= word.nLength &&
           std::memcmp(p + i, word.psz, static_cast<size_t>(word.nLength)) == 0;
}

// Walks the characters from nFrom, which begins one. On a line of the range form each word
// of the range is the first that begins on a character from where the part before it
// begins; a word found right there leaves that part empty, and no further word is sought.
SMarks Walk(const char* p, int n, int nFrom, bool bRange) {
    SMarks marks;
    int nPart = nFrom; // where the part before the range word sought begins
    bool bSeekWord = bRange;
    for (int i = nFrom; i < n;) {
        const auto ch = static_cast<unsigned char>(p[i]);
        if (!kStopBytes[ch]) {
            ++i;
            continue;
        }
        if (ch >= 0x80) {
            // Every range word begins with such a byte.
            if (bSeekWord && WordAt(p, n, i, kRangeWords[marks.nRangeWords])) {
                if (i == nPart) {
                    bSeekWord = false;
                    marks.bRangeTextMissing = true;
                } else {
                    marks.rangePlaces[marks.nRangeWords] = i;
                    nPart = i + kRangeWords[marks.nRangeWords].nLength;
                    bSeekWord = ++marks.nRangeWords < kRangeWordCount;
                }
            }
            i = NextCharacter(p, n, i);
            continue;
        }
        if (ch == kOffsetOpen) {
            if (marks.nOpen < 0)
                marks.nOpen = i;
        } else if (i + 1 < n) {
            for (int k = 0; k < kOperatorCount; ++k) {
                const char* pszOperator = kComparisonOperators[k].szText;
                if (p[i] == pszOperator[0] && p[i + 1] == pszOperator[1] && marks.operators[k] < 0)
                    marks.operators[k] = i;
            }
        }
        ++i;
    }
    return marks;
}

// In the table's order, each operator by its first place only, which must have something
// before it.
bool TakeComparison(const SMarks& marks, int& nPos, int& nKind) {
    for (int k = 0; k < kOperatorCount; ++k) {
        if (marks.operators[k] >= 1) {
            nPos = marks.operators[k];
            nKind = kComparisonOperators[k].nKind;
            return true;
        }
    }
    return false;
}

// "一分钟线本股票 name 在 low 至 high 之间": the name is the text between the phrase and "在"
// as far as the words were found; the condition is set only when every part is there.
void TakeRange(const char* p, const SMarks& marks, int& nNameEnd, SArgLineItem& item,
               SArgLineCuts& cuts) {
    const int* const places = marks.rangePlaces;
    for (int k = 0; k < marks.nRangeWords; ++k)
        cuts.rangeWords[k] = places[k];
    cuts.bRangeTextMissing = marks.bRangeTextMissing;
    if (marks.nRangeWords >= 1)
        nNameEnd = places[0];
    if (marks.nRangeWords < kRangeWordCount)
        return;
    item.nCompareKind = kCompareRange;
    item.fFirstValue = ReadFloat(p + places[0] + kRangeWords[0].nLength, p + places[1]);
    item.fSecondValue = ReadFloat(p + places[1] + kRangeWords[1].nLength, p + places[2]);
}

} // namespace

CString ParseArgLine(const CString& strLine, SArgLineItem& item, SArgLineCuts& cuts) {
    const char* const p = strLine.GetString();
    const int n = strLine.GetLength();
    item.nLineIndex = -1;
    item.nBarOffset = 0;
    item.nCompareKind = kCompareNone;

    // The phrase ends on a character in every code page: its bytes pair up where 0x81 to
    // 0xFE are all lead bytes, and are characters of their own (0xA1 to 0xDF) where not.
    // Nothing the walk looks for lies within it.
    constexpr int nPhrase = kRangePhraseLength;
    const bool bRange = n >= nPhrase && p[0] == kRangePhrase[0] &&
                        std::memcmp(p, kRangePhrase, static_cast<size_t>(nPhrase)) == 0;
    const SMarks marks = Walk(p, n, bRange ? nPhrase : 0, bRange);
    int nNameStart = bRange ? nPhrase : 0;
    int nNameEnd = n;
    int nOperator = 0;
    int nKind = kCompareNone;
    if (TakeComparison(marks, nOperator, nKind)) {
        nNameStart = 0;
        item.fFirstValue = ReadFloat(p + nOperator + 2, p + n);
        item.nCompareKind = nKind;
        nNameEnd = nOperator;
        cuts.nOperator = nOperator;
    } else if (bRange) {
        TakeRange(p, marks, nNameEnd, item, cuts);
    }

    // Only white space and the range phrase, which holds no "[", lie before the name: the
    // line's first "[" is the name's first, if it lies before the name's end.
    TrimRange(p, nNameStart, nNameEnd);
    cuts.nNameStart = nNameStart;
    cuts.nNameEnd = nNameEnd;
    if (marks.nOpen >= nNameStart + 1 && marks.nOpen < nNameEnd) {
        item.nBarOffset = ReadInteger(p + marks.nOpen + 1, p + nNameEnd);
        nNameEnd = marks.nOpen;
        cuts.nOffsetOpen = marks.nOpen;
    }
    return CString(p + nNameStart, nNameEnd - nNameStart);
}
