// "devhost demo": the page painted by the module into the host's chart, saved as PNG,
// and the texts it drew printed in order.
#pragma once

#include "Options.h"

namespace devhost {

int RunDemo(const SOptions& options);

// The sample observer file shipped with the development host.
extern const char kSampleObservers[];

} // namespace devhost
