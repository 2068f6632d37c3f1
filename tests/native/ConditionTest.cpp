#include "page/Condition.h"
#include "page/ValueText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ConditionCase {
    const char* pszName;
    int nKind;
    float fFirst;
    float fSecond;
    float fValue;
    bool bHolds;
};

class Condition : public testing::TestWithParam<ConditionCase> {};

TEST_P(Condition, HoldsByTheTable) {
    const ConditionCase& c = GetParam();
    const SArgLineItem item = {3, 0, c.nKind, c.fFirst, c.fSecond};
    EXPECT_EQ(ConditionHolds(item, c.fValue), c.bHolds);
}

// A value within the tolerance of 5 that a float can hold: 5 is exact, and the nearest
// floats around it are 4.8e-7 away, far outside 1e-8. Near 0 floats are finer than 1e-8.
const float kTiny = 5e-9f;
const float kJustOutside = 2e-8f;
// From 2^28 up the doubles next to a float are 2^-25 or more apart, so adding or taking
// 1e-8 gives the float's own value back: ">=" and "<=" still fail on the bound itself, while
// "==" and the range still take a value equal to a bound.
const float kLarge = 268435456.0f; // 2^28

INSTANTIATE_TEST_SUITE_P(
    Cases, Condition,
    testing::Values(
        ConditionCase{"none_never", 0, 0, 0, 1.0f, false},
        ConditionCase{"unknown_kind_never", 9, 0, 0, 1.0f, false},
        ConditionCase{"at_least_equal_fails", 1, 5, 0, 5.0f, false},
        ConditionCase{"at_least_above", 1, 5, 0, 5.01f, true},
        ConditionCase{"at_least_within_eps_fails", 1, 0, 0, kTiny, false},
        ConditionCase{"at_least_just_outside_eps", 1, 0, 0, kJustOutside, true},
        ConditionCase{"at_least_nan", 1, 5, 0, kNaN, false},
        ConditionCase{"at_least_threshold_nan", 1, kNaN, 0, 5.0f, false},
        ConditionCase{"at_most_equal_fails", 2, 5, 0, 5.0f, false},
        ConditionCase{"at_most_below", 2, 5, 0, 4.99f, true},
        ConditionCase{"at_most_within_eps_fails", 2, 0, 0, -kTiny, false},
        ConditionCase{"at_most_just_outside_eps", 2, 0, 0, -kJustOutside, true},
        ConditionCase{"at_most_nan", 2, 5, 0, kNaN, false},
        ConditionCase{"equal_exact", 3, 5, 0, 5.0f, true},
        ConditionCase{"equal_within_eps", 3, 0, 0, kTiny, true},
        ConditionCase{"equal_just_outside_eps", 3, 0, 0, kJustOutside, false},
        ConditionCase{"equal_next_float_fails", 3, 5, 0, std::nextafter(5.0f, 6.0f), false},
        ConditionCase{"equal_nan", 3, 5, 0, kNaN, false},
        ConditionCase{"range_lower_bound", 4, 20, 80, 20.0f, true},
        ConditionCase{"range_upper_bound", 4, 20, 80, 80.0f, true},
        ConditionCase{"range_inside", 4, 20, 80, 50.0f, true},
        ConditionCase{"range_below", 4, 20, 80, std::nextafter(20.0f, 0.0f), false},
        ConditionCase{"range_above", 4, 20, 80, std::nextafter(80.0f, 100.0f), false},
        ConditionCase{"range_lower_within_eps", 4, 0, 1, -kTiny, true},
        ConditionCase{"range_upper_just_outside", 4, -1, 0, kJustOutside, false},
        ConditionCase{"range_nan", 4, 20, 80, kNaN, false},
        ConditionCase{"range_reversed_never", 4, 80, 20, 50.0f, false},
        ConditionCase{"at_least_infinity", 1, 5, 0, std::numeric_limits<float>::infinity(), true},
        ConditionCase{"at_least_large_equal_fails", 1, kLarge, 0, kLarge, false},
        ConditionCase{"at_least_large_next_float", 1, kLarge, 0, kLarge + 32, true},
        ConditionCase{"at_most_large_equal_fails", 2, kLarge, 0, kLarge, false},
        ConditionCase{"equal_large_exact_holds", 3, kLarge, 0, kLarge, true},
        ConditionCase{"equal_large_next_float_fails", 3, kLarge, 0, kLarge + 32, false},
        ConditionCase{"range_large_lower_bound_holds", 4, kLarge, 2 * kLarge, kLarge, true},
        ConditionCase{"range_large_upper_bound_holds", 4, kLarge, 2 * kLarge, 2 * kLarge, true},
        ConditionCase{"range_large_below_fails", 4, kLarge, 2 * kLarge, kLarge - 16, false},
        ConditionCase{"range_large_inside", 4, kLarge, 2 * kLarge, kLarge + 32, true}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The premise of the large cases, worked out here without the module's constant.
TEST(ConditionTolerance, VanishesInTheDoubleSumFromTwoToThe28) {
    const double x = kLarge;
    EXPECT_EQ(x + 1e-8, x);
    EXPECT_EQ(x - 1e-8, x);
    EXPECT_EQ(2 * x + 1e-8, 2 * x);
    EXPECT_EQ(static_cast<double>(std::nextafter(kLarge, 2 * kLarge)), x + 32);
}

// Where the tolerance first vanishes, as the README and the guide give it: at 2^27 the
// double sum with it is the float itself, the difference not yet; from the next float up
// both are; at the float below 2^27 neither is.
TEST(ConditionTolerance, FirstVanishesInTheDoubleSumAtTwoToThe27) {
    const double x = 134217728.0; // 2^27
    const double above = std::nextafter(134217728.0f, 1e9f);
    const double below = std::nextafter(134217728.0f, 0.0f);
    EXPECT_EQ(x + 1e-8, x);
    EXPECT_NE(x - 1e-8, x);
    EXPECT_EQ(above + 1e-8, above);
    EXPECT_EQ(above - 1e-8, above);
    EXPECT_NE(below + 1e-8, below);
    EXPECT_NE(below - 1e-8, below);
}

std::string Text(const SArgLineItem& item, float fValue) {
    char szText[kValueTextSize];
    const int nLength = FormatValueText(fValue, ConditionHolds(item, fValue), szText);
    return std::string(szText, static_cast<size_t>(nLength));
}

TEST(ValueText, ThreeDecimalsAndTheMarkWhenTheConditionHolds) {
    const SArgLineItem atLeast5 = {0, 0, 1, 5, 0};
    const SArgLineItem equal5 = {0, 0, 3, 5, 0};
    const SArgLineItem atMost5 = {0, 0, 2, 5, 0};
    EXPECT_EQ(Text(atLeast5, 5.0f), "5.000");
    EXPECT_EQ(Text(equal5, 5.0f), "5.000   OK");
    EXPECT_EQ(Text(atMost5, 4.99f), "4.990   OK");
    EXPECT_EQ(Text(SArgLineItem{}, -0.0005f), "-0.001");
    EXPECT_EQ(Text(SArgLineItem{}, 2.0005f), "2.000"); // the float is 2.00049996...
    const std::string largest = Text(atLeast5, std::numeric_limits<float>::max());
    EXPECT_EQ(largest.size(), 39u + 4u + 5u);
    EXPECT_EQ(largest.substr(largest.size() - 9), ".000   OK");
}

TEST(ValueText, BarStampIsZeroPaddedUnsigned) {
    char szText[kValueTextSize];
    EXPECT_EQ(FormatBarStamp(20240105u, 930u, szText), 17);
    EXPECT_STREQ(szText, "20240105 00000930");
    FormatBarStamp(990105u, 0u, szText);
    EXPECT_STREQ(szText, "00990105 00000000");
    FormatBarStamp(0xFFFFFFFFu, 0u, szText);
    EXPECT_STREQ(szText, "4294967295 00000000");
}

} // namespace

namespace {

TEST(BarOfItem, WrapsAroundInThirtyTwoBits) {
    struct Case {
        int nCursor;
        int nOffset;
        int nBar;
    };
    for (const Case& c :
         {Case{100, 2, 98}, Case{100, -1, 101}, Case{0, 0, 0}, Case{-1, 1, -2},
          Case{0, INT_MIN, INT_MIN}, Case{1, INT_MIN, INT_MIN + 1}, Case{INT_MIN, 1, INT_MAX},
          Case{INT_MAX, -1, INT_MIN}, Case{-1, INT_MAX, INT_MIN}}) {
        const SArgLineItem item = {0, c.nOffset, 0, 0, 0};
        EXPECT_EQ(BarOfItem(c.nCursor, item), c.nBar) << c.nCursor << " less " << c.nOffset;
    }
}

} // namespace
