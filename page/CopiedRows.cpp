/*
 * Turns the list into tab-separated lines on one growing string. CopiedRowsText writes the header
 * line, then lets CPageRows work out the rows, and AppendRow adds each as it comes. CCopyRowSource
 * answers the model's questions on the way: it shortens no text and passes value requests on to
 * the caller's function. An empty list gives its message alone, and the model never runs.
 */
#include "CopiedRows.h"

#include "PageTexts.h"

#include <climits>
#include <cstring>

namespace {

constexpr char kRowEnd[] = "\r\n";

// Every text whole and every value's place in reach: a copy has no page to run out of.
class CCopyRowSource final : public IPageRowSource {
public:
    explicit CCopyRowSource(const LineValueSource& value) : m_value(value) {}

    SVisiblePrefix ShownPrefix(const char*, int nLength, long long) override {
        return {nLength, 0};
    }
    float LineValue(int nBar, int nLineIndex) override { return m_value(nBar, nLineIndex); }

private:
    const LineValueSource& m_value;
};

void Append(std::string& text, const SPlacedText& placed) {
    if (placed.pch)
        text.append(placed.pch, static_cast<size_t>(placed.nLength));
}

void AppendLineText(std::string& text, const SPlacedText& line) {
    const size_t nStart = text.size();
    Append(text, line);
    // Starts where this line's text begins, so the tabs and row ends already written stay. Going
    // byte by byte is enough: in code page 936 no second byte of a character is below 0x40.
    for (size_t i = nStart; i < text.size(); ++i) {
        if (text[i] == '\t' || text[i] == '\r' || text[i] == '\n')
            text[i] = ' ';
    }
}

void AppendRow(std::string& text, const SPageRow& row, bool bPinned) {
    AppendLineText(text, row.line);
    text += '\t';
    if (row.eValue != ERowValue::kNone) {
        // The value text ends with the mark when there is one, so its length is taken off: "1.250
        // OK" has 10 bytes, the mark 5, and "1.250" is copied.
        const int nMark = row.bMark ? static_cast<int>(std::strlen(kConditionMark)) : 0;
        text.append(row.value.pch, static_cast<size_t>(row.value.nLength - nMark));
    }
    text += '\t';
    if (row.bMark)
        text += "OK";
    if (bPinned) {
        text += '\t';
        Append(text, row.pinned);
        text += '\t';
        Append(text, row.difference);
    }
    text += kRowEnd;
}

} // namespace

std::string CopiedRowsText(const CStringList& lines, const CArgLineItemArray* pItems,
                           const SPageCursor* pCursor, const SPageCursor* pPinned,
                           const LineValueSource& value, const CValueFormatArray* pFormats) {
    const SPageFrame frame = {0, 0, kLeastPitch, LLONG_MAX};
    std::string text;
    if (lines.IsEmpty()) {
        Append(text, EmptyListMessage(frame));
        return text + kRowEnd;
    }
    if (pCursor) {
        char szHeader[kValueTextSize];
        Append(text, CursorHeader(frame, *pCursor, pPinned, szHeader));
    }
    // Written without a cursor too, so the rows start on the second line either way.
    text += kRowEnd;
    CCopyRowSource source(value);
    CPageRows rows(lines, pItems, pCursor, frame, source, pPinned, pFormats);
    rows.ForEach({0, lines.GetCount()},
                 [&](const SPageRow& row) { AppendRow(text, row, pPinned != nullptr); });
    return text;
}
