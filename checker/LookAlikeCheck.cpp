/*
 * Walks an observer line character by character, gathers neighbours of one kind into runs, and
 * warns of runs that look like the plug-in's syntax but are not. CheckLookAlikes passes a run of
 * half-width operator bytes to CheckOperatorRun as soon as it ends, while full-width runs are
 * collected by kind in SRuns and reported by WarnFullWidth after the whole line. A full-width kind
 * therefore gives at most one warning, however many runs it has. The report's strName must be
 * filled in beforehand, since WarnPeriods words its warning by it.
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
    kFullWidthPeriod,
    kFullWidthKinds,
    // Shares the value of the count, 4, so "kind < kFullWidthKinds" is true of just the kinds that
    // have a half-width form and a place in the array of runs. A new full-width kind has to go
    // above the count.
    kOperatorByte = kFullWidthKinds, // IsOperatorByte
    kOtherChar,
};

struct SFullWidth {
    // Two bytes. For a digit this points into the text being scanned, so it lasts only as long as
    // that text and has no terminator after the second byte.
    const char* pszBytes; // code page 936
    const char* pszHalfWidth;
    ECharKind kind;
};

// A Chinese keyboard gives the first six for the keys of ">", "<", "=" and "!", or for the
// signs a writer may mean by ">=" and "<=".
const SFullWidth kFullWidth[] = {
    {"\xA3\xBE", ">", kFullWidthOperator},  // ＞
    {"\xA3\xBC", "<", kFullWidthOperator},  // ＜
    {"\xA3\xBD", "=", kFullWidthOperator},  // ＝
    {"\xA3\xA1", "!", kFullWidthOperator},  // ！
    {"\xA1\xB7", ">", kFullWidthOperator},  // 》
    {"\xA1\xB6", "<", kFullWidthOperator},  // 《
    {"\xA1\xDD", ">=", kFullWidthOperator}, // ≥
    {"\xA1\xDC", "<=", kFullWidthOperator}, // ≤
    {"\xA1\xBE", "[", kFullWidthBracket},   // 【
    {"\xA1\xBF", "]", kFullWidthBracket},   // 】
    {"\xA3\xDB", "[", kFullWidthBracket},   // ［
    {"\xA3\xDD", "]", kFullWidthBracket},   // ］
    {"\xA3\xAE", ".", kFullWidthPeriod},    // ．
    {"\xA1\xA3", ".", kFullWidthPeriod},    // 。
};

// The digits ０ to ９, 0xA3 0xB0 to 0xB9, as their half-width ones.
const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Whether the two bytes are a full-width look-alike, and which.
bool FullWidthAt(const char* pch, SFullWidth& found) {
    // Reads two bytes at pch whatever they are, so callers must first make sure that a lead byte
    // and the byte after it are there.
    for (const SFullWidth& entry : kFullWidth) {
        if (std::memcmp(pch, entry.pszBytes, 2) == 0) {
            found = entry;
            return true;
        }
    }
    const auto lead = static_cast<unsigned char>(pch[0]);
    const auto second = static_cast<unsigned char>(pch[1]);
    if (lead != 0xA3 || second < 0xB0 || second > 0xB9)
        return false;
    // “５” is 0xA3 0xB5, and 0xB5 - 0xB0 = 5 picks "5".
    found = {pch, kDigits[second - 0xB0], kFullWidthDigit};
    return true;
}

// Runs of full-width characters of one kind, and what to write instead.
struct SRuns {
    std::string strFound;    // UTF-8: “＞＝”、“＝＝”
    std::string strReplaced; // “>=”、“==”
};

void AddRun(SRuns& runs, const std::string& strBytes, const std::string& strHalfWidth) {
    // Both lists grow in step, so the nth text found matches the nth replacement.
    const char* pszSeparator = runs.strFound.empty() ? "" : u8"、";
    runs.strFound += pszSeparator + Quoted(strBytes);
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
    // One warning for each different run: a second ">" in the line adds nothing.
    for (const std::string& strSeen : seen) {
        if (strSeen == strRun)
            return;
    }
    seen.push_back(strRun);
    // A run that matches none of the cases below, such as ">=", gives no warning. For a reversed
    // one the two bytes are swapped, so "=>" is answered with ">=".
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

// The name with each full-width period as the half-width one, when it holds any.
std::string NameWithPeriods(const std::string& strName) {
    // Goes by whole characters, because a pair may straddle two of them: in 0xB0 0xA1 0xA3 0xAC
    // the middle bytes are those of “。”, yet neither character is a period.
    std::string strFixed;
    for (size_t i = 0; i < strName.size();) {
        SFullWidth found = {nullptr, nullptr, kOtherChar};
        const bool bDouble =
            i + 1 < strName.size() && platform::IsLeadByte(static_cast<unsigned char>(strName[i]));
        if (bDouble && FullWidthAt(strName.data() + i, found) && found.kind == kFullWidthPeriod)
            strFixed += found.pszHalfWidth;
        else
            strFixed.append(strName, i, bDouble ? 2 : 1);
        i += bDouble ? 2 : 1;
    }
    return strFixed;
}

void WarnPeriods(const SRuns& periods, SLineReport& report) {
    // A period within the name makes the two names differ, and the warning shows both. If the name
    // has none, as when "1．5" stands only in the value, the warning speaks of the number being cut
    // short.
    const std::string strFixed = NameWithPeriods(report.strName);
    const std::string strWhy = strFixed != report.strName
                                   ? u8"名称“" + Cp936ToUtf8(report.strName) + u8"”和“" +
                                         Cp936ToUtf8(strFixed) +
                                         u8"”是两个不同的名称，宿主按前者查找"
                                   : std::string(u8"它不是小数点，数值只读到它前面");
    report.warnings.push_back(WarningText(
        "fullwidth-period", u8"全角或中文的句点" + periods.strFound + u8"不是半角的“.”：" + strWhy +
                                u8"。改成" + periods.strReplaced));
}

void WarnFullWidth(const SRuns (&runs)[kFullWidthKinds], SLineReport& report) {
    // The order here is by kind, not by place in the line.
    if (!runs[kFullWidthOperator].strFound.empty())
        report.warnings.push_back(
            WarningText("fullwidth-operator", u8"全角或中文的" + runs[kFullWidthOperator].strFound +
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
    if (!runs[kFullWidthPeriod].strFound.empty())
        WarnPeriods(runs[kFullWidthPeriod], report);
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
    // Closes the run in hand according to its kind and empties both buffers for the next. A run of
    // other characters is simply dropped, which also makes the first call, before anything is
    // gathered, harmless.
    const auto endRun = [&] {
        if (runKind == kOperatorByte)
            CheckOperatorRun(strRunBytes, seenOperators, report);
        else if (runKind < kFullWidthKinds)
            AddRun(runs[runKind], strRunBytes, strRunHalfWidth);
        strRunBytes.clear();
        strRunHalfWidth.clear();
    };
    for (int i = 0; i < nLength;) {
        // A lead byte at the very end of the line has no partner and counts as one byte, so
        // nothing is read past the text.
        const int nBytes =
            i + 1 < nLength && platform::IsLeadByte(static_cast<unsigned char>(pText[i])) ? 2 : 1;
        SFullWidth fullWidth = {nullptr, nullptr, kOtherChar};
        if (nBytes == 2) {
            // In "１．５" the period is the number's decimal point.
            if (FullWidthAt(pText + i, fullWidth) && fullWidth.kind == kFullWidthPeriod &&
                runKind == kFullWidthDigit)
                fullWidth.kind = kFullWidthDigit;
        } else if (pText[i] == '=' && runKind == kFullWidthOperator)
            fullWidth = {nullptr, "=", kFullWidthOperator}; // "》=" is a ">=" typed in Chinese
        else if (IsOperatorByte(pText[i]))
            fullWidth.kind = kOperatorByte;
        // In "A＞＝1" the run changes at “＞”, “＝” joins it, and "1" ends it: “＞＝” is added once,
        // with ">=" as its replacement.
        if (fullWidth.kind != runKind) {
            endRun();
            runKind = fullWidth.kind;
        }
        strRunBytes.append(pText + i, static_cast<size_t>(nBytes));
        // pszHalfWidth is null for operator bytes and other characters, and this test keeps them
        // from being appended.
        if (runKind < kFullWidthKinds)
            strRunHalfWidth += fullWidth.pszHalfWidth;
        i += nBytes;
    }
    // The last run has no character after it to end it; without this call a line ending in “＞”
    // would go unreported.
    endRun();
    WarnFullWidth(runs, report);
}

} // namespace checker
