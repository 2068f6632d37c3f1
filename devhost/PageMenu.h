// The page's menu as the host shows it: the module hands over a menu whose items stand at
// its top level; the host shows them in a pop-up menu of its own, so that a click or the
// keyboard chooses an item as in any context menu.
#pragma once

#include <windows.h>

namespace devhost {

// Shows a pop-up holding a copy of each item of hModuleMenu (text, id, type and state) at
// the screen point; the chosen item's id, 0 when the user chose none.
UINT ChooseFromPageMenu(HMENU hModuleMenu, HWND hOwner, POINT ptScreen);

} // namespace devhost
