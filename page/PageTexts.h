// The texts the page prints of its own, in code page 936 bytes spelt out so that every
// compiler stores them alike, whatever its character set options. The checker quotes them.
#pragma once

// Text of a line whose name did not resolve: 指标不存在
inline constexpr char kUnresolvedText[] = "\xD6\xB8\xB1\xEA\xB2\xBB\xB4\xE6\xD4\xDA";
// The only text of a page whose list is empty: 这个插件是我tvr用来显示指标数值调试定式的
inline constexpr char kEmptyListText[] =
    "\xD5\xE2\xB8\xF6\xB2\xE5\xBC\xFE\xCA\xC7\xCE\xD2"
    "tvr"
    "\xD3\xC3\xC0\xB4\xCF\xD4\xCA\xBE\xD6\xB8\xB1\xEA\xCA\xFD\xD6\xB5\xB5\xF7\xCA\xD4\xB6\xA8"
    "\xCA\xBD\xB5\xC4";
// After a value whose line's condition holds.
inline constexpr char kConditionMark[] = "   OK";
// Between the cursor bar's date and time and those of the bar it is compared with:
// two spaces, 对比, a space.
inline constexpr char kPinnedBarText[] = "  \xB6\xD4\xB1\xC8 ";
// The pin command's menu item while a bar is pinned: 取消对比K线
inline constexpr char kUnpinBarText[] = "\xC8\xA1\xCF\xFB\xB6\xD4\xB1\xC8"
                                        "K"
                                        "\xCF\xDF";
// The units of a value in the 万 format, after it: 万, and 亿. The format's own name is 万.
inline constexpr char kTenThousandText[] = "\xCD\xF2";
inline constexpr char kHundredMillionText[] = "\xD2\xDA";
