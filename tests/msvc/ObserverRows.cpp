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

CText Text(long x, long y, const CText& text) {
    return CText("\ntext ").AppendInt(x).Append(",").AppendInt(y).Append(" ").Append(text);
}

CText ValueText(const SObserverRow& row) {
    if (row.nLineIndex < 0)
        return Cp936("指标不存在");
    // The page keeps the host's value as a float.
    const float v =
        static_cast<float>(CChart::LineValue(CChart::kCursorBar - row.nBarOffset, row.nLineIndex));
    CText text;
    text.AppendFixed3(v);
    if (row.bMarked)
        text.Append("   OK");
    return text;
}

} // namespace

CText ObserverFile(const SRowList& list) {
    CText bytes;
    for (int i = 0; i < list.nCount; ++i)
        bytes.Append(Cp936(list.rows[i]->pszLine)).Append("\r\n");
    return bytes;
}

CText ExpectedPaint(const SRowList& list, const RECT& rcPage, const CPageFont& font) {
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
    CText header;
    header.AppendUnsigned(CChart::BarDate(CChart::kCursorBar), 8)
        .Append(" ")
        .AppendUnsigned(CChart::BarTime(CChart::kCursorBar), 8);
    records.Append(Text(x, rcPage.top + kMargin, header));
    for (int i = 0; i < list.nCount; ++i) {
        const SObserverRow& row = *list.rows[i];
        const CText line = Cp936(row.pszLine);
        const long y = rcPage.top + kFirstRow + kRowPitch * i;
        const int nOffset = font.Width(line) + kValueGap;
        records.Append(Text(x, y, line))
            .Append(Text(x + (nOffset > kMinValueOffset ? nOffset : kMinValueOffset), y,
                         ValueText(row)));
    }
    return records;
}

CText ExpectedParseCalls(const SRowList& list) {
    CText calls("GetFormulaManager; GetLineIndex");
    for (int i = 0; i < list.nCount; ++i)
        calls.Append("; FindLine ").Append(Cp936(list.rows[i]->pszName)).Append(" -1 2");
    return calls;
}

CText ExpectedPaintCalls(const SRowList& list, bool bParse) {
    CText calls("GetColor 1");
    if (bParse)
        calls.Append("; ").Append(ExpectedParseCalls(list));
    calls.Append("; GetColor 0; GetCursorBar; GetBarDate ")
        .AppendInt(CChart::kCursorBar)
        .Append("; GetBarTime ")
        .AppendInt(CChart::kCursorBar);
    for (int i = 0; i < list.nCount; ++i) {
        const SObserverRow& row = *list.rows[i];
        if (row.nLineIndex >= 0)
            calls.Append("; GetLineValue ")
                .AppendInt(CChart::kCursorBar - row.nBarOffset)
                .Append(",")
                .AppendInt(row.nLineIndex);
    }
    return calls;
}
