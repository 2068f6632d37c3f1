#include "ValueText.h"

#include "Condition.h"
#include "classlib/Platform.h"

#include <cstring>

namespace {

const char kMark[] = "   OK";

int FormatInto(char (&szText)[kValueTextSize], const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    platform::FormatInto(szText, kValueTextSize, pszFormat, args);
    va_end(args);
    return static_cast<int>(std::strlen(szText));
}

} // namespace

// Code page 936 bytes, spelt out so that every compiler stores them alike.
const char kUnresolvedText[] = "\xD6\xB8\xB1\xEA\xB2\xBB\xB4\xE6\xD4\xDA"; // 指标不存在
// 这个插件是我tvr用来显示指标数值调试定式的
const char kEmptyListText[] = "\xD5\xE2\xB8\xF6\xB2\xE5\xBC\xFE\xCA\xC7\xCE\xD2tvr\xD3\xC3\xC0\xB4"
                              "\xCF\xD4\xCA\xBE\xD6\xB8\xB1\xEA\xCA\xFD\xD6\xB5\xB5\xF7\xCA\xD4"
                              "\xB6\xA8\xCA\xBD\xB5\xC4";

int FormatValueText(const SArgLineItem& item, float fValue, char (&szText)[kValueTextSize]) {
    int nLength = FormatInto(szText, "%.3f", static_cast<double>(fValue));
    if (ConditionHolds(item, fValue) &&
        static_cast<size_t>(nLength) + sizeof kMark <= sizeof szText) {
        std::memcpy(szText + nLength, kMark, sizeof kMark);
        nLength += static_cast<int>(sizeof kMark) - 1;
    }
    return nLength;
}

int FormatBarStamp(unsigned nDate, unsigned nTime, char (&szText)[kValueTextSize]) {
    return FormatInto(szText, "%08u %08u", nDate, nTime);
}
