#include "FormatRules.h"

#include "PageTexts.h"
#include "classlib/WhiteSpace.h"

#include <algorithm>
#include <tuple>

namespace {

std::string_view Trimmed(std::string_view text) {
    int nStart = 0;
    int nEnd = static_cast<int>(text.size());
    TrimRange(text.data(), nStart, nEnd);
    return text.substr(static_cast<size_t>(nStart), static_cast<size_t>(nEnd - nStart));
}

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

constexpr std::string_view kDefaultName = "*";

// A line's rule, before the rules of one name are told apart.
struct SReadRule {
    std::string_view name; // in the text
    int nLine;
    SValueFormat format;
};

} // namespace

SFormatRules ReadFormatRules(std::string_view text) {
    SFormatRules rules;
    std::vector<SReadRule> read;
    int nLine = 0;
    while (!text.empty()) {
        ++nLine;
        const size_t nEnd = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, nEnd));
        text.remove_prefix(nEnd == std::string_view::npos ? text.size() : nEnd + 1);
        if (line.empty())
            continue;
        const size_t nEquals = line.find('=');
        const std::string_view name =
            Trimmed(line.substr(0, nEquals == std::string_view::npos ? 0 : nEquals));
        if (name.empty()) {
            rules.ignored.push_back({nLine, EIgnoredRule::kNotARule, 0});
            continue;
        }
        SValueFormat format = kThreeDecimals;
        if (!ReadFormat(Trimmed(line.substr(nEquals + 1)), format)) {
            rules.ignored.push_back({nLine, EIgnoredRule::kUnknownFormat, 0});
            continue;
        }
        read.push_back({name, nLine, format});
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
        if (rule.name == kDefaultName) {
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
