/*
 * Splits an observer line into runs of neighbouring characters of the same kind and turns the runs
 * into warnings on the line's report. A run of ASCII operator bytes is judged as soon as it ends.
 * Full-width runs are instead collected by kind, so that one warning can list them together with
 * their half-width spelling once the whole line has been walked. The warnings for ASCII operators
 * therefore come before those for full-width characters.
 */
#include "LookAlikeCheck.h"

#include "Utf8Text.h"
#include "Warning.h"
#include "classlib/Platform.h"
#include "page/ArgLineGrammar.h"

#include <cstring>
#include <string>
#include <vector>

namespace checker {

namespace {

// What a character of the line is; the full-width kinds come first and index their runs.
enum ECharKind {
    kFullWidthOperator,
    kFullWidthBracket,
    kFullWidthDigit,
    // Both the number of full-width kinds and the limit that separates them: a kind below it may
    // index the SRuns array, while kOperatorByte and kOtherChar may not.
    kFullWidthKinds,
    kOperatorByte = kFullWidthKinds, // IsOperatorByte
    kOtherChar,
};

struct SFullWidth {
    // Only the first two bytes count: for a digit this points into the line itself, where no NUL
    // follows them.
    const char* pszBytes; // code page 936
    char chHalfWidth;
    ECharKind kind;
};

// The full-width point counts as a digit so that a decimal such as １．５ stays one run and is
// replaced by “1.5” as a whole.
const SFullWidth kFullWidth[] = {
    {"\xA3\xBE", '>', kFullWidthOperator}, // ＞
    {"\xA3\xBC", '<', kFullWidthOperator}, // ＜
    {"\xA3\xBD", '=', kFullWidthOperator}, // ＝
    {"\xA3\xA1", '!', kFullWidthOperator}, // ！
    {"\xA1\xBE", '[', kFullWidthBracket},  // 【
    {"\xA1\xBF", ']', kFullWidthBracket},  // 】
    {"\xA3\xDB", '[', kFullWidthBracket},  // ［
    {"\xA3\xDD", ']', kFullWidthBracket},  // ］
    {"\xA3\xAE", '.', kFullWidthDigit},    // ．; ０ to ９ are 0xA3 0xB0 to 0xB9
};

// Whether the two bytes are a full-width look-alike, and which.
bool FullWidthAt(const char* pch, SFullWidth& found) {
    // Needs two readable bytes at pch. When nothing matches, found keeps what the caller put in
    // it.
    for (const SFullWidth& entry : kFullWidth) {
        if (std::memcmp(pch, entry.pszBytes, 2) == 0) {
            found = entry;
            return true;
        }
    }
    // Plain char may be signed, and then 0xA3 would be negative and never equal the constant.
    const auto lead = static_cast<unsigned char>(pch[0]);
    const auto second = static_cast<unsigned char>(pch[1]);
    if (lead != 0xA3 || second < 0xB0 || second > 0xB9)
        return false;
    // The second byte's distance from 0xB0 is the digit: 0xA3 0xB5 gives '0' + 5, which is '5'.
    found = {pch, static_cast<char>('0' + (second - 0xB0)), kFullWidthDigit};
    return true;
}

// Runs of full-width characters of one kind, and what to write instead.
struct SRuns {
    std::string strFound;    // UTF-8: “＞＝”、“＝＝”
    std::string strReplaced; // “>=”、“==”
};

void AddRun(SRuns& runs, const std::string& strBytes, const std::string& strHalfWidth) {
    const char* pszSeparator = runs.strFound.empty() ? "" : u8"、";
    runs.strFound += pszSeparator + (u8"“" + Cp936ToUtf8(strBytes) + u8"”");
    // The half-width text is ASCII, so it is already UTF-8 and needs no conversion.
    runs.strReplaced += pszSeparator + (u8"“" + strHalfWidth + u8"”");
}

// A byte of one of the comparison operators, or the "!" of a "!=" typed for one.
bool IsOperatorByte(char ch) {
    for (const SComparisonOperator& op : kComparisonOperators) {
        if (ch == op.szText[0] || ch == op.szText[1])
            return true;
    }
    return ch == '!';
}

// The warning for a run of ASCII operator bytes that the parse does not take, or none.
void CheckOperatorRun(const std::string& strRun, std::vector<std::string>& seen,
                      SLineReport& report) {
    for (const std::string& strSeen : seen) {
        if (strSeen == strRun)
            return;
    }
    // Remembered whether or not it earns a warning, so a run repeated in the line is reported at
    // most once. A run that matches no case below, such as ">=", passes silently.
    seen.push_back(strRun);
    const std::string strQuoted = u8"“" + strRun + u8"”";
    if (strRun == ">" || strRun == "<")
        report.warnings.push_back(
            WarningText("single-operator",
                        u8"单独的" + strQuoted + u8"不是比较符：" +
                            (strRun == ">" ? u8"大于要写 >=（插件的 >= 就是大于，等于不算）"
                                           : u8"小于要写 <=（插件的 <= 就是小于，等于不算）")));
    else if (strRun == "=")
        report.warnings.push_back(
            WarningText("single-operator", u8"单独的“=”不是比较符：等于要写 ==（两个等号）"));
    else if (strRun == "!=" || strRun == "<>")
        report.warnings.push_back(WarningText(
            "not-equal", strQuoted + u8"不是比较符，插件没有“不等于”的条件，只认 >=、<=、== "
                                     u8"和范围写法"));
    else if (strRun == "=>" || strRun == "=<")
        report.warnings.push_back(
            WarningText("reversed-operator", strQuoted + u8"不是比较符：要写成“" +
                                                 std::string{strRun[1], strRun[0]} + u8"”"));
}

void WarnFullWidth(const SRuns (&runs)[kFullWidthKinds], SLineReport& report) {
    if (!runs[kFullWidthOperator].strFound.empty())
        report.warnings.push_back(
            WarningText("fullwidth-operator", u8"全角的" + runs[kFullWidthOperator].strFound +
                                                  u8"不是比较符，插件只认半角的 >=、<=、==：改成" +
                                                  runs[kFullWidthOperator].strReplaced +
                                                  u8"（切换到英文或半角输入再打）"));
    if (!runs[kFullWidthBracket].strFound.empty())
        report.warnings.push_back(
            WarningText("fullwidth-bracket", u8"全角的" + runs[kFullWidthBracket].strFound +
                                                 u8"不是偏移的方括号，插件只认半角的 [ ]：改成" +
                                                 runs[kFullWidthBracket].strReplaced));
    if (!runs[kFullWidthDigit].strFound.empty())
        report.warnings.push_back(WarningText(
            "fullwidth-digit", u8"全角数字" + runs[kFullWidthDigit].strFound +
                                   u8"插件不当作数字（数值读作 0，偏移读作 0）：改成半角的" +
                                   runs[kFullWidthDigit].strReplaced));
}

} // namespace

void CheckLookAlikes(const CString& strLine, SLineReport& report) {
    const char* const pText = strLine.GetString();
    const int nLength = strLine.GetLength();
    SRuns runs[kFullWidthKinds];
    std::vector<std::string> seenOperators;
    // The run of characters of one kind being gathered.
    ECharKind runKind = kOtherChar;
    std::string strRunBytes;
    std::string strRunHalfWidth;
    // Captures by reference, so it must run while runKind still names the run that is ending. For
    // kOtherChar it only clears the buffers.
    const auto endRun = [&] {
        if (runKind == kOperatorByte)
            CheckOperatorRun(strRunBytes, seenOperators, report);
        else if (runKind < kFullWidthKinds)
            AddRun(runs[runKind], strRunBytes, strRunHalfWidth);
        strRunBytes.clear();
        strRunHalfWidth.clear();
    };
    for (int i = 0; i < nLength;) {
        // Stepping by whole characters keeps pairs aligned: in 0xB0 0xA3 0xBE 0xAD the middle two
        // bytes would otherwise pass for ＞. A lead byte that ends the line counts as one byte, so
        // FullWidthAt is not asked to read past the end.
        const int nBytes =
            i + 1 < nLength && platform::IsLeadByte(static_cast<unsigned char>(pText[i])) ? 2 : 1;
        SFullWidth fullWidth = {nullptr, 0, kOtherChar};
        if (nBytes == 2)
            FullWidthAt(pText + i, fullWidth);
        else if (IsOperatorByte(pText[i]))
            fullWidth.kind = kOperatorByte;
        if (fullWidth.kind != runKind) {
            endRun();
            runKind = fullWidth.kind;
        }
        strRunBytes.append(pText + i, static_cast<size_t>(nBytes));
        if (runKind < kFullWidthKinds)
            strRunHalfWidth += fullWidth.chHalfWidth;
        i += nBytes;
    }
    // No change of kind follows the last run, so it is closed here, before WarnFullWidth reads the
    // collected runs.
    endRun();
    WarnFullWidth(runs, report);
}

} // namespace checker
