// The page's layout as the Windows tests expect it, worked out here once for all of them
// and never taken from the module: texts 10 pixels inside the page, the header on the first
// line, rows 20 pixels apart from 30 below the top, and a row's value 20 pixels after its
// line's text, but never less than 150 from where the text starts. The host built for
// Microsoft's C++ ABI (tests/msvc/ObserverRows.cpp) keeps a copy of its own by design: it
// shares no code with these tests.
#pragma once

#include "devhost/EmfRecords.h"

#include <algorithm>
#include <string>
#include <vector>

namespace page_layout {

inline constexpr int kMargin = 10;
inline constexpr int kFirstRow = 30;
inline constexpr int kRowPitch = 20;
inline constexpr int kValueGap = 20;
inline constexpr int kLeastValueOffset = 150;

// Where a value stands from the texts' left, after a line text of that width.
inline int ValueOffset(int nLineWidth) {
    return std::max(nLineWidth + kValueGap, kLeastValueOffset);
}

// Of a paint's records read back in the page font, those at the places this layout gives
// the page's texts, for a page whose left edge is nLeft: every record but a text, a text at
// the margin (the header, a row's line, the empty-list message), and a text where a value
// stands after the line drawn just before it on its row. A test of another subject
// compares these, so that a field the layout gains fails only the layout's own tests,
// which compare every record.
inline std::vector<std::string> AtLayoutPlaces(const std::vector<std::string>& records, int nLeft) {
    const std::string kText = "text ";
    std::vector<std::string> kept;
    std::string line;
    std::string lineY;
    for (const std::string& record : records) {
        const size_t nComma = record.find(',');
        const size_t nSpace = record.find(' ', kText.size());
        if (record.compare(0, kText.size(), kText) != 0 || nComma > nSpace ||
            nSpace == std::string::npos) {
            kept.push_back(record);
            continue;
        }
        const int x = std::stoi(record.substr(kText.size(), nComma - kText.size()));
        const std::string y = record.substr(nComma + 1, nSpace - nComma - 1);
        const std::string text = record.substr(nSpace + 1);
        if (x == nLeft + kMargin) {
            kept.push_back(record);
            line = text;
            lineY = y;
        } else if (y == lineY && x == nLeft + kMargin + ValueOffset(devhost::TextWidth(line))) {
            kept.push_back(record);
        }
    }
    return kept;
}

} // namespace page_layout
