// The GDI objects, menus and windows alive in this process, counted one by one: Wine
// answers GetGuiResources with 0 for every process, so a leak would not show there.
// Under Wine a handle whose high word is 0 names whatever object lives at that index of
// the handle table, so every index is tried. The counts are only meaningful where that
// holds: a test checks first that they see an object it makes.
#pragma once

#include <windows.h>

#include <ostream>

struct SLiveObjects {
    int nGdi = 0;
    int nMenus = 0;
    int nWindows = 0; // of this process

    bool operator==(const SLiveObjects& other) const {
        return nGdi == other.nGdi && nMenus == other.nMenus && nWindows == other.nWindows;
    }
};

inline SLiveObjects CountLiveObjects() {
    SLiveObjects counts;
    for (UINT_PTR nIndex = 0; nIndex < 0x10000; ++nIndex) {
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(nIndex)) != 0)
            ++counts.nGdi;
    }
    // USER handles are even, from 0x20.
    const DWORD dwProcess = ::GetCurrentProcessId();
    for (UINT_PTR nIndex = 0x20; nIndex < 0x10000; nIndex += 2) {
        if (::IsMenu(reinterpret_cast<HMENU>(nIndex)))
            ++counts.nMenus;
        const HWND hWnd = reinterpret_cast<HWND>(nIndex);
        DWORD dwOwner = 0;
        if (::IsWindow(hWnd) && ::GetWindowThreadProcessId(hWnd, &dwOwner) && dwOwner == dwProcess)
            ++counts.nWindows;
    }
    return counts;
}

inline std::ostream& operator<<(std::ostream& out, const SLiveObjects& counts) {
    return out << counts.nGdi << " GDI objects, " << counts.nMenus << " menus, " << counts.nWindows
               << " windows";
}
