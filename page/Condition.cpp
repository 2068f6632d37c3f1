#include "Condition.h"

bool ConditionHolds(const SArgLineItem& item, float fValue) {
    const double v = fValue;
    const double x1 = item.fFirstValue;
    const double x2 = item.fSecondValue;
    switch (item.nCompareKind) {
    case kCompareAtLeast:
        return v > x1 + kConditionEpsilon;
    case kCompareAtMost:
        return v < x1 - kConditionEpsilon;
    // A value equal to the bound passes these two also where the tolerance is lost in the
    // double sum (from about 2^27 up, ordinary for volumes): there x1 - 1e-8 is x1 itself.
    case kCompareEqual:
        return v == x1 || (x1 - kConditionEpsilon < v && v < x1 + kConditionEpsilon);
    case kCompareRange:
        return (v == x1 || x1 - kConditionEpsilon < v) && (v == x2 || v < x2 + kConditionEpsilon);
    default:
        return false;
    }
}
