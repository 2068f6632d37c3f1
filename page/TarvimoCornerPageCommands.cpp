// The page's context menu, its commands, and the windowless-control call that repaints it.
#include "PageTexts.h"
#include "TarvimoCornerPage.h"
#include "host/CornerPageContext.h"
#include "res/TarvimoResources.h"
#include "classlib/EntryPoint.h"
#include "classlib/Win32Handles.h"

namespace {

constexpr int kPageMenu = IDR_PAGE_MENU;

} // namespace

void CTarvimoCornerPage::InvalidatePage() {
    if (HWND hChart = GetChartWindow(m_pContext))
        ::InvalidateRect(hChart, &m_rcPage, TRUE);
}

// The instance handle is given explicitly, so no module state is needed.
int __stdcall CTarvimoCornerPage::OnContextMenu(int nValue, int) {
    return CallFromHost(0, [&] {
        IPluginHost* pHost = m_pfnHost();
        if (!pHost)
            return 0; // no host to show the menu
        const HINSTANCE hInstance = AfxGetStaticModuleState()->m_hCurrentInstanceHandle;
        CMenuHandle menu(::LoadMenuA(hInstance, MAKEINTRESOURCEA(kPageMenu)));
        if (!menu.IsValid())
            return 0;
        // The pin command's item says what it will do.
        if (m_bBarPinned)
            ::ModifyMenuA(menu.Get(), ID_PIN_BAR, MF_BYCOMMAND | MF_STRING, ID_PIN_BAR,
                          kUnpinBarText);
        ICommandItemProvider* pItems = this;
        pHost->TrackPageMenu(nValue, hInstance, menu.Get(), 0, 0, pItems);
        return menu.Close() ? 1 : 0; // the host is told whether the menu was given back
    });
}

void __stdcall CTarvimoCornerPage::Refresh(int, int) {
    CallInModuleState([&] { InvalidatePage(); });
}

// Each command of menu 2000: its item's id, and what it does. A new command is a row here
// and an item in the menu.
const CTarvimoCornerPage::SCommand CTarvimoCornerPage::s_commands[] = {
    {ID_EDIT_OBSERVERS, &CTarvimoCornerPage::EditObservers},
    {ID_COPY_VALUES, &CTarvimoCornerPage::CopyRows},
    {ID_PIN_BAR, &CTarvimoCornerPage::TogglePinnedBar},
};

void __stdcall CTarvimoCornerPage::ExecuteCommandItem(IHostCommandItem* pItem) {
    CallInModuleState([&] {
        // While the editor runs the list is its own: a command the host sends meanwhile, from
        // a message it handles in the editor's modal loop, would work on it under the editor.
        if (!pItem || m_bEditorRunning)
            return;
        const int nId = pItem->GetCommandId();
        for (const SCommand& command : s_commands) {
            if (command.nId == nId)
                return (this->*command.pfnRun)();
        }
    });
}
