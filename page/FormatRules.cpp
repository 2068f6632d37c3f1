#include "FormatRules.h"

#include "PageTexts.h"
#include "classlib/WhiteSpace.h"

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

} // namespace

SFormatRules ReadFormatRules(std::string_view text) {
    SFormatRules rules;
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
        const auto [it, bNew] = rules.lineOfRule.emplace(name, nLine);
        if (!bNew) {
            rules.ignored.push_back({nLine, EIgnoredRule::kDuplicateName, it->second});
            continue;
        }
        if (name == kDefaultName)
            rules.defaultFormat = format;
        else
            rules.byName.emplace(name, format);
    }
    return rules;
}

SValueFormat FormatOfName(const SFormatRules& rules, std::string_view name) {
    const auto it = rules.byName.find(Trimmed(name));
    return it == rules.byName.end() ? rules.defaultFormat : it->second;
}
