// The parse of one observer line written step by step on copies of the line's parts,
// exactly as the steps read. The module's parse works on positions instead, for speed; the
// fuzz target checks that the two always agree.
#include "ArgLineParserReference.h"

#include "page/NumberReader.h"

#include <string>

namespace {

const char kAtMost[] = "<=";
const char kAtLeast[] = ">=";
const char kEqual[] = "==";
const char kOffsetOpen[] = "[";

constexpr int Length(const char* psz) {
    return static_cast<int>(std::char_traits<char>::length(psz));
}

// The steps' atof, rounded to a float for storing.
float Atof(const CString& str) {
    return ReadFloat(str.GetString(), str.GetString() + str.GetLength());
}

// The steps' atol, held within the range of an int.
int Atol(const CString& str) {
    return ReadInteger(str.GetString(), str.GetString() + str.GetLength());
}

// An operator at position 0, with nothing before it, does not count.
bool TakeComparison(CString& strLine, const char* pszOperator, int nKind, SArgLineItem& item) {
    const int nPos = strLine.Find(pszOperator);
    if (nPos < 1)
        return false;
    item.fFirstValue = Atof(strLine.Mid(nPos + Length(pszOperator)).Trim());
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
    item.fFirstValue = Atof(strLower);
    item.fSecondValue = Atof(strUpper);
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
        item.nBarOffset = Atol(strName.Mid(nOpen + 1).Trim());
        strName = strName.Left(nOpen);
    }
    return strName;
}
