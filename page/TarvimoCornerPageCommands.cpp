// The page's context menu, its one command (the observer list editor), and the
// windowless-control call that repaints it.
#include "TarvimoCornerPage.h"
#include "editor/DlgEditObserverArgs.h"
#include "host/CornerPageContext.h"
#include "res/TarvimoResources.h"
#include "classlib/EntryPoint.h"
#include "classlib/Win32Handles.h"

namespace {

constexpr int kPageMenu = IDR_PAGE_MENU;
constexpr int kCommandEditObservers = ID_EDIT_OBSERVERS;

// The chart window that shows the page; null when the host gives none. InvalidateRect
// with a null window would repaint every window, and an editor without it as owner would
// leave the chart live under the editor, so both are left undone then.
HWND GetChartWindow(const SCornerPageContext* pContext) {
    IPageWindow* pWindow = GetContextObject(pContext, &SCornerPageContext::pPageWindow);
    return pWindow ? pWindow->GetHwnd() : nullptr;
}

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
        ICommandItemProvider* pItems = this;
        pHost->TrackPageMenu(nValue, hInstance, menu.Get(), 0, 0, pItems);
        return menu.Close() ? 1 : 0; // the host is told whether the menu was given back
    });
}

void __stdcall CTarvimoCornerPage::Refresh(int, int) {
    CallInModuleState([&] { InvalidatePage(); });
}

void __stdcall CTarvimoCornerPage::ExecuteCommandItem(IHostCommandItem* pItem) {
    CallInModuleState([&] {
        if (!pItem || pItem->GetCommandId() != kCommandEditObservers)
            return;
        HWND hChart = GetChartWindow(m_pContext);
        if (!hChart)
            return;
        CWnd* pParent = CWnd::FromHandle(hChart);
        // May be null: the editor then neither adds nor looks up, and edits all the same.
        IFormulaManager* pFormulaManager = GetFormulaManager(m_pContext);
        CDlgEditObserverArgs dialog(pFormulaManager, pParent);
        dialog.m_pObserverList = &m_listObservers;
        if (dialog.DoModal() != IDOK)
            return;
        // OK without a change leaves the file as it is.
        m_bListChanged = m_bListChanged || dialog.m_bListChanged;
        ParseArgLines();
        InvalidatePage();
    });
}
