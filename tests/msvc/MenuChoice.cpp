#include "MenuChoice.h"

#include "Report.h"

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTickMs = 20;
// Ticks after the keys were sent before the menu is closed without a choice.
constexpr int kTicksBeforeClosing = 250;
int g_nTicks = 0;

void __stdcall OnTick(HWND hOwner, UINT, UINT_PTR, DWORD) {
    if (g_nTicks++ == 0) {
        // Home selects the first item, Return chooses it.
        PostMessageA(hOwner, win32::kWmKeyDown, win32::kVkHome, 0);
        PostMessageA(hOwner, win32::kWmKeyDown, win32::kVkReturn, 0);
    } else if (g_nTicks == kTicksBeforeClosing) {
        Fail(CText("the page's menu did not take the keys that choose its first item"));
        EndMenu();
    }
}

} // namespace

UINT ChooseFirstItem(HMENU hMenu, HWND hOwner) {
    g_nTicks = 0;
    SetTimer(hOwner, kTimerId, kTickMs, &OnTick);
    const UINT nChosen = static_cast<UINT>(
        TrackPopupMenu(hMenu, win32::kTpmReturnCmd, 100, 100, 0, hOwner, nullptr));
    KillTimer(hOwner, kTimerId);
    return nChosen;
}
