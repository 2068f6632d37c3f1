#include "FormatRules.h"

#include "PageTexts.h"
#include "classlib/WhiteSpace.h"

#include <algorithm>
#include <tuple>

namespace {

// False for a text that is none of the formats.
bool ReadFormat(std::string_view text, SValueFormat& format) {
    if (text == kTenThousandText) {
        format = {2, true};
        return true;
    }
    if (text.size() != 1 || text[0] < '0' || text[0] > '6')
        return false;
    format = {text[0] - '0', false};
    return true;
}

// A line's rule, before the rules of one name are told apart.
struct SReadRule {
    std::string_view name; // in the text
    int nLine;
    SValueFormat format;
};

} // namespace

std::vector<std::string_view> FormatRuleLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t nEnd = text.find('\n');
        lines.push_back(Trimmed(text.substr(0, nEnd)));
        text.remove_prefix(nEnd == std::string_view::npos ? text.size() : nEnd + 1);
    }
    return lines;
}

SRuleParts SplitRuleLine(std::string_view line) {
    const size_t nEquals = line.find('=');
    if (nEquals == std::string_view::npos)
        return {};
    return {Trimmed(line.substr(0, nEquals)), Trimmed(line.substr(nEquals + 1))};
}

SFormatRules ReadFormatRules(std::string_view text) {
    SFormatRules rules;
    std::vector<SReadRule> read;
    const std::vector<std::string_view> lines = FormatRuleLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int nLine = static_cast<int>(i) + 1;
        if (lines[i].empty())
            continue;
        const SRuleParts parts = SplitRuleLine(lines[i]);
        if (parts.name.empty()) {
            rules.ignored.push_back({nLine, EIgnoredRule::kNotARule, 0});
            continue;
        }
        SValueFormat format = kThreeDecimals;
        if (!ReadFormat(parts.format, format)) {
            rules.ignored.push_back({nLine, EIgnoredRule::kUnknownFormat, 0});
            continue;
        }
        read.push_back({parts.name, nLine, format});
    }
    // In the order of their names, and of their lines for one name, the first rule of each
    // name is the one that stands, and the map is built from its end with no search. A search
    // of the map for each line, and of a second one of the names' lines, took 2.5 times as
    // long for a file of 1,000 rules.
    std::sort(read.begin(), read.end(), [](const SReadRule& a, const SReadRule& b) {
        return std::tie(a.name, a.nLine) < std::tie(b.name, b.nLine);
    });
    const SReadRule* pStanding = nullptr;
    for (const SReadRule& rule : read) {
        if (pStanding && rule.name == pStanding->name) {
            rules.ignored.push_back({rule.nLine, EIgnoredRule::kDuplicateName, pStanding->nLine});
            continue;
        }
        pStanding = &rule;
        if (rule.name == kDefaultRuleName) {
            rules.defaultFormat = rule.format;
            rules.nDefaultLine = rule.nLine;
        } else {
            rules.byName.emplace_hint(rules.byName.end(), rule.name,
                                      SFormatRule{rule.format, rule.nLine});
        }
    }
    // A line is ignored once at most: in file order by its number.
    std::sort(
        rules.ignored.begin(), rules.ignored.end(),
        [](const SIgnoredRuleLine& a, const SIgnoredRuleLine& b) { return a.nLine < b.nLine; });
    return rules;
}

SValueFormat FormatOfName(const SFormatRules& rules, std::string_view name) {
    const auto it = rules.byName.find(Trimmed(name));
    return it == rules.byName.end() ? rules.defaultFormat : it->second.format;
}
