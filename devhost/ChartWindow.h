// "devhost run": the chart with the module's corner page in a window of its own. Left and
// Right move the cursor; a right click on the page opens its menu, whose command opens
// the module's editor; the host's indicator picker lists the formula index's lines.
// Closing the window releases the page, which saves the observer file.
#pragma once

#include "Options.h"

namespace devhost {

int RunChartWindow(const SOptions& options);

} // namespace devhost
