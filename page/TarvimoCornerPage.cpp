#include "TarvimoCornerPage.h"

#include "ObserverFile.h"
#include "plugin/EntryPoint.h"
#include "plugin/HostPointers.h"

namespace {

constexpr int kHomeBufferSize = 256;

// The host's home directory, ending in a backslash, then "Settings\observers.txt". The
// path grows as needed, whatever the directory's length.
CString ObserverFilePath() {
    // Zeroed and terminated here, so that a host that writes no terminator, or fills the
    // whole buffer, cannot make the page read past it.
    char szHome[kHomeBufferSize] = {};
    g_pPluginHost->GetHomeDirectory(szHome, kHomeBufferSize - 1);
    szHome[kHomeBufferSize - 1] = '\0';
    CString strPath(szHome);
    strPath += "Settings\\observers.txt";
    return strPath;
}

} // namespace

// Runs inside the provider's CreatePage, which has switched the module state.
CTarvimoCornerPage::CTarvimoCornerPage() : m_strObserverFile(ObserverFilePath()) {
    LoadObserverFile(m_strObserverFile, m_listObservers);
}

CTarvimoCornerPage::~CTarvimoCornerPage() {
    try {
        SaveObserverFile(m_strObserverFile, m_listObservers);
    } catch (...) {
        // Out of memory for the file's bytes: the list is not saved, as for a file that
        // cannot be written.
    }
}

void* CTarvimoCornerPage::FindInterface(int nInterfaceId) {
    switch (nInterfaceId) {
    case 0:
    case 2018: {
        IGoodsCornerPage* p = this;
        return p;
    }
    case 61: {
        IWindowlessControl* p = this;
        return p;
    }
    case 3: {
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
    CallInModuleState([&] { delete this; });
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
