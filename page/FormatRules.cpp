/*
 * Parses rule text into a map from names to formats, with a record of the lines that gave no rule,
 * and looks names up in it. ReadFormatRules works on views into the caller's text, cut by
 * FormatRuleLines and SplitRuleLine, and copies the names it keeps, so the rules may outlive the
 * text.
 */
#include "FormatRules.h"

#include "PageTexts.h"
#include "classlib/WhiteSpace.h"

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

} // namespace

std::vector<std::string_view> FormatRuleLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t nEnd = text.find('\n');
        // Without a further line feed nEnd is npos, and substr takes all that is left. Blank lines
        // are kept here, as the line numbers are counted from the index.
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
    const std::vector<std::string_view> lines = FormatRuleLines(text);
    rules.byName.reserve(lines.size());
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
        // Tested before the name is claimed, so a bad line does not block a later one: after
        // "A=x", "A=2" still stands.
        if (!ReadFormat(parts.format, format)) {
            rules.ignored.push_back({nLine, EIgnoredRule::kUnknownFormat, 0});
            continue;
        }
        if (parts.name == kDefaultRuleName) {
            // Lines count from 1, so 0 can mean that no default rule has been read yet.
            if (rules.nDefaultLine > 0) {
                rules.ignored.push_back({nLine, EIgnoredRule::kDuplicateName, rules.nDefaultLine});
            } else {
                rules.defaultFormat = format;
                rules.nDefaultLine = nLine;
            }
            continue;
        }
        const auto [it, bNew] =
            rules.byName.try_emplace(std::string(parts.name), SFormatRule{format, nLine});
        if (!bNew)
            rules.ignored.push_back({nLine, EIgnoredRule::kDuplicateName, it->second.nLine});
    }
    return rules;
}

SValueFormat FormatOfName(const SFormatRules& rules, std::string_view name) {
    const auto it = rules.byName.find(std::string(Trimmed(name)));
    return it == rules.byName.end() ? rules.defaultFormat : it->second.format;
}
