#include "ValueText.h"

#include "PageTexts.h"
#include "classlib/Platform.h"

#include <cstring>

namespace {

int FormatInto(char (&szText)[kValueTextSize], const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    platform::FormatInto(szText, kValueTextSize, pszFormat, args);
    va_end(args);
    return static_cast<int>(std::strlen(szText));
}

} // namespace

int FormatValueText(float fValue, bool bMark, char (&szText)[kValueTextSize]) {
    int nLength = FormatInto(szText, "%.3f", static_cast<double>(fValue));
    if (bMark && static_cast<size_t>(nLength) + sizeof kConditionMark <= sizeof szText) {
        std::memcpy(szText + nLength, kConditionMark, sizeof kConditionMark);
        nLength += static_cast<int>(sizeof kConditionMark) - 1;
    }
    return nLength;
}

int FormatBarStamp(unsigned nDate, unsigned nTime, char (&szText)[kValueTextSize]) {
    return FormatInto(szText, "%08u %08u", nDate, nTime);
}

int FormatComparedStamps(unsigned nDate, unsigned nTime, unsigned nPinnedDate, unsigned nPinnedTime,
                         char (&szText)[kValueTextSize]) {
    return FormatInto(szText, "%08u %08u%s%08u %08u", nDate, nTime, kPinnedBarText, nPinnedDate,
                      nPinnedTime);
}

int FormatDifference(float fValue, float fPinned, char (&szText)[kValueTextSize]) {
    return FormatInto(szText, "%+.3f", static_cast<double>(fValue) - static_cast<double>(fPinned));
}
