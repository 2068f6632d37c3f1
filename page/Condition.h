// Whether a value earns the "   OK" mark under an item's condition.
#pragma once

#include "ArgLineItem.h"

// Tolerance of the tests: narrows ">=" and "<=", widens "==" and the range.
constexpr double kConditionEpsilon = 1e-8;

// Comparisons are strict and in double precision; a NaN on either side never passes.
bool ConditionHolds(const SArgLineItem& item, float fValue);
