// "devhost demo": the page painted by the module into the host's chart, saved as PNG,
// and the texts it drew printed in order.
#pragma once

#include "Options.h"

namespace devhost {

int RunDemo(const SOptions& options);

} // namespace devhost
