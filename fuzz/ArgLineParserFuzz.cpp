// Any bytes as an observer line: the parse never crashes or reads past the line, the name
// it passes on is a prefix of the trimmed line (of the trimmed rest after the range
// phrase, for a line that begins with it), and it agrees in every field with the parse
// written step by step.
#include "ArgLineParserReference.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool IsPrefix(const CString& strPrefix, const CString& str) {
    return strPrefix.GetLength() <= str.GetLength() &&
           std::memcmp(strPrefix.GetString(), str.GetString(),
                       static_cast<size_t>(strPrefix.GetLength())) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    // A heap copy of exactly the input's bytes, so that a read past them is caught.
    const CString strLine(reinterpret_cast<const char*>(pData), static_cast<int>(nSize));
    SArgLineItem item = {5, 5, 5, 1.5f, 2.5f};
    const CString strName = ParseArgLine(strLine, item);

    CString strTrimmed = strLine;
    strTrimmed.Trim();
    bool bPrefix = IsPrefix(strName, strTrimmed);
    if (!bPrefix && strLine.Find(kRangePhrase) == 0) {
        CString strRest = strLine.Mid(static_cast<int>(std::strlen(kRangePhrase)));
        bPrefix = IsPrefix(strName, strRest.Trim());
    }
    SArgLineItem reference = {5, 5, 5, 1.5f, 2.5f};
    const CString strReferenceName = ReferenceParseArgLine(strLine, reference);
    const bool bAgrees =
        strName == strReferenceName && std::memcmp(&item, &reference, sizeof item) == 0;
    // A kind some operator of the grammar's table makes, the range's, or none.
    const bool bKindKnown = item.nCompareKind == kCompareNone ||
                            item.nCompareKind == kCompareRange ||
                            ComparisonOperatorText(item.nCompareKind) != nullptr;
    const bool bValuesKept =
        item.nCompareKind != 0 || (item.fFirstValue == 1.5f && item.fSecondValue == 2.5f);
    if (!bAgrees || !bPrefix || !bKindKnown || !bValuesKept || item.nLineIndex != -1)
        std::abort();
    return 0;
}
