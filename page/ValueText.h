// The texts a paint prints, formatted into buffers of the caller's so that an ordinary
// paint allocates nothing per row.
#pragma once

#include "ValueFormat.h"

// Room for a float in any format (at most 39 digits before the point, 6 after), the mark
// and the terminator, and for the header.
constexpr int kValueTextSize = 64;

// The value in its line's format, then "   OK" when it earns the mark. A value that is no
// number or infinite has its "%.3f" text in every format. Returns the length.
int FormatValueText(float fValue, bool bMark, char (&szText)[kValueTextSize],
                    SValueFormat format = kThreeDecimals);

// "%08u %08u" of the bar's date and time. Returns the length.
int FormatBarStamp(unsigned nDate, unsigned nTime, char (&szText)[kValueTextSize]);

// The same of the cursor bar, then the pinned bar's after kPinnedBarText. Returns the
// length.
int FormatComparedStamps(unsigned nDate, unsigned nTime, unsigned nPinnedDate, unsigned nPinnedTime,
                         char (&szText)[kValueTextSize]);

// The cursor bar's value less the pinned bar's, in the line's format with its sign ("%+.3f"
// in the default one). Returns the length.
int FormatDifference(float fValue, float fPinned, char (&szText)[kValueTextSize],
                     SValueFormat format = kThreeDecimals);
