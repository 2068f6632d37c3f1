// How a row writes its line's value: a number of decimals, or in units of 万 and 亿.
#pragma once

#include "classlib/Array.h"

struct SValueFormat {
    int nDecimals;      // 0 to 6; 2 in units
    bool bTenThousands; // 万 from 10,000 up in magnitude, 亿 from 100,000,000
};

// Every line's format where no rule says otherwise.
constexpr SValueFormat kThreeDecimals = {3, false};

// The format of each line of the list, element i line i's, beside the item table.
using CValueFormatArray = CArray<SValueFormat>;
