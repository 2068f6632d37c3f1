// The text a copy of the page gives: every row of the list, its fields tab-separated and
// each row ended by CR LF, against rows this test writes out itself.
#include "page/CopiedRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kUnresolved = "\xD6\xB8\xB1\xEA\xB2\xBB\xB4\xE6\xD4\xDA"; // 指标不存在
const std::string kChinese = "\xD6\xD0\xCE\xC4";                            // 中文

// Line n's value at bar b is n + b / 8, exact in a float; line 9's is not a number.
float Value(int nBar, int nLineIndex) {
    return nLineIndex == 9 ? std::nanf("") : static_cast<float>(nLineIndex) + nBar / 8.0f;
}

std::string Row(const std::vector<std::string>& fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i)
        row += (i == 0 ? "" : "\t") + fields[i];
    return row + "\r\n";
}

struct SLine {
    std::string text;
    SArgLineItem item;
    // The row's fields after the line's text, without a pinned bar and with bar 60 pinned.
    std::vector<std::string> fields;
    std::vector<std::string> pinnedFields;
};

std::vector<SLine> Lines() {
    char szNan[32];
    std::snprintf(szNan, sizeof szNan, "%.3f", static_cast<double>(std::nanf("")));
    const std::string nan = szNan;
    return {
        {"MA.MA1", {1, 0, kCompareNone, 0, 0}, {"13.500", ""}, {"8.500", "+5.000"}},
        {"MA.MA1[2]", {1, 2, kCompareNone, 0, 0}, {"13.250", ""}, {"8.250", "+5.000"}},
        {"KDJ.K>=10", {2, 0, kCompareAtLeast, 10, 0}, {"14.500", "OK"}, {"9.500", "+5.000"}},
        {"NAN.X", {9, 0, kCompareNone, 0, 0}, {nan, ""}, {nan, ""}},
        {"NO.NO", {-1, 0, kCompareNone, 0, 0}, {kUnresolved, ""}, {"", ""}},
        {"", {-1, 0, kCompareNone, 0, 0}, {kUnresolved, ""}, {"", ""}},
        {kChinese, {3, 0, kCompareNone, 0, 0}, {"15.500", ""}, {"10.500", "+5.000"}},
        {"A\nB\tC", {4, 0, kCompareNone, 0, 0}, {"16.500", ""}, {"11.500", "+5.000"}},
    };
}

class CopiedRows : public testing::Test {
protected:
    void SetUp() override {
        const std::vector<SLine> lines = Lines();
        m_items.SetSize(static_cast<int>(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i) {
            m_lines.AddTail(lines[i].text.data(), static_cast<int>(lines[i].text.size()));
            m_items[static_cast<int>(i)] = lines[i].item;
        }
    }

    std::string Copy(const SPageCursor* pCursor, const SPageCursor* pPinned) {
        return CopiedRowsText(m_lines, &m_items, pCursor, pPinned, &Value);
    }

    // The line's text with its tab and line feed as spaces.
    static std::string LineText(const SLine& line) {
        std::string text = line.text;
        for (char& ch : text)
            ch = ch == '\n' || ch == '\t' ? ' ' : ch;
        return text;
    }

    static std::string Expected(const SLine& line, bool bPinned) {
        std::vector<std::string> fields = {LineText(line)};
        fields.insert(fields.end(), line.fields.begin(), line.fields.end());
        if (bPinned)
            fields.insert(fields.end(), line.pinnedFields.begin(), line.pinnedFields.end());
        return Row(fields);
    }

    CStringList m_lines;
    CArgLineItemArray m_items;
    const SPageCursor m_cursor = {100, 20240105u, 930u};
    const SPageCursor m_pinned = {60, 20231201u, 1500u};
};

TEST_F(CopiedRows, EveryRowWithAndWithoutAPinnedBar) {
    for (const bool bPinned : {false, true}) {
        SCOPED_TRACE(bPinned ? "pinned" : "not pinned");
        std::string expected = bPinned ? "20240105 00000930  \xB6\xD4\xB1\xC8 20231201 00001500\r\n"
                                       : "20240105 00000930\r\n";
        for (const SLine& line : Lines())
            expected += Expected(line, bPinned);
        EXPECT_EQ(Copy(&m_cursor, bPinned ? &m_pinned : nullptr), expected);
    }
}

// No cursor: an empty header, and values only for lines whose names did not resolve.
TEST_F(CopiedRows, WithoutACursorOnlyTheUnresolvedTextFollowsALine) {
    std::string expected = "\r\n";
    for (const SLine& line : Lines())
        expected += Row({LineText(line), line.item.nLineIndex == -1 ? kUnresolved : "", ""});
    EXPECT_EQ(Copy(nullptr, nullptr), expected);
}

TEST(CopiedRowsOfAnEmptyList, AreTheEmptyListMessage) {
    const SPageCursor cursor = {100, 20240105u, 930u};
    EXPECT_EQ(CopiedRowsText(CStringList(), nullptr, &cursor, nullptr, &Value),
              "\xD5\xE2\xB8\xF6\xB2\xE5\xBC\xFE\xCA\xC7\xCE\xD2tvr\xD3\xC3\xC0\xB4\xCF\xD4\xCA\xBE"
              "\xD6\xB8\xB1\xEA\xCA\xFD\xD6\xB5\xB5\xF7\xCA\xD4\xB6\xA8\xCA\xBD\xB5\xC4\r\n");
}

} // namespace
