// The checker's warnings for each kind of surprise in an observer line, as a table.
#include "CheckerTest.h"

namespace checker_test {
namespace {

// Passes one observer line at a time to Check and compares the keywords of its warnings with those
// the table row expects. Two tables share one test body: the first holds lines that mean what they
// say, the second lines that are read otherwise than they look. The whole list is compared, so a
// warning too many fails a row just as a missing one does. Only the line is handed to Check, and
// no row expects a warning about an unknown name. Range lines are put together from kRange, kIn,
// kTo and kEnd, and leaving one out or moving it makes the faulty ones.
struct WarningCase {
    // Becomes the test's name, so it must be unique within its table and hold only letters, digits
    // and underscores.
    const char* pszName;
    // Characters outside ASCII are given as GBK bytes in hex escapes. Where a digit follows such a
    // byte, the literal is split, because an escape takes in every hex digit after it: "\xBD"
    // directly followed by "10" would be read as one escape that is too large.
    std::string line;
    // The order is alphabetical and not that of the faults in the line, and a new row must keep to
    // it for the comparison to hold. A keyword stands here once even if its cause occurs twice, as
    // with the opening and closing bracket in lenticular_brackets.
    Keywords keywords; // sorted
};

// Has nothing to set up; it only gives the test body and both tables a common suite to attach to.
class ObserverCheckWarnings : public testing::TestWithParam<WarningCase> {};

TEST_P(ObserverCheckWarnings, GiveTheseKeywords) {
    // One line goes in, so the first report is the one wanted. It is held by value because the
    // list that Check returns is gone at the end of this statement.
    const SLineReport report = Check({GetParam().line}).front();
    // On failure the warnings are printed as well, since the keywords alone do not show what the
    // checker said of the line.
    EXPECT_EQ(KeywordsOf(report), GetParam().keywords) << WarningsOf(report);
}

// These rows mark how far a line may go without a warning. The offsets 2147483647 and -2147483648
// are the ends of the 32-bit range, and a plus sign or leading zeros do not count against them. In
// "A\x81[x]" the byte 81 leads a GBK pair, so the "[" after it belongs to the name and starts no
// offset. A bound past the floats is accepted where the condition can still hold, as in "A<=1e39",
// and equal range bounds are not reversed. Only the last row expects warnings, for a value in
// full-width digits.
INSTANTIATE_TEST_SUITE_P(
    LinesThatMeanWhatTheySay, ObserverCheckWarnings,
    testing::Values(WarningCase{"plain_name", "MACD.DIF", {}},
                    WarningCase{"offset_then_condition", "MA.MA1[2]>=10.5", {}},
                    WarningCase{"negative_offset", "MA.MA1[-1]", {}},
                    WarningCase{"offset_without_close", "MA.MA1[3", {}},
                    WarningCase{"spaces_in_offset_and_around_operator", "MA.MA1[ 2 ] >= 10.5", {}},
                    WarningCase{"signed_exponent_value", "VOL==-1.5e+3", {}},
                    WarningCase{"exponent_with_d", "VOL<=2D3", {}},
                    WarningCase{"range", kRange + "KDJ.K" + kIn + "20" + kTo + "80" + kEnd, {}},
                    WarningCase{"range_with_offset_and_spaces",
                                kRange + " KDJ.K[1] " + kIn + " 20 " + kTo + " 80.5 " + kEnd,
                                {}},
                    WarningCase{"double_byte_name", "\xD6\xB8\xB1\xEA==3", {}},
                    WarningCase{"bracket_as_trail_byte_is_in_the_name", "A\x81[x]", {}},
                    WarningCase{
                        "range_of_one_value", kRange + "K" + kIn + "5" + kTo + "5" + kEnd, {}},
                    WarningCase{"largest_offset", "MA.MA1[2147483647]", {}},
                    WarningCase{"smallest_offset", "MA.MA1[-2147483648]>=1", {}},
                    WarningCase{"offset_with_leading_zeros", "MA.MA1[+0002147483647]", {}},
                    WarningCase{"full_width_letters_are_no_look_alike", "\xA3\xC1>=1", {}},
                    WarningCase{"at_most_the_greatest_float", "A<=3.4e38", {}},
                    WarningCase{"at_least_minus_infinity", "A>=-1e39", {}},
                    WarningCase{"at_most_infinity", "A<=1e39", {}},
                    WarningCase{"equal_to_infinity", "A==1e39", {}},
                    WarningCase{"full_width_decimal_point_in_digits",
                                "A>=\xA3\xB1\xA3\xAE\xA3\xB5",
                                {"fullwidth-digit", "value-not-number"}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Which operator splits the line decides the keywords. "A>=1<=2" splits at "<=", leaving the good
// value 2 and one warning, while "A<=1>=2" leaves "1>=2", which is no number and adds a second.
// Bounds that no value can pass, such as "A>=1e39" or "A<=-1e39", are the counterparts of rows
// accepted above. 2147483648 is one past the largest offset and is clamped; with an "x" after too
// many digits, both offset warnings appear. The last row puts four faults in one line, so that
// none may hide another.
INSTANTIATE_TEST_SUITE_P(
    Surprises, ObserverCheckWarnings,
    testing::Values(
        WarningCase{"empty_line", "", {"empty-line"}},
        WarningCase{"white_space_line", " \t", {"empty-line"}},
        WarningCase{"offset_after_condition", "MA.MA1>=10.5[2]", {"offset-after-condition"}},
        WarningCase{"offset_after_range",
                    kRange + "K" + kIn + "1" + kTo + "2" + kEnd + "[9]",
                    {"offset-after-condition"}},
        WarningCase{"offset_in_range_bound",
                    kRange + "K" + kIn + "20[1]" + kTo + "80" + kEnd,
                    {"offset-after-condition"}},
        WarningCase{"value_with_text_after", "A<=1.5x", {"value-not-number"}},
        WarningCase{"value_not_a_number", "A>=abc", {"value-not-number"}},
        WarningCase{"value_missing", "CLOSE==", {"value-not-number"}},
        WarningCase{"value_hexadecimal", "A>=0x10", {"value-not-number"}},
        WarningCase{"value_nan", "A>=nan", {"value-not-number"}},
        WarningCase{"value_exponent_without_digits", "A>=1e", {"value-not-number"}},
        WarningCase{"range_bound_with_text_after",
                    kRange + "K" + kIn + " 1.5" + kTo + "2x" + kEnd,
                    {"value-not-number"}},
        WarningCase{
            "range_bound_blank", kRange + "K" + kIn + " " + kTo + "2" + kEnd, {"value-not-number"}},
        WarningCase{"operator_at_start", "<=5", {"operator-at-start"}},
        WarningCase{
            "operator_at_start_repeated", "<=5<=3", {"operator-at-start", "several-operators"}},
        WarningCase{
            "operator_at_start_then_another", "==5>=3", {"operator-at-start", "several-operators"}},
        WarningCase{"at_most_wins_over_earlier_at_least", "A>=1<=2", {"several-operators"}},
        WarningCase{
            "value_holds_a_second_operator", "A<=1>=2", {"several-operators", "value-not-number"}},
        WarningCase{"operators_overlap", "A>==3", {"several-operators", "value-not-number"}},
        WarningCase{"range_phrase_only", kRange + "KDJ.K", {"range-incomplete"}},
        WarningCase{
            "range_without_name", kRange + kIn + "1" + kTo + "2" + kEnd, {"range-incomplete"}},
        WarningCase{"range_without_to", kRange + "KDJ.K" + kIn + "20", {"range-incomplete"}},
        WarningCase{
            "range_without_lower", kRange + "K" + kIn + kTo + "8" + kEnd, {"range-incomplete"}},
        WarningCase{
            "range_without_end", kRange + "K" + kIn + "2" + kTo + "8", {"range-incomplete"}},
        WarningCase{
            "range_without_upper", kRange + "K" + kIn + "2" + kTo + kEnd, {"range-incomplete"}},
        WarningCase{"range_not_at_start",
                    "X" + kRange + "K" + kIn + "1" + kTo + "2" + kEnd,
                    {"range-not-at-start"}},
        WarningCase{
            "range_phrase_in_value", "A>=" + kRange, {"range-not-at-start", "value-not-number"}},
        WarningCase{"range_with_operator", kRange + "KDJ.K>=50", {"range-with-operator"}},
        WarningCase{"offset_not_a_number", "MA.MA1[x]", {"offset-not-number"}},
        WarningCase{"offset_with_fraction", "MA.MA1[2.5]>=1", {"offset-not-number"}},
        WarningCase{"offset_empty", "MA.MA1[", {"offset-not-number"}},
        WarningCase{"text_after_offset", "MA.MA1[2]x", {"offset-not-number"}},
        WarningCase{"second_offset", "MA.MA1[1][2]", {"offset-not-number"}},
        WarningCase{"range_offset_not_a_number",
                    kRange + "K[z]" + kIn + "1" + kTo + "2" + kEnd,
                    {"offset-not-number"}},
        WarningCase{"space_before_offset", "RSI.RSI1 [1] <= 30", {"name-trailing-space"}},
        WarningCase{"tab_before_offset", "RSI.RSI1\t[1]", {"name-trailing-space"}},
        WarningCase{"full_width_at_least",
                    "MA.MA1\xA3\xBE\xA3\xBD"
                    "10",
                    {"fullwidth-operator"}},
        WarningCase{"full_width_equal",
                    "A\xA3\xBD\xA3\xBD"
                    "1",
                    {"fullwidth-operator"}},
        WarningCase{"full_width_less_after_a_true_operator",
                    "A>=1\xA3\xBC",
                    {"fullwidth-operator", "value-not-number"}},
        WarningCase{"lenticular_brackets",
                    "MA.MA1\xA1\xBE"
                    "2\xA1\xBF",
                    {"fullwidth-bracket"}},
        WarningCase{"full_width_square_brackets",
                    "MA.MA1\xA3\xDB"
                    "2\xA3\xDD",
                    {"fullwidth-bracket"}},
        WarningCase{"full_width_digits",
                    "A>=\xA3\xB1\xA3\xB0\xA3\xAE\xA3\xB5",
                    {"fullwidth-digit", "value-not-number"}},
        WarningCase{"full_width_digits_in_offset",
                    "MA.MA1[\xA3\xB2]",
                    {"fullwidth-digit", "offset-not-number"}},
        WarningCase{"chinese_at_least",
                    "KDJ.K\xA1\xDD"
                    "50",
                    {"fullwidth-operator"}},
        WarningCase{"chinese_at_most",
                    "MA.MA1\xA1\xDC"
                    "10",
                    {"fullwidth-operator"}},
        WarningCase{"chinese_angle_quote_then_equal", "A\xA1\xB7=1", {"fullwidth-operator"}},
        WarningCase{"chinese_left_angle_quote_then_equal", "A\xA1\xB6=1", {"fullwidth-operator"}},
        WarningCase{"full_width_greater_then_equal", "A\xA3\xBE=1", {"fullwidth-operator"}},
        WarningCase{"full_width_period_in_name", "MA\xA3\xAEMA1", {"fullwidth-period"}},
        WarningCase{"ideographic_period_in_name", "MA\xA1\xA3MA1>=1", {"fullwidth-period"}},
        WarningCase{"full_width_period_in_value",
                    "A>=1\xA3\xAE"
                    "5",
                    {"fullwidth-period", "value-not-number"}},
        WarningCase{"daily_range_phrase",
                    "\xC8\xD5\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1KDJ.J" + kIn + "20" + kTo + "80" +
                        kEnd,
                    {"range-other-period"}},
        WarningCase{"five_minute_range_phrase",
                    "\xCE\xE5\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1K" + kIn + "1" + kTo +
                        "2" + kEnd,
                    {"range-other-period"}},
        WarningCase{"at_least_a_bound_beyond_floats", "MA.MA1>=1e39", {"condition-never-holds"}},
        WarningCase{"at_least_a_bound_beyond_doubles", "MA.MA1>=1e999", {"condition-never-holds"}},
        WarningCase{"at_most_a_bound_below_floats", "A<=-1e39", {"condition-never-holds"}},
        WarningCase{"ampersand_joins_two_lines",
                    "RSI.RSI1<=30&KDJ.K>=50",
                    {"ampersand-in-file", "several-operators", "value-not-number"}},
        WarningCase{"ampersand_between_names", "MA.MA1&MA.MA2", {"ampersand-in-file"}},
        WarningCase{"lone_greater", "A>1", {"single-operator"}},
        WarningCase{"lone_less", "A<1", {"single-operator"}},
        WarningCase{"lone_equal", "A=1", {"single-operator"}},
        WarningCase{"lone_equal_in_value", "A>= =1", {"single-operator", "value-not-number"}},
        WarningCase{"not_equal", "A!=1", {"not-equal"}},
        WarningCase{"angle_not_equal", "A<>1", {"not-equal"}},
        WarningCase{"reversed_at_least", "A=>1", {"reversed-operator"}},
        WarningCase{"reversed_at_most", "A=<1", {"reversed-operator"}},
        WarningCase{"offset_before_name", "[3]MA", {"offset-before-name"}},
        WarningCase{"offset_before_name_with_condition", "[3]MA>=1", {"offset-before-name"}},
        WarningCase{"offset_before_name_in_range",
                    kRange + "[1]K" + kIn + "1" + kTo + "2" + kEnd,
                    {"offset-before-name"}},
        WarningCase{
            "range_reversed", kRange + "K" + kIn + "80" + kTo + "20" + kEnd, {"range-reversed"}},
        WarningCase{"range_reversed_below_zero",
                    kRange + "K" + kIn + "-1" + kTo + "-2" + kEnd,
                    {"range-reversed"}},
        WarningCase{"offset_beyond_32_bits", "MA.MA1[2147483648]", {"offset-clamped"}},
        WarningCase{"offset_below_32_bits", "MA.MA1[-2147483649]>=1", {"offset-clamped"}},
        WarningCase{"offset_beyond_32_bits_with_text_after",
                    "MA.MA1[99999999999x]",
                    {"offset-clamped", "offset-not-number"}},
        WarningCase{"every_offset_wrong",
                    "MA.MA1 [x]>=abc[2]",
                    {"name-trailing-space", "offset-after-condition", "offset-not-number",
                     "value-not-number"}}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
} // namespace checker_test
