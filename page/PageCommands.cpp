// The page's context menu, its one command (the observer list editor), and the
// windowless-control call that repaints it.
#include "TarvimoCornerPage.h"
#include "editor/DlgEditObserverArgs.h"
#include "host/CornerPageContext.h"
#include "plugin/EntryPoint.h"
#include "plugin/HostPointers.h"
#include "plugin/TarvimoApp.h"

namespace {

constexpr int kPageMenu = 2000;
constexpr int kCommandEditObservers = 32771;

} // namespace

// Only marks the page's rectangle, background included, as needing paint; the drawing comes with a
// later paint message.
void CTarvimoCornerPage::InvalidatePage() {
    ::InvalidateRect(m_pContext->pPageWindow->GetHwnd(), &m_rcPage, TRUE);
}

// The instance handle is given explicitly, so no module state is needed.
int __stdcall CTarvimoCornerPage::OnContextMenu(int nValue, int) {
    return CallFromHost(0, [&] {
        HMENU hMenu = ::LoadMenuA(theApp.m_hInstance, MAKEINTRESOURCEA(kPageMenu));
        // A menu that fails to load gives 0, the same result as a failed DestroyMenu below.
        if (!hMenu)
            return 0;
        ICommandItemProvider* pItems = this;
        g_pPluginHost->TrackPageMenu(nValue, theApp.m_hInstance, hMenu, 0, 0, pItems);
        // The menu belongs to no window, so it must be destroyed here, once tracking has returned.
        // The result tells whether that worked, not what the user chose.
        return static_cast<int>(::DestroyMenu(hMenu));
    });
}

void __stdcall CTarvimoCornerPage::Refresh(int, int) {
    CallInModuleState([&] { InvalidatePage(); });
}

void __stdcall CTarvimoCornerPage::ExecuteCommandItem(IHostCommandItem* pItem) {
    CallInModuleState([&] {
        if (pItem->GetCommandId() != kCommandEditObservers)
            return;
        // FromHandle may give a temporary object owned by MFC, so the pointer must not be stored.
        CWnd* pParent = CWnd::FromHandle(m_pContext->pPageWindow->GetHwnd());
        IFormulaManager* pFormulaManager = m_pContext->pFormulaContext->GetFormulaManager();
        CDlgEditObserverArgs dialog(pFormulaManager, pParent);
        // The dialog gets the address of the page's own list, not a copy.
        dialog.m_pObserverList = &m_listObservers;
        if (dialog.DoModal() != IDOK)
            return;
        m_bListChanged = true;
        // Parsing comes before the repaint request, so that the next paint finds its results.
        ParseArgLines();
        InvalidatePage();
    });
}
