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
    case kCompareEqual:
        return x1 - kConditionEpsilon < v && v < x1 + kConditionEpsilon;
    case kCompareRange:
        return x1 - kConditionEpsilon < v && v < x2 + kConditionEpsilon;
    default:
        return false;
    }
}
