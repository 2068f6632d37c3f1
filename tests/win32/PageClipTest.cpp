// What a paint into a clipped DC draws and asks of the host: exactly the rows whose text
// cells meet the clip box, and of each line only what can show in it. The expected paint is
// worked out here from the font's own metrics and widths.
#include "PageCommandIds.h"
#include "PageSession.h"
#include "TestChartWindow.h"

#include <cstdio>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Records = std::vector<std::string>;
using Entries = std::vector<std::string>;

// A sweep of clip boxes stops after this many wrong paints.
constexpr int kWrongShown = 5;

// The characters of a code page 936 text, each as its bytes, found through its UTF-16 form.
std::vector<std::string> Characters(const std::string& text) {
    const int nBytes = static_cast<int>(text.size());
    const int nWide = ::MultiByteToWideChar(936, 0, text.data(), nBytes, nullptr, 0);
    std::wstring wide(static_cast<size_t>(nWide), L'\0');
    ::MultiByteToWideChar(936, 0, text.data(), nBytes, &wide[0], nWide);
    std::vector<std::string> chars;
    for (const wchar_t wch : wide) {
        char sz[4];
        const int n = ::WideCharToMultiByte(936, 0, &wch, 1, sz, sizeof sz, nullptr, nullptr);
        chars.emplace_back(sz, static_cast<size_t>(n));
    }
    return chars;
}

// One row of a page: its line, the text at its value's place, and the host call that gives
// the value (none for a name that did not resolve); with a bar pinned, the difference that
// follows the value and the host call that gives the pinned bar's value.
struct SRow {
    SRow(std::string strLine, std::string strValue, std::string strFetch,
         std::string strDifference = "", std::string strPinnedFetch = "")
        : line(std::move(strLine)), value(std::move(strValue)), fetch(std::move(strFetch)),
          difference(std::move(strDifference)), pinnedFetch(std::move(strPinnedFetch)),
          chars(Characters(line)), valueChars(Characters(value)) {}

    std::string line;
    std::string value;
    std::string fetch;
    std::string difference;
    std::string pinnedFetch;
    std::vector<std::string> chars;
    std::vector<std::string> valueChars;
};

// The row of "A[i]" with the fixture's host: the cursor bar is 120, and A is line 1.
SRow OffsetRow(int i) {
    return {"A[" + std::to_string(i) + "]", std::to_string(120 - i) + ".100",
            "IBarSeries::GetLineValue(" + std::to_string(120 - i) + ", 1)"};
}

std::vector<SRow> OffsetRows(int nRows) {
    std::vector<SRow> rows;
    for (int i = 0; i < nRows; ++i)
        rows.push_back(OffsetRow(i));
    return rows;
}

// How the host set up the DC it hands the page.
struct SDC {
    RECT rcClip;
    UINT nAlign;
    HFONT hFont;
};

void SetUpDC(HDC hDC, const SDC& dc) {
    ::IntersectClipRect(hDC, dc.rcClip.left, dc.rcClip.top, dc.rcClip.right, dc.rcClip.bottom);
    ::SetTextAlign(hDC, dc.nAlign);
}

// The fewest characters as wide as nRoom, or all of them.
std::string PrefixReaching(const std::vector<std::string>& chars, const CRuler& ruler,
                           long long nRoom) {
    std::string prefix;
    for (const std::string& ch : chars) {
        if (ruler.Width(prefix) >= nRoom)
            break;
        prefix += ch;
    }
    return prefix;
}

struct SExpected {
    Records records;
    Entries calls;
    int nRows; // rows that show
};

// The paint of a page's rows into DCs of one font and one text alignment, for any clip box.
// A row shows when its text cell meets the clip box; of its line, the characters that start
// left of the limit, the clip box's right edge plus the widest character (a glyph reaches
// back left of its start by less); its value, after the whole line, when it starts left of
// the limit too. Text aligned at its centre or right, or read right to left, is drawn whole.
class CExpectedPaint {
public:
    // ptPage: the page rectangle's left and top; opening: what every paint draws first;
    // calls: the host calls every paint makes.
    CExpectedPaint(const std::vector<SRow>& rows, POINT ptPage, HFONT hFont, UINT nAlign,
                   Records opening, Entries calls)
        : m_rows(rows), m_ptPage(ptPage), m_ruler(hFont), m_nAlign(nAlign),
          m_opening(std::move(opening)), m_calls(std::move(calls)) {}

    SExpected For(const RECT& rc) const {
        const TEXTMETRICA& tm = m_ruler.Metrics();
        SExpected expected = {m_opening, m_calls, 0};
        const bool bLeft = (m_nAlign & (TA_CENTER | TA_RIGHT | TA_RTLREADING)) == TA_LEFT;
        const long long nLimit = bLeft ? 0LL + rc.right + tm.tmMaxCharWidth : 1LL << 40;
        const int nPitch =
            std::max<int>(page_layout::kRowPitch, tm.tmHeight + tm.tmExternalLeading);
        const int x = m_ptPage.x + page_layout::kMargin;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const int y = m_ptPage.y + page_layout::kMargin + nPitch * static_cast<int>(i + 1);
            const int nCellTop = (m_nAlign & TA_BASELINE) == TA_BASELINE ? y - tm.tmAscent
                                 : m_nAlign & TA_BOTTOM                  ? y - tm.tmHeight
                                                                         : y;
            if (rc.left >= rc.right || rc.top >= rc.bottom || nCellTop >= rc.bottom ||
                nCellTop + tm.tmHeight <= rc.top)
                continue;
            ++expected.nRows;
            const SRow& row = m_rows[i];
            const std::string shown = PrefixReaching(row.chars, m_ruler, nLimit - x);
            if (x < nLimit)
                expected.records.push_back(Text(x, y, shown));
            if (shown.size() != row.line.size())
                continue;
            const int xValue = x + page_layout::ValueOffset(m_ruler.Width(row.line));
            if (xValue >= nLimit)
                continue;
            expected.records.push_back(Text(xValue, y, row.value));
            if (!row.fetch.empty())
                expected.calls.push_back(row.fetch);
            // The difference follows the whole value, one gap after it.
            const int xDifference = xValue + m_ruler.Width(row.value) + page_layout::kValueGap;
            if (row.difference.empty() || xDifference >= nLimit ||
                PrefixReaching(row.valueChars, m_ruler, nLimit - xValue) != row.value)
                continue;
            expected.calls.push_back(row.pinnedFetch);
            expected.records.push_back(Text(xDifference, y, row.difference));
        }
        return expected;
    }

private:
    static std::string Text(int x, int y, const std::string& text) {
        return "text " + std::to_string(x) + "," + std::to_string(y) + " " + text;
    }

    const std::vector<SRow>& m_rows;
    POINT m_ptPage;
    CRuler m_ruler;
    UINT m_nAlign;
    Records m_opening;
    Entries m_calls;
};

class PageClip : public PageSession {
protected:
    // A page of these rows, parsed by a first paint.
    void* OpenRows(const std::vector<SRow>& rows) {
        m_services.lineIndex.lines = {{"A", 1}};
        std::string file;
        for (const SRow& row : rows)
            file += row.line + "\r\n";
        void* pPage = OpenPage(file);
        Paint(pPage);
        return pPage;
    }

    // nPinnedBar: the bar pinned, or -1 for none.
    CExpectedPaint Expectation(const std::vector<SRow>& rows, HFONT hFont, UINT nAlign,
                               int nPinnedBar = -1) const {
        // The DC's set-up leaves records of its kind, with no coordinates.
        Records opening = devhost::RecordPaint(
            [&](HDC hDC) {
                SetUpDC(hDC, {{0, 0, 1, 1}, nAlign, hFont});
            },
            hFont);
        const Records background = Background();
        opening.insert(opening.end(), background.begin(), background.end());
        Entries calls = {"IColorScheme::GetColor(1)", "IColorScheme::GetColor(0)",
                         "IChartCursor::GetCursorBar", "IBarSeries::GetBarDate(120)",
                         "IBarSeries::GetBarTime(120)"};
        if (nPinnedBar < 0) {
            opening.push_back(Header());
        } else {
            char szPinned[32];
            std::snprintf(szPinned, sizeof szPinned, "  对比 %08u %08u",
                          m_services.bars.date(nPinnedBar), m_services.bars.time(nPinnedBar));
            opening.push_back(Header() + szPinned);
            calls.push_back("IBarSeries::GetBarDate(" + std::to_string(nPinnedBar) + ")");
            calls.push_back("IBarSeries::GetBarTime(" + std::to_string(nPinnedBar) + ")");
        }
        return CExpectedPaint(rows, {kLeft, kTop}, hFont, nAlign, std::move(opening),
                              std::move(calls));
    }

    // The paint into that DC; the host calls it makes are left in m_log.
    Records PaintInto(void* pPage, const SDC& dc) {
        m_log.Clear();
        return devhost::RecordPaint(
            [&](HDC hDC) {
                SetUpDC(hDC, dc);
                CallSlot<void>(pPage, slot::kDraw, hDC);
            },
            dc.hFont);
    }

    // Where a paint into that DC differs from the expected one; empty when it does not.
    std::string Difference(void* pPage, const CExpectedPaint& paint, const SDC& dc) {
        const SExpected expected = paint.For(dc.rcClip);
        const testing::AssertionResult same = SameRecords(PaintInto(pPage, dc), expected.records);
        if (!same)
            return Band(dc.rcClip) + ": " + same.message();
        if (m_log.Entries() != expected.calls)
            return Band(dc.rcClip) + ": host calls " + testing::PrintToString(m_log.Entries()) +
                   ", expected " + testing::PrintToString(expected.calls);
        return std::string();
    }

    static std::string Band(const RECT& rc) {
        return "clip box " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
               std::to_string(rc.right) + "," + std::to_string(rc.bottom);
    }
};

struct SClipCase {
    const char* pszName;
    RECT rcClip;
    UINT nAlign;
};

class PageClipBox : public PageClip, public testing::WithParamInterface<SClipCase> {};

// The header and the fill are drawn as always; of the rows, those the clip box lets show,
// also below the page rectangle.
TEST_P(PageClipBox, DrawsAndFetchesOnlyWhatTheClipBoxLetsShow) {
    const SClipCase& c = GetParam();
    constexpr int kRows = 40;
    const std::vector<SRow> rows = OffsetRows(kRows);
    void* pPage = OpenRows(rows);
    const SDC dc = {c.rcClip, c.nAlign, devhost::PageFont()};
    const SExpected expected = Expectation(rows, dc.hFont, dc.nAlign).For(dc.rcClip);
    ASSERT_GT(expected.nRows, 0);
    ASSERT_LT(expected.nRows, kRows);
    EXPECT_TRUE(SameRecords(PaintInto(pPage, dc), expected.records));
    EXPECT_EQ(m_log.Entries(), expected.calls);
    ReleasePage(pPage);
}

// Row i's text is at y = 90 + 20 i; the page rectangle ends at 300; texts start at x = 50
// and values at x = 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageClipBox,
    testing::Values(
        SClipCase{"band_cutting_rows_at_both_ends", {0, 305, 600, 345}, TA_TOP},
        SClipCase{"below_the_page_rectangle", {0, 583, 600, 700}, TA_TOP},
        SClipCase{"narrow_band_inside_one_row", {45, 252, 60, 253}, TA_TOP},
        SClipCase{"text_aligned_at_its_bottom", {0, 305, 600, 345}, TA_BOTTOM},
        SClipCase{"text_aligned_at_its_baseline", {0, 305, 600, 345}, TA_BASELINE},
        SClipCase{"text_aligned_right_is_drawn_whole", {45, 252, 60, 253}, TA_RIGHT},
        SClipCase{"text_centred_is_drawn_whole", {45, 262, 60, 263}, TA_CENTER | TA_BOTTOM},
        SClipCase{"text_read_right_to_left_is_drawn_whole", {45, 252, 60, 253}, TA_RTLREADING}),
    [](const auto& info) { return std::string(info.param.pszName); });

struct SBandCase {
    const char* pszName;
    UINT nAlign;
    int nDpi;
};

class PageClipBands : public PageClip, public testing::WithParamInterface<SBandCase> {};

// Every band whose top and bottom fall at each pixel from just above row 0's text cell to
// just below row 1's, empty ones too, fetches and draws exactly the rows whose cells it
// meets: row 0 when the band starts inside it, never the row that starts where the band
// ends.
TEST_P(PageClipBands, EveryBandAcrossTwoRowsFetchesAndDrawsTheRowsItMeets) {
    const SBandCase& c = GetParam();
    const CGdiObject<HFONT> font(devhost::CreateChartFont(c.nDpi));
    const std::vector<SRow> rows = OffsetRows(4);
    void* pPage = OpenRows(rows);
    const CExpectedPaint paint = Expectation(rows, font.Get(), c.nAlign);
    const TEXTMETRICA tm = CRuler(font.Get()).Metrics();
    const int nPitch = std::max<int>(20, tm.tmHeight + tm.tmExternalLeading);
    const int nRow0 = kHeaderY + nPitch;
    const int nAbove = (c.nAlign & TA_BASELINE) == TA_BASELINE ? tm.tmAscent
                       : c.nAlign & TA_BOTTOM                  ? tm.tmHeight
                                                               : 0;
    const int nFrom = nRow0 - nAbove - 1;
    const int nTo = nRow0 + nPitch - nAbove + tm.tmHeight + 1;
    int nWrong = 0;
    for (int nBandTop = nFrom; nBandTop <= nTo && nWrong < kWrongShown; ++nBandTop) {
        for (int nBandBottom = nBandTop; nBandBottom <= nTo && nWrong < kWrongShown;
             ++nBandBottom) {
            const SDC dc = {{0, nBandTop, 600, nBandBottom}, c.nAlign, font.Get()};
            const std::string difference = Difference(pPage, paint, dc);
            if (!difference.empty())
                ADD_FAILURE() << difference;
            nWrong += !difference.empty();
        }
    }
    ReleasePage(pPage);
}

INSTANTIATE_TEST_SUITE_P(Alignments, PageClipBands,
                         testing::Values(SBandCase{"top", TA_TOP, 96},
                                         SBandCase{"baseline", TA_BASELINE, 96},
                                         SBandCase{"bottom", TA_BOTTOM, 96},
                                         SBandCase{"top_at_192_dpi", TA_TOP, 192},
                                         SBandCase{"baseline_at_192_dpi", TA_BASELINE, 192},
                                         SBandCase{"bottom_at_192_dpi", TA_BOTTOM, 192}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// A line far wider than any clip box, of characters of one and two bytes (trail bytes with
// the values of lead bytes, of '@' and of '\'), between rows whose values show or not as
// the clip box's right edge moves: at every right edge from left of the texts to right of
// the last value, each line is drawn as far as it can show, cut between characters, and
// each value shows where it starts inside the limit, placed after its whole line. The
// long line's value, which never shows, is not fetched.
TEST_F(PageClip, LinesAreMeasuredAndDrawnOnlyAsFarAsTheyCanShow) {
    const std::string pattern = "中丂文@a丌牛1，乗";
    std::string longLine = "A[1]>=0";
    while (longLine.size() < (1u << 20))
        longLine += pattern;
    const std::string wideLine = "A[3]>=" + std::string(40, '0');
    const std::vector<SRow> rows = {
        OffsetRow(0),
        {longLine, "119.100   OK", "IBarSeries::GetLineValue(119, 1)"},
        OffsetRow(2),
        {wideLine, "117.100   OK", "IBarSeries::GetLineValue(117, 1)"},
    };
    std::string joined;
    for (const std::string& ch : rows[1].chars)
        joined += ch;
    ASSERT_EQ(joined, longLine) << "the pattern is not code page 936 text";
    const int nWideValueX = ValueX(wideLine);
    ASSERT_GT(nWideValueX, 200 + 40) << "the wide line's value must be pushed right";

    void* pPage = OpenRows(rows);
    const CExpectedPaint paint = Expectation(rows, devhost::PageFont(), TA_TOP);
    int nWrong = 0;
    for (int nRight = 0; nRight <= nWideValueX + 2 && nWrong < kWrongShown; ++nRight) {
        const SDC dc = {{0, 0, nRight, kBottom}, TA_TOP, devhost::PageFont()};
        const std::string difference = Difference(pPage, paint, dc);
        if (!difference.empty())
            ADD_FAILURE() << difference;
        nWrong += !difference.empty();
    }
    ReleasePage(pPage);
}

// With bar 100 pinned, at every right edge from left of the values to right of the
// differences: each difference shows where it starts inside the limit, after its whole
// value, and the pinned bar's value is fetched only for a difference that shows; the band
// cuts rows as without a pin.
TEST_F(PageClip, PinnedRowsShowTheirDifferencesAsFarAsTheClipBoxLetsThem) {
    constexpr int kPinned = 100;
    std::vector<SRow> rows;
    for (int i = 0; i < 3; ++i) {
        const SRow plain = OffsetRow(i);
        const volatile float fValue = m_services.bars.value(120 - i, 1);
        const volatile float fPinned = m_services.bars.value(kPinned - i, 1);
        char szDifference[32];
        _snprintf(szDifference, sizeof szDifference, "%+.3f",
                  static_cast<double>(fValue) - static_cast<double>(fPinned));
        rows.emplace_back(plain.line, plain.value, plain.fetch, szDifference,
                          "IBarSeries::GetLineValue(" + std::to_string(kPinned - i) + ", 1)");
    }
    rows.emplace_back("NONE", "指标不存在", "");
    const CChartWindow chart;
    m_services.window.hWnd = chart.hWnd;
    void* pPage = OpenRows(rows);
    m_services.cursor.nBar = kPinned;
    devhost::CHostCommandItem pin(m_log, kPinBarId);
    CallSlot<void>(Query(pPage, 3), slot::kExecuteCommandItem, &pin);
    m_services.cursor.nBar = 120;
    const CExpectedPaint paint = Expectation(rows, devhost::PageFont(), TA_TOP, kPinned);
    const CRuler ruler(devhost::PageFont());
    const int nValueX = ValueX(rows[0].line);
    const int nEnd = nValueX + ruler.Width(rows[0].value) + page_layout::kValueGap +
                     ruler.Width(rows[0].difference) + 2;
    int nWrong = 0;
    for (int nRight = nValueX - 2; nRight <= nEnd && nWrong < kWrongShown; ++nRight) {
        for (const RECT& rc : {RECT{0, 0, nRight, kBottom}, RECT{0, 105, nRight, 125}}) {
            const SDC dc = {rc, TA_TOP, devhost::PageFont()};
            const std::string difference = Difference(pPage, paint, dc);
            if (!difference.empty())
                ADD_FAILURE() << difference;
            nWrong += !difference.empty();
        }
    }
    ReleasePage(pPage);
}

} // namespace
