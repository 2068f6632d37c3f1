/*
 * Shows a copy of a menu as a pop-up and answers it from a timer. TrackPopupMenu returns only once
 * the menu has closed, so OnTick, run from the menu's own loop, has to post the keys and end the
 * menu if they fail. Both functions share the two counters, which are set before the timer starts.
 */
#include "MenuChoice.h"

#include "Handles.h"
#include "Report.h"

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTickMs = 20;
// Ticks after the keys were sent before the menu is closed without a choice.
constexpr int kTicksBeforeClosing = 250;
int g_nTicks = 0;
int g_nDowns = 0;

void __stdcall OnTick(HWND hOwner, UINT, UINT_PTR, DWORD) {
    if (g_nTicks++ == 0) {
        // Home selects the first item, Down each next one, Return chooses it.
        PostMessageA(hOwner, win32::kWmKeyDown, win32::kVkHome, 0);
        for (int i = 0; i < g_nDowns; ++i)
            PostMessageA(hOwner, win32::kWmKeyDown, win32::kVkDown, 0);
        PostMessageA(hOwner, win32::kWmKeyDown, win32::kVkReturn, 0);
    } else if (g_nTicks == kTicksBeforeClosing) {
        // g_nTicks was already raised above, so this is reached on the 250th tick, about 5 seconds
        // in at 20 ms a tick.
        Fail(CText("the page's menu did not take the keys that choose its item"));
        EndMenu();
    }
}

} // namespace

UINT ChooseItem(HMENU hMenu, HWND hOwner, int nDowns) {
    g_nTicks = 0;
    g_nDowns = nDowns;
    SetTimer(hOwner, kTimerId, kTickMs, &OnTick);
    const CMenu popup(CreatePopupMenu());
    const int nItems = GetMenuItemCount(hMenu);
    for (int nItem = 0; nItem < nItems; ++nItem) {
        const UINT nPlace = static_cast<UINT>(nItem);
        char szText[256] = {};
        GetMenuStringA(hMenu, nPlace, szText, sizeof szText, win32::kMfByPosition);
        // The state's flags are copied too, so a separator stays a separator and the ids match
        // those of hMenu.
        AppendMenuA(popup.Get(), GetMenuState(hMenu, nPlace, win32::kMfByPosition),
                    GetMenuItemID(hMenu, nItem), szText);
    }
    const UINT nChosen = static_cast<UINT>(
        TrackPopupMenu(popup.Get(), win32::kTpmReturnCmd, 100, 100, 0, hOwner, nullptr));
    KillTimer(hOwner, kTimerId);
    return nChosen;
}
