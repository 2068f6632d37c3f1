// Shows a menu's items on a window as the host does when the user right-clicks a page, in a
// pop-up menu of its own (the module's menu is a menu bar, whose items the arrow keys do
// not step through), and chooses one of them the way a user would, with the keyboard, from a timer
// that the menu's own loop serves. The menu is closed without a choice if it does not take the
// keys.
#pragma once

#include "Win32.h"

// The id of the chosen item, the nDowns-th after the first that the keys reach; 0 when none
// was chosen.
UINT ChooseItem(HMENU hMenu, HWND hOwner, int nDowns);
