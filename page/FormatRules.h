// The format rules of the lines' values, read from the text of the format file beside the
// observer file: one rule a line, NAME=FORMAT, NAME an indicator line's name as the parse
// cuts it from an observer line, "*" the default for the names no rule gives. FORMAT is 0
// to 6 decimals or 万. White space around the line, the name and the format is trimmed, and
// blank lines are skipped.
#pragma once

#include "ValueFormat.h"

#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

// The name of the rule for the names no rule gives.
constexpr std::string_view kDefaultRuleName = "*";

// Why a line gives no rule.
enum class EIgnoredRule {
    kNotARule,      // no "=", or nothing before it
    kUnknownFormat, // what follows "=" is none of the formats
    kDuplicateName, // the name has a rule on an earlier line, which stands
};

struct SIgnoredRuleLine {
    int nLine; // from 1
    EIgnoredRule eWhy;
    int nRuleLine; // for a duplicate, the line of the rule that stands; 0 otherwise
};

// A rule that stands, with its line (from 1), so that it can be named to the user.
struct SFormatRule {
    SValueFormat format;
    int nLine;
};

struct SFormatRules {
    std::unordered_map<std::string, SFormatRule> byName; // byte for byte, letter case too
    SValueFormat defaultFormat = kThreeDecimals;
    int nDefaultLine = 0; // of the "*" rule; 0 without one
    // Every line that gave no rule, in file order, so that it can be named to the user.
    std::vector<SIgnoredRuleLine> ignored;
};

// The text's lines as rules are read from them: split at line feeds, each trimmed; line n
// (from 1) at [n - 1].
std::vector<std::string_view> FormatRuleLines(std::string_view text);

// A line's name and format: the texts before and after its first "=", each trimmed. Without
// an "=" the line is no rule, and both are empty.
struct SRuleParts {
    std::string_view name;
    std::string_view format;
};
SRuleParts SplitRuleLine(std::string_view line);

// The rules of the text's lines. The first rule for a name stands.
SFormatRules ReadFormatRules(std::string_view text);

// The format of a line whose parse gave the name; the name's own white space is not part of
// it, as no rule's can be.
SValueFormat FormatOfName(const SFormatRules& rules, std::string_view name);
