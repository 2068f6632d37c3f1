#include "RangeReach.h"

#include "page/Condition.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace checker {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The floats other than NaN as integers in the same order: -inf the least, +inf the
// greatest, -0 and +0 one.
std::int64_t OrderOf(float fValue) {
    std::uint32_t nBits = 0;
    std::memcpy(&nBits, &fValue, sizeof nBits);
    const std::int64_t nMagnitude = nBits & 0x7FFFFFFFu;
    return nBits >> 31 ? -nMagnitude : nMagnitude;
}

float FloatOf(std::int64_t nOrder) {
    const std::uint32_t nBits = nOrder < 0 ? static_cast<std::uint32_t>(-nOrder) | 0x80000000u
                                           : static_cast<std::uint32_t>(nOrder);
    float fValue = 0;
    std::memcpy(&fValue, &nBits, sizeof fValue);
    return fValue;
}

bool Holds(float fLower, float fUpper, float fValue) {
    const SArgLineItem item = {-1, 0, kCompareRange, fLower, fUpper};
    return ConditionHolds(item, fValue);
}

} // namespace

// The test is two halves, each monotone in the value: not below the lower bound, within
// the tolerance, and not above the upper one. With -inf as the lower bound the first half
// holds for every value, so the test is then the second half alone; its greatest passing
// value is found by halving, and the range can hold exactly when the whole test holds there.
bool RangeCanHold(float fLower, float fUpper) {
    std::int64_t nPasses = OrderOf(-kInfinity);
    std::int64_t nFails = OrderOf(kInfinity);
    if (!Holds(-kInfinity, fUpper, FloatOf(nPasses)))
        return false;
    if (Holds(-kInfinity, fUpper, FloatOf(nFails)))
        nPasses = nFails;
    while (nFails - nPasses > 1) {
        const std::int64_t nMiddle = nPasses + (nFails - nPasses) / 2;
        (Holds(-kInfinity, fUpper, FloatOf(nMiddle)) ? nPasses : nFails) = nMiddle;
    }
    return Holds(fLower, fUpper, FloatOf(nPasses));
}

// Each test is monotone in the value, so the infinity on its side passes when anything does.
bool ComparisonCanHold(int nKind, float fBound) {
    const SArgLineItem item = {-1, 0, nKind, fBound, 0.0f};
    return ConditionHolds(item, nKind == kCompareAtMost ? -kInfinity : kInfinity);
}

} // namespace checker
