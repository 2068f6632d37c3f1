// The grammar of an observer line, written once: the parse and the checker both work from
// these tables, so that a new operator or word is added here and nowhere else.
//   line       = [range-phrase] name ["[" offset] [operator value]
//   range form = "一分钟线本股票" name "在" low "至" high "之间"
#pragma once

#include "ArgLineItem.h"

#include <cstddef>
#include <iterator>

// A comparison's operator: two bytes, and the kind of condition it makes.
struct SComparisonOperator {
    char szText[3];
    int nKind;
};

// In the order the parse takes them: of the operators the line holds (each by its first
// place, which must have something before it), the earliest in this table wins.
inline constexpr SComparisonOperator kComparisonOperators[] = {
    {"<=", kCompareAtMost},
    {">=", kCompareAtLeast},
    {"==", kCompareEqual},
};

// The operator's text for the kind, or null for a kind no operator makes.
const char* ComparisonOperatorText(int nKind);

// The bar offset's bracket, which follows the name.
inline constexpr char kOffsetOpen = '[';

// The words of the range form, as the lines hold them: code page 936 bytes, spelt out so
// that every compiler stores them alike.
inline constexpr char kRangePhrase[] =
    "\xD2\xBB\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1"; // 一分钟线本股票
inline constexpr char kRangeIn[] = "\xD4\xDA";                  // 在
inline constexpr char kRangeTo[] = "\xD6\xC1";                  // 至
inline constexpr char kRangeEnd[] = "\xD6\xAE\xBC\xE4";         // 之间

struct SRangeWord {
    const char* psz;
    int nLength;
};
// The words after the phrase, in their order: each ends the text before it.
inline constexpr SRangeWord kRangeWords[] = {{kRangeIn, sizeof kRangeIn - 1},
                                             {kRangeTo, sizeof kRangeTo - 1},
                                             {kRangeEnd, sizeof kRangeEnd - 1}};
inline constexpr int kRangeWordCount = static_cast<int>(std::size(kRangeWords));
inline constexpr int kRangePhraseLength = sizeof kRangePhrase - 1;
