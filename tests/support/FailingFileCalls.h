// The fault build of the module counts its file calls, so that a test can make the n-th one
// from now fail with a system error code, or, for a read or write, come back short.
#pragma once

namespace failing_file_calls {

// The call nAfter calls from now (0: the next one) fails with dwError, or is cut short when
// bShort is set (a call that neither reads nor writes then goes through); -1 fails none.
void FailAfter(long nAfter, unsigned long dwError, bool bShort);
// File calls made since the start.
long Calls();

} // namespace failing_file_calls
