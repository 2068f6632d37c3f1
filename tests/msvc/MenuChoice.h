// Shows a menu on a window as the host does when the user right-clicks a page, and
// chooses its first item the way a user would, with the keyboard, from a timer that the
// menu's own loop serves. The menu is closed without a choice if it does not take the keys.
#pragma once

#include "Win32.h"

// The id of the chosen item; 0 when none was chosen.
UINT ChooseFirstItem(HMENU hMenu, HWND hOwner);
