// Whether a condition can ever earn the "   OK" mark, asked of the page's own test.
#pragma once

namespace checker {

// True when some value, the infinities included, passes the page's test of the range from
// fLower to fUpper. The test itself decides, compiled as the page's is, so that the answer
// holds at every magnitude and whatever precision the build adds its tolerance in.
bool RangeCanHold(float fLower, float fUpper);

// The same for ">=" (kCompareAtLeast) or "<=" (kCompareAtMost) against fBound: a bound read
// as an infinity leaves nothing beyond it.
bool ComparisonCanHold(int nKind, float fBound);

} // namespace checker
