#include "TarvimoCornerPage.h"

#include "ObserverFile.h"
#include "ObserverFilePath.h"
#include "classlib/EntryPoint.h"

// Runs inside the provider's CreatePage, which has switched the module state.
CTarvimoCornerPage::CTarvimoCornerPage(PluginHostAccessor pfnHost)
    : m_strObserverFile(ObserverFilePath(pfnHost())), m_pfnHost(pfnHost) {
    if (m_strObserverFile.IsEmpty())
        return;
    m_eLoaded = LoadObserverFile(m_strObserverFile, m_listObservers, &m_readVersion);
    ReadFormatFile();
}

CTarvimoCornerPage::~CTarvimoCornerPage() {
    if (m_strObserverFile.IsEmpty())
        return;
    try {
        // A recovered list the user never edited gives way to any write made since it was
        // read, by another program or page; an edited one replaces it, keeping it beside.
        if (m_bListChanged || (m_eLoaded == ObserverLoad::Recovered &&
                               !ObserverFileChangedSince(m_strObserverFile, m_readVersion)))
            SaveObserverFile(m_strObserverFile, m_listObservers, &m_readVersion);
        else if (m_eLoaded == ObserverLoad::Missing)
            CreateObserverFile(m_strObserverFile, m_listObservers);
    } catch (...) {
        // Out of memory for the file's bytes: the list is not saved, as for a file that
        // cannot be written.
    }
}

void* CTarvimoCornerPage::FindInterface(int nInterfaceId) {
    switch (nInterfaceId) {
    case kIdMainInterface:
    case kIdGoodsCornerPage: {
        IGoodsCornerPage* p = this;
        return p;
    }
    case kIdWindowlessControl: {
        IWindowlessControl* p = this;
        return p;
    }
    case kIdCommandItemProvider: {
        ICommandItemProvider* p = this;
        return p;
    }
    default:
        return nullptr;
    }
}

// One override answers through all three tables.
void* __stdcall CTarvimoCornerPage::QueryInterface(int nInterfaceId) {
    return CallInModuleState<void*>(nullptr, [&] { return FindInterface(nInterfaceId); });
}

void __stdcall CTarvimoCornerPage::SetContext(SCornerPageContext* pContext) {
    CallInModuleState([&] { m_pContext = pContext; });
}

void __stdcall CTarvimoCornerPage::SetRect(int nLeft, int nTop, int nRight, int nBottom) {
    CallInModuleState([&] { m_rcPage = RECT{nLeft, nTop, nRight, nBottom}; });
}

void __stdcall CTarvimoCornerPage::Release() {
    CallInModuleState([&] {
        // The editor works on the page's list: the page ends when the editor has ended.
        if (m_bEditorRunning)
            m_bReleaseHeld = true;
        else
            delete this;
    });
}

void __stdcall CTarvimoCornerPage::Update() {}

void __stdcall CTarvimoCornerPage::Reset() {
    CallFromHost([&] { m_arrItems.SetSize(0, -1); });
}

int __stdcall CTarvimoCornerPage::OnControlMessage(int, int, int, int, int) {
    return 0;
}

int __stdcall CTarvimoCornerPage::OnControlQuery(int, int, int) {
    return 0;
}

void __stdcall CTarvimoCornerPage::PrepareCommandItems(int) {}

void __stdcall CTarvimoCornerPage::UpdateCommandItem(int) {}
