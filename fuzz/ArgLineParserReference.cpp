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
const char kOpenBracket[] = "[";
// The range form's words, written out here again: a reference that shared the module's
// grammar tables would agree with any fault in them.
const char kPhrase[] = "\xD2\xBB\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1"; // 一分钟线本股票
const char kIn[] = "\xD4\xDA";                                                     // 在
const char kTo[] = "\xD6\xC1";                                                     // 至
const char kEnd[] = "\xD6\xAE\xBC\xE4";                                            // 之间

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
    strLine = strLine.Mid(Length(kPhrase));
    const int nIn = strLine.Find(kIn);
    if (nIn < 1)
        return;
    CString strRest = strLine.Mid(nIn + Length(kIn));
    strLine = strLine.Left(nIn);
    const int nTo = strRest.Find(kTo);
    if (nTo < 1)
        return;
    const CString strLower = strRest.Left(nTo);
    strRest = strRest.Mid(nTo + Length(kTo));
    const int nEnd = strRest.Find(kEnd);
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
        !TakeComparison(strName, kEqual, kCompareEqual, item) && strName.Find(kPhrase) == 0)
        TakeRange(strName, item);

    item.nLineIndex = -1;
    strName.Trim();
    const int nOpen = strName.Find(kOpenBracket);
    if (nOpen >= 1) {
        item.nBarOffset = Atol(strName.Mid(nOpen + 1).Trim());
        strName = strName.Left(nOpen);
    }
    return strName;
}
