/*
 * Parses single lines with ParseArgLine and compares the pieces: the returned name, the bar offset
 * from the square brackets, and the kind and values of the condition. One test body serves both
 * case lists; the first walks through the written forms, the second through blank, malformed and
 * overflowing input. The item is filled with marker values before the call, which tells the fields
 * the parse sets from those it leaves alone. The Chinese words of the range form are code page 936
 * bytes, joined at run time into whole lines.
 */
#include "page/ArgLineParser.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <optional>
#include <string>

namespace {

// Values the item held before the parse: a line that sets no value must keep them.
constexpr float kHeldFirst = -777.0f;
// Differs from kHeldFirst, so that a parse that mixed up the two values would fail.
constexpr float kHeldSecond = -888.0f;

struct ParseCase {
    const char* pszName;
    std::string line;
    std::string name;
    int nBarOffset;
    // As the cases use it: 0 no condition, 1 for >=, 2 for <=, 3 for ==, 4 for the range.
    int nKind;
    std::optional<float> first;  // empty: kept
    std::optional<float> second; // empty: kept
};

class ArgLineParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ArgLineParse, GivesNameOffsetAndCondition) {
    const ParseCase& c = GetParam();
    // No case expects 1234, 99 or 7, so a line index, offset or kind that the parse left untouched
    // shows up.
    SArgLineItem item = {1234, 99, 7, kHeldFirst, kHeldSecond};
    const CString strName =
        ParseArgLine(CString(c.line.data(), static_cast<int>(c.line.size())), item);
    EXPECT_EQ(std::string(strName.GetString(), static_cast<size_t>(strName.GetLength())), c.name);
    EXPECT_EQ(item.nLineIndex, -1);
    EXPECT_EQ(item.nBarOffset, c.nBarOffset);
    EXPECT_EQ(item.nCompareKind, c.nKind);
    // Compared exactly: "A>=0.1" must give the float 0.1f itself. "CLOSE==" sets the first value
    // to 0 and leaves -888 in the second.
    EXPECT_EQ(item.fFirstValue, c.first.value_or(kHeldFirst));
    EXPECT_EQ(item.fSecondValue, c.second.value_or(kHeldSecond));
}

const std::string kRange =
    "\xD2\xBB\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1"; // 一分钟线本股票
const std::string kIn = "\xD4\xDA";                             // 在
const std::string kTo = "\xD6\xC1";                             // 至
const std::string kEnd = "\xD6\xAE\xBC\xE4";                    // 之间
const float kInf = std::numeric_limits<float>::infinity();

// The order of the search decides the ambiguous lines. "<=" is looked for before ">=", so
// "A>=1<=2" splits into "A>=1" and 2; any operator past the start beats the range, whose phrase
// then stays in the name. The offset is looked for before the operator only: in "MA.MA1>=10.5[2]"
// the bracket belongs to the value text, where reading stops after 10.5.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ArgLineParse,
    testing::Values(
        ParseCase{"offset_then_at_least", "MA.MA1[2]>=10.5", "MA.MA1", 2, 1, 10.5f, {}},
        ParseCase{"spaces_around_operator", "MA.MA1 >= 10.5", "MA.MA1", 0, 1, 10.5f, {}},
        ParseCase{"plain_name", "MACD.DIF", "MACD.DIF", 0, 0, {}, {}},
        ParseCase{"range", kRange + "KDJ.K" + kIn + "20" + kTo + "80" + kEnd, "KDJ.K", 0, 4, 20.0f,
                  80.0f},
        ParseCase{"range_with_offset", kRange + "KDJ.K[1]" + kIn + "20" + kTo + "80" + kEnd,
                  "KDJ.K", 1, 4, 20.0f, 80.0f},
        ParseCase{"range_without_to", kRange + "KDJ.K" + kIn + "20", "KDJ.K", 0, 0, {}, {}},
        ParseCase{"range_phrase_only", kRange + "KDJ.K", "KDJ.K", 0, 0, {}, {}},
        ParseCase{
            "operator_wins_over_range", kRange + "KDJ.K>=50", kRange + "KDJ.K", 0, 1, 50.0f, {}},
        ParseCase{"space_before_bracket_kept", "RSI.RSI1 [1] <= 30", "RSI.RSI1 ", 1, 2, 30.0f, {}},
        ParseCase{"offset_after_condition_is_value", "MA.MA1>=10.5[2]", "MA.MA1", 0, 1, 10.5f, {}},
        ParseCase{"at_most_looked_for_first", "A>=1<=2", "A>=1", 0, 2, 2.0f, {}},
        ParseCase{"no_number_is_zero", "CLOSE==", "CLOSE", 0, 3, 0.0f, {}},
        ParseCase{"operator_at_start_does_not_count", "<=5", "<=5", 0, 0, {}, {}},
        ParseCase{"negative_offset", "MA[-1]", "MA", -1, 0, {}, {}},
        ParseCase{"offset_not_a_number", "MA.MA1[x]", "MA.MA1", 0, 0, {}, {}},
        ParseCase{"bracket_at_start", "[3]MA", "[3]MA", 0, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// A range needs its phrase at the very start and a name before the first bound; with no name the
// phrase is still cut off and the rest becomes the name. In "A\x81[1]" the bracket is the second
// half of a double-byte character, so there is no offset. Numbers out of range saturate: 1e300
// turns into infinity as a float, 99999999999 into INT_MAX as an offset.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ArgLineParse,
    testing::Values(
        ParseCase{"empty_line", "", "", 0, 0, {}, {}},
        ParseCase{"spaces_inside_brackets", "MA.MA1[ 2 ]>=10.5", "MA.MA1", 2, 1, 10.5f, {}},
        ParseCase{"name_trimmed", " \tMA.MA1 \r", "MA.MA1", 0, 0, {}, {}},
        ParseCase{
            "range_empty_lower", kRange + "KDJ.K" + kIn + kTo + "80" + kEnd, "KDJ.K", 0, 0, {}, {}},
        ParseCase{
            "range_empty_upper", kRange + "KDJ.K" + kIn + "20" + kTo + kEnd, "KDJ.K", 0, 0, {}, {}},
        ParseCase{"range_ignores_what_follows",
                  kRange + "K" + kIn + " 1.5" + kTo + "2x" + kEnd + "[9]", "K", 0, 4, 1.5f, 2.0f},
        ParseCase{"range_in_at_start",
                  kRange + kIn + "1" + kTo + "2" + kEnd,
                  kIn + "1" + kTo + "2" + kEnd,
                  0,
                  0,
                  {},
                  {}},
        ParseCase{"range_not_at_start",
                  "X" + kRange + "K" + kIn + "1" + kTo + "2" + kEnd,
                  "X" + kRange + "K" + kIn + "1" + kTo + "2" + kEnd,
                  0,
                  0,
                  {},
                  {}},
        ParseCase{
            "equal_after_double_byte", "\xD6\xB8\xB1\xEA==3", "\xD6\xB8\xB1\xEA", 0, 3, 3.0f, {}},
        ParseCase{"bracket_as_trail_byte_is_no_offset", "A\x81[1]", "A\x81[1]", 0, 0, {}, {}},
        ParseCase{"value_rounded_to_float", "A>=0.1", "A", 0, 1, 0.1f, {}},
        ParseCase{"value_beyond_float_is_infinite", "A<=1e300", "A", 0, 2, kInf, {}},
        ParseCase{"value_below_float_is_minus_infinite", "A==-1e300", "A", 0, 3, -kInf, {}},
        ParseCase{"offset_int_min", "A[-2147483648]", "A", INT_MIN, 0, {}, {}},
        ParseCase{"offset_beyond_range_clamps", "A[99999999999]", "A", INT_MAX, 0, {}, {}},
        ParseCase{"offset_below_range_clamps", "A[-99999999999]", "A", INT_MIN, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
