#include "ObserverCheck.h"

#include "FormatCheck.h"
#include "LookAlikeCheck.h"
#include "RangeReach.h"
#include "Utf8Text.h"
#include "Warning.h"
#include "classlib/WhiteSpace.h"
#include "page/ArgLineParser.h"
#include "page/NumberReader.h"
#include "page/PageTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

// The parse gives the name, the item and where it cut the line; the checks look at the
// text around the cuts.

namespace checker {

namespace {

using Resolver = std::function<bool(const std::string&)>;

// What is missing where the range's search ended at each word: the word itself, or the
// text before it.
const char* const kRangeWordNames[] = {u8"“在”", u8"“至”", u8"“之间”"};
const char* const kRangeTextNames[] = {u8"名称", u8"下限", u8"上限"};
static_assert(std::size(kRangeWordNames) == kRangeWordCount &&
                  std::size(kRangeTextNames) == kRangeWordCount,
              "name each range word of ArgLineGrammar.h and the text before it here");

const char* OperatorOf(int nKind) {
    return ComparisonOperatorText(nKind);
}

// "先找 <=，再找 >=，最后找 ==": the operators in the order the parse takes them.
std::string OperatorOrderText() {
    std::string strText;
    const size_t nCount = std::size(kComparisonOperators);
    for (size_t k = 0; k < nCount; ++k) {
        strText += k == 0 ? u8"先找 " : k + 1 == nCount ? u8"，最后找 " : u8"，再找 ";
        strText += kComparisonOperators[k].szText;
    }
    return strText;
}

std::string_view Slice(const CString& str, int nStart, int nEnd) {
    return std::string_view(str.GetString() + nStart, static_cast<size_t>(nEnd - nStart));
}

// The name as UTF-8, with spaces at its end written as escapes so that they are seen; the
// other white space is escaped anyway. The parse leaves none at its start.
std::string NameText(const std::string& strName) {
    size_t nEnd = strName.size();
    while (nEnd > 0 && strName[nEnd - 1] == ' ')
        --nEnd;
    std::string text = Cp936ToUtf8(std::string_view(strName).substr(0, nEnd));
    for (size_t i = nEnd; i < strName.size(); ++i)
        text += "\\x20";
    return text;
}

// The float in the fewest digits that read back as it, without an exponent where nine
// digits can hold it so: "30", not "3e+01".
std::string FloatText(float fValue) {
    if (std::isnan(fValue))
        return "nan";
    if (std::isinf(fValue))
        return fValue < 0 ? "-inf" : "inf";
    const double dMagnitude = std::fabs(fValue);
    const bool bPlain = dMagnitude == 0 || (dMagnitude >= 1e-4 && dMagnitude < 1e9);
    char sz[32];
    for (int nDigits = 1;; ++nDigits) {
        std::snprintf(sz, sizeof sz, "%.*g", nDigits, static_cast<double>(fValue));
        const bool bExact = std::strtof(sz, nullptr) == fValue;
        if (nDigits == 9 || (bExact && !(bPlain && std::strchr(sz, 'e'))))
            return sz;
    }
}

// End of the number that the trimmed text begins with, 0 when it begins with none: what the
// page reads as a value (bFraction) or as a bar offset.
size_t NumberEnd(std::string_view text, bool bFraction) {
    const char* pEnd = text.data() + text.size();
    const char* pNumberEnd =
        bFraction ? ScanDecimal(text.data(), pEnd) : ScanInteger(text.data(), pEnd);
    return static_cast<size_t>(pNumberEnd - text.data());
}

void Warn(SLineReport& report, const char* pszKeyword, const std::string& strText) {
    report.warnings.push_back(WarningText(pszKeyword, strText));
}

// The range's words where the parse found them, each after the one before. The first that
// is missing, or has no text before it, ends the range: it and the words after it are -1,
// and pszMissing names what is missing.
struct SRangeWords {
    int nIn = -1;
    int nTo = -1;
    int nEnd = -1;
    const char* pszMissing = nullptr;
};

SRangeWords RangeWordsOf(const SArgLineCuts& cuts) {
    SRangeWords words;
    words.nIn = cuts.rangeWords[0];
    words.nTo = cuts.rangeWords[1];
    words.nEnd = cuts.rangeWords[2];
    int nFound = 0;
    while (nFound < kRangeWordCount && cuts.rangeWords[nFound] >= 0)
        ++nFound;
    if (nFound < kRangeWordCount)
        words.pszMissing =
            cuts.bRangeTextMissing ? kRangeTextNames[nFound] : kRangeWordNames[nFound];
    return words;
}

// Where the parse cut the line.
struct SLayout {
    int nOperator = -1; // the comparison's operator
    SRangeWords range;  // for a line that begins with the range phrase and has no comparison
    int nNameStart = 0; // the name with its bar offset, trimmed
    int nNameEnd = 0;
    int nOpen = -1; // the bar offset's "["
};

SLayout LayoutOf(const CString& strLine, const SArgLineCuts& cuts) {
    SLayout layout;
    layout.nOperator = cuts.nOperator;
    if (cuts.nOperator < 0 && strLine.Find(kRangePhrase) == 0)
        layout.range = RangeWordsOf(cuts);
    layout.nNameStart = cuts.nNameStart;
    layout.nNameEnd = cuts.nNameEnd;
    layout.nOpen = cuts.nOffsetOpen;
    return layout;
}

void CheckOperators(const CString& strLine, const SLayout& layout, SLineReport& report) {
    std::vector<std::pair<int, const char*>> found;
    for (const SComparisonOperator& op : kComparisonOperators) {
        for (int i = strLine.Find(op.szText); i >= 0; i = strLine.Find(op.szText, i + 1))
            found.emplace_back(i, op.szText);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!found.empty() && found.front().first == 0)
        Warn(report, "operator-at-start",
             u8"行首的“" + std::string(found.front().second) + u8"”不算比较符，只是名称的文字");
    if (found.size() < 2)
        return;
    std::string strList;
    for (const auto& [nAt, pszOperator] : found)
        strList += (strList.empty() ? "" : u8"、") + std::string(pszOperator);
    const std::string strWinner =
        layout.nOperator >= 0 ? u8"生效的是“" + std::string(OperatorOf(report.nCompareKind)) + u8"”"
                              : std::string(u8"都不生效");
    Warn(report, "several-operators",
         u8"一行有 " + std::to_string(found.size()) + u8" 个比较符（" + strList + u8"），" +
             strWinner + u8"：" + OperatorOrderText() + u8"，每种只看第一个，行首的不算");
}

// The range phrase's period-free end, 线本股票: another period's phrase (日线本股票,
// 五分钟线本股票) ends so too, and starts no range.
constexpr char kStockLineWords[] = "\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1";
constexpr int kPeriodLength = kRangePhraseLength - (sizeof kStockLineWords - 1); // 一分钟

void CheckOtherPeriod(const CString& strLine, SLineReport& report) {
    for (int i = strLine.Find(kStockLineWords); i >= 0; i = strLine.Find(kStockLineWords, i + 1)) {
        if (i >= kPeriodLength &&
            strLine.Find(kRangePhrase, i - kPeriodLength) == i - kPeriodLength)
            continue;
        const int nEnd = i + static_cast<int>(sizeof kStockLineWords - 1);
        Warn(report, "range-other-period",
             Quoted(Trimmed(Slice(strLine, 0, nEnd))) +
                 u8"不开始范围：只有行首的“一分钟线本股票”开始范围，别的周期不行，这里它只是名称"
                 u8"或数值的文字；范围应写作 一分钟线本股票名称在下限至上限之间");
        return;
    }
}

void CheckRangePhrase(const CString& strLine, const SLayout& layout, SLineReport& report) {
    CheckOtherPeriod(strLine, report);
    if (strLine.Find(kRangePhrase) == 0 && report.nCompareKind != kCompareRange) {
        if (layout.nOperator >= 0)
            Warn(report, "range-with-operator",
                 u8"行中有比较符“" + std::string(OperatorOf(report.nCompareKind)) +
                     u8"”，按比较解析，行首的范围短语成了名称的一部分");
        else
            Warn(report, "range-incomplete",
                 u8"范围写法不完整，缺少" + std::string(layout.range.pszMissing) +
                     u8"，这一行没有条件；应写作 一分钟线本股票名称在下限至上限之间");
    }
    if (strLine.Find(kRangePhrase, 1) >= 0)
        Warn(report, "range-not-at-start",
             u8"范围短语“一分钟线本股票”只在行首起作用，这里它只是名称或数值的文字");
}

// A value is read with atof: the number its text begins with, or 0.
void CheckValue(std::string_view text, const char* pszWhat, float fRead, SLineReport& report) {
    text = Trimmed(text);
    const size_t nEnd = NumberEnd(text, true);
    if (nEnd > 0 && nEnd == text.size())
        return;
    const std::string strHow = text.empty()
                                   ? std::string(u8"是空的")
                                   : Quoted(text) + (nEnd == 0 ? u8"不是数字" : u8"不全是数字");
    Warn(report, "value-not-number", pszWhat + strHow + u8"，读作 " + FloatText(fRead));
}

// The value text from nStart to nEnd, without a bar offset written into it: that has a
// warning of its own.
std::string_view ValueText(const CString& strLine, int nStart, int nEnd) {
    const int nOpen = strLine.Find("[", nStart);
    return Slice(strLine, nStart, nOpen >= 0 && nOpen < nEnd ? nOpen : nEnd);
}

// No value passes only a range whose lower bound is above its upper one: a bound passes
// itself.
void CheckRangeOrder(SLineReport& report) {
    if (!RangeCanHold(report.fFirstValue, report.fSecondValue))
        Warn(report, "range-reversed",
             u8"范围下限 " + FloatText(report.fFirstValue) + u8" 大于上限 " +
                 FloatText(report.fSecondValue) +
                 u8"，永远不会显示 OK：小的数写在“在”后面，大的数写在“至”后面");
}

void CheckComparisonReach(SLineReport& report) {
    if (report.nCompareKind == kCompareEqual ||
        ComparisonCanHold(report.nCompareKind, report.fFirstValue))
        return;
    const bool bAtLeast = report.nCompareKind == kCompareAtLeast;
    Warn(report, "condition-never-holds",
         u8"条件 " + std::string(OperatorOf(report.nCompareKind)) + " " +
             FloatText(report.fFirstValue) +
             u8" 永远不会显示 OK：数值超出 32 位浮点数的范围（约 ±3.4e38），读作" +
             (bAtLeast ? u8"无穷大，没有比它更大的数值" : u8"负无穷大，没有比它更小的数值"));
}

void CheckCondition(const CString& strLine, const SLayout& layout, SLineReport& report) {
    int nStart = 0;
    if (layout.nOperator >= 0)
        nStart = layout.nOperator + 2;
    else if (report.nCompareKind == kCompareRange)
        nStart = layout.range.nIn + kRangeWords[0].nLength;
    else
        return;

    const int nOpen = strLine.Find("[", nStart);
    if (nOpen >= 0) {
        const int nClose = strLine.Find("]", nOpen);
        const int nEnd = nClose >= 0 ? nClose + 1 : strLine.GetLength();
        Warn(report, "offset-after-condition",
             u8"条件后面的" + Quoted(Slice(strLine, nOpen, nEnd)) +
                 u8"不是偏移，已忽略；偏移要写在名称和条件之间，如 MA.MA1[2]>=10.5");
    }

    if (layout.nOperator >= 0) {
        const std::string strWhat =
            u8"“" + std::string(OperatorOf(report.nCompareKind)) + u8"”后面的数值";
        CheckValue(ValueText(strLine, nStart, strLine.GetLength()), strWhat.c_str(),
                   report.fFirstValue, report);
        CheckComparisonReach(report);
    } else {
        const SRangeWords& words = layout.range;
        CheckValue(ValueText(strLine, nStart, words.nTo), u8"范围下限", report.fFirstValue, report);
        CheckValue(ValueText(strLine, words.nTo + kRangeWords[1].nLength, words.nEnd), u8"范围上限",
                   report.fSecondValue, report);
        CheckRangeOrder(report);
    }
}

// Whether the integer text, sign and digits, lies outside the 32-bit range that the page
// clamps bar offsets to.
bool IsBeyond32Bits(std::string_view number) {
    const bool bNegative = number.front() == '-';
    if (number.front() == '-' || number.front() == '+')
        number.remove_prefix(1);
    while (number.size() > 1 && number.front() == '0')
        number.remove_prefix(1);
    const std::string_view limit = bNegative ? "2147483648" : "2147483647";
    return number.size() > limit.size() || (number.size() == limit.size() && number > limit);
}

// The offset is read with atol from just after the "["; no "]" is needed.
void CheckOffset(const CString& strLine, const SLayout& layout, SLineReport& report) {
    if (layout.nNameEnd > layout.nNameStart && strLine.GetAt(layout.nNameStart) == '[') {
        const std::string_view name = Slice(strLine, layout.nNameStart, layout.nNameEnd);
        const size_t nClose = name.find(']');
        const std::string strFix =
            nClose == std::string_view::npos
                ? std::string(u8"名称[偏移]")
                : Cp936ToUtf8(name.substr(nClose + 1)) + Cp936ToUtf8(name.substr(0, nClose + 1));
        Warn(report, "offset-before-name",
             u8"偏移写在了名称前面，" + Quoted(name) + u8"整个成了名称：偏移要写在名称后面，如 " +
                 strFix);
    }
    if (layout.nOpen < 0)
        return;
    const std::string_view number = Trimmed(Slice(strLine, layout.nOpen + 1, layout.nNameEnd));
    const size_t nEnd = NumberEnd(number, false);
    const std::string_view rest = Trimmed(number.substr(nEnd));
    if (nEnd > 0 && IsBeyond32Bits(number.substr(0, nEnd)))
        Warn(report, "offset-clamped",
             u8"偏移 " + std::string(number.substr(0, nEnd)) + u8" 超出 32 位整数的范围，读作 " +
                 std::to_string(report.nBarOffset) +
                 u8"：没有离光标这么远的 K 线，显示的不是有效数值，也永远不会显示 OK");
    if (nEnd > 0 && (rest.empty() || rest == "]"))
        return;
    Warn(report, "offset-not-number",
         u8"偏移" + Quoted(Slice(strLine, layout.nOpen, layout.nNameEnd)) +
             (nEnd == 0 ? u8"不是数字" : u8"不全是数字") + u8"，读作 " +
             std::to_string(report.nBarOffset));
}

std::string ConditionText(const SLineReport& report) {
    if (const char* pszOperator = OperatorOf(report.nCompareKind))
        return pszOperator + (" " + FloatText(report.fFirstValue));
    if (report.nCompareKind == kCompareRange)
        return u8"在 " + FloatText(report.fFirstValue) + u8" 至 " + FloatText(report.fSecondValue) +
               u8" 之间";
    return u8"无";
}

} // namespace

SLineReport CheckObserverLine(const CString& strLine, int nLine, const Resolver& resolves) {
    SArgLineItem item = {-1, 0, kCompareNone, 0.0f, 0.0f};
    SArgLineCuts cuts;
    const CString strName = ParseArgLine(strLine, item, cuts);
    SLineReport report = {nLine,
                          std::string(Slice(strLine, 0, strLine.GetLength())),
                          std::string(Slice(strName, 0, strName.GetLength())),
                          item.nBarOffset,
                          item.nCompareKind,
                          item.fFirstValue,
                          item.fSecondValue,
                          std::nullopt,
                          {}};
    if (CString(strLine).Trim().IsEmpty()) {
        Warn(report, "empty-line", u8"空行：没有名称，页面上仍占一行");
        return report;
    }

    const SLayout layout = LayoutOf(strLine, cuts);
    CheckOperators(strLine, layout, report);
    CheckLookAlikes(strLine, report);
    CheckRangePhrase(strLine, layout, report);
    CheckCondition(strLine, layout, report);
    CheckOffset(strLine, layout, report);
    if (strLine.Find("&") >= 0)
        Warn(report, "ampersand-in-file",
             u8"“&”只在粘贴时把一段文字分成几个观察行；文件里它不分行，只是名称或数值的文字："
             u8"每个观察行单独写一行");
    if (!report.strName.empty() && IsWhiteSpace(report.strName.back()))
        Warn(report, "name-trailing-space",
             u8"名称末尾有空白，宿主查找的是“" + NameText(report.strName) + u8"”：删去“[”前的空白");
    if (resolves && !resolves(report.strName))
        Warn(report, "name-unresolved",
             u8"宿主找不到名称“" + NameText(report.strName) + u8"”，页面上会显示“" +
                 Cp936ToUtf8(kUnresolvedText) + u8"”");
    return report;
}

std::vector<SLineReport> CheckObserverLines(const CStringList& lines, const Resolver& resolves) {
    std::vector<SLineReport> reports;
    int nLine = 0;
    for (POSITION pos = lines.GetHeadPosition(); pos;)
        reports.push_back(CheckObserverLine(lines.GetNext(pos), ++nLine, resolves));
    return reports;
}

std::string ReportLineText(const SLineReport& report) {
    std::string strOut = std::to_string(report.nLine) + ": " + Cp936ToUtf8(report.strText) +
                         u8" | 名称 \"" + NameText(report.strName) + u8"\" | 偏移 " +
                         std::to_string(report.nBarOffset) + u8" | 条件 " + ConditionText(report);
    if (report.format)
        strOut += u8" | 格式 " + FormatName(*report.format);
    for (const std::string& strWarning : report.warnings)
        strOut += " | " + strWarning;
    return strOut + '\n';
}

} // namespace checker
