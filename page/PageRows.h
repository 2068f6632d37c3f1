// The page as texts and places: what each text of a paint says and where it starts, worked
// out from the observer list, its items, the cursor bar, the values the host answers and
// the widths the caller measures. Nothing here draws or asks the host itself, so the
// paint draws these rows and anything else that wants the page's texts takes the same.
#pragma once

#include "ArgLineItem.h"
#include "ValueFormat.h"
#include "ValueText.h"
#include "classlib/String.h"
#include "classlib/StringList.h"

// Where the texts go, from the page rectangle's left and top edges: the header (or the
// empty-list message) one margin in and down, then one row per line, each one pitch below
// the one before, the first one pitch below the header.
constexpr int kMargin = 10;          // every text starts this far right of the left edge
constexpr int kLeastPitch = 20;      // the pitch of every font that fits in it
constexpr int kValueGap = 20;        // from the end of a line's text to its value
constexpr int kMinValueOffset = 150; // from a line's start to its value, at the least

// The row pitch for a font of nHeight with nExternalLeading, the room it asks for between
// its lines. A font whose line takes more than the least pitch, as a DPI-aware host selects
// on a display of 150 % or more, takes its own line, so that rows never print over each
// other.
int RowPitch(int nHeight, int nExternalLeading);

// From the start of a line's text to its value, for the text's width.
int ValueOffset(int nLineWidth);

struct SRowRange {
    int nFirst; // the first row that may show
    int nEnd;   // one past the last
};

// The start of a text that a paint draws, and its width.
struct SVisiblePrefix {
    int nBytes; // whole characters of the page's code page
    int nWidth;
};

// What the rows need from outside: the widths of texts in the page's font, and the host's
// values.
class IPageRowSource {
public:
    // For a line drawn rightwards from its start, where nothing can show from nRoom right of
    // that start on: the shortest prefix as wide as nRoom, or the whole line when none is,
    // and nothing when nRoom is not above 0.
    virtual SVisiblePrefix ShownPrefix(const char* pchLine, int nLength, long long nRoom) = 0;
    // The value of the host's line nLineIndex at bar nBar.
    virtual float LineValue(int nBar, int nLineIndex) = 0;

protected:
    ~IPageRowSource() = default;
};

// Where the rows go on the device.
struct SPageFrame {
    int nLeft;            // the page rectangle's left edge
    int nTop;             // and its top edge
    int nPitch;           // RowPitch of the page's font
    long long nTextLimit; // a text that starts at this x or right of it cannot show
};

// The cursor bar, when the host gave both bars and cursor; or the bar pinned to compare it
// with.
struct SPageCursor {
    int nBar;
    unsigned nDate;
    unsigned nTime;
};

struct SPlacedText {
    int x;
    int y;
    const char* pch;
    int nLength;
};

enum class ERowValue {
    kNone,       // nothing follows the line: no cursor, or the value's place cannot show
    kUnresolved, // the line's name was not found: the unresolved text
    kValue,      // the value at the line's bar, then the mark when its condition holds
};

struct SPageRow {
    int nIndex;
    bool bLineShown;  // the line's start lies left of the text limit
    SPlacedText line; // the part of the line that can show
    ERowValue eValue;
    SPlacedText value; // unless kNone
    bool bMark;        // the value's text ends with the condition's mark
    // With a pinned bar, for a value whose whole text shows: the pinned bar's value at the
    // line's offset (a copy's, never drawn: no place), and, when both values are numbers
    // and its place can show, the difference, after the value. Null texts otherwise.
    SPlacedText pinned;
    SPlacedText difference;
};

// The page's first text, at the margin: the only one of a page whose list is empty.
SPlacedText EmptyListMessage(const SPageFrame& frame);
// Or, above the rows, the cursor bar's date and time, then the pinned bar's, if any.
SPlacedText CursorHeader(const SPageFrame& frame, const SPageCursor& cursor,
                         const SPageCursor* pPinned, char (&szText)[kValueTextSize]);

// y of row i's text.
inline int RowY(const SPageFrame& frame, int nRow) {
    return frame.nTop + kMargin + frame.nPitch * (nRow + 1);
}

class CPageRows {
public:
    // pItems: the item table, null when it is out of step with the list, so that no row
    // has its item. pCursor: null when the host gave no cursor bar. pPinned: the bar the
    // cursor bar is compared with, null when none is pinned. pFormats: each line's format,
    // in step with the item table, or null for three decimals everywhere.
    CPageRows(const CStringList& lines, const CArgLineItemArray* pItems, const SPageCursor* pCursor,
              const SPageFrame& frame, IPageRowSource& source, const SPageCursor* pPinned = nullptr,
              const CValueFormatArray* pFormats = nullptr)
        : m_lines(lines), m_pItems(pItems), m_pCursor(pCursor), m_pPinned(pPinned),
          m_pFormats(pFormats), m_frame(frame), m_source(source) {}

    // Hands rows [range.nFirst, range.nEnd) to onRow in turn; a row's texts last until the
    // next row is built. A value is asked of the host only for a row that shows it.
    template <typename OnRow> void ForEach(SRowRange range, OnRow&& onRow) {
        POSITION pos = m_lines.FindIndex(range.nFirst);
        for (int i = range.nFirst; i < range.nEnd && pos; ++i)
            onRow(Row(i, m_lines.GetNext(pos)));
    }

private:
    const SPageRow& Row(int nIndex, const CString& strLine);
    void ComparePinned(const SArgLineItem& item, float fValue, SValueFormat format);

    const CStringList& m_lines;
    const CArgLineItemArray* m_pItems;
    const SPageCursor* m_pCursor;
    const SPageCursor* m_pPinned;
    const CValueFormatArray* m_pFormats;
    SPageFrame m_frame;
    IPageRowSource& m_source;
    SPageRow m_row = {};
    char m_szValue[kValueTextSize] = {};
    char m_szPinned[kValueTextSize] = {};
    char m_szDifference[kValueTextSize] = {};
};
