// The text work of parsing one observer line: the name to look up, the bar offset and the
// condition. Resolving the name through the host is the page's.
#pragma once

#include "ArgLineGrammar.h"
#include "ArgLineItem.h"
#include "classlib/String.h"

#include <array>
#include <cstddef>

// N byte places of a line, none found yet; as many as the grammar's table asks for.
template <std::size_t N> constexpr std::array<int, N> NoPlaces() {
    std::array<int, N> places = {};
    for (int& nPlace : places)
        nPlace = -1;
    return places;
}

// Where the parse cut the line: byte places in it, -1 for a cut it did not make.
struct SArgLineCuts {
    int nNameStart = 0; // the name with its bar offset, trimmed
    int nNameEnd = 0;
    int nOffsetOpen = -1; // the bar offset's "[", which ends the name
    int nOperator = -1;   // the comparison's operator, which the value follows
    // On a line that begins with the range phrase: the range's words as far as they were
    // found, each after text of its own; where one was found right where its text should
    // have been, bRangeTextMissing, and the search ended there.
    std::array<int, kRangeWordCount> rangeWords = NoPlaces<kRangeWordCount>();
    bool bRangeTextMissing = false;
};

// Fills the item from the line and returns the name to look up; cuts says where the line
// was cut. The line index becomes -1; the first and second values keep what they held
// unless the line's condition sets them.
CString ParseArgLine(const CString& strLine, SArgLineItem& item, SArgLineCuts& cuts);

// The same, for a caller that needs no cuts.
inline CString ParseArgLine(const CString& strLine, SArgLineItem& item) {
    SArgLineCuts cuts;
    return ParseArgLine(strLine, item, cuts);
}
