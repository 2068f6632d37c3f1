// Texts and what the Windows C runtime's atof and atol make of them (found under Wine with
// msvcrt.dll), the offset clamped to an int as the module clamps it: the table both builds
// check their number reader against, and the Wine build checks msvcrt.dll against too.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// One text with the results of reading it both as a decimal and as an integer, which may stop at
// different places: "  -2.5e-1x" gives 9 bytes for the decimal but 4 for the integer, up to the 2.
// A length of 0 goes with a value of 0, while a zero that was really read has a length, as "-0"
// has 2.
struct NumberCase {
    // Also used to name the generated tests, so it must be unique and keep to letters, digits and
    // underscores.
    const char* pszName;
    std::string text;
    int nDecimalLength; // bytes that atof reads, white space included; 0 for no number
    double dValue;      // atof
    // Rounded twice, from text to double and then to float, which can differ from reading a float
    // directly: 1.00000005960464477539062500000001 is just above the midpoint between 1 and the
    // next float, but the double falls on the midpoint itself and the tie goes to 1.0f.
    float fValue;       // atof narrowed to a float
    int nIntegerLength; // bytes that atol reads; 0 for no number
    // Only the leading integer counts, so "1e400" is 1 here while dValue is infinity.
    int nValue;         // atol, clamped
};

// Lets googletest print a case by its name; without this it would dump the bytes of the struct.
inline std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
    return out << c.pszName;
}

// Equal bit for bit, so that -0 is not 0.
template <typename T> testing::AssertionResult SameNumber(T actual, T expected) {
    // Both arguments share the type T, so a float result is compared as a float and cannot be
    // checked against a double by mistake. A NaN matches one with the same bits, which == would
    // refuse.
    if (std::memcmp(&actual, &expected, sizeof actual) == 0)
        return testing::AssertionSuccess();
    // The longest number, such as -1.7976931348623157e+308, takes 24 characters, so two of them,
    // the 11 between and the terminator need 60.
    char sz[80];
    // Seventeen significant digits tell any two finite doubles apart, so values that differ only
    // in the last bit do not print alike.
    std::snprintf(sz, sizeof sz, "%.17g, expected %.17g", static_cast<double>(actual),
                  static_cast<double>(expected));
    return testing::AssertionFailure() << sz;
}

inline const std::vector<NumberCase>& NumberCases() {
    // Built on the first call, so a caller does not depend on the order in which source files
    // initialise their globals.
    static const std::vector<NumberCase> cases = [] {
        const double kInf = std::numeric_limits<double>::infinity();
        // Also expected where the double is still finite: 3.4028236e38 fits a double and overflows
        // only when narrowed.
        const float kFloatInf = std::numeric_limits<float>::infinity();
        // 2^53 + 1, halfway between two doubles, then the same with a nonzero digit so far on
        // that only a reader keeping every digit sees it.
        const std::string kHalfway = "9007199254740993." + std::string(800, '0');
        // Lengths must be kept in step with the texts: kHalfway is 16 digits, the point and 800
        // zeros, 817 bytes, and its extra digit makes 818. That digit moves the result from
        // 9007199254740992, the even neighbour chosen on a tie, to 9007199254740994. An exponent
        // needs at least one digit, so "1e", "2E+" and "3e-x" each read as 1 byte.
        return std::vector<NumberCase>{
            {"plain", "1e5", 3, 1e5, 1e5f, 1, 1},
            {"white_space_sign_and_text_after", "  -2.5e-1x", 9, -0.25, -0.25f, 4, -2},
            {"infinity_word", "inf", 0, 0.0, 0.0f, 0, 0},
            {"infinity_word_capitals", "Infinity", 0, 0.0, 0.0f, 0, 0},
            {"nan_word", "nan", 0, 0.0, 0.0f, 0, 0},
            {"runtime_infinity_form", "1.#INF", 2, 1.0, 1.0f, 1, 1},
            {"hexadecimal", "0x10", 1, 0.0, 0.0f, 1, 0},
            {"hexadecimal_capital", "-0X1p3", 2, -0.0, -0.0f, 2, 0},
            {"exponent_capital", "1E5", 3, 1e5, 1e5f, 1, 1},
            {"exponent_d", "1d5", 3, 1e5, 1e5f, 1, 1},
            {"exponent_capital_d_negative", "1D-2", 4, 0.01, 0.01f, 1, 1},
            {"exponent_plus", "+7e+1", 5, 70.0, 70.0f, 2, 7},
            {"exponent_without_digits", "1e", 1, 1.0, 1.0f, 1, 1},
            {"exponent_sign_without_digits", "2E+", 1, 2.0, 2.0f, 1, 2},
            {"exponent_letter_then_text", "3e-x", 1, 3.0, 3.0f, 1, 3},
            {"exponent_after_space", "1 e5", 1, 1.0, 1.0f, 1, 1},
            {"exponent_then_space", "1e 5", 1, 1.0, 1.0f, 1, 1},
            {"other_letter", "1f5", 1, 1.0, 1.0f, 1, 1},
            {"point_alone", ".", 0, 0.0, 0.0f, 0, 0},
            {"sign_and_point", "-.", 0, 0.0, 0.0f, 0, 0},
            {"point_then_exponent", ".e5", 0, 0.0, 0.0f, 0, 0},
            {"fraction_only", ".5", 2, 0.5, 0.5f, 0, 0},
            {"point_at_end", "5.", 2, 5.0, 5.0f, 1, 5},
            {"point_then_exponent_after_digit", "1.e5", 4, 1e5, 1e5f, 1, 1},
            {"second_point", "1.2.3", 3, 1.2, 1.2f, 1, 1},
            {"comma", "1,5", 1, 1.0, 1.0f, 1, 1},
            {"two_signs", "+-1", 0, 0.0, 0.0f, 0, 0},
            {"sign_then_space", "- 1", 0, 0.0, 0.0f, 0, 0},
            {"every_white_space", " \t\n\v\f\r1", 7, 1.0, 1.0f, 7, 1},
            {"code_page_space_is_not_white_space",
             "\xA1\xA1"
             "1",
             0, 0.0, 0.0f, 0, 0},
            {"other_control_is_not_white_space",
             "\x1C"
             "1",
             0, 0.0, 0.0f, 0, 0},
            {"empty", "", 0, 0.0, 0.0f, 0, 0},
            {"minus_zero", "-0", 2, -0.0, -0.0f, 2, 0},
            {"rounded_to_float", "0.1", 3, 0.1, 0.100000001f, 1, 0},
            {"rounded_to_double_then_float", "1.00000005960464477539062500000001", 34,
             1.000000059604644775390625, 1.0f, 1, 1},
            {"ties_to_even", "9007199254740993", 16, 9007199254740992.0, 9.00719925e15f, 16,
             INT_MAX},
            {"long_halfway_ties_to_even", kHalfway, 817, 9007199254740992.0, 9.00719925e15f, 16,
             INT_MAX},
            {"long_halfway_with_far_digit", kHalfway + "1", 818, 9007199254740994.0, 9.00719925e15f,
             16, INT_MAX},
            {"long_digits", "123456789012345678901234567890", 30, 1.2345678901234568e29,
             1.23456789e29f, 30, INT_MAX},
            {"leading_zeros", std::string(400, '0') + "1.5", 403, 1.5, 1.5f, 401, 1},
            {"fraction_zeros_then_exponent", "0." + std::string(400, '0') + "1e401", 407, 1.0, 1.0f,
             1, 0},
            {"exponent_leading_zeros", "1e0000000000000000000005", 24, 1e5, 1e5f, 1, 1},
            {"largest_float", "3.4028235e38", 12, 3.4028235e38, FLT_MAX, 1, 3},
            {"past_the_largest_float", "3.4028236e38", 12, 3.4028236e38, kFloatInf, 1, 3},
            {"float_underflow", "-1e-46", 6, -1e-46, -0.0f, 2, -1},
            {"largest_double", "1.7976931348623157e308", 22, 1.7976931348623157e308, kFloatInf, 1,
             1},
            {"overflow", "1e400", 5, kInf, kFloatInf, 1, 1},
            {"overflow_negative", "-1e400", 6, -kInf, -kFloatInf, 2, -1},
            {"overflow_by_rounding", "1.7976931348623159e308", 22, kInf, kFloatInf, 1, 1},
            {"huge_exponent", "1e99999999999", 13, kInf, kFloatInf, 1, 1},
            {"exponent_past_64_bits", "1e99999999999999999999", 22, kInf, kFloatInf, 1, 1},
            {"underflow", "1e-400", 6, 0.0, 0.0f, 1, 1},
            {"underflow_negative", "-1e-400", 7, -0.0, -0.0f, 2, -1},
            {"huge_negative_exponent", "1e-99999999999", 14, 0.0, 0.0f, 1, 1},
            {"zero_with_huge_exponent", "0e99999999999", 13, 0.0, 0.0f, 1, 0},
            {"subnormal", "4.9e-324", 8, 4.9406564584124654e-324, 0.0f, 1, 4},
            {"below_half_the_least_subnormal", "2.4703282292062327e-324", 23, 0.0, 0.0f, 1, 2},
            {"above_half_the_least_subnormal", "2.4703282292062328e-324", 23,
             4.9406564584124654e-324, 0.0f, 1, 2},
            {"int_max", "2147483647", 10, 2147483647.0, 2.14748365e9f, 10, INT_MAX},
            {"past_int_max_clamps", "2147483648", 10, 2147483648.0, 2.14748365e9f, 10, INT_MAX},
            {"int_min", "-2147483648", 11, -2147483648.0, -2.14748365e9f, 11, INT_MIN},
            {"past_int_min_clamps", "-2147483649", 11, -2147483649.0, -2.14748365e9f, 11, INT_MIN},
            {"far_past_int_max_clamps", "99999999999", 11, 99999999999.0, 99999997952.0f, 11,
             INT_MAX},
            {"offset_with_bracket", " +12]", 4, 12.0, 12.0f, 4, 12},
            {"offset_with_fraction", "1.9", 3, 1.9, 1.9f, 1, 1},
        };
    }();
    return cases;
}
