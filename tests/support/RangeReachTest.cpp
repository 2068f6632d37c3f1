// The checker's word that a range never shows OK, against the page's own condition test,
// on bounds of every magnitude. Built natively and for Windows, where the i686 page adds
// its tolerance in x87's wider registers, and run on both.
#include "checker/ObserverCheck.h"
#include "page/Condition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kLargest = std::numeric_limits<float>::max();

float Above(float f) {
    return std::nextafter(f, kInfinity);
}

float Below(float f) {
    return std::nextafter(f, -kInfinity);
}

struct SRangeCase {
    float fLower;
    float fUpper;
    bool bCanHold; // worked out by hand
};

std::vector<SRangeCase> Cases() {
    std::vector<SRangeCase> cases;
    // A bound passes itself, so a range whose bounds are one value holds for it; one whose
    // lower bound is the next float above its upper one holds for nothing once floats are
    // further apart than the tolerance, above 0.125.
    const float magnitudes[] = {0.3f,         1.0f,
                                100.0f,       16777216.0f, // 2^24
                                67108864.0f,  134217720.0f,
                                134217728.0f, 134217744.0f, // 2^26, and around 2^27
                                268435456.0f, 274877906944.0f,
                                1e30f,        kLargest}; // 2^28, 2^38
    for (const float f : magnitudes) {
        for (const float fSigned : {f, -f}) {
            cases.push_back({fSigned, fSigned, true});
            cases.push_back({Above(fSigned), fSigned, false});
            cases.push_back({fSigned, Below(fSigned), false});
            cases.push_back({Below(fSigned), fSigned, true});
        }
    }
    // Near 0 floats are finer than the tolerance: a range upside down by less than twice
    // it still holds for the values between.
    for (const float f : {0.0f, 1e-30f, 1e-9f, 0.001f}) {
        cases.push_back({f, f, true});
        cases.push_back({Above(f), f, true});
    }
    cases.push_back({1.5e-8f, 0.0f, true}); // 0.75e-8 passes both halves
    cases.push_back({2.5e-8f, 0.0f, false});
    cases.push_back({0.0f, -1.5e-8f, true});
    cases.push_back({0.125f, Below(0.125f), true}); // the float below is within 1e-8
    cases.push_back({80.0f, 20.0f, false});
    cases.push_back({kInfinity, kInfinity, true});
    cases.push_back({kInfinity, kLargest, false});
    cases.push_back({-kInfinity, -kInfinity, true});
    cases.push_back({-kLargest, -kInfinity, false});
    return cases;
}

bool RangeHolds(const SRangeCase& c, float fValue) {
    const SArgLineItem item = {0, 0, kCompareRange, c.fLower, c.fUpper};
    return ConditionHolds(item, fValue);
}

// A value the page's test passes, looked for on its own: among the floats near either bound
// and near their midpoint, where one lies when any does.
bool PageHoldsForSomeValue(const SRangeCase& c) {
    std::vector<float> centres = {c.fLower, c.fUpper};
    if (!std::isinf(c.fLower) && !std::isinf(c.fUpper))
        centres.push_back(c.fLower / 2 + c.fUpper / 2);
    for (const float fCentre : centres) {
        float fDown = fCentre;
        float fUp = fCentre;
        for (int i = 0; i < 64; ++i, fDown = Below(fDown), fUp = Above(fUp)) {
            if (RangeHolds(c, fDown) || RangeHolds(c, fUp))
                return true;
        }
    }
    return false;
}

std::string FloatText(float f) {
    if (std::isinf(f))
        return f < 0 ? "-1e99" : "1e99";
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.9g", static_cast<double>(f));
    return sz;
}

// 一分钟线本股票K在 lower 至 upper 之间, in code page 936.
std::string RangeLine(const SRangeCase& c) {
    return "\xD2\xBB\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1K\xD4\xDA" +
           FloatText(c.fLower) + "\xD6\xC1" + FloatText(c.fUpper) + "\xD6\xAE\xBC\xE4";
}

bool WarnsReversed(const checker::SLineReport& report) {
    return std::any_of(report.warnings.begin(), report.warnings.end(), [](const std::string& w) {
        return w.find("[range-reversed]") != std::string::npos;
    });
}

TEST(RangeReversed, AgreesWithThePageAtEveryMagnitude) {
    for (const SRangeCase& c : Cases()) {
        const std::string strLine = RangeLine(c);
        SCOPED_TRACE(strLine);
        EXPECT_EQ(PageHoldsForSomeValue(c), c.bCanHold);
        CStringList lines;
        lines.AddTail(CString(strLine.data(), static_cast<int>(strLine.size())));
        const checker::SLineReport report = checker::CheckObserverLines(lines, {}).front();
        ASSERT_EQ(report.fFirstValue, c.fLower);
        ASSERT_EQ(report.fSecondValue, c.fUpper);
        EXPECT_EQ(WarnsReversed(report), !c.bCanHold);
    }
}

} // namespace
