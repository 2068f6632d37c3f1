// What a page paints, read back from an enhanced metafile, and what it asks of the host
// while it parses and paints.
#include "PageSession.h"
#include "classlib/Win32Handles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::string>;
using Entries = std::vector<std::string>;

using PageDraw = PageSession;

// An empty list leaves nothing to resolve and no bar to date, so the log must hold the two colour
// requests alone. A request for the formula manager or the cursor would fail the exact comparison.
TEST_F(PageDraw, EmptyListPaintsTheBackgroundAndTheMessageOnly) {
    void* pPage = OpenPage("");
    EXPECT_EQ(EveryRecord(pPage), BackgroundThen({Text(50, 70, kEmptyListText)}));
    EXPECT_EQ(m_log.Entries(), (Entries{"IColorScheme::GetColor(1)", "IColorScheme::GetColor(0)"}));
    ReleasePage(pPage);
}

TEST_F(PageDraw, FirstPaintParsesThenDrawsTheHeaderAndEveryRow) {
    m_services.lineIndex.lines = {{"MA.MA1", 3}, {"KDJ.K", 7}};
    void* pPage = OpenPage("MA.MA1\r\nKDJ.K[1]>=50\r\nUNKNOWN<=1\r\n");
    const Records expected = BackgroundThen(
        {Text(50, 70, "20240120 00012000"), Text(50, 90, "MA.MA1"),
         Text(ValueX("MA.MA1"), 90, "120.300"), Text(50, 110, "KDJ.K[1]>=50"),
         Text(ValueX("KDJ.K[1]>=50"), 110, "119.700   OK"), Text(50, 130, "UNKNOWN<=1"),
         Text(ValueX("UNKNOWN<=1"), 130, kUnresolvedText)});
    EXPECT_EQ(EveryRecord(pPage), expected);
    // The order matters here: parsing falls between the request for the background colour and that
    // for the text colour, and all the lookups come before any bar is read. UNKNOWN has no
    // GetLineValue entry, since a row without a line index reads no value.
    EXPECT_EQ(m_log.Entries(),
              (Entries{"IColorScheme::GetColor(1)", "IFormulaContext::GetFormulaManager",
                       "IFormulaManager::GetLineIndex", "IFormulaLineIndex::FindLine(MA.MA1)",
                       "IFormulaLineIndex::FindLine(KDJ.K)", "IFormulaLineIndex::FindLine(UNKNOWN)",
                       "IColorScheme::GetColor(0)", "IChartCursor::GetCursorBar",
                       "IBarSeries::GetBarDate(120)", "IBarSeries::GetBarTime(120)",
                       "IBarSeries::GetLineValue(120, 3)", "IBarSeries::GetLineValue(119, 7)"}));

    // FindLine got the address of each element's line index, holding -1: the line index
    // is the first field of 20-byte records laid end to end.
    const auto& calls = m_services.lineIndex.calls;
    // The loop measures from calls[0] and expects one call per line, so a wrong count has to stop
    // the test here.
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].nLineIndexAtCall, -1) << i;
        EXPECT_EQ(calls[i].nFlags, 2) << i;
        // The pointers are compared as char pointers to get a distance in bytes: 0, 20 and 40 for
        // the three elements.
        EXPECT_EQ(reinterpret_cast<const char*>(calls[i].pnLineIndex) -
                      reinterpret_cast<const char*>(calls[0].pnLineIndex),
                  static_cast<ptrdiff_t>(20 * i));
    }

    // The table is in step now: the next paint parses nothing and draws the same.
    m_log.Clear();
    EXPECT_EQ(EveryRecord(pPage), expected);
    // Clearing the log leaves this separate list of calls as it was, so the count still stands at
    // the three of the first paint.
    EXPECT_EQ(m_services.lineIndex.calls.size(), 3u);
    EXPECT_EQ(m_log.Entries(),
              (Entries{"IColorScheme::GetColor(1)", "IColorScheme::GetColor(0)",
                       "IChartCursor::GetCursorBar", "IBarSeries::GetBarDate(120)",
                       "IBarSeries::GetBarTime(120)", "IBarSeries::GetLineValue(120, 3)",
                       "IBarSeries::GetLineValue(119, 7)"}));
    ReleasePage(pPage);
}

// The marks follow the value itself, not its printed text. >= and <= act as strict comparisons,
// and == allows a small tolerance: 5e-9 counts as equal to 0 while 2e-8 does not. The range form
// includes both of its ends, so 80 is marked, but 80.0001 is not although it prints as 80.000.
TEST_F(PageDraw, ConditionMarksFollowTheTable) {
    struct Case {
        const char* pszLine;
        float fValue;
        std::string text;
    };
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    char szNaN[64];
    // How a NaN is spelt depends on the C runtime, so the expected text comes from the same format
    // instead of a literal. Every comparison with a NaN is false, hence no mark in those cases.
    _snprintf(szNaN, sizeof szNaN, "%.3f", static_cast<double>(kNaN)); // the runtime's own form
    const std::vector<Case> cases = {
        {"A>=5", 5.0f, "5.000"},
        {"A>=5", 5.01f, "5.010   OK"},
        {"A<=5", 5.0f, "5.000"},
        {"A<=5", 4.99f, "4.990   OK"},
        {"A==5", 5.0f, "5.000   OK"},
        {"A==5", std::nextafter(5.0f, 6.0f), "5.000"},
        {"A>=0", 5e-9f, "0.000"},
        {"A>=0", 2e-8f, "0.000   OK"},
        {"A==0", 5e-9f, "0.000   OK"},
        {"A==0", -2e-8f, "-0.000"},
        {"一分钟线本股票A在20至80之间", 20.0f, "20.000   OK"},
        {"一分钟线本股票A在20至80之间", 80.0f, "80.000   OK"},
        {"一分钟线本股票A在20至80之间", 80.0001f, "80.000"},
        {"A==5", kNaN, szNaN},
        {"A>=5", kNaN, szNaN},
        {"A>=nan", 1.0f, "1.000   OK"}, // "nan" is no number: "A>=0"
        {"A<=inf", 1.0f, "1.000"},      // nor is "inf": "A<=0"
        {"A", 7.25f, "7.250"},
    };
    std::string file;
    for (const Case& c : cases)
        file += std::string(c.pszLine) + "\r\n";
    m_services.lineIndex.lines = {{"A", 0}};
    // The counter ties each read to its case only while the page reads one value per row, from top
    // to bottom. It is not reset, so a second paint in this test would index past the end of
    // values.
    int nRow = 0;
    std::vector<float> values;
    for (const Case& c : cases)
        values.push_back(c.fValue);
    // Every line names A; the value depends on how many values have been read this paint.
    m_services.bars.value = [&](int, int) { return values[static_cast<size_t>(nRow++)]; };
    void* pPage = OpenPage(file);
    Records expected = BackgroundThen({Header()});
    for (size_t i = 0; i < cases.size(); ++i) {
        expected.push_back(Text(50, RowY(i), cases[i].pszLine));
        expected.push_back(Text(ValueX(cases[i].pszLine), RowY(i), cases[i].text));
    }
    const Records records = EveryRecord(pPage);
    // Both vectors are indexed together below, so their sizes must agree first. Comparing record
    // by record then names the row that differs instead of printing both whole lists.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i], expected[i]) << "record " << i;
    ReleasePage(pPage);
}

TEST_F(PageDraw, BarOffsetReadsAnEarlierBarWhileTheHeaderKeepsTheCursorBar) {
    m_services.lineIndex.lines = {{"MA.MA1", 3}};
    void* pPage = OpenPage("MA.MA1[2]\r\nMA.MA1[-2147483648]\r\n");
    // The cursor is moved after the page is opened, and the paint must still see bar 5. The header
    // is dated from that bar, while the offset of 2 takes the first row to bar 3, hence 3.300.
    m_services.cursor.nBar = 5;
    const Records records = EveryRecord(pPage);
    // After the background records come the header, then a name and a value for each row, so an
    // offset of 2 is the first row's value.
    EXPECT_EQ(records[Background().size()], Text(50, 70, "20240005 00000500"));
    EXPECT_EQ(records[Background().size() + 2], Text(ValueX("MA.MA1[2]"), 90, "3.300"));
    // 5 less -2147483648 wraps around in 32 bits.
    EXPECT_EQ(m_log.Entries(),
              (Entries{"IColorScheme::GetColor(1)", "IFormulaContext::GetFormulaManager",
                       "IFormulaManager::GetLineIndex", "IFormulaLineIndex::FindLine(MA.MA1)",
                       "IFormulaLineIndex::FindLine(MA.MA1)", "IColorScheme::GetColor(0)",
                       "IChartCursor::GetCursorBar", "IBarSeries::GetBarDate(5)",
                       "IBarSeries::GetBarTime(5)", "IBarSeries::GetLineValue(3, 3)",
                       "IBarSeries::GetLineValue(-2147483643, 3)"}));
    ReleasePage(pPage);
}

TEST_F(PageDraw, UnresolvedNameStaysUnresolvedUntilTheNextParse) {
    void* pPage = OpenPage("LATER.L1>=1\r\n");
    const Records unresolved =
        BackgroundThen({Text(50, 70, "20240120 00012000"), Text(50, 90, "LATER.L1>=1"),
                        Text(ValueX("LATER.L1>=1"), 90, kUnresolvedText)});
    EXPECT_EQ(EveryRecord(pPage), unresolved);
    m_services.lineIndex.lines = {{"LATER.L1", 4}}; // the host gains the indicator
    // A failed lookup is remembered like a successful one: this paint makes no second FindLine
    // call, so the name the host has just gained goes unnoticed.
    EXPECT_EQ(EveryRecord(pPage), unresolved);
    EXPECT_EQ(m_services.lineIndex.calls.size(), 1u);

    CallSlot<void>(pPage, slot::kReset);
    EXPECT_EQ(EveryRecord(pPage),
              BackgroundThen({Text(50, 70, "20240120 00012000"), Text(50, 90, "LATER.L1>=1"),
                              Text(ValueX("LATER.L1>=1"), 90, "120.400   OK")}));
    EXPECT_EQ(m_services.lineIndex.calls.size(), 2u);
    ReleasePage(pPage);
}

TEST_F(PageDraw, WideLinePushesItsOwnValueNarrowLineUsesTheMinimum) {
    const std::string narrow = "MA";
    const std::string wide = "MACD.MACD+MACD.DIF+MACD.DEA+KDJ.J";
    // These two checks keep the lines on opposite sides of the rule: the narrow text plus the gap
    // must fit within the least offset, and the wide text must be long enough to push its value
    // further right. With another font both could fall on one side and the test would show
    // nothing.
    ASSERT_LE(devhost::TextWidth(narrow) + page_layout::kValueGap, page_layout::kLeastValueOffset);
    ASSERT_GT(devhost::TextWidth(wide), 130) << "the test font is too small to show the rule";
    m_services.lineIndex.lines = {{narrow, 1}, {wide, 2}};
    void* pPage = OpenPage(narrow + "\r\n" + wide + "\r\n");
    EXPECT_EQ(
        EveryRecord(pPage),
        BackgroundThen(
            {Header(), Text(50, 90, narrow),
             Text(kTextLeft + page_layout::kLeastValueOffset, 90, "120.100"), Text(50, 110, wide),
             Text(kTextLeft + devhost::TextWidth(wide) + page_layout::kValueGap, 110, "120.200")}));
    ReleasePage(pPage);
}

// A DPI-aware host selects a taller font on a display of 150 % or 200 %: rows then stand
// apart by the font's height and external leading, the first row that far below the
// header. Today's font, at 96 DPI, fits in 20 pixels and every position stays as it was.
TEST_F(PageDraw, RowsStandApartInATallerFont) {
    struct Row {
        std::string line;
        std::string value;
    };
    // The expected values cover a plain line, an offset with a condition that holds, a range that
    // 120.1 lies outside, and a name the host does not know.
    const std::vector<Row> rows = {{"A", "120.100"},
                                   {"A[1]>=0", "119.100   OK"},
                                   {"一分钟线本股票A在20至80之间", "120.100"},
                                   {"B", kUnresolvedText}};
    std::string file;
    for (const Row& row : rows)
        file += row.line + "\r\n";
    m_services.lineIndex.lines = {{"A", 1}};
    void* pPage = OpenPage(file);
    // One page is painted in all three fonts, so row positions must come from the font selected
    // for each paint and not from one measured earlier.
    for (const int nDpi : {96, 144, 192}) {
        const CGdiObject<HFONT> font(devhost::CreateChartFont(nDpi));
        // The ruler is declared after the font, so it is destroyed first and never outlives the
        // font it measures with.
        const CRuler ruler(font.Get());
        const TEXTMETRICA& tm = ruler.Metrics();
        const int nFontPitch = tm.tmHeight + tm.tmExternalLeading;
        // Each size must land on its own side of the 20-pixel pitch, or the loop would test the
        // same branch three times.
        if (nDpi == 96)
            ASSERT_LE(nFontPitch, 20) << "today's font no longer fits the rows";
        else
            ASSERT_GT(nFontPitch, 20) << nDpi << " DPI";
        Records expected = BackgroundThen({Header()});
        for (size_t i = 0; i < rows.size(); ++i) {
            // Row 0 stands one pitch below the header, hence i + 1: with a pitch of 30 and the
            // header at 70 it would be drawn at 100.
            const int y = nDpi == 96 ? RowY(i) : kHeaderY + nFontPitch * static_cast<int>(i + 1);
            const int nValueOffset = page_layout::ValueOffset(ruler.Width(rows[i].line));
            expected.push_back(Text(50, y, rows[i].line));
            expected.push_back(Text(50 + nValueOffset, y, rows[i].value));
        }
        const Records records = devhost::RecordPaint(
            [&](HDC hDC) { CallSlot<void>(pPage, slot::kDraw, hDC); }, font.Get());
        EXPECT_EQ(records, expected) << nDpi << " DPI";

        // The text cells of the header and the rows, [y, y + height), do not overlap.
        std::vector<int> tops;
        // Only text records match the pattern, so background and colour records are passed over. A
        // row's name and value share one y and follow each other, so comparing with the last entry
        // keeps one top per row.
        for (const std::string& record : records) {
            int x = 0;
            int y = 0;
            if (std::sscanf(record.c_str(), "text %d,%d", &x, &y) == 2 &&
                (tops.empty() || tops.back() != y))
                tops.push_back(y);
        }
        ASSERT_EQ(tops.size(), rows.size() + 1) << nDpi << " DPI";
        for (size_t i = 1; i < tops.size(); ++i)
            EXPECT_GE(tops[i] - tops[i - 1], tm.tmHeight) << nDpi << " DPI, text " << i;
    }
    ReleasePage(pPage);
}

TEST_F(PageDraw, RowsBelowTheRectangleAreStillDrawn) {
    void* pPage = OpenPage("A\r\nB\r\nC\r\nD\r\nE\r\n");
    // With a bottom of 40 only the first row, at 30, starts inside the rectangle; the others start
    // at 50 and below. The values, at x = 160, also lie beyond its right edge of 100.
    CallSlot<void>(pPage, slot::kSetRect, 0, 0, 100, 40);
    Records expected = {"bkcolor 101820", "fill 0,0,100,40", "bkmode 1", "textcolor DCC828",
                        Text(10, 10, "20240120 00012000")};
    const char* const lines[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        expected.push_back(Text(10, 30 + 20 * i, lines[i]));
        expected.push_back(Text(160, 30 + 20 * i, kUnresolvedText));
    }
    EXPECT_EQ(EveryRecord(pPage), expected);
    ReleasePage(pPage);
}

// Far more rows than the rectangle holds, of names that resolve and names that do not,
// with offsets and conditions: every row is drawn at its place with its own value.
TEST_F(PageDraw, EveryRowOfALongListIsDrawnAtItsPlace) {
    m_services.lineIndex.lines = {{"MA.MA1", 3}, {"KDJ.K", 7}};
    // Whole numbers this small are exact in a float, so the expected text can be built with
    // integer arithmetic.
    m_services.bars.value = [](int nBar, int nLine) { return nBar * 2.0f + nLine; };
    std::string file;
    Records expected = Background();
    expected.push_back(Header());
    for (int i = 0; i < 150; ++i) {
        std::string line;
        std::string value;
        switch (i % 3) {
        case 0:
            line = "MA.MA1[" + std::to_string(i) + "]";
            // The offset soon passes the first bar: for i = 147 the bar is -27 and the value
            // -51.000. The page must pass such a bar on and draw what it gets back.
            value = std::to_string((120 - i) * 2 + 3) + ".000";
            break;
        case 1:
            line = "KDJ.K>=" + std::to_string(2 * i);
            // The line reads 120 * 2 + 7 = 247 at the cursor bar. The threshold 2 * i is even and
            // can never equal it, so the strict comparison is not in question: i = 121 gives 242
            // and a mark, i = 124 gives 248 and none.
            value = std::string("247.000") + (247 > 2 * i ? "   OK" : "");
            break;
        default:
            line = "N" + std::to_string(i);
            value = kUnresolvedText;
            break;
        }
        file += line + "\r\n";
        expected.push_back(Text(50, RowY(static_cast<size_t>(i)), line));
        expected.push_back(Text(ValueX(line), RowY(static_cast<size_t>(i)), value));
    }
    // Makes sure the list really runs far past the bottom edge; otherwise the test would not show
    // that rows out of sight are drawn.
    ASSERT_GT(RowY(149), kBottom + 2000);
    void* pPage = OpenPage(file);
    EXPECT_TRUE(SameRecords(EveryRecord(pPage), expected));
    ReleasePage(pPage);
}

TEST_F(PageDraw, NewContextLeavesTheTableAlone) {
    m_services.lineIndex.lines = {{"MA.MA1", 3}};
    void* pPage = OpenPage("MA.MA1\r\n");
    // This paint makes the page parse with the first host and store line index 3, which the rest
    // of the test expects it to keep.
    EveryRecord(pPage);

    // The second host writes to the same log, so its calls can be checked there. It must live
    // until the page is released, as the page holds its context from kSetContext on.
    devhost::CPageServices other(m_log);
    // The two hosts give the name different indexes so that the value tells which was used: at bar
    // 50 the kept index 3 yields 103.000, while a new lookup would yield 109.000.
    other.lineIndex.lines = {{"MA.MA1", 9}};
    other.cursor.nBar = 50;
    other.bars.value = [](int nBar, int nLine) { return nBar * 2.0f + nLine; };
    CallSlot<void>(pPage, slot::kSetContext, other.Context());
    m_log.Clear();
    // The other host gives no dates or times: 0.
    EXPECT_EQ(EveryRecord(pPage),
              BackgroundThen({Text(50, 70, "00000000 00000000"), Text(50, 90, "MA.MA1"),
                              Text(ValueX("MA.MA1"), 90, "103.000")}))
        << "line index 3 kept";
    EXPECT_TRUE(other.lineIndex.calls.empty());
    EXPECT_EQ(m_log.Entries().back(), "IBarSeries::GetLineValue(50, 3)");
    ReleasePage(pPage);
}

// The reset asks for a new parse of a list that has no lines, and the paint after it must still
// take the empty-list path and not draw a header without rows.
TEST_F(PageDraw, ResetOnAnEmptyListKeepsTheMessage) {
    void* pPage = OpenPage("");
    CallSlot<void>(pPage, slot::kReset);
    EXPECT_EQ(EveryRecord(pPage), BackgroundThen({Text(50, 70, kEmptyListText)}));
    ReleasePage(pPage);
}

} // namespace
