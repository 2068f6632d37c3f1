// Whether windows of this process can be shown to a person: under Wine's null graphics
// driver (scripts/wine-run's default) a window exists but is never on any screen, and a
// window program would wait for input that cannot come.
#pragma once

namespace devhost {

// True when the first of Wine's graphics drivers set for this user is the null driver.
bool UsesNullGraphicsDriver();

} // namespace devhost
