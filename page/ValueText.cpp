#include "ValueText.h"

#include "PageTexts.h"
#include "classlib/Platform.h"

#include <cmath>
#include <cstring>

namespace {

int FormatInto(char (&szText)[kValueTextSize], const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    platform::FormatInto(szText, kValueTextSize, pszFormat, args);
    va_end(args);
    return static_cast<int>(std::strlen(szText));
}

// A value of 10,000 or more in magnitude in 万, of 100,000,000 or more in 亿, with two
// decimals rounded half away from zero on its exact value, as the runtime rounds "%.2f": a
// double's quotient by the unit would round some halves down (1.015 is a little less in
// binary). The decimals are whole digits of the value, so its integer digits, cut, decide.
int FormatInUnits(double dValue, bool bSigned, char (&szText)[kValueTextSize]) {
    const double dMagnitude = std::fabs(dValue);
    if (!(dMagnitude >= 1e4))
        return FormatInto(szText, bSigned ? "%+.2f" : "%.2f", dValue);
    const bool bHundredMillions = dMagnitude >= 1e8;
    const int nShift = bHundredMillions ? 8 : 4;
    char szDigits[kValueTextSize];
    const int nDigits = FormatInto(szDigits, "%.0f", std::floor(dMagnitude));
    // The digits kept: the units of the unit and two decimals; the next one rounds them.
    int nKept = nDigits - nShift + 2;
    const bool bUp = szDigits[nKept] >= '5';
    for (int i = nKept - 1; bUp && i >= 0; --i) {
        if (szDigits[i] != '9') {
            ++szDigits[i];
            break;
        }
        szDigits[i] = '0';
        if (i == 0) {
            std::memmove(szDigits + 1, szDigits, static_cast<size_t>(nKept));
            szDigits[0] = '1';
            ++nKept;
        }
    }
    szDigits[nKept] = '\0';
    return FormatInto(szText, "%s%.*s.%s%s",
                      dValue < 0 ? "-"
                      : bSigned  ? "+"
                                 : "",
                      nKept - 2, szDigits, szDigits + nKept - 2,
                      bHundredMillions ? kHundredMillionText : kTenThousandText);
}

// With bSigned a sign before every number, "+" before one that is not negative.
int FormatNumber(double dValue, SValueFormat format, bool bSigned, char (&szText)[kValueTextSize]) {
    if (!std::isfinite(dValue))
        return FormatInto(szText, bSigned ? "%+.3f" : "%.3f", dValue);
    if (format.bTenThousands)
        return FormatInUnits(dValue, bSigned, szText);
    return FormatInto(szText, bSigned ? "%+.*f" : "%.*f", format.nDecimals, dValue);
}

} // namespace

int FormatValueText(float fValue, bool bMark, char (&szText)[kValueTextSize], SValueFormat format) {
    int nLength = FormatNumber(static_cast<double>(fValue), format, false, szText);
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

int FormatDifference(float fValue, float fPinned, char (&szText)[kValueTextSize],
                     SValueFormat format) {
    return FormatNumber(static_cast<double>(fValue) - static_cast<double>(fPinned), format, true,
                        szText);
}
