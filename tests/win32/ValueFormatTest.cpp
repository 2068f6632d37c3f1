// The value texts at every format, under msvcrt.dll as in the module, against texts this
// test works out from each float's exact decimal value, rounded half away from zero.
#include "page/ValueText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kTenThousand = "\xCD\xF2";    // 万
const std::string kHundredMillion = "\xD2\xDA"; // 亿

// A magnitude's decimal digits, nFraction of them after the point.
struct SDecimal {
    std::string digits;
    int nFraction;
};

// digits times n, for n of 2 or 5.
std::string Times(const std::string& digits, int n) {
    std::string product(digits.size(), '0');
    int nCarry = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        const int nDigit = (digits[i] - '0') * n + nCarry;
        product[i] = static_cast<char>('0' + nDigit % 10);
        nCarry = nDigit / 10;
    }
    return nCarry ? std::to_string(nCarry) + product : product;
}

// |f| is m * 2^e with m an integer of 24 bits; 2^-k is 5^k / 10^k.
SDecimal Exact(float f) {
    int e = 0;
    const float fMantissa = std::frexp(std::fabs(f), &e);
    SDecimal value = {std::to_string(static_cast<std::uint32_t>(std::ldexp(fMantissa, 24))), 0};
    for (e -= 24; e > 0; --e)
        value.digits = Times(value.digits, 2);
    for (; e < 0; ++e, ++value.nFraction)
        value.digits = Times(value.digits, 5);
    return value;
}

// The magnitude with nDecimals decimals, half away from zero: a first dropped digit of 5 or
// more rounds up, as the exact value is then at least halfway.
std::string Rounded(SDecimal value, int nDecimals) {
    std::string& digits = value.digits;
    while (static_cast<int>(digits.size()) <= value.nFraction)
        digits.insert(0, "0");
    if (value.nFraction > nDecimals) {
        const size_t nKept = digits.size() - static_cast<size_t>(value.nFraction - nDecimals);
        const bool bUp = digits[nKept] >= '5';
        digits.resize(nKept);
        for (size_t i = nKept; bUp && i-- > 0;) {
            digits[i] = digits[i] == '9' ? '0' : static_cast<char>(digits[i] + 1);
            if (digits[i] != '0')
                break;
            if (i == 0)
                digits.insert(0, "1");
        }
    }
    digits.append(static_cast<size_t>(std::max(nDecimals - value.nFraction, 0)), '0');
    const size_t nInteger = digits.size() - static_cast<size_t>(nDecimals);
    std::string text = digits.substr(0, nInteger);
    text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
    return nDecimals ? text + "." + digits.substr(nInteger) : text;
}

std::string Expected(float f, SValueFormat format) {
    if (std::isnan(f))
        return "1.#QO"; // msvcrt's "%.3f" of a quiet NaN
    if (std::isinf(f))
        return f < 0 ? "-1.#IO" : "1.#IO";
    const std::string sign = std::signbit(f) ? "-" : "";
    SDecimal value = Exact(f);
    if (!format.bTenThousands)
        return sign + Rounded(value, format.nDecimals);
    if (std::fabs(f) < 1e4f)
        return sign + Rounded(value, 2);
    const bool bHundredMillions = std::fabs(f) >= 1e8f;
    value.nFraction += bHundredMillions ? 8 : 4;
    return sign + Rounded(value, 2) + (bHundredMillions ? kHundredMillion : kTenThousand);
}

std::string Formatted(float f, bool bMark, SValueFormat format) {
    char szText[kValueTextSize];
    const int nLength = FormatValueText(f, bMark, szText, format);
    EXPECT_EQ(nLength, static_cast<int>(std::strlen(szText)));
    return std::string(szText, static_cast<size_t>(nLength));
}

const std::vector<float> kValues = {
    0.0f, -0.0f, 1.0f, 17.762f, -17.762f, 0.0004f, -0.0004f,
    // halfway in binary at 0 to 6 decimals, and their negatives
    0.5f, 2.5f, 0.25f, 0.125f, 0.0625f, 1.03125f, 0.015625f, 0.0078125f, -0.5f, -2.5f, -0.125f,
    -0.0078125f,
    // written halfway in decimal, a little below or above it in binary
    1.005f, 2.675f, -1.005f,
    // around 10,000, 100,000,000 and the halfway points of the units
    9999.99f, 9999.995f, 9999.999f, 10000.0f, 10000.001f, -9999.995f, -10000.0f, 10150.0f, 12345.0f,
    12350.0f, -12350.0f, 333900.0f, 99994992.0f, 99999992.0f, 1e8f, 100000008.0f, 101500000.0f,
    -101500000.0f,
    // the largest 32-bit values
    2147483648.0f, 4294967296.0f, FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN,
    // whatever the format, as "%.3f" prints them
    NAN, INFINITY, -INFINITY};

std::vector<SValueFormat> AllFormats() {
    std::vector<SValueFormat> formats;
    for (int n = 0; n <= 6; ++n)
        formats.push_back({n, false});
    formats.push_back({2, true});
    return formats;
}

std::string FormatName(SValueFormat format) {
    return format.bTenThousands ? "wan" : std::to_string(format.nDecimals);
}

} // namespace

// The rounding the formatter takes from the runtime, and this test's expectation assumes.
TEST(ValueFormat, TheRuntimeRoundsHalfwayAwayFromZero) {
    char sz[32];
    const struct {
        const char* pszFormat;
        double d;
        const char* pszText;
    } kTies[] = {{"%.2f", 0.125, "0.13"}, {"%.0f", 2.5, "3"},    {"%.0f", 0.5, "1"},
                 {"%.0f", -2.5, "-3"},    {"%.1f", 0.25, "0.3"}, {"%.2f", 1.015, "1.01"}};
    for (const auto& tie : kTies) {
        _snprintf(sz, sizeof sz, tie.pszFormat, tie.d);
        EXPECT_STREQ(sz, tie.pszText) << tie.pszFormat << " of " << tie.d;
    }
}

TEST(ValueFormat, EveryValueAtEveryFormat) {
    for (const SValueFormat format : AllFormats())
        for (const float f : kValues)
            EXPECT_EQ(Formatted(f, false, format), Expected(f, format))
                << "format " << FormatName(format) << ", value " << std::hexfloat << f;
}

TEST(ValueFormat, TheMarkFollowsTheTextInEveryFormat) {
    for (const SValueFormat format : AllFormats())
        for (const float f : {-FLT_MAX, 12350.0f, NAN})
            EXPECT_EQ(Formatted(f, true, format), Expected(f, format) + "   OK")
                << "format " << FormatName(format) << ", value " << std::hexfloat << f;
}

// A difference from a pinned bar of 0 is the value itself, signed: "+" before one that is not
// negative, in every format.
TEST(ValueFormat, TheDifferenceIsSignedInEveryFormat) {
    for (const SValueFormat format : AllFormats())
        for (const float f : kValues) {
            if (!std::isfinite(f))
                continue;
            char szText[kValueTextSize];
            const int nLength = FormatDifference(f, 0.0f, szText, format);
            EXPECT_EQ(std::string(szText, static_cast<size_t>(nLength)),
                      (std::signbit(f) ? "" : "+") + Expected(f, format))
                << "format " << FormatName(format) << ", value " << std::hexfloat << f;
        }
}

// The boundaries in words: the unit goes by the value itself, and the rounding may then
// reach the next unit's count.
TEST(ValueFormat, UnitsGoByTheValueNotItsRoundedText) {
    const SValueFormat kWan = {2, true};
    EXPECT_EQ(Formatted(9999.995f, false, kWan), "10000.00");
    EXPECT_EQ(Formatted(10000.0f, false, kWan), "1.00" + kTenThousand);
    EXPECT_EQ(Formatted(333900.0f, false, kWan), "33.39" + kTenThousand);
    EXPECT_EQ(Formatted(10150.0f, false, kWan), "1.02" + kTenThousand);
    EXPECT_EQ(Formatted(99999992.0f, false, kWan), "10000.00" + kTenThousand);
    EXPECT_EQ(Formatted(1e8f, false, kWan), "1.00" + kHundredMillion);
}
