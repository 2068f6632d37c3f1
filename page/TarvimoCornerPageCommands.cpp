// The page's context menu, its commands by id, and the windowless-control call that
// repaints it.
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

// The page's commands, one row each: the id of its item in menu 2000 (res/Tarvimo.rc) and
// what the page does for it on the chart window.
CTarvimoCornerPage::CommandHandler CTarvimoCornerPage::FindCommand(int nId) {
    struct SCommand {
        int nId;
        CommandHandler pfnRun;
    };
    static constexpr SCommand kCommands[] = {
        {ID_EDIT_OBSERVERS, &CTarvimoCornerPage::EditObservers},
        {ID_COPY_VALUES, &CTarvimoCornerPage::CopyRows},
        {ID_PIN_BAR, &CTarvimoCornerPage::TogglePinnedBar},
    };
    for (const SCommand& command : kCommands) {
        if (command.nId == nId)
            return command.pfnRun;
    }
    return nullptr;
}

void __stdcall CTarvimoCornerPage::ExecuteCommandItem(IHostCommandItem* pItem) {
    CallInModuleState([&] {
        if (!pItem)
            return;
        const CommandHandler pfnRun = FindCommand(pItem->GetCommandId());
        // A command the host sends while the editor runs would work on the list under it.
        if (!pfnRun || m_bEditorRunning)
            return;
        if (HWND hChart = GetChartWindow(m_pContext))
            (this->*pfnRun)(hChart);
    });
}
