// The page's rows from a list, its items, a cursor and a ruler of 7 pixels a byte: every
// row's texts and places, and which values are asked, against what this test works out.
#include "page/PageRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include <string>
#include <utility>
#include <vector>

namespace {

// At this width a line of 18 bytes (126 pixels, 146 with the gap of 20) still leaves its value at
// the 150-pixel minimum; 19 bytes (133, 153) would move it.
constexpr int kByteWidth = 7;
const std::string kUnresolved = "\xD6\xB8\xB1\xEA\xB2\xBB\xB4\xE6\xD4\xDA"; // 指标不存在

// Widths of kByteWidth a byte; values of 10 times the line index plus the bar.
class CRuler final : public IPageRowSource {
public:
    // Counts each byte whose left edge lies before the room's end, so the last one may reach past
    // it: room 150 gives 22 bytes and a width of 154, since 7 * 21 = 147 is below 150 and 7 * 22
    // is not. The case with the limit at 200 rests on this, its lines starting at x = 50.
    SVisiblePrefix ShownPrefix(const char*, int nLength, long long nRoom) override {
        if (nRoom <= 0)
            return {0, 0};
        int nBytes = 0;
        while (nBytes < nLength && 1LL * kByteWidth * nBytes < nRoom)
            ++nBytes;
        return {nBytes, kByteWidth * nBytes};
    }
    float LineValue(int nBar, int nLineIndex) override {
        asked.emplace_back(nBar, nLineIndex);
        return static_cast<float>(10 * nLineIndex + nBar);
    }
    // Bar first, then line index, in the order of asking and with repeats kept, so a value asked
    // twice fails the comparison.
    std::vector<std::pair<int, int>> asked;
};

// One row as the paint would draw it; "" where a text is not drawn, and x 0 for a value
// not drawn.
struct SRow {
    int y;
    std::string line;
    int xValue;
    std::string value;
    bool operator==(const SRow& other) const {
        return y == other.y && line == other.line && xValue == other.xValue && value == other.value;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of SRow;
// without it a mismatch would print raw bytes.
std::ostream& operator<<(std::ostream& out, const SRow& row) {
    return out << "{" << row.y << " \"" << row.line << "\" " << row.xValue << " \"" << row.value
               << "\"}";
}

// The range stops just before its second number, so {0, 2} gives rows 0 and 1. nTextLimit is an x
// on the page, not a width.
struct SCase {
    const char* pszName;
    std::vector<std::string> lines;
    bool bItems;
    bool bCursor;
    long long nTextLimit;
    SRowRange range;
    std::vector<SRow> expected;
    std::vector<std::pair<int, int>> asked;
};

// Page at (40, 50), pitch 25: rows at y = 50 + 10 + 25 * (i + 1), lines at x = 50, values
// at 50 + max(width + 20, 150). Items: line 0 resolves to 3 (">= 50", holds at bar 100),
// line 1 does not, line 2 resolves to 2 two bars back, line 3 to 4 (">= 1000", fails).
std::vector<SCase> Cases() {
    // The 40 bytes of the last line measure 280 pixels, so its value goes to 50 + 300 = 350, while
    // the three shorter ones leave theirs at the minimum, 200.
    const std::vector<std::string> four = {"MA.MA1", "NO.NO", "KDJ.K#2", std::string(40, 'w')};
    const long long kFar = 1LL << 40;
    return {
        {"every row with cursor and items",
         four,
         true,
         true,
         kFar,
         {0, 4},
         {{85, "MA.MA1", 200, "130.000   OK"},
          {110, "NO.NO", 200, kUnresolved},
          {135, "KDJ.K#2", 200, "118.000"},
          {160, std::string(40, 'w'), 50 + 280 + 20, "140.000"}},
         {{100, 3}, {98, 2}, {100, 4}}},
        {"no cursor: only the unresolved text follows a line",
         four,
         true,
         false,
         kFar,
         {0, 4},
         {{85, "MA.MA1", 0, ""},
          {110, "NO.NO", 200, kUnresolved},
          {135, "KDJ.K#2", 0, ""},
          {160, std::string(40, 'w'), 0, ""}},
         {}},
        {"items out of step: every line unresolved, nothing asked",
         four,
         false,
         true,
         kFar,
         {0, 4},
         {{85, "MA.MA1", 200, kUnresolved},
          {110, "NO.NO", 200, kUnresolved},
          {135, "KDJ.K#2", 200, kUnresolved},
          {160, std::string(40, 'w'), 350, kUnresolved}},
         {}},
        {"a range of rows keeps each row's own place, and stops at the list's end",
         four,
         true,
         true,
         kFar,
         {2, 9},
         {{135, "KDJ.K#2", 200, "118.000"}, {160, std::string(40, 'w'), 350, "140.000"}},
         {{98, 2}, {100, 4}}},
        {"limit at a value's place: that value neither shown nor asked",
         four,
         true,
         true,
         200,
         {0, 4},
         {{85, "MA.MA1", 0, ""},
          {110, "NO.NO", 0, ""},
          {135, "KDJ.K#2", 0, ""},
          {160, std::string(22, 'w'), 0, ""}},
         {}},
        {"limit just past a value's place",
         four,
         true,
         true,
         201,
         {0, 2},
         {{85, "MA.MA1", 200, "130.000   OK"}, {110, "NO.NO", 200, kUnresolved}},
         {{100, 3}}},
        {"limit at the lines' start: nothing shows",
         four,
         true,
         true,
         50,
         {0, 1},
         {{85, "", 0, ""}},
         {}},
    };
}

std::vector<SArgLineItem> Items() {
    return {{3, 0, kCompareAtLeast, 50, 0},
            {-1, 0, kCompareNone, 0, 0},
            {2, 2, kCompareNone, 0, 0},
            {4, 0, kCompareAtLeast, 1000, 0}};
}

TEST(PageRows, TextsPlacesAndAskedValues) {
    for (const SCase& test : Cases()) {
        SCOPED_TRACE(test.pszName);
        CStringList lines;
        for (const std::string& line : test.lines)
            lines.AddTail(line.data(), static_cast<int>(line.size()));
        CArgLineItemArray items;
        const std::vector<SArgLineItem> table = Items();
        items.SetSize(static_cast<int>(table.size()));
        for (int i = 0; i < items.GetSize(); ++i)
            items[i] = table[static_cast<size_t>(i)];
        const SPageCursor cursor = {100, 20240105u, 930u};
        // A fresh ruler for each case, or the log would still hold the questions of the cases
        // before.
        CRuler ruler;
        CPageRows rows(lines, test.bItems ? &items : nullptr, test.bCursor ? &cursor : nullptr,
                       {40, 50, 25, test.nTextLimit}, ruler);
        std::vector<SRow> got;
        // The texts are copied into strings while the callback runs, so the comparison below does
        // not depend on how long the row's pointers last.
        rows.ForEach(test.range, [&](const SPageRow& row) {
            EXPECT_EQ(row.line.x, 50);
            EXPECT_EQ(row.value.y, row.line.y);
            // The mark has to agree with the text both ways: set where a value's text holds OK,
            // clear elsewhere. Testing eValue first keeps the find off rows with no value text.
            EXPECT_EQ(row.bMark, row.eValue == ERowValue::kValue &&
                                     std::string(row.value.pch, row.value.nLength).find("OK") !=
                                         std::string::npos);
            const bool bValue = row.eValue != ERowValue::kNone;
            got.push_back({row.line.y,
                           row.bLineShown ? std::string(row.line.pch, row.line.nLength) : "",
                           bValue ? row.value.x : 0,
                           bValue ? std::string(row.value.pch, row.value.nLength) : ""});
        });
        EXPECT_EQ(got, test.expected);
        EXPECT_EQ(ruler.asked, test.asked);
    }
}

// The margin is 10 in from the page's corner (40, 50), hence (50, 60); row 0 follows one pitch
// lower, at 85.
TEST(PageRows, HeaderAtTheMargin) {
    const SPageFrame frame = {40, 50, 25, 1LL << 40};
    const SPlacedText empty = EmptyListMessage(frame);
    EXPECT_EQ(std::make_pair(empty.x, empty.y), std::make_pair(50, 60));
    EXPECT_EQ(std::string(empty.pch, empty.nLength),
              "\xD5\xE2\xB8\xF6\xB2\xE5\xBC\xFE\xCA\xC7\xCE\xD2tvr\xD3\xC3\xC0\xB4\xCF\xD4\xCA\xBE"
              "\xD6\xB8\xB1\xEA\xCA\xFD\xD6\xB5\xB5\xF7\xCA\xD4\xB6\xA8\xCA\xBD\xB5\xC4");
    char szText[kValueTextSize];
    const SPlacedText header = CursorHeader(frame, {7, 20240105u, 930u}, nullptr, szText);
    EXPECT_EQ(std::make_pair(header.x, header.y), std::make_pair(50, 60));
    // The time is padded to eight digits like the date, and the bar number, 7, does not appear.
    EXPECT_EQ(std::string(header.pch, header.nLength), "20240105 00000930");
}

// With a bar pinned, the values of lines 3, 2 and 5 at bar b are 30 + b, 20 + b and 50 + b,
// but line 5's is not a number at bar 90. Page as above; a value's text is 7 pixels a byte,
// and its difference starts 20 pixels after it.
TEST(PageRows, PinnedBarGivesEachValueItsDifference) {
    // CRuler is final, so this one wraps it and passes the calls on; the log to compare is the one
    // in m_ruler.
    class CPinnedRuler final : public IPageRowSource {
    public:
        SVisiblePrefix ShownPrefix(const char* pch, int nLength, long long nRoom) override {
            return m_ruler.ShownPrefix(pch, nLength, nRoom);
        }
        float LineValue(int nBar, int nLineIndex) override {
            // The inner ruler is asked first even where the answer becomes NaN, so that {90, 5}
            // reaches the log as the expectation requires.
            const float fValue = m_ruler.LineValue(nBar, nLineIndex);
            return nLineIndex == 5 && nBar == 90 ? std::nanf("") : fValue;
        }
        CRuler m_ruler;
    };
    struct SPinnedRow {
        std::string value;
        std::string pinned;
        int xDifference;
        std::string difference;
        bool operator==(const SPinnedRow& other) const {
            return value == other.value && pinned == other.pinned &&
                   xDifference == other.xDifference && difference == other.difference;
        }
    };
    // The C library decides how a NaN prints, with a sign or without, so the expected text is made
    // here instead of being written out.
    char szNan[kValueTextSize];
    std::snprintf(szNan, sizeof szNan, "%.3f", static_cast<double>(std::nanf("")));
    const struct {
        const char* pszName;
        int nPinnedBar;
        long long nTextLimit;
        std::vector<SPinnedRow> expected;
        std::vector<std::pair<int, int>> asked;
    } cases[] = {
        {"pinned earlier, every difference's place shows",
         90,
         1LL << 40,
         {{"130.000   OK", "120.000", 200 + 84 + 20, "+10.000"},
          {kUnresolved, "", 0, ""},
          {"118.000", "108.000", 200 + 49 + 20, "+10.000"},
          {"150.000", szNan, 0, ""}},
         {{100, 3}, {90, 3}, {98, 2}, {88, 2}, {100, 5}, {90, 5}}},
        {"pinned later, the limit at the first difference's place",
         110,
         304,
         {{"130.000   OK", "", 0, ""},
          {kUnresolved, "", 0, ""},
          {"118.000", "128.000", 269, "-10.000"},
          {"150.000", "160.000", 269, "-10.000"}},
         {{100, 3}, {98, 2}, {108, 2}, {100, 5}, {110, 5}}},
    };
    CStringList lines;
    for (const char* pszLine : {"MA.MA1", "NO.NO", "KDJ.K#2", "NAN.X"})
        lines.AddTail(pszLine);
    CArgLineItemArray items;
    items.SetSize(4);
    items[0] = {3, 0, kCompareAtLeast, 50, 0};
    items[1] = {-1, 0, kCompareNone, 0, 0};
    items[2] = {2, 2, kCompareNone, 0, 0};
    items[3] = {5, 0, kCompareNone, 0, 0};
    const SPageCursor cursor = {100, 20240105u, 930u};
    const auto text = [](const SPlacedText& placed) {
        return placed.pch ? std::string(placed.pch, placed.nLength) : "";
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszName);
        const SPageCursor pinned = {test.nPinnedBar, 20240101u, 900u};
        CPinnedRuler ruler;
        CPageRows rows(lines, &items, &cursor, {40, 50, 25, test.nTextLimit}, ruler, &pinned);
        std::vector<SPinnedRow> got;
        rows.ForEach({0, 4}, [&](const SPageRow& row) {
            EXPECT_EQ(row.difference.y, row.difference.pch ? row.value.y : 0);
            got.push_back({text(row.value), text(row.pinned),
                           row.difference.pch ? row.difference.x : 0, text(row.difference)});
        });
        EXPECT_EQ(got, test.expected);
        EXPECT_EQ(ruler.m_ruler.asked, test.asked);
        // The header is 41 bytes, which at 7 pixels each from x = 50 would end at 337, past the
        // second case's limit of 304, yet the whole text is expected: CursorHeader is given no
        // ruler to cut it with.
        char szHeader[kValueTextSize];
        EXPECT_EQ(text(CursorHeader({40, 50, 25, test.nTextLimit}, cursor, &pinned, szHeader)),
                  "20240105 00000930  \xB6\xD4\xB1\xC8 20240101 00000900"); // 对比
    }
}

// A font's line is its height and its external leading together; the pitch is that line,
// or 20 where the line fits in 20.
TEST(PageRows, PitchOfAFontsLine) {
    const struct {
        int nHeight;
        int nLeading;
        int nPitch;
    } cases[] = {
        {0, 0, 20},  // 0 + 0 fits
        {20, 0, 20}, // exactly 20
        {29, 0, 29}, // taller, no leading
        {16, 3, 20}, // 16 + 3 = 19 fits
        {17, 3, 20}, // 17 + 3 = 20 fits exactly
        {18, 3, 21}, // 18 + 3 = 21: the leading alone takes it past 20
        {20, 1, 21}, // 20 + 1 = 21
        {24, 2, 26}, // taller than 20 already, the leading still added
    };
    for (const auto& test : cases)
        EXPECT_EQ(RowPitch(test.nHeight, test.nLeading), test.nPitch)
            << test.nHeight << " + " << test.nLeading;
}

// The gap of 20 and the minimum of 150 meet at a width of 130; one pixel more and the offset
// follows the width.
TEST(PageRows, ValueOffsetOfALine) {
    EXPECT_EQ(ValueOffset(0), 150);
    EXPECT_EQ(ValueOffset(130), 150);
    EXPECT_EQ(ValueOffset(131), 151);
}

} // namespace
