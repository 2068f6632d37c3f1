// The parse of one observer line written step by step on copies of the line's parts,
// exactly as the steps read. The module's parse works on positions instead, for speed; the
// fuzz target checks that the two always agree.
#include "ArgLineParserReference.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace {

const char kAtMost[] = "<=";
const char kAtLeast[] = ">=";
const char kEqual[] = "==";
const char kOffsetOpen[] = "[";

constexpr int Length(const char* psz) {
    return static_cast<int>(std::char_traits<char>::length(psz));
}

// atof, rounded to a float for storing.
float ReadFloat(const CString& str) {
    return NarrowToFloat(std::atof(str));
}

// atol of a 32-bit long: out-of-range numbers give the nearest end of the range, as the
// system runtime's atol does, on every platform.
int ReadLong(const CString& str) {
    const long long nValue = std::strtoll(str, nullptr, 10);
    if (nValue > INT_MAX)
        return INT_MAX;
    if (nValue < INT_MIN)
        return INT_MIN;
    return static_cast<int>(nValue);
}

// An operator at position 0, with nothing before it, does not count.
bool TakeComparison(CString& strLine, const char* pszOperator, int nKind, SArgLineItem& item) {
    const int nPos = strLine.Find(pszOperator);
    if (nPos < 1)
        return false;
    item.fFirstValue = ReadFloat(strLine.Mid(nPos + Length(pszOperator)).Trim());
    item.nCompareKind = nKind;
    strLine = strLine.Left(nPos);
    return true;
}

// "一分钟线本股票 name 在 low 至 high 之间". Stops with no condition, and the line as it then
// stands, at the first part that is missing.
void TakeRange(CString& strLine, SArgLineItem& item) {
    strLine = strLine.Mid(Length(kRangePhrase));
    const int nIn = strLine.Find(kRangeIn);
    if (nIn < 1)
        return;
    CString strRest = strLine.Mid(nIn + Length(kRangeIn));
    strLine = strLine.Left(nIn);
    const int nTo = strRest.Find(kRangeTo);
    if (nTo < 1)
        return;
    const CString strLower = strRest.Left(nTo);
    strRest = strRest.Mid(nTo + Length(kRangeTo));
    const int nEnd = strRest.Find(kRangeEnd);
    if (nEnd < 1)
        return;
    const CString strUpper = strRest.Left(nEnd);
    item.nCompareKind = kCompareRange;
    item.fFirstValue = ReadFloat(strLower);
    item.fSecondValue = ReadFloat(strUpper);
}

} // namespace

CString ReferenceParseArgLine(const CString& strLine, SArgLineItem& item) {
    CString strName = strLine;
    item.nLineIndex = -1;
    item.nBarOffset = 0;
    item.nCompareKind = kCompareNone;

    if (!TakeComparison(strName, kAtMost, kCompareAtMost, item) &&
        !TakeComparison(strName, kAtLeast, kCompareAtLeast, item) &&
        !TakeComparison(strName, kEqual, kCompareEqual, item) && strName.Find(kRangePhrase) == 0)
        TakeRange(strName, item);

    item.nLineIndex = -1;
    strName.Trim();
    const int nOpen = strName.Find(kOffsetOpen);
    if (nOpen >= 1) {
        item.nBarOffset = ReadLong(strName.Mid(nOpen + 1).Trim());
        strName = strName.Left(nOpen);
    }
    return strName;
}
