/*
 * Loads the module and takes it through the handshake to a working page, then passes the host's
 * events on to it. The constructor does the whole handshake or throws, so the other methods can
 * count on a page and a plug-in object. The module answers through the host objects: the provider
 * it registers lands in m_site, and the page it creates reads its chart data through m_services.
 */
#include "HostSession.h"

#include "Slots.h"

#include "CallSlot.h"

#include <stdexcept>

namespace devhost {

namespace {

using GetPluginObjectFn = void*(__stdcall*)(int, int);

constexpr int kNotifyRegisterProvider = 26000;
constexpr int kKLinePage = 2018;

} // namespace

CHostSession::CHostSession(const std::string& strModulePath, const std::string& strHomeDirectory,
                           const std::vector<SBar>& bars, const CFormulaIndex& index)
    : m_hModule(::LoadLibraryA(strModulePath.c_str())),
      m_host(m_log, m_hostServices, strHomeDirectory) {
    if (!m_hModule)
        throw std::runtime_error("cannot load " + strModulePath);
    const auto pfnGetObject = reinterpret_cast<GetPluginObjectFn>(
        reinterpret_cast<void*>(::GetProcAddress(m_hModule, "DllGetPluginObject2017")));
    if (!pfnGetObject || !(m_pPlugin = pfnGetObject(1, 1))) {
        ::FreeLibrary(m_hModule);
        // The destructor does not run for a constructor that throws, so the library is freed by
        // hand before this.
        throw std::runtime_error(strModulePath + " hands out no plug-in object");
    }

    // Names and display names are stored under the index's own line numbers, so a number looked up
    // by name can go straight to index.Value.
    for (int nLine = 0; nLine < index.LineCount(); ++nLine) {
        m_services.lineIndex.lines[index.LineName(nLine)] = nLine;
        m_services.catalog.displayNames[nLine] = index.DisplayName(nLine);
    }
    // These functions capture bars and index by reference, so both must outlive the session. A bar
    // out of range gives 0 here.
    m_services.bars.date = [&bars](int nBar) {
        return nBar >= 0 && nBar < static_cast<int>(bars.size())
                   ? bars[static_cast<size_t>(nBar)].nDate
                   : 0u;
    };
    m_services.bars.time = [&bars](int nBar) {
        return nBar >= 0 && nBar < static_cast<int>(bars.size())
                   ? bars[static_cast<size_t>(nBar)].nTime
                   : 0u;
    };
    m_services.bars.value = [&index](int nBar, int nLine) { return index.Value(nBar, nLine); };

    // The plug-in needs the host before the notification, since it reaches the site through it to
    // register its provider. Only the first provider registered is used.
    CallSlot<int>(m_pPlugin, slot::kInitialize, &m_host);
    CallSlot<void>(m_pPlugin, slot::kOnNotify, kNotifyRegisterProvider);
    if (!m_site.providers.empty())
        m_pProvider = m_site.providers.front();
    if (m_pProvider)
        m_pPage = CallSlot<void*>(m_pProvider, slot::kCreatePage, kKLinePage);
    if (!m_pPage) {
        // Releases whatever the handshake did obtain, again because the destructor will not run.
        ReleaseAll();
        throw std::runtime_error(strModulePath + " creates no corner page");
    }
    CallSlot<void>(m_pPage, slot::kSetContext, m_services.Context());
}

CHostSession::~CHostSession() {
    ReleaseAll();
}

// Releases in the reverse order of creation and frees the library last, because the release
// functions are code inside it. The pointers are tested and then cleared, so a handshake that
// stopped halfway is handled and a second call does nothing.
void CHostSession::ReleaseAll() {
    if (m_pPage)
        CallSlot<void>(m_pPage, slot::kPageRelease);
    if (m_pProvider)
        CallSlot<void>(m_pProvider, slot::kProviderRelease);
    if (m_pPlugin)
        CallSlot<void>(m_pPlugin, slot::kPluginRelease);
    m_pPage = m_pProvider = m_pPlugin = nullptr;
    if (m_hModule)
        ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
}

void CHostSession::SetRect(const RECT& rc) {
    CallSlot<void>(m_pPage, slot::kSetRect, rc.left, rc.top, rc.right, rc.bottom);
}

void CHostSession::Draw(HDC hDC) {
    CallSlot<void>(m_pPage, slot::kDraw, hDC);
}

void CHostSession::OnContextMenu(int nValue) {
    CallSlot<int>(m_pPage, slot::kOnContextMenu, nValue, 0);
}

void CHostSession::ExecuteCommand(int nCommandId) {
    // The item lives on the stack, so it is valid only until ExecuteCommand returns.
    CHostCommandItem item(m_log, nCommandId);
    void* pItems = CallSlot<void*>(m_pPage, slot::kQueryInterface, 3);
    CallSlot<void>(pItems, slot::kExecuteCommandItem, &item);
}

bool CHostSession::PreTranslateMessage(MSG* pMsg) {
    void* pRegular = CallSlot<void*>(m_pPlugin, slot::kQueryInterface, 91);
    return CallSlot<BOOL>(pRegular, slot::kPreTranslateMessage, pMsg) != FALSE;
}

void CHostSession::Idle() {
    void* pRegular = CallSlot<void*>(m_pPlugin, slot::kQueryInterface, 91);
    // Calls with 0, 1, 2 and so on until the module answers that it needs no more idle time; a
    // module that keeps asking for more holds the caller here.
    for (LONG nCount = 0; CallSlot<BOOL>(pRegular, slot::kOnIdle, nCount); ++nCount) {
    }
}

} // namespace devhost
