// Any bytes as the format file's text: every line either gives a rule or is named among the
// ignored, in file order; each rule's name is trimmed, not empty and finds its own format,
// which is one of the formats; a duplicate names the earlier line whose rule stands.
#include "page/FormatRules.h"
#include "classlib/WhiteSpace.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool bHolds) {
    if (!bHolds)
        std::abort();
}

bool IsFormat(SValueFormat format) {
    return format.bTenThousands ? format.nDecimals == 2
                                : format.nDecimals >= 0 && format.nDecimals <= 6;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view text(reinterpret_cast<const char*>(pData), nSize);
    const SFormatRules rules = ReadFormatRules(text);
    const int nLines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) +
                       (text.empty() || text.back() == '\n' ? 0 : 1);
    Check(IsFormat(rules.defaultFormat));
    Check(rules.byName.size() + rules.ignored.size() <= static_cast<std::size_t>(nLines));
    int nPrevious = 0;
    for (const SIgnoredRuleLine& line : rules.ignored) {
        Check(line.nLine > nPrevious && line.nLine <= nLines);
        Check((line.eWhy == EIgnoredRule::kDuplicateName) ==
              (line.nRuleLine > 0 && line.nRuleLine < line.nLine));
        nPrevious = line.nLine;
    }
    for (const auto& [name, rule] : rules.byName) {
        Check(!name.empty() && !IsWhiteSpace(name.front()) && !IsWhiteSpace(name.back()));
        Check(name != "*");
        Check(IsFormat(rule.format));
        Check(rule.nLine >= 1 && rule.nLine <= nLines);
        const SValueFormat found = FormatOfName(rules, name);
        Check(found.nDecimals == rule.format.nDecimals &&
              found.bTenThousands == rule.format.bTenThousands);
    }
    Check(rules.nDefaultLine >= 0 && rules.nDefaultLine <= nLines);
    // A line gives a rule that stands, or is ignored, or is blank.
    Check(rules.byName.size() + (rules.nDefaultLine > 0 ? 1 : 0) + rules.ignored.size() <=
          static_cast<std::size_t>(nLines));
    return 0;
}
