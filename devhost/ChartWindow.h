// "devhost run": the chart with the module's corner page in a window of its own. Left,
// Right, Home, End and the mouse over the chart move the cursor bar; a right click on the
// page shows its menu, whose command opens the module's editor; the host's indicator
// picker lists the formula index's lines. The window can be resized. Closing it releases
// the page, which saves the observer file.
#pragma once

#include "Options.h"

namespace devhost {

int RunChartWindow(const SOptions& options);

} // namespace devhost
