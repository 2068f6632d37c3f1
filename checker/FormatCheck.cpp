/*
 * Turns the page's own parse of a format file into a note and warnings. CheckFormatFile lets
 * FormatRulesOfBytes fill the rules, stops with a single warning when the file as a whole is
 * ignored, and otherwise gathers warnings for ignored lines and for rules whose names the list
 * does not use, sorted by line. UnreadableFormatWarning covers the case where there are no bytes
 * to check.
 */
#include "FormatCheck.h"

#include "EncodingName.h"
#include "Utf8Text.h"
#include "Warning.h"
#include "page/FormatRuleFile.h"
#include "page/PageTexts.h"

#include <map>
#include <utility>

namespace checker {

namespace {

const char kThreeEverywhere[] = u8"每行的数值都显示三位小数";

std::string RuleName(std::string_view name) {
    return name == kDefaultRuleName ? u8"“*”（没有规则的行的格式）" : Quoted(name);
}

std::string LineText(int nLine, std::string_view line) {
    return u8"第 " + std::to_string(nLine) + u8" 行" + Quoted(line);
}

std::string IgnoredLineWarning(const SIgnoredRuleLine& ignored, std::string_view line) {
    const std::string strLine = LineText(ignored.nLine, line);
    switch (ignored.eWhy) {
    case EIgnoredRule::kNotARule:
        return WarningText("format-not-rule",
                           strLine + u8"不是规则，不起作用：规则要写成 名称=格式，如 VOL=0");
    case EIgnoredRule::kUnknownFormat:
        return WarningText("format-unknown",
                           strLine + u8"的格式" + Quoted(SplitRuleLine(line).format) +
                               u8"插件不认得，这一行不起作用：格式只能是 0 到 6（小数位数）或 万");
    case EIgnoredRule::kDuplicateName:
        break;
    }
    return WarningText("format-duplicate", strLine + u8"又给" + RuleName(SplitRuleLine(line).name) +
                                               u8"定了格式，不起作用：第 " +
                                               std::to_string(ignored.nRuleLine) +
                                               u8" 行的规则有效");
}

} // namespace

SFormatCheck CheckFormatFile(const std::string& strPath, std::string_view bytes,
                             const std::set<std::string, std::less<>>& usedNames) {
    SFormatCheck check;
    // The rules are filled in before the result is looked at, so both early returns hand back what
    // the parse left there, with strNote still empty.
    const EFormatFile eFile = FormatRulesOfBytes(bytes, check.rules);
    if (eFile == EFormatFile::kTooLarge) {
        check.warnings.push_back(WarningText(
            "format-too-large", u8"格式文件有 " + std::to_string(bytes.size()) +
                                    u8" 字节，超过 1 MB（" + std::to_string(kMaxFormatFileSize) +
                                    u8" 字节），插件不读它，" + kThreeEverywhere));
        return check;
    }
    if (eFile == EFormatFile::kNotGbk) {
        check.warnings.push_back(WarningText(
            "format-encoding", u8"格式文件看来是 " + EncodingName(DetectEncoding(bytes)) +
                                   u8"，插件只读 GBK 的格式文件，整个文件不起作用，" +
                                   kThreeEverywhere + u8"。" + SaveAsGbkText()));
        return check;
    }
    // The default rule is counted apart from byName, by its line number being above 0: two named
    // rules and a “*” line make 3.
    check.strNote =
        u8"说明：格式文件“" + strPath + u8"”里有 " +
        std::to_string(check.rules.byName.size() + (check.rules.nDefaultLine > 0 ? 1 : 0)) +
        u8" 条规则，每行的“格式”是页面显示它的数值的格式\n";
    // In the file's order, as its writer reads it.
    std::multimap<int, std::string> byLine;
    const std::vector<std::string_view> lines = FormatRuleLines(bytes);
    for (const SIgnoredRuleLine& ignored : check.rules.ignored)
        byLine.emplace(ignored.nLine,
                       IgnoredLineWarning(ignored, lines[static_cast<size_t>(ignored.nLine - 1)]));
    // Names are compared byte for byte, so a list that uses "vol" leaves a rule for "VOL" unused.
    // The default rule is not looked up here.
    for (const auto& [strName, rule] : check.rules.byName) {
        if (usedNames.count(strName) == 0)
            byLine.emplace(
                rule.nLine,
                WarningText("format-name-unused",
                            u8"第 " + std::to_string(rule.nLine) + u8" 行的名称" + Quoted(strName) +
                                u8"列表里没有一行用到，这条规则不起作用（名称区分大小写，要和观察"
                                u8"行里的名称一字不差）"));
    }
    // The multimap gives ascending line numbers and keeps several warnings for one line.
    for (auto& [nLine, strWarning] : byLine)
        check.warnings.push_back(std::move(strWarning));
    return check;
}

std::string UnreadableFormatWarning(EFileRead result, const std::string& strPath) {
    // Any result but Folder gets the cannot-be-read wording, so the caller has to deal with Read
    // and Missing itself.
    return WarningText("format-unreadable",
                       result == EFileRead::Folder
                           ? u8"“" + strPath + u8"”是文件夹，不是格式文件，页面不读它，" +
                                 kThreeEverywhere
                           : u8"无法读取格式文件“" + strPath +
                                 u8"”：它可能被其他程序独占打开，或者没有读取权限；页面读不到它时" +
                                 kThreeEverywhere);
}

std::string FormatName(const SValueFormat& format) {
    // nDecimals counts only when bTenThousands is false.
    return format.bTenThousands ? Cp936ToUtf8(kTenThousandText)
                                : std::to_string(format.nDecimals) + u8" 位小数";
}

} // namespace checker
