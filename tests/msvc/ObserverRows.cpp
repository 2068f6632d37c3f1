/*
 * Builds, from a list of rows and the chart's constants, the texts that a test compares with the
 * page's real output: the observer file, the paint records, the copied text and the log of host
 * calls. The paint and the copy share Stamp and ValueText, so a value reads alike in both but for
 * its mark. The call logs are nested: a paint's log takes in a parse's, if there is one, and then
 * the chart's.
 */
#include "ObserverRows.h"

#include "HostObjects.h"

namespace {

// The page's layout, a copy of tests/win32/PageLayout.h's kept here by design: this host
// shares no code with the other tests, so that a fault in theirs cannot hide here too.
constexpr int kMargin = 10;
constexpr int kFirstRow = 30;
constexpr int kRowPitch = 20;
constexpr int kValueGap = 20;
constexpr int kMinValueOffset = 150;

// The line break comes first, so records can be chained and the last one ends without a break.
CText Text(long x, long y, const CText& text) {
    return CText("\ntext ").AppendInt(x).Append(",").AppendInt(y).Append(" ").Append(text);
}

// The value's text, its mark after it unless bWithoutMark.
CText ValueText(const SObserverRow& row, bool bWithoutMark = false) {
    if (row.nLineIndex < 0)
        return Cp936("指标不存在");
    // The page keeps the host's value as a float.
    const float v =
        static_cast<float>(CChart::LineValue(CChart::kCursorBar - row.nBarOffset, row.nLineIndex));
    CText text;
    text.AppendFixed3(v);
    if (row.bMarked && !bWithoutMark)
        text.Append("   OK");
    return text;
}

// Date and time are both padded to eight digits, so a time of 93000 reads 00093000.
CText Stamp(int nBar) {
    CText stamp;
    stamp.AppendUnsigned(CChart::BarDate(nBar), 8)
        .Append(" ")
        .AppendUnsigned(CChart::BarTime(nBar), 8);
    return stamp;
}

} // namespace

CText ObserverFile(const SRowList& list) {
    CText bytes;
    for (int i = 0; i < list.nCount; ++i)
        bytes.Append(Cp936(list.rows[i]->pszLine)).Append("\r\n");
    return bytes;
}

// The order of the appends is the order in which the page must draw: background, header, then for
// each row its line, its value and, if pinned, the difference.
CText ExpectedPaint(const SRowList& list, const RECT& rcPage, const CPageFont& font, bool bPinned) {
    CText records;
    records.Append("bkcolor ")
        .AppendColor(CChart::kBackground)
        .Append("\nfill ")
        .AppendInt(rcPage.left)
        .Append(",")
        .AppendInt(rcPage.top)
        .Append(",")
        .AppendInt(rcPage.right)
        .Append(",")
        .AppendInt(rcPage.bottom)
        .Append("\nbkmode 1\ntextcolor ")
        .AppendColor(CChart::kText);
    const long x = rcPage.left + kMargin;
    CText header = Stamp(CChart::kCursorBar);
    if (bPinned)
        header.Append(Cp936("  对比 ")).Append(Stamp(CChart::kCursorBar));
    records.Append(Text(x, rcPage.top + kMargin, header));
    for (int i = 0; i < list.nCount; ++i) {
        const SObserverRow& row = *list.rows[i];
        const CText line = Cp936(row.pszLine);
        // Row 0 lies 30 below the page's top, row 2 at 30 + 20 * 2 = 70.
        const long y = rcPage.top + kFirstRow + kRowPitch * i;
        const int nOffset = font.Width(line) + kValueGap;
        const long xValue = x + (nOffset > kMinValueOffset ? nOffset : kMinValueOffset);
        const CText value = ValueText(row);
        records.Append(Text(x, y, line)).Append(Text(xValue, y, value));
        // A row whose name was not found has no value to compare, so it gets no difference. The
        // offset is measured from the value with its mark, since both are drawn as one text.
        if (bPinned && row.nLineIndex >= 0)
            records.Append(Text(xValue + font.Width(value) + kValueGap, y, CText("+0.000")));
    }
    return records;
}

CText ExpectedCopy(const SRowList& list) {
    CText copy = Stamp(CChart::kCursorBar);
    copy.Append("\r\n");
    for (int i = 0; i < list.nCount; ++i) {
        const SObserverRow& row = *list.rows[i];
        // The mark goes into a column of its own here, so ValueText leaves it out. The second tab
        // is written even without a mark, which keeps three columns in each row.
        copy.Append(Cp936(row.pszLine))
            .Append("\t")
            .Append(ValueText(row, true))
            .Append(row.nLineIndex >= 0 && row.bMarked ? "\tOK\r\n" : "\t\r\n");
    }
    return copy;
}

// Names the chart does not have are asked for as well, so there is one FindLine per row.
CText ExpectedParseCalls(const SRowList& list) {
    CText calls("GetFormulaManager; GetLineIndex");
    for (int i = 0; i < list.nCount; ++i)
        calls.Append("; FindLine ").Append(Cp936(list.rows[i]->pszName)).Append(" -1 2");
    return calls;
}

// The stamps are read before the values, and a row with a negative index asks for no value.
CText ExpectedChartCalls(const SRowList& list, bool bPinned) {
    CText calls("GetCursorBar; GetBarDate ");
    calls.AppendInt(CChart::kCursorBar).Append("; GetBarTime ").AppendInt(CChart::kCursorBar);
    if (bPinned)
        calls.Append("; GetBarDate ")
            .AppendInt(CChart::kCursorBar)
            .Append("; GetBarTime ")
            .AppendInt(CChart::kCursorBar);
    for (int i = 0; i < list.nCount; ++i) {
        const SObserverRow& row = *list.rows[i];
        if (row.nLineIndex < 0)
            continue;
        // With a bar pinned, each value is asked for at both bars, the same one here.
        for (int nTimes = bPinned ? 2 : 1; nTimes > 0; --nTimes)
            calls.Append("; GetLineValue ")
                .AppendInt(CChart::kCursorBar - row.nBarOffset)
                .Append(",")
                .AppendInt(row.nLineIndex);
    }
    return calls;
}

// The parse falls between the two colour calls, and without one they follow each other directly.
CText ExpectedPaintCalls(const SRowList& list, bool bParse, bool bPinned) {
    CText calls("GetColor 1");
    if (bParse)
        calls.Append("; ").Append(ExpectedParseCalls(list));
    return calls.Append("; GetColor 0; ").Append(ExpectedChartCalls(list, bPinned));
}
