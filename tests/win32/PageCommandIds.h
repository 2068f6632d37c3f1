// The ids of the page's commands in menu 2000, as the host receives them: what a test that is
// not about the menu chooses a command by.
#pragma once

inline constexpr int kEditObserversId = 32771;
inline constexpr int kCopyValuesId = 32772;
inline constexpr int kPinBarId = 32773;
