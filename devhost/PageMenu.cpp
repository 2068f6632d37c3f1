/*
 * Copies the items of the module's menu into a temporary pop-up, tracks it and returns the chosen
 * id, leaving the module's menu as it was.
 */
#include "PageMenu.h"

#include "classlib/Win32Handles.h"

namespace devhost {

UINT ChooseFromPageMenu(HMENU hModuleMenu, HWND hOwner, POINT ptScreen) {
    const CMenuHandle popup(::CreatePopupMenu());
    const int nItems = ::GetMenuItemCount(hModuleMenu);
    for (int nItem = 0; nItem < nItems; ++nItem) {
        char szText[256] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = szText;
        // Must be set for each item, because GetMenuItemInfoA overwrites it with the length of the
        // text.
        info.cch = sizeof szText - 1;
        if (!::GetMenuItemInfoA(hModuleMenu, static_cast<UINT>(nItem), TRUE, &info))
            continue;
        info.dwTypeData = szText;
        ::InsertMenuItemA(popup.Get(), static_cast<UINT>(nItem), TRUE, &info);
    }
    // The owner in front, so that a click elsewhere closes the menu.
    ::SetForegroundWindow(hOwner);
    // TPM_RETURNCMD makes the call return the id itself, where it would otherwise report only
    // success.
    return static_cast<UINT>(::TrackPopupMenu(popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                              ptScreen.x, ptScreen.y, 0, hOwner, nullptr));
}

} // namespace devhost
